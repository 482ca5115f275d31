// The own-ship read-outs as texts, and set and drift.
#include "sensors/OwnShipReadouts.h"

#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/PrintfText.h"
#include "sensors/SensorDataAge.h"

#include <cmath>
#include <numbers>

// Turns the own ship's sensor values into display texts and estimates the current from the ship's
// motion. OwnShipReadouts collects the view by passing the sensor state and the data ages through
// the small text functions, each of which decides what stands in for a missing value.
// StepSetAndDrift is separate from it and keeps its averaging history in the state the caller
// passes in, so it has to be given the same state at each step.
std::string CourseText(double degrees)
{
    return PrintfText("%05.1f \xB0", degrees);
}

std::string SpeedText(double knots)
{
    return PrintfText("%.1f", knots);
}

// For 'P' the text is empty or "2": ages of -1 and 5 give "2", while ages of 3 and 5 give nothing.
ReferenceTexts ReferenceTextsFor(char cogReference, char sogReference, int ageCogSog1, int ageCogSog2)
{
    // The second sensor is named only while the first has never delivered.
    const char* second = ageCogSog1 < 0 && ageCogSog2 >= 0 ? "2" : "";
    // COG and SOG share their reference texts but for "D": heading for the course, water speed for the speed.
    auto text = [&](char c, const char* dText) -> const char* {
        switch (c) {
        case 'B':
            return "(btm)";
        case 'D':
            return dText;
        case 'M':
            return "(man)";
        case 'P':
            return second;
        case 'R':
            return "(rdr)";
        case 'W':
            return "(wtr)";
        case 'X':
            return "(D.R.)";
        default:
            return "---";
        }
    };
    auto cogText = [&](char c) { return text(c, "(HDG)"); };
    auto sogText = [&](char c) { return text(c, "(STW)"); };
    ReferenceTexts t;
    t.cog = t.cogX = cogText(cogReference);
    t.sog = t.sogX = sogText(sogReference);
    // The X variant of the speed text drops the sensor number that the ordinary one keeps; the
    // course texts stay equal.
    if (sogReference == 'P')
        t.sogX.clear();
    return t;
}

std::string SourceTypeText(int type, int fixQuality)
{
    static const char* const kTypes[] = {
        "none",    "",         "Loran C:", "Ecs:", "Ecdis:", "Glonass:", "GNSS:",
        "I. Nav:", "I. Inst:", "Pos:",     "AIS",  "D.R.",   "Replay:"};
    // The table has 13 entries, so this test must come before it is indexed.
    if (type < 0 || type > 12)
        return "---";
    // Type 1 is named by its fix quality, so its empty table entry is never returned.
    if (type != 1)
        return kTypes[type];
    switch (fixQuality) {
    case 1:
        return "GPS";
    case 2:
        return "DGPS";
    case 3:
        return "PPS";
    case 4:
        return "RTK";
    case 5:
        return "FRTK";
    case 9:
        return "AIS";
    default:
        return "---";
    }
}

std::string HeadingText(int validity, bool replaying, double heading)
{
    // During a replay a heading without validity is shown too, but not one of exactly 0, which
    // counts as absent.
    if (validity >= 1 || (replaying && heading != 0.0))
        return CourseText(heading);
    return kNoReadout;
}

std::string StwText(int validity, double stw)
{
    return validity >= 1 ? SpeedText(stw) : std::string("---");
}

std::string LatLonText(bool haveSource, double degrees, bool isLongitude)
{
    if (!haveSource)
        return kNoReadout;
    char text[kGeoTextSize];
    // One degree is 600000 units, or 1/10000 of a minute: 54.5 degrees become 32700000, and 180
    // degrees give 108000000, well within 32 bits.
    return FormatLatLon(static_cast<std::int32_t>(std::lround(degrees * 600000.0)), text, isLongitude);
}

std::string DepthText(bool valid, double metres)
{
    if (!valid)
        return "---";
    return PrintfText(metres >= 100.0 ? "%.0f" : "%.1f", metres);
}

