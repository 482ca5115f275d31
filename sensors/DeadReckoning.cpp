// The dead-reckoning record and the moves between the position records and the own-ship state.
#include "sensors/DeadReckoning.h"

#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SentenceContext.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

namespace {

// Moves position, course and speed between the three position records and the own-ship state, in
// both directions. Seeding the dead-reckoning record reads course and speed out of OwnShipState,
// while the two take functions copy from the records chosen by index into that same state. Where
// dead reckoning picks its inputs, a measured heading or log speed wins while its age is above
// zero, and the ground value stands in otherwise.
constexpr std::int16_t kDeadReckoningTalker = 11;

// Guards the array access: an index outside 0 to 2, such as the -1 for no selection, makes the
// callers skip the record.
bool IsRecord(int r)
{
    return r >= 0 && r <= 2;
}

// Dead reckoning goes on a measured input ('D', its correction reset) or else on the ground value ('X').
void ChooseSource(bool measured, const char* measuredLabel, const char* groundLabel, const char*& label,
                  char& source, bool& resetCorrection)
{
    label = measured ? measuredLabel : groundLabel;
    source = measured ? 'D' : 'X';
    // Only ever set here, never cleared, so without a measured input the caller's own initial
    // value stands.
    if (measured)
        resetCorrection = true;
}

} // namespace

void ClearSensorFixes()
{
    for (PositionSensorRecord& r : PositionSensors.PositionSensorRecords) {
        const float distance = r.antennaDistance; // the antenna offsets belong to the ship geometry
        const float bearing = r.antennaBearing;
        // Assigning a fresh record resets every field at once, which is why the two antenna
        // offsets are saved before and put back after.
        r = PositionSensorRecord{};
        r.antennaDistance = distance;
        r.antennaBearing = bearing;
    }
    // Has to follow the loop, which would otherwise overwrite the -1 with the record's default.
    PositionSensors.PositionSensorRecords[kRecordDeadReckoning].deadReckoningMode = -1;
}

void SetDeadReckoningOrigin(const GeoPoint& point, int mode)
{
    PositionSensorRecord& r = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    // Compared before the previous position is overwritten, or the point would be compared with
    // itself. Equality is exact, so the smallest shift counts as a move.
    r.unchanged = (r.previousLongitude == point.lon && r.previousLatitude == point.lat) ? 1 : 0;
    r.previousLongitude = point.lon;
    r.previousLatitude = point.lat;
    r.longitude = point.lon;
    r.latitude = point.lat;
    const OwnShipSensorState& s = OwnShipState;
    // Course and speed are chosen independently: with a live heading but no speed log the record
    // reckons on heading ('D') and ground speed ('X').
    if (s.headingAge > 0) {
        r.cog = s.heading;
        r.cogSource = 'D';
    } else {
        r.cog = s.cog;
        r.cogSource = 'X';
    }
    if (s.speedLogAge > 0) {
        r.sog = s.speedThroughWater;
        r.sogSource = 'D';
    } else {
        r.sog = s.sog;
        r.sogSource = 'X';
    }
    r.deadReckoningMode = mode;
}

void TakeSensorPositions(int primary, int secondary)
{
    OwnShipSensorState& s = OwnShipState;
    if (IsRecord(primary)) {
        const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[primary];
        s.longitude = nrm2deg(r.longitude);
        s.latitude = nrm2deg(r.latitude);
        s.fixQuality = r.fixQuality;
        s.talkerIndex = r.talkerIndex;
        s.satellites = r.satellites;
        s.hdop = static_cast<float>(r.hdop);
        s.positionUnchanged = r.unchanged;
        s.status = r.status;
    } else {
        s.longitude = 0.0;
        s.latitude = 0.0;
        s.fixQuality = 0;
        s.talkerIndex = 0;
        s.status = ' ';
    }
    if (IsRecord(secondary)) {
        s.secondaryLongitude = nrm2deg(PositionSensors.PositionSensorRecords[secondary].longitude);
        s.secondaryLatitude = nrm2deg(PositionSensors.PositionSensorRecords[secondary].latitude);
    } else {
        s.secondaryLongitude = 0.0;
        s.secondaryLatitude = 0.0;
    }
}

void TakeSensorCourseSpeed(int primary, int secondary)
{
    OwnShipSensorState& s = OwnShipState;
    if (IsRecord(primary)) {
        const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[primary];
        // Value and source are taken together or not at all. A record course of 360.0 is refused,
        // and the selected course keeps its last value and source.
        if (r.cog < 360.0f) {
            s.cog = r.cog;
            s.courseSource = r.cogSource;
        }
        if (r.sog < kSpeedNotAvailable) {
            s.sog = r.sog;
            s.speedSource = r.sogSource;
        }
    }
    if (IsRecord(secondary)) {
        const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[secondary];
        if (r.cog < 360.0f)
            s.secondaryCog = r.cog;
        if (r.sog < kSpeedNotAvailable)
            s.secondarySog = r.sog;
    } else {
        s.secondaryCog = 0.0f;
        s.secondarySog = 0.0f;
    }
    // Negative courses pass the below-360 tests above and are caught here: -1.0 becomes 0.0.
    if (s.cog < 0.0f || s.cog > 360.0f)
        s.cog = 0.0f;
    if (s.secondaryCog < 0.0f || s.secondaryCog > 360.0f)
        s.secondaryCog = 0.0f;
    // Comes last so that the fallback copies the course after its range check.
    s.headingCopy = s.headingAge != 0 ? s.heading : s.cog;
}

DeadReckoningPanelView ShowDeadReckoningPanel()
{
    OwnShipSensorState& s = OwnShipState;
    PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    s.fixQuality = 0;
    s.talkerIndex = kDeadReckoningTalker;
    dr.talkerIndex = kDeadReckoningTalker;
    dr.status = ' ';

    DeadReckoningPanelView view;
    ChooseSource(s.headingAge > 0, "HDT", "COG", view.courseLabel, s.courseSource,
                 view.resetCourseCorrection);
    ChooseSource(s.speedLogAge > 0, "STW", "SOG", view.speedLabel, s.speedSource, view.resetSpeedCorrection);
    mainWindowState.DeadReckoningPanelShown = true;
    // An age of 0 means position sensor 1 has no current data. The reason is only reported in the
    // view; this function does not stop track control itself.
    if (TrackControlLinkActive() && SetupParameters.tc_ap_type < 2 &&
        SensorData.SensorDataAge[kAgePosition1] == 0)
        view.trackControlStopReason = 3;
    return view;
}
