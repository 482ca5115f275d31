// The records of a stored route that are keyed by waypoint numbers follow a waypoint inserted into or
// removed from the route: the notes of one waypoint, and the waypoint references of the extra points.
#pragma once

#include <cstdint>

struct R_typ;

// Gives the notes record of waypoint `part` of object `id` the part `newPart`; -1 deletes it. A waypoint
// without notes is left alone.
void RenumberWaypointNotes(std::int32_t id, std::int16_t part, int newPart);

// For each extra point of `route` (stored under `id` with the numbers 501 onward): inserted, a reference
// to waypoint w or later moves on by one; removed, a point of waypoint w is deleted from the store and
// hidden in the slot, and a reference beyond w moves back by one.
void ShiftExtraPointReferences(R_typ& route, std::int32_t id, int w, bool inserted);
