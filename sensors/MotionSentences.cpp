// Course, heading, speed, rate of turn, rudder, depth, temperature, wind and set-and-drift sentences.
#include "sensors/MotionSentences.h"

#include "common/NavGeometry.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/FieldScan.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceSource.h"
#include "state/SetupParameters.h"

#include <cmath>
#include <cstdio>

namespace {

// Decodes motion and environment sentences into the shared OwnShipState and the position sensor
// records. A handler typically asks whether the sensor slots assign the sentence to its source,
// scans the fields, refuses damaged or invalid ones with NoteRefused, and then stores the value
// and refreshes its age. Those ages decide which heading sensor leads and when speed log alerts
// are cleared. Wind conversion depends on the heading and ground speed stored earlier. The
// handlers return 0, or kResultHeadingStored when the ship's heading was set.
constexpr double kPi = 3.14159265358979323846;
constexpr double kKnotInMetresPerSecond = 0.5144;

bool Finite(float v)
{
    return std::isfinite(v);
}

// Metres: no sea is deeper than about 11,000 m.
bool PlausibleDepth(float metres)
{
    // NaN fails both comparisons and so counts as implausible.
    return metres >= 0.0f && metres <= 12000.0f;
}

// Degrees Celsius of sea water, with room for lakes and harbour outfalls.
constexpr float kColdestWater = -5.0f;
constexpr float kWarmestWater = 50.0f;

// Speed log alerts, cleared when the speed log comes back.
void ClearSpeedLogAlerts()
{
    ClearSensorAlert(1276, 276);
    ClearSensorAlert(1529, 529);
}

// Refreshes both ages of the speed log. Callers must therefore look for a lost log and clear its
// alerts before calling this, or the loss would no longer show.
void StoreSpeedThroughWater(float speed)
{
    OwnShipState.speedThroughWater = speed;
    OwnShipState.speedLogAge = 10;
    MarkSensorData(kAgeSpeedLog, 10);
}

// Heading of sensor 1 (or 2 while 1 is lost), reversed for a heading sensor mounted backward.
void StoreHeading(float value, int ageIndex, bool updateCopyAndDocking)
{
    float h = value;
    // A sensor reading of 200 becomes 380 and then 20, so the turned heading stays below 360.
    if (SetupParameters.backward) {
        h += 180.0f;
        if (h >= 360.0f)
            h -= 360.0f;
    }
    OwnShipState.heading = h;
    OwnShipState.headingAge = 10;
    MarkSensorData(ageIndex, 10);
    if (updateCopyAndDocking) {
        // ConvertWind works with this copy, not with heading itself. TakeSecondaryStyleHeading
        // does not update it.
        OwnShipState.headingCopy = h;
        if (DispatcherHandlers.InputHooks.dockingHeading)
            DispatcherHandlers.InputHooks.dockingHeading(h);
    }
}

bool Heading1Alive()
{
    // An age of 0 is neither alive nor lost. In that state HandleHdt stores nothing from sensor 2.
    return SensorData.SensorDataAge[kAgeHeading1] >= 1;
}

bool Heading1Lost()
{
    return SensorData.SensorDataAge[kAgeHeading1] < 0;
}

// Heading part shared by VHW and OSD: sensor 2 keeps heading 2; sensor 1, or sensor 2 while sensor 1 is
// lost, sets the heading. Returns -1 when an invalid heading ends the handling.
int TakeSecondaryStyleHeading(bool sensor1, bool sensor2, float value, bool markSensor2Heading)
{
    int flags = 0;
    // Heading 2 is kept here whatever the state of sensor 1, and as sent, without the turn for a
    // sensor mounted backward.
    if (sensor2 && !IsInvalidAngle(value)) {
        OwnShipState.heading2 = value;
        MarkSensorData(kAgeHeading2, 10);
    }
    // While sensor 1 is not lost, an invalid value from sensor 2 never gets this far and is passed
    // over without being noted as refused.
    if (sensor1 || (sensor2 && Heading1Lost())) {
        if (IsInvalidAngle(value)) {
            NoteRefused(kRefusedField);
            return -1;
        }
        float h = value;
        if (SetupParameters.backward) {
            h += 180.0f;
            if (h >= 360.0f)
                h -= 360.0f;
        }
        OwnShipState.heading = h;
        OwnShipState.headingAge = 10;
        if (sensor1)
            MarkSensorData(kAgeHeading1, 10);
        else if (markSensor2Heading)
            MarkSensorData(kAgeHeading2, 10);
        flags |= kResultHeadingStored;
    }
    return flags;
}

} // namespace

