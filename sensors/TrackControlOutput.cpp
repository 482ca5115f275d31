// Steering and mode sentences for the autopilot.
#include "sensors/TrackControlOutput.h"

#include "common/NmeaChecksum.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <cmath>
#include <cstdio>

namespace {

// Degrees as degrees x 100 + minutes; minutes that would print as 60.000 carry into the degrees.
double DegreesMinutes(double degrees)
{
    // Expects a value of 0 or more, so Waypoint passes absolute values: floor would take -53.5 to
    // -54 and the result would be -5370 instead of 5330.
    double whole = std::floor(degrees);
    double minutes = (degrees - whole) * 60.0;
    // From 59.9995 on, three decimals print as 60.000. So 53.999995 degrees, 59.9997 minutes,
    // becomes 5400.000 and not 5360.000.
    if (minutes > 59.9994) {
        minutes = 0.0;
        whole += 1.0;
    }
    return whole * 100.0 + minutes;
}

// Role 'B' at -33.5, 151.25 with radius 0.5, not the last, gives
// "$PANZWPT,3330.000,S,15115.000,E,S,B,L,0.50,N,S". The sign goes into the hemisphere letter.
std::string Waypoint(char role, const TrackControlWaypoint& w)
{
    const double lat = std::fabs(w.latDeg);
    const double lon = std::fabs(w.lonDeg);
    // Role 'D' is marked 'L' even when the waypoint is not the route's last.
    const char lastLetter = w.last || role == 'D' ? 'L' : 'S';
    char text[120];
    std::snprintf(text, sizeof text, "$PANZWPT,%08.3f,%c,%09.3f,%c,%c,%c,L,%.2f,N,S", DegreesMinutes(lat),
                  w.latDeg >= 0.0 ? 'N' : 'S', DegreesMinutes(lon), w.lonDeg >= 0.0 ? 'E' : 'W', lastLetter,
                  role, w.radiusNm);
    return text;
}

// The sentences that carry the one value alone, and its format.
struct ValueSentence {
    int type;
    // Used directly as a printf format with one double, so it must contain exactly one
    // floating-point conversion.
    const char* format;
};

// The zero-padded widths are part of the sentences: a heading of 7.5 goes out as 007.5, a warning
// time of 150 as 000150.00.
constexpr ValueSentence kValueSentences[] = {
    {kTcHeadingToSteer, "$IIHSC,%05.1f,T"}, {kTcRateOfTurn, "$IIHTR,%.1f"},
    {kTcTurnRate, "$PANZPSR,0.0,V,%.1f,A"}, {kTcLane, "$EIHTD,,,,,,,,,,,%.2f,,,,,,"},
    {kTcTurnValue, "$PANZSAR,%.1f,N"},      {kTcWarningTime, "$PANZSAE,%09.2f,,N"},
};

const char* ValueSentenceFormat(int type)
{
    for (const ValueSentence& s : kValueSentences) {
        if (s.type == type)
            return s.format;
    }
    return nullptr;
}

} // namespace

// Builds the body in `text` and adds the ending in one place for all kinds. Arguments a kind does
// not use are ignored, such as `letter` for a heading.
std::string FormatTrackControlSentence(int type, char letter, float value, const TrackControlWaypoint* waypoint)
{
    char text[120];
    switch (type) {
    case kTcModeRequest:
        std::snprintf(text, sizeof text, "$PANZCRQ,%c,,,", letter);
        break;
    case kTcEdition:
        std::snprintf(text, sizeof text, "%s",
                      SetupParameters.tc_ap_type == 2 ? "$PANZEST,A,62065ED2,," : "$PANZEST,A,,,");
        break;
    // The sign becomes the side: 'A' with -0.05 gives "$PANZXTD,A,0.050,L,N". Exactly 0 is sent as
    // 'L'.
    case kTcCrossTrack:
        std::snprintf(text, sizeof text, "$PANZXTD,%c,%.3f,%c,N", letter, std::fabs(value),
                      value > 0.0f ? 'R' : 'L');
        break;
    case kTcWaypoint:
        if (waypoint == nullptr)
            return {};
        std::snprintf(text, sizeof text, "%s", Waypoint(letter, *waypoint).c_str());
        break;
    // Kinds that carry a value alone come from kValueSentences; a number in neither place, such as
    // 10, gives an empty text, which SendTrackControlText refuses.
    default: {
        const char* format = ValueSentenceFormat(type);
        if (format == nullptr)
            return {};
        std::snprintf(text, sizeof text, format, static_cast<double>(value));
        break;
    }
    }
    std::string sentence(text);
    AppendNmeaChecksum(sentence);
    return sentence;
}

bool SendTrackControlText(const std::string& sentence)
{
    const int port = ComPortOfSlot(kTrackControlPortSlot);
    // Port numbers count from 1 and 0 means none, while the port arrays count from 0. The test for
    // 0 must stay ahead of open[port - 1], or it would read before the array.
    if (sentence.empty() || port == 0 || !SerialPorts.open[port - 1] || !ComPortNumberHasHandle(port))
        return false;
    // If the queue is not set or does not take the sentence, it is written straight to the port.
    // The port tests come first, so nothing is queued for a closed port.
    if (SetupParameters.tc_ap_type == 2 && DispatcherHandlers.SensorAlerts.queueAutopilotSentence &&
        DispatcherHandlers.SensorAlerts.queueAutopilotSentence(sentence))
        return true;
    return WriteComPort(port - 1, sentence);
}
