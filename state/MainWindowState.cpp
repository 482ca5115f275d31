// Main-window flags shared by the input, the keyboard and the main cycle.
#include "state/MainWindowState.h"

MainWindowFlags mainWindowState;
