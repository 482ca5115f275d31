// Taking the values of a main output pass from the shared records.
#include "sensors/DispatcherHandlers.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"
#include "sensors/CameraAim.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"
#include "sensors/DockingMotion.h"

#include <cstring>
#include <ctime>
#include <utility>

// Copies the shared sensor, clock and window records into the snapshot that one output pass works
// from. Plain values are copied first, then the camera aim and the links' collect callback add
// theirs, and last the pending requests are taken. Events and requests are cleared as they are
// read, so calling this without running the pass afterwards loses them.
static_assert(kOutputDataAgeCount == kSensorDataAgeCount);

void CollectMainOutputValues(MainOutputValues& v, const MainOutputLinks& links)
{
    // The records are written by the GUI thread without a lock; a pass may mix two ticks' values.
    v.replayActive = mainWindowState.ReplayActive;
    // Taken even while replaying, because the BNWAS step still runs then.
    v.bnwasEvent = std::exchange(SensorData.BnwasActivityEvent, false);
    v.activityCounter = SensorData.BnwasActivityCounter;

    v.utcHour = SensorDateTime.hour;
    v.utcMinute = SensorDateTime.minute;
    v.utcSecond = SensorDateTime.second;
    v.sensorDay = SensorDateTime.day;
    v.sensorMonth = SensorDateTime.month;
    v.sensorYear = SensorDateTime.year;
    DecodeDayCountDate(ShipTime(), v.shipClock);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the conversion fails, the date set by the structure's initialisers stays.
    if (localtime_r(&now, &local)) {
        v.pcDay = local.tm_mday;
        v.pcMonth = local.tm_mon;
        // tm_year counts from 1900: 2024 arrives as 124 and becomes 24, while 1999 arrives as 99
        // and is kept.
        v.pcYear = local.tm_year > 99 ? local.tm_year - 100 : local.tm_year;
    }

    const OwnShipSensorState& own = OwnShipState;
    // The length is bounded by the array size, so a text filling the whole array without a
    // terminator is not read past its end.
    v.positionText.assign(own.positionText, strnlen(own.positionText, sizeof own.positionText));
    v.quality = own.fixQuality;
    v.satellites = own.satellites;
    v.positionSource = own.talkerIndex;
    v.deadReckoningActive = mainWindowState.DeadReckoningActive;
    v.cog = own.cog;
    v.sog = own.sog;
    v.heading = own.heading;
    v.speedThroughWater = own.speedThroughWater;
    v.rateOfTurn = own.rateOfTurn;
    v.rudder = own.starboardRudder;
    v.longitudinalGroundSpeed = own.longitudinalGroundSpeed;
    v.transverseGroundSpeed = own.transverseGroundSpeed;
    v.sternTransverseGroundSpeed = own.sternTransverseGroundSpeed;
    v.trueWindDirection = own.trueWindDirection;
    v.trueWindSpeed = own.trueWindSpeed;
    v.relativeWindAngle = own.relativeWindAngle;
    v.relativeWindSpeed = own.relativeWindSpeed;
    v.depth = own.depth;
    v.statusWord = OwnShipState.DockingMotion.ConningFlags;
    v.ownLon = deg2nrm(own.longitude);
    v.ownLat = deg2nrm(own.latitude);
    // The static_assert above guarantees equal lengths, so one index fits both arrays.
    for (int i = 0; i < kOutputDataAgeCount; ++i)
        v.dataAge[i] = SensorData.SensorDataAge[i];

    CollectCameraAim(v);
    // Route monitoring, the autopilot's state, the alert panel and the display.
    if (links.collect)
        links.collect(v);

    // Requests this pass answers are taken now; while replaying they wait.
    if (!v.replayActive) {
        // Without a NAVTEX port the request is left pending, not cleared unanswered.
        if (ComPortOfSlot(kNavtexPortSlot) != 0)
            v.navtexRequest = DispatcherHandlers.OutputRequests.NavtexRequestPending.exchange(false);
        v.aisQueryLine = DispatcherHandlers.OutputRequests.PendingAisQuery.lineNumber;
        v.aisQueryBearing = DispatcherHandlers.OutputRequests.PendingAisQuery.bearing;
        // Swapping in -1 takes the query, so the next pass does not answer it again.
        v.aisQuerySource = DispatcherHandlers.OutputRequests.PendingAisQuery.source.exchange(-1);
    }
}
