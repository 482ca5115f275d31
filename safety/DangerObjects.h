// Danger records of the route check shared by the chart views and the route-check worker.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "safety/AntiGroundingData.h"

#include <cstdint>

// One leg queued for the route check.
struct TRouteCheckLeg {
    std::int32_t leg = 0;
    GeoPoint from;
    GeoPoint to;
};
