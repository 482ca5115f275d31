/*
 * Defines the one RouteSentences record, whose handlers both start null.
 */
#include "sensors/RouteSentenceHandlers.h"

RouteSentenceHandlers RouteSentences;
