// Process-wide flags of the program start.
#include "state/StartupState.h"

StartupFlags startupState;
