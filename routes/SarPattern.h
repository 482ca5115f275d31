// Search patterns laid out from a start point: sector, expanding square and parallel tracks, as the points
// a route or line through them takes.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <vector>

enum SarPatternType : int { kSarSector = 0, kSarExpandingSquare = 1, kSarParallel = 2, kSarQrs = 3 };

struct SarPatternInput {
    int type = kSarSector;
    GeoPoint start;       // engine units
    int course = 0;       // start course, whole degrees
    int legTenths = 5;    // leg length, tenths of NM
    int widthTenths = 10; // field width (parallel tracks), tenths of NM
    int iterations = 2;   // rounds
};

// The points of the pattern in sailing order (none for QRS): a sector gives 8 points for one round and 15
// for two or more, an expanding square 4N + 1, parallel tracks 2N + 2.
std::vector<GeoPoint> SarPatternPoints(const SarPatternInput& in);
