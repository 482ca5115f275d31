// The bearing tool as the chart shows it now, for the live layer and the read-outs alike.
#pragma once

#include "overlays/NavigationTools.h"

class TForm1;

// The bearing tool's input from the main window's state: origin, far end, the manual entry and the
// cross-bearing entry (a bearing above 360 empties that entry).
BearingToolInput CurrentBearingTool(TForm1& form);
