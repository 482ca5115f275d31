// Which radar's antenna the own-ship geometry uses.
#include "state/RadarSelection.h"

bool Radar1GeometryInUse = true;