void StoreCourseSpeed(bool toRecord0, bool toRecord1, float cog, float sog, char cogSource, char sogSource)
{
    const bool to[2] = {toRecord0, toRecord1};
    for (int r = 0; r < 2; ++r) {
        PositionSensorRecord& rec = PositionSensors.PositionSensorRecords[r];
        // A record without a fix keeps its old course and speed, and its age is not refreshed.
        if (!to[r] || rec.fixQuality < 1)
            continue;
        rec.cog = cog;
        rec.sog = sog;
        rec.cogSource = cogSource;
        rec.sogSource = sogSource;
        MarkSensorData(r == 0 ? kAgeCogSog1 : kAgeCogSog2, 10);
    }
}

// Takes windAngle and windSpeed (metres per second) as just stored and fills in both the relative
// and the true wind. In the relative case windAngle is overwritten with the compass direction, so
// a second call without fresh input would add the heading twice.
void ConvertWind(bool relative)
{
    OwnShipSensorState& s = OwnShipState;
    const double h = s.headingCopy;
    const double v = s.sog * kKnotInMetresPerSecond;
    const double a = s.windAngle;
    const double speed = s.windSpeed;
    const double rad = kPi / 180.0;
    s.windRelative = relative;
    if (relative) {
        s.relativeWindAngle = static_cast<float>(a);
        s.relativeWindSpeed = static_cast<float>(speed);
        // Bow angle plus heading gives the compass direction the wind seems to come from: 350 plus
        // 30 is 380, hence 20.
        double b = h + a;
        if (b > 360.0)
            b -= 360.0;
        s.windAngle = static_cast<float>(b);
        // The ship's own motion is felt as wind from ahead, so its vector is subtracted. Heading 0
        // at 10 knots (5.144 m/s) with 10 m/s from ahead leaves a true wind of 4.856 m/s from 0
        // degrees.
        const double east = speed * std::sin(b * rad) - v * std::sin(h * rad);
        const double north = speed * std::cos(b * rad) - v * std::cos(h * rad);
        const double length = std::hypot(east, north);
        s.trueWindSpeed = static_cast<float>(length == 0.0 ? speed : length);
        const double direction = length == 0.0 ? b - 180.0 : std::atan2(east, north) / rad;
        // The arc tangent yields -180 to 180 degrees, so the direction is normalised before it is
        // stored.
        s.trueWindDirection = static_cast<float>(Norm360(direction));
    } else {
        s.trueWindDirection = static_cast<float>(a);
        s.trueWindSpeed = static_cast<float>(speed);
        // True wind direction as seen from the bow, clockwise: wind from 10 on heading 350 gives
        // -340, hence 20.
        double d = a - h;
        if (d < 0.0)
            d += 360.0;
        // Law of cosines: a true wind of 5 m/s from ahead and a ship's speed of 5 m/s add up to
        // 10. The lower bound of 0 keeps rounding from putting a negative number under the root.
        const double r =
            std::sqrt(std::fmax(0.0, speed * speed + v * v + 2.0 * speed * v * std::cos(d * rad)));
        s.relativeWindSpeed = static_cast<float>(r);
        if (v != 0.0 && r != 0.0) {
            double cosine = (v * v + r * r - speed * speed) / (2.0 * v * r);
            // Rounding can push the cosine just past 1 or -1, where the arc cosine would be NaN.
            cosine = std::fmax(-1.0, std::fmin(1.0, cosine));
            double angle = std::acos(cosine) / rad;
            // The arc cosine knows only 0 to 180, so wind from port is mirrored. With d = 270 and
            // both speeds 5, r is 7.07, the cosine 0.707 and the angle 45, which becomes 315.
            if (d > 180.0)
                angle = 360.0 - angle;
            s.relativeWindAngle = static_cast<float>(angle);
        } else {
            // The triangle needs both speeds to be non-zero for its division; otherwise the angle
            // from the bow is used directly.
            s.relativeWindAngle = static_cast<float>(d);
        }
    }
}

