// The leg table of a routed route: one row per waypoint with the performance of the leg starting there and
// the weather met on it, values over the wind and wave limits marked. Columns exist by what the first
// waypoint carries.
#pragma once

#include "routing/RouteWeatherAlong.h"

#include <QString>

#include <vector>

namespace SWRouting {
class EvaluatedRoute;
}

struct RouteLegTable {
    std::vector<QString> headers;
    std::vector<int> headerMarks;            // 1 over a limit somewhere in the column
    std::vector<std::vector<QString>> cells; // one row per waypoint
    std::vector<std::vector<int>> marks;     // 1 over a limit
};

// The table of the route; empty (no headers) without waypoints.
RouteLegTable BuildRouteLegTable(const SWRouting::EvaluatedRoute* route, const RoutingLimits& limits,
                                 int relativeDirectionMode);

// A relative direction (0 up to 360) as the mode writes it: 0 as it is, 1 from -180 to 180, 2 starboard
// or port; padded uses three places for the number (the graph's read-out).
QString RelativeDirectionText(double relative, int mode, bool padded);

// A date-time number as "d/mmm t": day, month abbreviation, short time.
QString LegTimeText(double dateTime);
