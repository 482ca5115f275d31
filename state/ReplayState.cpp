// Whether a recorded voyage is being replayed.
#include "state/ReplayState.h"

bool ReplayActive = false;
