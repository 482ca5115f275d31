// The heading read-outs of the autopilot and docking windows.
#include "tools/HeadingDisplays.h"

TAPForm* APForm = nullptr;
TDockingForm* DockingForm = nullptr;
