// Bearings and ranges from other equipment: the $POLOP bearing line of position, handed to the lines of
// position or the bearing list (or an AIS target query when its marker is "?"), and the radar's cursor or
// EBL/VRM point from RSD.
#pragma once

#include "sensors/SentenceContext.h"

#include <cstdint>
#include <optional>
#include <string>

struct ObservedBearing {
    int lineNumber = 0;
    char marker = 0;        // '?' asks which AIS target lies on the bearing
    std::string text;       // the observer's label
    float bearing = 0.0f;   // degrees true, 0 to below 360
    double timeOfDay = 0.0; // local day fraction 0..1 of the observation
};

// A $POLOP line (the blank-separated fields of the sentence context). Nothing for time base 'V' or a
// reference other than 'R' (relative: the heading is added) or 'T'. With time base 'U' the time is UTC and
// `utcOffsetSeconds` (local minus UTC) is added; the day fraction is wrapped into 0..1.
std::optional<ObservedBearing> ParsePolop(const char* line, float heading, int utcOffsetSeconds);

// The dispatcher's $POLOP handler: an AIS query is left for the output pass, a bearing goes to the
// input hook that the lines-of-position window sets.
int HandlePolopSentence(const SentenceContext& c);

// A direction-finder bearing, degrees true in 0..360, from BRG (code 26), $PRHO (87) or $POBLN (93);
// nothing when the sentence carries none. Relative bearings get the heading added.
std::optional<float> ParseFinderBearing(int code, const char* line, const char* raw, float heading);
// The dispatcher's handler of those three: the bearing and its age of 10 seconds, the line drawn from the
// ship; a $POBLN of another kind than "EA" marks the bearing invalid.
int HandleFinderBearingSentence(const SentenceContext& c);
// The one-second step: the received bearing's age runs down to 0.
void CountDownFinderBearing();

// The fields of an RSD sentence the radar cursor takes.
struct RadarCursorReading {
    float vrm1 = 0.0f, ebl1 = 0.0f;                 // NM, degrees
    float cursorRange = 0.0f, cursorBearing = 0.0f; // NM, degrees
    float rangeScale = 0.0f;
    char rotation = 0; // 'C' course up, 'H' head up, 'N' north up
};
RadarCursorReading ParseRsd(const char* line);

// Whether the radar's cursor bearing is relative to the heading: always when forced, else on a head-up
// picture of a radar that sends relative bearings.
bool RsdBearingRelative(bool forced, bool trueRadar, char rotation);

// The radar's point from a reading: the cursor when it is set, else VRM 1 on EBL 1; the range in hundredths
// of a mile, 0 while the radar's target button is up; a relative bearing made true.
struct RadarCursorPoint {
    float bearing = 0.0f;
    std::int32_t range = 0;
};
RadarCursorPoint RadarPointOf(const RadarCursorReading& r, bool targetsShown, bool relative, float heading);

// The dispatcher's RSD handler for the radar whose cursor is in use (radar 2 with radar_cursor2).
int HandleRsdSentence(const SentenceContext& c);
