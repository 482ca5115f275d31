// Colours of the skinned panels' displays and lamps at a brightness (1 to 10) of the current scheme.
#pragma once

#include "common/Colours.h"

// The alarm and indicator colours: the bright colour of the scheme at brightness 10, the dim one below.
TColor PanelAlarmColour(int brightness);
TColor PanelIndicatorColour(int brightness);
// The read-outs' digits and the anchor plot's trail, scaled with the brightness.
TColor PanelDigitColour(int brightness);
TColor PanelTrailColour(int brightness);
