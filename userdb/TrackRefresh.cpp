// Track points from the chart refresh.
#include "userdb/TrackRefresh.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"

namespace {
// No minute is -1, so the first refresh counts as a new minute.
int lastMinute = -1;
}

void ResetTrackRefreshMinute()
{
    lastMinute = -1;
}

void RecordTrackOnChartRefresh()
{
    const int minute = tickClock.TickLocalTime.tm_min;
    const bool due = minute != lastMinute || DbObj.TrackRecorder.EventMarkFlag;
    // Updated even when no point follows: a minute that begins with the ship too slow is not made
    // up for later, unless an event is marked.
    lastMinute = minute;
    const bool known = OwnShipState.latitude != 0.0 && OwnShipState.longitude != 0.0;
    if (due && OwnShipState.sog > 0.5f && known) {
        const GeoPoint own{deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
        // The run is measured before RecordTrackPoint, which overwrites the last position. Zeros
        // mean no earlier position, and the distance stays 0.
        const GeoPoint last{DbObj.TrackRecorder.lastLon, DbObj.TrackRecorder.lastLat};
        double distance = 0.0;
        double bearing = 0.0;
        if (last.lat != 0 || last.lon != 0)
            RhumbBearingDistance(distance, bearing, last, own);
        // A jump of 10 NM or more is a new fix, not a run.
        if (distance < 10.0)
            SetupParameters.user_track_length += static_cast<float>(distance);
        DbObj.RecordTrackPoint();
    }
    DbObj.TrackRecorder.EventMarkFlag = false;
}