std::string WindSpeedText(double metresPerSecond, bool knots)
{
    const double v = knots ? metresPerSecond * 1.9438 : metresPerSecond;
    // The limit applies after the conversion: 10 m/s in knots is 19.438 and shows "19.4", while 12
    // m/s is 23.3 and shows "23".
    return PrintfText(v >= 20.0 ? "%.0f" : "%.1f", v);
}

std::string WindDirectionText(double degrees)
{
    return PrintfText("%03.0f\xB0", degrees);
}

std::string DriftSpeedText(double knots)
{
    return PrintfText("%.1f", knots);
}

std::string SetDirectionText(double degrees)
{
    return PrintfText("%03.0f\xB0", degrees);
}

// Talker index 0 means no source and blanks the position. The ages array must reach every kAge
// index used here; a negative age means that the sensor has never delivered.
OwnShipReadoutView OwnShipReadouts(const OwnShipSensorState& s, const int* ages, bool replaying)
{
    OwnShipReadoutView v;
    const int type = s.talkerIndex;
    v.autoEnabled = type != 0;
    v.positionEnabled = ages[kAgePosition1] >= 0 || ages[kAgePosition2] >= 0;
    v.courseEnabled = ages[kAgeCogSog1] >= 0 || ages[kAgeCogSog2] >= 0;
    v.headingEnabled = s.headingAge >= 1;
    // A course outside 0 to 360 is shown as 0 and not as it stands.
    const double cog = s.cog >= 0.0f && s.cog <= 360.0f ? s.cog : 0.0f;
    v.cog = CourseText(cog);
    v.sog = SpeedText(s.sog);
    v.references = ReferenceTextsFor(s.courseSource, s.speedSource, ages[kAgeCogSog1], ages[kAgeCogSog2]);
    v.source = SourceTypeText(type, s.fixQuality);
    v.clearSatellites = SourceClearsSatellites(type);
    v.continuous = ContinuousSource(type);
    v.heading2Visible = ages[kAgeHeading1] < 0 && ages[kAgeHeading2] >= 0;
    v.heading = HeadingText(s.headingAge, replaying, s.heading);
    v.stw = StwText(s.speedLogAge, s.speedThroughWater);
    v.latitude = LatLonText(type != 0, s.latitude, false);
    v.longitude = LatLonText(type != 0, s.longitude, true);
    v.longitudeNegative = s.longitude < 0.0;
    v.eventMarkEnabled = s.sog >= 0.2f;
    return v;
}

// Solves the triangle of water speed along the heading and ground speed along the course; its
// third side is the drift. With both speeds 10, heading 0 and course 90, the drift is 14.14, the
// angle at the ground vector 45 degrees and the set 90 + 45 = 135.
void StepSetAndDrift(SetDriftState& state, double stw, double sog, double heading, double cog)
{
    const double rad = std::numbers::pi / 180.0;
    const double cosine = std::cos(std::fabs(heading - cog) * rad);
    // Rounding can push the sum slightly below zero, and the square root would then give NaN.
    const double drift = std::sqrt(std::fmax(0.0, stw * stw + sog * sog - 2.0 * stw * sog * cosine));
    // Leaves before the division by drift and sog below; the history is not changed.
    if (drift == 0.0 || sog == 0.0 || 1.0 - cosine == 0.0) {
        state.driftSpeed = 0.0;
        state.set = 0.0;
        return;
    }
    const double a = (drift * drift + sog * sog - stw * stw) / (2.0 * drift * sog);
    // Brought into -180 to 180 so that its sign tells the side: course 10 and heading 350 give
    // -340, then 20, to starboard.
    double d = cog - heading;
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    // At or beyond the limits of the arc cosine the previous set is kept.
    if (a > -1.0 && a < 1.0) {
        const double angle = std::acos(a) / rad;
        const double set = d >= 0.0 ? cog + angle : cog - angle;
        state.set = Norm360(set);
    }
    // Runs from the oldest entry down so that no value is overwritten before it has moved.
    for (int i = SetDriftState::kHistory - 1; i > 0; --i)
        state.history[i] = state.history[i - 1];
    state.history[0] = drift;
    double sum = 0.0;
    for (double h : state.history)
        sum += h;
    state.driftSpeed = sum / SetDriftState::kHistory;
}
