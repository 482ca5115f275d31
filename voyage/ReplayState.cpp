// Whether a recorded voyage is being replayed.
#include "voyage/ReplayState.h"

bool ReplayActive = false;
