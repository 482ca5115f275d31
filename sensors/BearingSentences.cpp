// Reading the bearing sentences ($POLOP observed bearings, BRG, $PRHO and $POBLN direction-finder bearings)
// and the RSD radar cursor, and handing them on.
#include "sensors/BearingSentences.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/FieldScan.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PendingSentenceFamilies.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "state/SetupParameters.h"

#include <QDateTime>

#include <cmath>
#include <string_view>

// Reads bearings and radar cursor points from sentences and hands them on. The parse functions
// work on text and given values only, while the handlers supply the heading, store results in
// OwnShipState or the output requests and call the input hooks. Relative bearings are made true
// with the heading held at the moment of handling, so the heading must be current by then. Stored
// cursor and finder bearings carry an age, and CountDownFinderBearing runs the finder's age down.
std::optional<ObservedBearing> ParsePolop(const char* line, float heading, int utcOffsetSeconds)
{
    int number = 0, hour = 0, minute = 0;
    float bearing = 0.0f, second = 0.0f;
    char marker[2] = {}, text[64] = {}, reference[2] = {}, base[2] = {};
    // The count is not checked: a field not read keeps its zero, and an empty reference letter is
    // refused further down.
    ScanFields(line, "%*6s%d%*s%1s%63s%*f%*f%*f%*s%f%1s%*f%2d%2d%f%1s", &number, marker, text, &bearing,
               reference, &hour, &minute, &second, base);
    if (base[0] == 'V' || !std::isfinite(bearing) || !std::isfinite(second))
        return std::nullopt;
    // With base 'U', 23:30 and an offset of 7200 s give 0.0833 + 0.9792 = 1.0625, wrapped to
    // 0.0625, which is 01:30 local time. Taking off the floor also brings a negative sum back into
    // the day.
    double day = base[0] == 'U' ? utcOffsetSeconds / 86400.0 : 0.0;
    day += hour / 24.0 + minute / 1440.0 + second / 86400.0;
    day -= std::floor(day);
    if (reference[0] == 'R')
        bearing += heading;
    else if (reference[0] != 'T')
        return std::nullopt;
    // fmod keeps the sign, so -10 stays -10 and needs the step below to become 350.
    bearing = std::fmod(bearing, 360.0f);
    if (bearing < 0.0f)
        bearing += 360.0f;
    return ObservedBearing{number, marker[0], text, bearing, day};
}

int HandlePolopSentence(const SentenceContext& c)
{
    const int offset = static_cast<int>(QDateTime::currentDateTime().offsetFromUtc());
    const std::optional<ObservedBearing> b = ParsePolop(c.line, OwnShipState.headingCopy, offset);
    if (!b)
        return 0;
    // A query is not an observation: it is left for the output pass, with the source naming the
    // port to answer on, and never reaches the bearing hook.
    if (b->marker == '?') {
        // The output pass answers with the AIS target nearest the bearing on this port.
        DispatcherHandlers.OutputRequests.PendingAisQuery.lineNumber = b->lineNumber;
        DispatcherHandlers.OutputRequests.PendingAisQuery.bearing = b->bearing;
        DispatcherHandlers.OutputRequests.PendingAisQuery.source = c.source;
        return 0;
    }
    if (DispatcherHandlers.InputHooks.observedBearing)
        DispatcherHandlers.InputHooks.observedBearing(*b);
    return 0;
}

RadarCursorReading ParseRsd(const char* line)
{
    RadarCursorReading r;
    char rotation[2] = {};
    // Fields that are not read stay 0, which RadarPointOf takes as a cursor that is not set.
    ScanFields(line, "%*6s%*f%*f%f%f%*f%*f%*f%*f%f%f%f%*1s%1s", &r.vrm1, &r.ebl1, &r.cursorRange,
               &r.cursorBearing, &r.rangeScale, rotation);
    r.rotation = rotation[0];
    return r;
}

bool RsdBearingRelative(bool forced, bool trueRadar, char rotation)
{
    // Course-up and north-up pictures count as true unless the setting forces relative.
    return forced || (!trueRadar && rotation == 'H');
}

