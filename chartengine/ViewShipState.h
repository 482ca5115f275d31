// The ship state a chart view was last given.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cfloat>

// Position, course (the last one above the look-ahead's minimum speed), speed, position in degrees, and
// whether the view has one.
struct ViewShipState {
    GeoPoint position;
    double course = 0.0;
    double speed = 0.0;
    double lonDeg = DBL_MAX;
    double latDeg = DBL_MAX;
    bool valid = false;
};
