// Steering and mode sentences for the autopilot.
#include "sensors/TrackControlOutput.h"

#include "state/SetupParameters.h"
#include "common/NmeaChecksum.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SerialPortTable.h"

#include <cmath>
#include <cstdio>

namespace {

// Degrees as degrees x 100 + minutes; minutes that would print as 60.000 carry into the degrees.
double DegreesMinutes(double degrees)
{
    double whole = std::floor(degrees);
    double minutes = (degrees - whole) * 60.0;
    if (minutes > 59.9994) {
        minutes = 0.0;
        whole += 1.0;
    }
    return whole * 100.0 + minutes;
}

std::string Waypoint(char role, const TrackControlWaypoint& w)
{
    const double lat = std::fabs(w.latDeg);
    const double lon = std::fabs(w.lonDeg);
    const char lastLetter = w.last || role == 'D' ? 'L' : 'S';
    char text[120];
    std::snprintf(text, sizeof text, "$PANZWPT,%08.3f,%c,%09.3f,%c,%c,%c,L,%.2f,N,S", DegreesMinutes(lat),
                  w.latDeg >= 0.0 ? 'N' : 'S', DegreesMinutes(lon), w.lonDeg >= 0.0 ? 'E' : 'W', lastLetter,
                  role, w.radiusNm);
    return text;
}

} // namespace

std::string FormatTrackControlSentence(int type, char letter, float value, const TrackControlWaypoint* waypoint)
{
    char text[120];
    switch (type) {
    case kTcModeRequest:
        std::snprintf(text, sizeof text, "$PANZCRQ,%c,,,", letter);
        break;
    case kTcHeadingToSteer:
        std::snprintf(text, sizeof text, "$IIHSC,%05.1f,T", value);
        break;
    case kTcRateOfTurn:
        std::snprintf(text, sizeof text, "$IIHTR,%.1f", value);
        break;
    case kTcTurnRate:
        std::snprintf(text, sizeof text, "$PANZPSR,0.0,V,%.1f,A", value);
        break;
    case kTcLane:
        std::snprintf(text, sizeof text, "$EIHTD,,,,,,,,,,,%.2f,,,,,,", value);
        break;
    case kTcEdition:
        std::snprintf(text, sizeof text, "%s",
                      SetupParameters.tc_ap_type == 2 ? "$PANZEST,A,62065ED2,," : "$PANZEST,A,,,");
        break;
    case kTcCrossTrack:
        std::snprintf(text, sizeof text, "$PANZXTD,%c,%.3f,%c,N", letter, std::fabs(value),
                      value > 0.0f ? 'R' : 'L');
        break;
    case kTcTurnValue:
        std::snprintf(text, sizeof text, "$PANZSAR,%.1f,N", value);
        break;
    case kTcWarningTime:
        std::snprintf(text, sizeof text, "$PANZSAE,%09.2f,,N", value);
        break;
    case kTcWaypoint:
        if (waypoint == nullptr)
            return {};
        std::snprintf(text, sizeof text, "%s", Waypoint(letter, *waypoint).c_str());
        break;
    default:
        return {};
    }
    std::string sentence(text);
    AppendNmeaChecksum(sentence);
    return sentence;
}

bool SendTrackControlText(const std::string& sentence)
{
    const int port = ComPortOfSlot(kTrackControlPortSlot);
    if (sentence.empty() || port == 0 || !SerialPorts.open[port - 1] || !ComPortNumberHasHandle(port))
        return false;
    if (SetupParameters.tc_ap_type == 2 && SensorAlerts.queueAutopilotSentence &&
        SensorAlerts.queueAutopilotSentence(sentence))
        return true;
    return WriteComPort(port - 1, sentence);
}