RadarCursorPoint RadarPointOf(const RadarCursorReading& r, bool targetsShown, bool relative, float heading)
{
    constexpr float kMaxRangeNm = 10000.0f; // keeps hundredths of a mile well inside 32 bits
    // Range and bearing both 0 mean that no cursor is set. With VRM 2.5 on EBL 30, heading 350 and
    // a relative picture, the point is 380.0001 - 360, about 20 degrees, at range 250.
    const bool cursor = r.cursorRange != 0.0f || r.cursorBearing != 0.0f;
    float range = cursor ? r.cursorRange : r.vrm1;
    float bearing = cursor ? r.cursorBearing : r.ebl1;
    // A bad range becomes 0 and is not clamped to the limit; without this the conversion to an
    // integer below could overflow.
    if (!std::isfinite(range) || range < 0.0f || range > kMaxRangeNm)
        range = 0.0f;
    if (!std::isfinite(bearing))
        bearing = 0.0f;
    if (relative) {
        bearing += heading + 0.0001f;
        if (bearing > 360.0f)
            bearing -= 360.0f;
    }
    RadarCursorPoint p;
    p.bearing = bearing;
    // The cast cuts off: 1.239 miles become 123.
    p.range = targetsShown ? static_cast<std::int32_t>(range * 100.0f) : 0;
    return p;
}

int HandleRsdSentence(const SentenceContext& c)
{
    constexpr int kRadar1Source = 16;
    constexpr int kRadar2Source = 17;
    // A radar is recognised by its configured slot or by its fixed source number.
    const bool radar1 = SlotTakes(kSlotRadarCursor1, c.source, c.queueIndex) || c.source == kRadar1Source;
    const bool radar2 = SlotTakes(kSlotRadarCursor2, c.source, c.queueIndex) || c.source == kRadar2Source;
    // Both ages are renewed before the selection below, so the radar whose cursor is not in use
    // still counts as sending.
    if (radar1)
        MarkSensorData(kAgeRadarCursor1, 10);
    if (radar2)
        MarkSensorData(kAgeRadarCursor2, 10);
    const bool second = SetupParameters.radar_cursor2;
    if (second ? !radar2 : !radar1)
        return 0;
    const bool targetsShown = second ? SetupParameters.arpa2_btn_down : SetupParameters.arpa1_btn_down;
    const RadarCursorReading reading = ParseRsd(c.line);
    const bool relative = RsdBearingRelative(SensorInputSettings.force_rsd_relative_cursor,
                                             SetupParameters.true_radar, reading.rotation);
    const RadarCursorPoint p = RadarPointOf(reading, targetsShown, relative, OwnShipState.headingCopy);
    constexpr std::int8_t kCursorAge = 20;
    OwnShipState.radarCursorBearing = p.bearing;
    OwnShipState.radarCursorRange = p.range;
    OwnShipState.radarCursorAge = kCursorAge;
    // The radar whose picture the chart shows tells the chart its range scale and rotation.
    if (SensorInputSettings.displayedRadar == (second ? 2 : 1) &&
        (reading.rangeScale != OwnShipState.radarRangeScale ||
         reading.rotation != OwnShipState.radarDisplayRotation)) {
        // Stored before the hook is called, and only on a change, so the chart is not told the
        // same view again with each sentence.
        OwnShipState.radarRangeScale = reading.rangeScale;
        OwnShipState.radarDisplayRotation = reading.rotation;
        if (DispatcherHandlers.InputHooks.radarViewChanged)
            DispatcherHandlers.InputHooks.radarViewChanged(reading.rangeScale, reading.rotation,
                                                           OwnShipState.headingCopy);
    }
    return 0;
}

namespace {

float TrueBearing(float relative, float heading)
{
    // Brings the sum into 0 to below 360: 350 + 20 gives 10. Callers with a bearing that is
    // already true pass heading 0 and use only the wrapping.
    float b = std::fmod(relative + heading, 360.0f);
    return b < 0.0f ? b + 360.0f : b;
}

} // namespace

