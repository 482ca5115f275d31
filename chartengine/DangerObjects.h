// The check area of one route leg piece or turn, as queued for the route check.
#pragma once

#include "chartengine/AntiGroundingData.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <vector>

struct TRouteCheckLeg {
    std::int32_t leg = 0;    // waypoint where the leg begins; for a turn area the waypoint of the turn
    std::int32_t piece = -1; // 0 the turn area; 1, 2, ... the straight pieces in sailing order
    bool isTurn = false;
    double halfWidth = 0.0; // NM
    std::vector<GeoPoint> outline;
    std::int32_t pointCount = 0; // size of outline

    TRouteCheckLeg() = default;
    TRouteCheckLeg(const TRouteCheckLeg&) = default;
    TRouteCheckLeg& operator=(const TRouteCheckLeg& o)
    {
        leg = o.leg;
        piece = o.piece;
        isTurn = o.isTurn;
        outline = o.outline;
        halfWidth = o.halfWidth;
        pointCount = static_cast<std::int32_t>(outline.size());
        return *this;
    }
};