int HandleVtg(const SentenceContext& c)
{
    const bool to0 = SlotTakes(kSlotCogSog1, c.source, c.queueIndex, kIdVtg);
    const bool to1 = SlotTakes(kSlotCogSog2, c.source, c.queueIndex, kIdVtg);
    // A sentence that no slot assigns to this source is skipped without being noted as refused.
    if (!to0 && !to1)
        return 0;
    float course = 0.0f;
    float magnetic = 0.0f;
    float speed = 0.0f;
    char unit[2] = {};
    char mode[2] = {'A', 0}; // a missing mode counts as 'A'
    ScanFields(c.line, "%*6s%f%*1s%f%*1s%f%1s%*f%*1s%1s", &course, &magnetic, &speed, unit, mode);
    // A missing speed unit stays empty and is refused, unlike a missing mode.
    if (unit[0] != 'N' || (mode[0] != 'A' && mode[0] != 'D' && mode[0] != 'P')) {
        NoteRefused(kRefusedStatus);
        return 0;
    }
    if (!CheckCourseSpeed(c, 1, 5, course, speed))
        return 0;
    StoreCourseSpeed(to0, to1, course, speed, 'P', 'P');
    return 0;
}

int HandleHdt(const SentenceContext& c)
{
    // Serves HDT and THS alike. They differ in their slot id and in the letter required after the
    // heading: 'A' for THS, 'T' for HDT.
    const bool ths = c.code == 27;
    const int id = ths ? kIdThs : kIdHdt;
    const bool sensor1 = SlotTakes(kSlotHeading1, c.source, c.queueIndex, id);
    const bool sensor2 = SlotTakes(kSlotHeading2, c.source, c.queueIndex, id) ||
                         (!ths && SlotTakes(kSlotHeading2, c.source, c.queueIndex, kIdHeading2000));
    if (!sensor1 && !sensor2)
        return 0;
    // Talkers ending in C, such as the magnetic compass HC, are refused, and so is an empty
    // heading, which would otherwise read as 0.
    if (c.talkerLetter2 == 'C' || !RawFieldIsNumber(c.raw, 1)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    // With track control linked, only talkers ending in E are accepted, except from the network.
    if (TrackControlLinkActive() && c.talkerLetter2 != 'E' && c.source != kSourceNetwork) {
        NoteRefused(kRefusedField);
        return 0;
    }
    float value = 0.0f;
    char letter[2] = {};
    ScanFields(c.line, "%*6s%f%1s", &value, letter);
    // The autopilot hook gets the heading as sent, not turned for a sensor mounted backward.
    if (DispatcherHandlers.InputHooks.autopilotHeading && SlotTakes(kSlotAutopilot, c.source, c.queueIndex) &&
        Finite(value))
        DispatcherHandlers.InputHooks.autopilotHeading(value);
    if (IsInvalidAngle(value)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    // Sensor 2 is the second heading only while sensor 1 is alive. Once sensor 1 is lost, the
    // block below makes its value the ship's heading instead.
    if (sensor2 && Heading1Alive()) {
        OwnShipState.heading2 = value;
        MarkSensorData(kAgeHeading2, 10);
    }
    const char wanted = ths ? 'A' : 'T';
    if ((sensor1 || (sensor2 && Heading1Lost())) && letter[0] == wanted) {
        StoreHeading(value, sensor1 ? kAgeHeading1 : kAgeHeading2, true);
        return kResultHeadingStored;
    }
    return 0;
}

int HandleVhw(const SentenceContext& c)
{
    const bool sensor1 = SlotTakes(kSlotHeading1, c.source, c.queueIndex, kIdHeadingVhw);
    const bool sensor2 = SlotTakes(kSlotHeading2, c.source, c.queueIndex, kIdHeadingVhw);
    const bool log = SlotTakes(kSlotSpeedLog, c.source, c.queueIndex, kIdLogVhw);
    if (!sensor1 && !sensor2 && !log)
        return 0;
    float heading = 0.0f;
    float speed = 0.0f;
    char unit[2] = {};
    ScanFields(c.line, "%*6s%f%*1s%*f%*1s%f%1s", &heading, &speed, unit);
    int flags = 0;
    // A speed log that sends no heading leaves the heading alone (the empty field would read as 0), as
    // does a heading that does not read as a number.
    if ((sensor1 || sensor2) && RawFieldIsNumber(c.raw, 1)) {
        // An invalid heading (-1) ends the whole sentence, so its speed is not taken either.
        const int r = TakeSecondaryStyleHeading(sensor1, sensor2, heading, false);
        if (r < 0)
            return 0;
        flags |= r;
    }
    if (log && unit[0] == 'N' && RawFieldIsNumber(c.raw, 5) && Finite(speed)) {
        // The age must be read before StoreSpeedThroughWater, which refreshes it.
        if (SensorData.SensorDataAge[kAgeSpeedLog] < 0)
            ClearSpeedLogAlerts();
        StoreSpeedThroughWater(speed);
    }
    return flags;
}

int HandleOsdOwnShip(const SentenceContext& c)
{
    const bool course0 = SlotTakes(kSlotCogSog1, c.source, c.queueIndex, kIdCogOsd);
    const bool course1 = SlotTakes(kSlotCogSog2, c.source, c.queueIndex, kIdCogOsd);
    const bool sensor1 = SlotTakes(kSlotHeading1, c.source, c.queueIndex, kIdHeadingOsd);
    const bool sensor2 = SlotTakes(kSlotHeading2, c.source, c.queueIndex, kIdHeadingOsd);
    const bool log = SlotTakes(kSlotSpeedLog, c.source, c.queueIndex, kIdLogOsd);
    if (!course0 && !course1 && !sensor1 && !sensor2 && !log)
        return 0;
    float heading = 0.0f;
    char headingStatus[2] = {};
    float course = 0.0f;
    char courseReference[2] = {};
    float speed = 0.0f;
    char speedReference[2] = {};
    char speedUnit[2] = {};
    ScanFields(c.line, "%*6s %f %1s  %f %1s %f %1s %*f %*f %1s", &heading, headingStatus, &course,
               courseReference, &speed, speedReference, speedUnit);
    int flags = 0;
    // Course and speed over ground and the speed log share this one field, so its check is made
    // once for both.
    const bool speedRead = RawFieldIsNumber(c.raw, 5);
    if ((course0 || course1) && RawFieldIsNumber(c.raw, 3) && !IsInvalidAngle(course) && speedRead &&
        Finite(speed))
        StoreCourseSpeed(course0, course1, course, speed, courseReference[0], speedReference[0]);
    if ((sensor1 || sensor2) && headingStatus[0] == 'A' && RawFieldIsNumber(c.raw, 1)) {
        // Unlike in HandleVhw, an invalid heading does not end the handling; the speed part below
        // still runs.
        const int r = TakeSecondaryStyleHeading(sensor1, sensor2, heading, true);
        if (r > 0)
            flags |= r;
    }
    // Only a speed referenced to the water ('W') may stand as the log speed, and only in knots.
    if (log && speedUnit[0] == 'N' && speedReference[0] == 'W' && speedRead && Finite(speed)) {
        if (SensorData.SensorDataAge[kAgeSpeedLog] < 0)
            ClearSpeedLogAlerts();
        StoreSpeedThroughWater(speed);
    }
    return flags;
}

int HandleVbw(const SentenceContext& c)
{
    if (!SlotTakes(kSlotSpeedLog, c.source, c.queueIndex, kIdLogVbw))
        return 0;
    float waterLong = 0.0f, waterTrans = 0.0f, groundLong = 0.0f, groundTrans = 0.0f;
    float sternWater = 0.0f, sternGround = 0.0f;
    // The statuses start as invalid, so fields missing from a short sentence are not taken as
    // speeds of 0.
    char waterStatus[2] = {'V', 0};
    char groundStatus[2] = {'V', 0};
    char sternWaterStatus[2] = {'V', 0};
    char sternGroundStatus[2] = {'V', 0};
    // The stern water speed and its status are read only to reach the stern ground speed behind
    // them.
    ScanFields(c.line, "%*6s   %f      %f      %1s  %f      %f      %1s  %f     %1s  %f      %1s", &waterLong,
               &waterTrans, waterStatus, &groundLong, &groundTrans, groundStatus, &sternWater,
               sternWaterStatus, &sternGround, sternGroundStatus);
    OwnShipSensorState& s = OwnShipState;
    if (waterStatus[0] == 'A' && Finite(waterLong)) {
        // Here an age of 0 in OwnShipState is the sign of a lost log, whereas HandleVhw looks for
        // a negative age in SensorDataAge.
        if (s.speedLogAge == 0)
            ClearSpeedLogAlerts();
        StoreSpeedThroughWater(waterLong);
    }
    // A ground speed stays inactive until it is first non-zero.
    auto takeGround = [](float value, float& field, std::int8_t& age) {
        if (!std::isfinite(value))
            return;
        // Of the readings 0, 0, 0.3, 0 on an inactive field, the first two are ignored and the
        // last two stored: once the age is no longer negative, 0 is a real speed.
        if (age < 0 && value != 0.0f)
            age = 0;
        if (age >= 0) {
            field = value;
            age = 10;
        }
    };
    if (groundStatus[0] == 'A') {
        takeGround(groundLong, s.longitudinalGroundSpeed, s.longitudinalGroundSpeedAge);
        takeGround(groundTrans, s.transverseGroundSpeed, s.transverseGroundSpeedAge);
    }
    if (sternGroundStatus[0] == 'A')
        takeGround(sternGround, s.sternTransverseGroundSpeed, s.sternTransverseGroundSpeedAge);
    return 0;
}

int HandlePvrkc(const SentenceContext& c)
{
    // Log and depth need both the source and the sentence id to match their slot; the wind needs
    // only the source.
    const bool log = SlotSourceIs(kSlotSpeedLog, c.source) && SlotSentenceId(kSlotSpeedLog) == kIdLogPvrkc;
    const bool depth = SlotSourceIs(kSlotDepth, c.source) && SlotSentenceId(kSlotDepth) == kIdDepthPvrkc;
    const bool wind = SlotSourceIs(kSlotWind, c.source);
    if (!log && !depth && !wind)
        return 0;
    float stw = 0.0f, depthValue = 0.0f, windDirection = 0.0f, windSpeed = 0.0f;
    ScanFields(c.line, "%*6s%*d%*d%f   %f    %*f   %f    %f", &stw, &depthValue, &windDirection, &windSpeed);
    OwnShipSensorState& s = OwnShipState;
    if (log && Finite(stw)) {
        if (s.speedLogAge == 0)
            ClearSpeedLogAlerts();
        StoreSpeedThroughWater(stw);
    }
    // The depth is stored as received, without the transducer and draught correction that
    // HandleDpt applies.
    if (depth && Finite(depthValue)) {
        s.depth = depthValue;
        s.depthAge = 30;
        MarkSensorData(kAgeDepth, 30);
    }
    // This is already true wind, so it bypasses ConvertWind and the relative wind figures stay as
    // they were.
    if (wind && Finite(windDirection) && Finite(windSpeed)) {
        s.trueWindDirection = windDirection;
        s.trueWindSpeed = windSpeed;
        MarkSensorData(kAgeWind, 30);
    }
    return 0;
}

int HandleRot(const SentenceContext& c)
{
    // Network sentences share one source, so the queue index must match the slot as well; for
    // other sources the source is enough.
    auto fromHeadingSensor = [&](int slot) {
        if (!SlotSourceIs(slot, c.source))
            return false;
        return c.source != kSourceNetwork || SlotQueueIndex(slot) == c.queueIndex;
    };
    // Any source is accepted while either heading sensor has run out. Only when both are alive
    // must the sentence come from one of them.
    const bool taken = fromHeadingSensor(kSlotHeading1) || SensorData.SensorDataAge[kAgeHeading1] <= 0 ||
                       fromHeadingSensor(kSlotHeading2) || SensorData.SensorDataAge[kAgeHeading2] <= 0;
    if (!taken)
        return 0;
    float rate = 0.0f;
    char status[164] = {};
    ScanFields(c.line, "%*6s%f%160s", &rate, status);
    if (!Finite(rate)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    // A rate of exactly 0 from the autopilot's source is passed over before the status check, so
    // the last rate stays and no refusal is noted.
    if (rate == 0.0f && SlotTakes(kSlotAutopilot, c.source, c.queueIndex))
        return 0;
    if (status[0] != 'A') {
        NoteRefused(kRefusedStatus);
        return 0;
    }
    OwnShipState.rateOfTurn = rate;
    OwnShipState.rotAge = 20;
    return 0;
}

int HandleRsa(const SentenceContext& c)
{
    float starboard = 0.0f, port = 0.0f;
    char starboardStatus[2] = {};
    char portStatus[2] = {};
    ScanFields(c.line, "%*6s%f%1s%f%1s", &starboard, starboardStatus, &port, portStatus);
    // Each side is judged on its own, but only the starboard value refreshes rudderAge. A port
    // value alone does not keep the rudder data fresh.
    if (starboardStatus[0] == 'A' && RawFieldIsNumber(c.raw, 1) && Finite(starboard)) {
        OwnShipState.starboardRudder = starboard;
        OwnShipState.rudderAge = 10;
    }
    if (portStatus[0] == 'A' && RawFieldIsNumber(c.raw, 3) && Finite(port))
        OwnShipState.portRudder = port;
    return 0;
}

int HandleDpt(const SentenceContext& c)
{
    if (!SlotTakes(kSlotDepth, c.source, c.queueIndex, kIdDpt))
        return 0;
    float belowTransducer = 0.0f, offset = 0.0f;
    ScanFields(c.line, "%*6s%f%f", &belowTransducer, &offset);
    // Marked before the checks, because a sounder that sends no usable depth is still present.
    // depthAge is refreshed only by an accepted depth.
    MarkSensorData(kAgeDepth, 30);
    // A sounder without a bottom sends no depth; the empty field is not a depth of 0. A depth below the
    // transducer under 0 or deeper than any sea is damage.
    if (!RawFieldIsNumber(c.raw, 1) || (!RawFieldEmpty(c.raw, 2) && !RawFieldIsNumber(c.raw, 2)) ||
        !Finite(belowTransducer) || !Finite(offset) || !PlausibleDepth(belowTransducer)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    // The setup figures are in decimetres; everything below is in metres.
    const double configured = SetupParameters.boat_transducer / 10.0;
    double transducer = configured;
    const double draught = SetupParameters.draught / 10.0;
    // A negative offset is the distance from the transducer to the keel and replaces the
    // configured one; an offset of 0 or more leaves the setup value in use.
    if (offset < 0.0f) {
        // The sent offset to the keel cannot put the keel below the bottom it measures.
        transducer = -offset;
        if (!PlausibleDepth(static_cast<float>(belowTransducer - transducer + draught))) {
            NoteRefused(kRefusedField);
            return 0;
        }
        // A setup value below 1 counts as not configured and is not compared. With 20 in the setup
        // (2.0 m) and -1.5 sent, the difference of 0.5 m raises the alert.
        if (SetupParameters.boat_transducer >= 1 && std::fabs(configured - transducer) > 0.1)
            RaiseSensorAlert(1552, 552, "Sounder position mismatch in Setup/Sounder");
    }
    // Depth from the surface: 12.0 m below the transducer, less 1.5 m to the keel, plus a draught
    // of 6.0 m gives 16.5 m.
    OwnShipState.depth = static_cast<float>(belowTransducer - transducer + draught);
    OwnShipState.depthAge = 30;
    return 0;
}

int HandleDbt(const SentenceContext& c)
{
    if (!SlotTakes(kSlotDepth, c.source, c.queueIndex, kIdDbt))
        return 0;
    float feet = 0.0f, metres = 0.0f, fathoms = 0.0f;
    ScanFields(c.line, "%*6s%f%*1s%f%*1s%f", &feet, &metres, &fathoms);
    MarkSensorData(kAgeDepth, 30);
    // An empty field is allowed, as a sounder may fill in only some of the units; text that is not
    // a number is damage.
    auto damaged = [&](int field) { return !RawFieldEmpty(c.raw, field) && !RawFieldIsNumber(c.raw, field); };
    // At least one unit must be present, and all three must be plausible in metres, even though
    // only one is used afterwards.
    if ((RawFieldEmpty(c.raw, 1) && RawFieldEmpty(c.raw, 3) && RawFieldEmpty(c.raw, 5)) || damaged(1) ||
        damaged(3) || damaged(5) || !Finite(feet) || !Finite(metres) || !Finite(fathoms) ||
        !PlausibleDepth(feet * 0.3048f) || !PlausibleDepth(metres) || !PlausibleDepth(fathoms * 1.8288f)) {
        NoteRefused(kRefusedField);
        return 0;
    }
    double depth = metres;
    // Empty fields read as 0, so metres come first, then feet, then fathoms: 32.8 ft with no
    // metres gives about 10.0 m.
    if (metres == 0.0f)
        depth = feet != 0.0f ? feet * 0.3048 : fathoms * 1.8288;
    OwnShipState.depth =
        static_cast<float>(depth - SetupParameters.boat_transducer / 10.0 + SetupParameters.draught / 10.0);
    OwnShipState.depthAge = 30;
    return 0;
}

int HandleMtw(const SentenceContext& c)
{
    float temperature = 0.0f;
    // The temperature has no slot check and no age here: any source may set it, and a refused one
    // leaves the last value standing.
    if (ScanFields(c.line, "%*6s%f", &temperature) != 1 || !RawFieldIsNumber(c.raw, 1) ||
        !Finite(temperature) || temperature < kColdestWater || temperature > kWarmestWater) {
        NoteRefused(kRefusedField);
        return 0;
    }
    OwnShipState.waterTemperature = temperature;
    return 0;
}

int HandleMwv(const SentenceContext& c)
{
    if (!SlotTakes(kSlotWind, c.source, c.queueIndex))
        return 0;
    float angle = 0.0f, speed = 0.0f;
    char reference[2] = {};
    char unit[2] = {};
    char status[2] = {'V', 0};
    ScanFields(c.line, "%*6s%f%1s%f%1s%1s", &angle, reference, &speed, unit, status);
    // An empty angle or speed reads as 0 in the line: the wind is not known, not calm from ahead. A speed
    // below 0 is damage.
    if (!RawFieldIsNumber(c.raw, 1) || !RawFieldIsNumber(c.raw, 3) || !Finite(angle) || !Finite(speed) ||
        speed < 0.0f) {
        NoteRefused(kRefusedField);
        return 0;
    }
    // A refused sentence stores nothing: not its angle, nor a speed of a unit that is not known.
    if (angle < 0.0f || angle > 360.0f || status[0] != 'A') {
        NoteRefused(kRefusedStatus);
        return 0;
    }
    float metresPerSecond = 0.0f;
    // All units end up in metres per second, as ConvertWind expects: 10 knots become 5.144, and 36
    // km/h about 10.0.
    if (unit[0] == 'M')
        metresPerSecond = speed;
    else if (unit[0] == 'N')
        metresPerSecond = static_cast<float>(speed * 0.5144);
    else if (unit[0] == 'K')
        metresPerSecond = static_cast<float>(speed * 0.2778);
    else {
        NoteRefused(kRefusedField);
        return 0;
    }
    OwnShipSensorState& s = OwnShipState;
    // Angle and speed have to be stored before ConvertWind, which takes its input from them. Any
    // reference letter other than 'T' is treated as relative.
    s.windAngle = angle;
    s.windSpeed = metresPerSecond;
    ConvertWind(reference[0] != 'T');
    MarkSensorData(kAgeWind, 30);
    return 0;
}

int HandleVdr(const SentenceContext& c)
{
    float direction = 0.0f, speed = 0.0f;
    char trueRef[2] = {};
    char knots[2] = {};
    // The magnetic direction and its letter are skipped, which leaves the true direction in field
    // 1 and the speed in field 5.
    ScanFields(c.line, "%*6s%f%1s%*f%*s%f%1s", &direction, trueRef, &speed, knots);
    // Empty fields would read as a current of 0, so both must hold numbers, with the true
    // reference and knots confirmed by their letters.
    if (trueRef[0] != 'T' || knots[0] != 'N' || !RawFieldIsNumber(c.raw, 1) || !RawFieldIsNumber(c.raw, 5) ||
        !Finite(direction) || !Finite(speed) || speed < 0.0f) {
        NoteRefused(kRefusedField);
        return 0;
    }
    OwnShipState.setDirection = direction;
    OwnShipState.driftSpeed = speed;
    MarkSensorData(kAgeSetDrift, 10);
    return 0;
}
