// Where a radar's antenna stands: the ship's reference position moved by that antenna's offset on the hull.
#pragma once

#include "platform/geodesy/GeoTypes.h"

// `radar` 0 is the selected radar, 1 the other; `headingDeg` turns the hull offset into a true direction.
GeoPoint RadarAntennaPosition(const GeoPoint& reference, int radar, double headingDeg);
