// The conditions of the handover to the track control.
#include "mainwindow/TrackHandoverCheck.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"

#include <cmath>

// Decides whether the ship's state allows the handover to track control. CheckTrackHandover stops
// at lost sensors; otherwise it sets a flag for each failed condition, so several can be reported
// together. LaneFactor turns the lane setting into the percentage that scales the cross-track
// error there.
int LaneFactor(int selector)
{
    switch (selector) {
    case 1:
        return 66;
    case 2:
        return 50;
    case 3:
        return 33;
    case 4:
        return 25;
    case 5:
        return 20;
    default:
        return 100;
    }
}

TrackHandoverCheck CheckTrackHandover()
{
    TrackHandoverCheck c;
    // A negative age counts as lost. The second heading sensor matters only when tc_class_AW is
    // set.
    const bool lost =
        SensorData.SensorDataAge[kAgePosition1] < 0 || SensorData.SensorDataAge[kAgePosition2] < 0 ||
        SensorData.SensorDataAge[kAgeHeading1] < 0 || SensorData.SensorDataAge[kAgeSpeedLog] < 0 ||
        (SetupParameters.tc_class_AW && SensorData.SensorDataAge[kAgeHeading2] < 0);
    if (lost) {
        c.sensorsLost = true;
        return c;
    }
    c.speedLow = std::fabs(OwnShipState.sog) < SetupParameters.tc_speed_min;
    c.courseOff = std::fabs(RouteMonitor.MonitorOutput.deviation) > SetupParameters.tc_crs_delta;

    const R_typ& r = PrimaryRoute;
    const int to = RouteMonitor.ToWaypoint;
    // The leg runs from waypoint to - 1 to waypoint to, so both must be inside the route; without
    // such a leg the position counts as off.
    if (r.count >= 2 && to >= 1 && to < r.count) {
        const WP_typ& from = r.wp[static_cast<std::size_t>(to - 1)];
        const int lane = LegLaneHundredths(r, to - 1);
        // A smaller factor allows a larger error: for a lane of 20 hundredths, 100 sets the limit
        // at 0.20 miles and 50 at 0.40.
        const double factor = LaneFactor(SetupParameters.tc_lane_delta);
        const GeoPoint own{deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, own, r.wp[static_cast<std::size_t>(to)].wheelOver);
        // Folded to at most 180 degrees: a bearing of 350 against a course of 10 gives 340, then
        // 20, which passes the 30-degree limit.
        double difference = std::fmod(std::fabs(bearing - from.course), 360.0);
        if (difference > 180.0)
            difference = 360.0 - difference;
        // Lanes are in hundredths of a mile: the factor's percent of the cross-track error in miles.
        c.positionOff = factor * std::fabs(RouteMonitor.Xte) > lane || difference > 30.0;
    } else {
        c.positionOff = true;
    }

    // The turn warnings come from the current route, which may differ from the primary route
    // checked above; that one stands in when there is none.
    const R_typ& current = CurrentRoute ? *CurrentRoute : r;
    for (int i = 0; i < current.count && i < kRouteSlotCount; ++i)
        if (current.wp[static_cast<std::size_t>(i)].geometryWarning != 0)
            c.routeFlagged = true;
    return c;
}
