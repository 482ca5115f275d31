// A copy of the route in a slot stored as a new route of the user-object database.
#pragma once

#include <cstdint>

struct R_typ;

// Stores the waypoints of `route` under a new id and returns it (0 when the record could not be added).
// A route held reversed (forward false) keeps its great-circle sections whole: the first marker of each
// section becomes its start (1) and the point that closes it is left out, in the copy and in the slot.
// The waypoint marks and index lines of the route are copied to the new route. While routes are
// replicated the copy is stored as a replicated route and sent to the peer station soon.
std::int32_t StoreRouteCopy(R_typ& route, bool forward);
