// Route computation: leg courses and distances, turn geometry (wheel-over, turn end, centre), leg and
// turn lengths, times of arrival and route totals, and the leg-section and index look-ups.
#pragma once

#include "routes/RouteRecords.h"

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

struct RouteTimeInputs {
    long long origin = 0;    // T0, seconds since 1970
    int fixedEtaRow = -1;    // grid row (waypoint + 1) whose arrival time was typed, -1 none
    long long fixedTime = 0; // that time, seconds since 1970
    int toWaypoint = 0;
    double distToWol = 0.0;
    int zoneHours = 0; // zone description Z, -12..12
    bool refresh = true;
};

struct RouteTimes {
    double distance = 0.0; // NM, sailed length of the route
    double hours = 0.0;    // sailing time at the leg speeds plus the stays
    // Per waypoint row: "DD.  HH:MM" in zone time, or "---" where no time is given.
    std::vector<std::string> timeTexts;
};

// Arrival times (etaOffset), rates of turn and totals of a route. False when the route has mode 0 or id 0.
bool UpdateRouteTimes(R_typ& route, const RouteTimeInputs& in, RouteTimes* out);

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
