// What a query click reported last, so that repeated clicks on overlapping objects step through them.
#pragma once

#include <cstdint>

constexpr std::int32_t kPastTrackReported = 272727;

struct ChartQueryState {
    // Identifier of the mariner's object reported by the previous query click; kPastTrackReported when a
    // point of the secondary past track was; 0 none.
    std::int32_t LastReportedId = 0;
    // The route hit test picked an extra point (slots from 501) rather than a waypoint.
    bool ExtraPointPicked = false;
    // Number (from 1) of the route waypoint picked last.
    std::int32_t PickedWaypointNumber = 0;
    // Index of the secondary past-track point the query click picked last.
    int PickedPastTrackIndex = -1;
};
