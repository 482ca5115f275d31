// Read-outs of the live layer that follow the cursor: the note of the route waypoint under it and the
// information label under it.
#pragma once

#include "overlays/OverlayContext.h"
#include "overlays/OverlayPrimitives.h"
#include "state/RouteRecords.h"

#include <string>
#include <vector>

class QPainter;

// The first line of a waypoint note, at most 80 characters.
std::string WaypointNoteText(const std::string& notes);

// The note of waypoint k of the route beside the waypoint (pan offset added), after the wheel-over sight
// lines of its leg from k 1 on; nothing for an index off the route, no text for an empty note.
void DrawWaypointNote(QPainter& canvas, const OverlayContext& view, const R_typ& route, bool primary, int k,
                      TPoint pan);
// The information label j drawn again, larger, over the chart; nothing for an index off the list.
void DrawHoveredInfoLabel(QPainter& canvas, const OverlayContext& view, const std::vector<infolabeltyp>& labels,
                          int j, TPoint pan);
