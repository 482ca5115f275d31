// Route legs over the chart: the leg line as a chain of rhumb-line pieces, the turn arc with its two
// wheel-over marks, the cross-track lanes with their corner joins, the course and speed label, the direction
// arrow, the wheel-over line of the monitored turn and the wheel-over sight lines of a leg being edited.
#pragma once

#include "common/Colours.h"
#include "overlays/OverlayContext.h"
#include "state/RouteRecords.h"

#include <QPainter>

// What the route drawing reads of the main window, route monitoring and the settings.
struct RouteDrawInputs {
    bool primary = true;         // route slot 1 (PLRTE, labels, wheel-over line), else slot 2 (APLRT)
    bool engineAvailable = true; // legs outside the visible area are culled only with a chart view
    // Route monitoring.
    bool monitoring = false;
    int activeWaypoint = -1;      // the to-waypoint of the monitored route
    int wheelOverClock = -1;      // hhmm at the next wheel-over point, -1 unknown
    bool forwardDirection = true; // sailed in waypoint order
    int placedCount = 0;          // waypoints placed while the route is being drawn
    // Settings.
    int wolDistHundredths = 0; // negative switches the wheel-over line off
    int routeHighlightFlags = 0;
    bool routeHighlightAlways = false;
    bool thickNightSightlines = false;
    int colourScheme = 0; // 0 day, 1 dusk, 2 night
    TColor checkColour = RgbColour(255, 240, 0);
    // Windows and controls.
    bool showLanes = true; // the route window's lane check box
    bool showInfo = true;  // the route window's info check box, or track control on
    bool weatherWindowVisible = false;
    bool routingWindowVisible = false;
    bool routePanelVisible = false;         // the route-monitoring panel
    bool alertWindowShowsThisRoute = false; // the alerts window lists this route's check results
    // Cursor (sight lines).
    int hoveredWaypoint = -1;
    GeoPoint cursorPosition;
};

// Colours of the route-check marks of a waypoint that are not palette colours.
constexpr TColor kGrayTextColour = RgbColour(128, 128, 128);
constexpr TColor kButtonFaceColour = RgbColour(240, 240, 240);

// Colour of the lanes of the leg starting at a waypoint with these route-check marks, and of the lane corner.
TColor LaneColourOfMarks(std::uint8_t marks, const RouteDrawInputs& in);
TColor CornerColourOfMarks(std::uint8_t marks, const RouteDrawInputs& in);

// Whether the outer lane corner of waypoint a is chamfered rather than rounded (a >= 1).
bool IsSharpLaneCorner(const R_typ& route, int a);

// Leg a (0 <= a <= count - 2) of the route, its screen points shifted by (dx, dy). The waypoints' cached
// screen positions must be filled. Writes the across flag and line centre for route monitoring while the
// wheel-over line is computed, and, while the route is being drawn, the course of the waypoint being placed.
void DrawRoute(QPainter& canvas, const OverlayContext& view, R_typ& route, const RouteDrawInputs& in, int a,
               int dy, int dx, bool lanes, bool checkLeg);

// The wheel-over sight lines of leg a; false when nothing or only the course line was drawn.
bool DrawWheelOverSightLines(QPainter& canvas, const OverlayContext& view, const R_typ& route,
                             const RouteDrawInputs& in, int a, int dy, int dx);

// Fills the cached screen positions of the route's waypoints; their count.
int FillRouteScreenPoints(const OverlayContext& view, R_typ& route);
// Fills the cached screen positions of the route's waypoints and draws every leg with lanes.
void DrawRouteLegs(QPainter& canvas, const OverlayContext& view, R_typ& route, const RouteDrawInputs& in);
