// A route note stored from the information window also reaches the route in memory: its own tags, the
// picked waypoint's notes and a chart scale written into the note.
#pragma once

#include "state/RouteRecords.h"
#include "userdb/ObjectNoteTags.h"

#include <cstdint>
#include <string>

// The scale of a note that begins with any character, "cale 1:" and digits, when above 999 and at most
// 500000; 0 otherwise.
std::uint32_t NoteChartScale(const std::string& note);

// For the route in `route` (when it is route `id`): the route's tags when `routeTags`, the waypoint's free
// text and the note's chart scale at waypoint `index` (0-based); the route is marked changed.
void CopyRouteNoteToMemory(R_typ& route, std::int32_t id, int index, const ObjectNoteParts& parts,
                           bool routeTags, const std::string& composed);
