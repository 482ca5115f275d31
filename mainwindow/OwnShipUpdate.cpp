// The own-ship update of the main cycle.
#include "mainwindow/OwnShipUpdate.h"

#include "chartengine/MapView.h"
#include "mainwindow/DeadReckoningCorrections.h"
#include "mainwindow/MainCycle.h"
#include "overlays/ChartFollowing.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DeadReckoning.h"
#include "sensors/OutputThreads.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/ShipGeometry.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"
#include "targets/TargetDeadReckoning.h"
#include "windows/voyage/ReplayDlg.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCountdownAfterUpdate = 8;
constexpr double kSecondsPerHour = 3600.0;

// Moves p along azimuth (degrees) by distance (NM) on the rhumb line; left alone when that fails.
void Advance(GeoPoint& p, double azimuthDegrees, double distanceNm)
{
    if (distanceNm == 0.0)
        return;
    GeoPoint moved = p;
    if (RL_DirPosComputation(&p, &moved, deg2rad(azimuthDegrees), distanceNm) == 0)
        p = moved;
}

GeoPoint RecordPoint(int record)
{
    if (record < 0 || record > 2)
        return {};
    return {PositionSensors.PositionSensorRecords[record].longitude,
            PositionSensors.PositionSensorRecords[record].latitude};
}

// The antenna position moved by the sensor's offset to the common reference point.
GeoPoint ReferencePoint(const GeoPoint& antenna, int record, double geometryHeading)
{
    if (record < 0 || record > 2)
        return antenna;
    const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[record];
    GeoPoint p = antenna;
    Advance(p, geometryHeading + rad2deg(r.antennaBearing), r.antennaDistance);
    return p;
}

// Course and speed source, then position source, by the operator's choice and the sensors' data ages;
// the chosen records become the own ship's.
SourcePair ChooseAndTakeSources()
{
    const int mode = PositionSensors.PositionSourceChoice;
    const SourcePair course =
        ChooseSources(mode, SensorData.SensorDataAge[kAgeCogSog1], SensorData.SensorDataAge[kAgeCogSog2]);
    TakeSensorCourseSpeed(course.primary, course.secondary);
    const SourcePair position =
        ChooseSources(mode, SensorData.SensorDataAge[kAgePosition1], SensorData.SensorDataAge[kAgePosition2]);
    if (position.primary != 2 &&
        position.primary != PositionSensors.SelectedPositionSource.SelectedPositionSensor) {
        // Dead reckoning carries on from the last fix of the sensor in use once both sensors fail.
        SetDeadReckoningOrigin(RecordPoint(position.primary), position.primary);
    }
    PositionSensors.SelectedPositionSource.SelectedPositionSensor = position.primary;
    PositionSensors.SelectedPositionSource.SecondaryPositionSensor = position.secondary;
    // From the first sensor fix on, route monitoring trusts the ship's position for its checks.
    if (position.primary == 0 || position.primary == 1)
        mainWindowState.PositioningRunning = true;
    PositionSensors.PrimaryPositionRecord = position.primary;
    PositionSensors.SecondaryPositionRecord = position.secondary;
    TakeSensorPositions(position.primary, position.secondary);
    return position;
}

} // namespace

SourcePair ChooseSources(int mode, int age1, int age2)
{
    if (mode == kChoiceDeadRecon) {
        if (age1 >= 0)
            return {2, 0};
        return {2, age2 < 0 ? -1 : 1};
    }
    const bool fresh1 = age1 >= 1;
    const bool fresh2 = age2 >= 1;
    if (mode == kChoicePosition1) {
        if (!fresh1)
            return {fresh2 ? 1 : 2, -1};
        return {0, fresh2 ? 1 : -1};
    }
    if (!fresh2)
        return {fresh1 ? 0 : 2, -1};
    return {1, fresh1 ? 0 : -1};
}

bool OwnShipUpdateDue(OwnShipUpdateState& state, bool fixReceived, double selectedLatitude)
{
    if (state.OwnShipUpdateCountdown > -5)
        --state.OwnShipUpdateCountdown;
    if (std::fabs(selectedLatitude) >= 90.0)
        return false;
    return (fixReceived && state.OwnShipUpdateCountdown <= 0) || state.OwnShipUpdateCountdown <= -3;
}

void ForgetOwnShipUpdateTime(OwnShipUpdateState& state)
{
    state.PreviousUpdateTime = 0.0;
}

void ResetOwnShipUpdate(OwnShipUpdateState& state)
{
    state.PreviousSources = {-2, -2};
    state.PreviousUpdateTime = 0.0;
    state.SetAndDrift = SetDriftState{};
    state.OwnShipUpdateCountdown = 20;
    ResetSelectedPositionSource();
    mainWindowState.PositioningRunning = false;
}

