// Sentence families not yet built: each takes its sentence and changes nothing.
#include "sensors/PendingSentenceFamilies.h"

PendingFamilyCalls PendingCalls;
