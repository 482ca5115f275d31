/*
 * Holds the one shared table of target sentence handlers, empty at first.
 */
#include "sensors/TargetSentenceHandlers.h"

TargetSentenceHandlers TargetSentences;