void RunOwnShipUpdate(OwnShipUpdateState& state, MapView* mainView, MapView* miniView, bool wakeOutputs)
{
    state.OwnShipUpdateCountdown = kCountdownAfterUpdate;
    mainWindowState.NewFixReceived = false;

    // A replay writes the own ship itself: the first record stands for it and no source is chosen.
    const bool replay = mainWindowState.ReplayActive;
    SourcePair position{0, -1};
    if (replay) {
        PositionSensors.SelectedPositionSource.SelectedPositionSensor = 0;
        PositionSensors.SelectedPositionSource.SecondaryPositionSensor = -1;
        PositionSensors.PrimaryPositionRecord = 0;
        PositionSensors.SecondaryPositionRecord = -1;
    } else {
        position = ChooseAndTakeSources();
    }
    if (!(position == state.PreviousSources)) {
        ComputeShipGeometryOffsets();
        state.PreviousSources = position;
    }

    OwnShipSensorState& s = OwnShipState;
    // The navigation position offset the operator keys in while its panel is shown.
    if (state.PositionOffset.shown) {
        s.longitude += state.PositionOffset.longitude;
        s.latitude += state.PositionOffset.latitude;
    }
    if (!(s.cog >= 0.0f && s.cog <= 360.0f))
        s.cog = 0.0f;
    const double geometryHeading = s.headingCopy;

    // Antenna positions, advanced by the time the fix has taken to get here. No sensor input marks a fix
    // as late, so the lead is always the short one.
    SharedTables.OwnShipAntennaPosition = {deg2nrm(s.longitude), deg2nrm(s.latitude)};
    SharedTables.SecondaryAntennaPosition =
        SensorData.SensorDataAge[kAgePosition1] < 0
            ? SharedTables.OwnShipAntennaPosition
            : GeoPoint{deg2nrm(s.secondaryLongitude), deg2nrm(s.secondaryLatitude)};
    if (s.sog > 1.0f) {
        const double lead = s.sog * 0.5 / kSecondsPerHour;
        Advance(SharedTables.OwnShipAntennaPosition, geometryHeading, lead);
        Advance(SharedTables.SecondaryAntennaPosition, geometryHeading, lead);
    }
    if (s.latitude != 0.0) {
        SharedTables.OwnShipPosition =
            ReferencePoint(SharedTables.OwnShipAntennaPosition,
                           PositionSensors.SelectedPositionSource.SelectedPositionSensor, geometryHeading);
        SharedTables.SecondaryShipPosition =
            ReferencePoint(SharedTables.SecondaryAntennaPosition,
                           PositionSensors.SelectedPositionSource.SecondaryPositionSensor, geometryHeading);
    } else {
        SharedTables.OwnShipAntennaPosition = SharedTables.OwnShipPosition;
    }

    if (mainView != nullptr) {
        mainView->GeoToPoint(&SharedTables.OwnShipPosition, &SharedTables.OwnShipScreenPoint);
        mainView->GeoToPoint(&SharedTables.SecondaryShipPosition, &SharedTables.SecondaryShipScreenPoint);
    }

    // The own ship for the chart views; no position source means no own ship. With curved vectors the
    // views look ahead along the heading, turning with the rate of turn over the vector time.
    const bool haveSource = OwnShipSourceKnown();
    const double vectorTime = std::min<double>(SetupParameters.safe_fwd_value, 60.0);
    const bool turning = SetupParameters.curved_vector;
    const double turnAngle = turning ? std::clamp(s.rateOfTurn * vectorTime / 120.0, -45.0, 45.0) : 0.0;
    const double shipCourse = turning ? geometryHeading : s.cog;
    for (MapView* view : {mainView, miniView}) {
        if (view == nullptr)
            continue;
        if (haveSource)
            view->SetOwnShip(SharedTables.OwnShipPosition.lon, SharedTables.OwnShipPosition.lat, shipCourse,
                             s.sog, ChartFollow.autoOn ? 1 : 0, turnAngle);
        else
            view->ClearOwnShip();
    }

    // A replay moves the replayed ship and its targets between its steps by the replay's speed factor.
    // Otherwise the targets stand where their last report puts them by now, and every record moves on with
    // its own course and speed until its next fix replaces it.
    const double now = ShipTime();
    const double hours =
        state.PreviousUpdateTime > 0.0 ? (now - state.PreviousUpdateTime) * 24.0 : 1.0 / kSecondsPerHour;
    state.PreviousUpdateTime = now;
    bool targetsMoved = false;
    if (replay) {
        const double factorHours = ReplayDlg ? ReplayDlg->TakeDeadReckoningFactor() / kSecondsPerHour : 0.0;
        if (factorHours > 0.0 && s.cog < 360.0f && s.sog < kSpeedNotAvailable) {
            GeoPoint p{deg2nrm(s.longitude), deg2nrm(s.latitude)};
            Advance(p, s.cog, s.sog * factorHours);
            s.longitude = nrm2deg(p.lon);
            s.latitude = nrm2deg(p.lat);
        }
        targetsMoved = AdvanceTargets(factorHours);
    } else {
        targetsMoved = AdvanceTargetsSinceReport();
        const int last =
            PositionSensors.SelectedPositionSource.SelectedPositionSensor == kRecordDeadReckoning ? 2 : 1;
        for (int i = 0; i <= last; ++i) {
            PositionSensorRecord& r = PositionSensors.PositionSensorRecords[i];
            if ((r.latitude == 0 && r.longitude == 0) || r.cog >= 360.0f || r.sog >= kSpeedNotAvailable)
                continue; // no fix, or no course or speed to move along
            GeoPoint p{r.longitude, r.latitude};
            Advance(p, r.cog, r.sog * hours);
            r.longitude = p.lon;
            r.latitude = p.lat;
        }
    }
    if (targetsMoved) {
        mainWindowState.TargetsChanged = true;
        mainWindowState.ChartScreenRefreshPending = true;
    }

    if (wakeOutputs)
        TriggerComOut();

    // Set and drift from the ship's motion, unless a sensor reports them.
    if (SensorData.SensorDataAge[kAgeSetDrift] < 1) {
        StepSetAndDrift(state.SetAndDrift, s.speedThroughWater, s.sog, s.heading, s.cog);
        s.driftSpeed = state.SetAndDrift.driftSpeed;
        s.setDirection = state.SetAndDrift.set;
    }
}
