// What a query click reported last, so that repeated clicks on overlapping objects step through them.
#pragma once

#include <cstdint>

// Identifier of the mariner's object reported by the previous query click; kPastTrackReported when a
// point of the secondary past track was; 0 none.
extern std::int32_t LastReportedId;
constexpr std::int32_t kPastTrackReported = 272727;
// The route hit test picked an extra point (slots from 501) rather than a waypoint.
extern bool ExtraPointPicked;
// Number (from 1) of the route waypoint picked last.
extern std::int32_t PickedWaypointNumber;
// Index of the secondary past-track point the query click picked last.
extern int PickedPastTrackIndex;