std::optional<float> ParseFinderBearing(int code, const char* line, const char* raw, float heading)
{
    switch (code) {
    case 26: { // BRG: whole degrees and reference
        int bearing = 0;
        char reference[2] = {};
        // Only the bearing is required; without a reference letter it is taken as relative.
        if (ScanFields(line, "%*6s%*s%*s%*s%d%1s", &bearing, reference) < 1)
            return std::nullopt;
        const float b = static_cast<float>(bearing % 360);
        return reference[0] == 'T' ? TrueBearing(b, 0.0f) : TrueBearing(b, heading);
    }
    case 87: { // $PRHO: a "DFSTD" record with a relative bearing above 0 and below 360
        char text[16] = {};
        int a = 0, b = 0;
        float bearing = 0.0f;
        ScanFields(line, "%*5s%*f%15s%d%d%*s%*f%*f%*f%f", text, &a, &b, &bearing);
        // A bearing that was not read is still 0 and fails this range test. Written as a negated
        // range, the test refuses NaN too.
        if (std::string_view(text) != "DFSTD" || !(bearing > 0.0f && bearing < 360.0f))
            return std::nullopt;
        return TrueBearing(bearing, heading);
    }
    case 93: { // $POBLN: kind "EA", a true bearing, else a relative one
        // Fields 5 and 7 by their commas: an empty field, an exponent or a negative value is no bearing.
        char kind[2] = {}, source[2] = {};
        ScanFields(line, "%*6s%1s%1s", kind, source);
        if (kind[0] != 'E' || source[0] != 'A')
            return std::nullopt;
        double trueBearing = 0.0, relative = 0.0;
        // Field 5 is tried first. Text there that is no number ends the reading, while an empty
        // field or a 0 passes on to the relative bearing in field 7.
        const bool trueKnown = RawFieldNumber(raw, 5, trueBearing);
        if (!trueKnown && !RawFieldEmpty(raw, 5))
            return std::nullopt;
        if (trueKnown && trueBearing != 0.0)
            return IsInvalidAngle(static_cast<float>(trueBearing))
                       ? std::nullopt
                       : std::optional<float>(TrueBearing(static_cast<float>(trueBearing), 0.0f));
        if (!RawFieldNumber(raw, 7, relative) || IsInvalidAngle(static_cast<float>(relative)))
            return std::nullopt;
        return TrueBearing(static_cast<float>(relative), heading);
    }
    default:
        return std::nullopt;
    }
}

int HandleFinderBearingSentence(const SentenceContext& c)
{
    constexpr std::int8_t kFreshAge = 10;
    const std::optional<float> b = ParseFinderBearing(c.code, c.line, c.raw, OwnShipState.headingCopy);
    if (!b) {
        // Only $POBLN withdraws the stored bearing. An unusable BRG or $PRHO leaves the last one
        // to run out by its age.
        if (c.code == 93)
            OwnShipState.finderBearingAge = -1;
        return 0;
    }
    // Stored in whole degrees, cut off: 123.9 becomes 123.
    OwnShipState.finderBearing = static_cast<std::int16_t>(*b);
    OwnShipState.finderBearingAge = kFreshAge;
    if (c.code == 93 && DispatcherHandlers.InputHooks.finderBearingShown)
        DispatcherHandlers.InputHooks.finderBearingShown();
    return 0;
}

void CountDownFinderBearing()
{
    // Stops at 0 and leaves -1 alone, so an invalid bearing stays distinct from one that has run
    // out.
    if (OwnShipState.finderBearingAge > 0)
        --OwnShipState.finderBearingAge;
}

int HandleBearingSentence(const SentenceContext& c)
{
    // Codes other than 92 go to the finder handler, which finds no bearing in one it does not
    // know.
    return c.code == 92 ? HandlePolopSentence(c) : HandleFinderBearingSentence(c);
}

int HandleRadarCursorSentence(const SentenceContext& c)
{
    return HandleRsdSentence(c);
}
