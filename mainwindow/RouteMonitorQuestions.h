// What route monitoring asks of the main window when the ship passes a waypoint or strays from the track.
#pragma once

#include <cstdint>

class QPoint;
class QWidget;

// A passed waypoint's chart scale on the main chart view.
void ApplyWaypointChartScale(std::uint32_t scale);

// The question after a refused track-control start: pick a point on the chart to rejoin the route? The
// waypoint editor and the anti-grounding window make way, and the pointer is put below the window's centre
// (when there is a window); true for OK.
bool AskToRejoinRoute(QWidget* window, QPoint centre);
