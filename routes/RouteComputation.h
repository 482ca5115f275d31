// Route computation: leg courses and distances, turn geometry (wheel-over, turn end, centre), leg and
// turn lengths, and the leg-section and index look-ups. Times of arrival and the route totals are the
// waypoint editor's (TWpDlg::UpdateRoute).
#pragma once

#include "state/RouteRecords.h"

#include <string>
#include <vector>

// legDist and course of the leg that starts at waypoint i (rhumb line, or great circle for legType 1).
// While the route is drawn the slot after the last waypoint follows the chart cursor first.
void UpdateLegCourse(R_typ& route, int i);
// wheelOver, turnEnd, turnCentre and geometryWarning of waypoint i; reads the turnEnd of waypoint i-1,
// so a route is computed in ascending order.
void ComputeTurnGeometry(R_typ& route, int i);
void UpdateRouteGeometryWarning(R_typ& route);
// turnLength and legStraight of waypoint i.
void ComputeLegAndTurnLength(R_typ& route, int i);
// The whole geometry pass in its order: legs, turns, the route warning, lengths.
void ComputeRouteGeometry(R_typ& route);

// Legs are searched in rhumb-line sections of this length.
constexpr double kLegSectionNm = 20.0;
struct LegSectionCache {
    GeoPoint legStart, legEnd, sectionStart, sectionEnd;
};
// The 20 NM section of a leg nearest to a position; the cache (may be null) speeds repeated calls.
void FindNearestLegSection(const GeoPoint& legStart, const GeoPoint& legEnd, GeoPoint& sectionStart,
                           GeoPoint& sectionEnd, const GeoPoint& position, LegSectionCache* cache);

// Slot of the waypoint numbered n (of source id, 0 any), -1 when none.
int FindWaypointIndex(int n, const R_typ& route, int sourceId);
bool RouteHasWaypointId(int id, const R_typ& route);
bool IsNextWaypointOrderLower(int id, const R_typ& route);
