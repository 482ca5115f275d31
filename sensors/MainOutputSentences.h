// The texts of the main output sentences, each complete with checksum and line end.
#pragma once

#include <cstddef>
#include <string>

// Size of the output buffer a pass builds its sentences in; no sentence is longer.
constexpr std::size_t kOutputBufferSize = 600;

// printf-formats a sentence and appends its checksum. A text that would not fit the output buffer is cut
// so that it does, checksum included.
std::string NmeaSentence(const char* format, ...) __attribute__((format(printf, 1, 2)));

// BNWAS operator activity: "$EIEVE,,BNWAS,Operator activity" with the tag, else "$EIEVE,,,Operator activity".
std::string FormatOperatorActivity(bool bnwasTag);
// The BNWAS emergency call: active ("V") while the relay is on, acknowledged ("A") when it goes off.
std::string FormatEmergencyCall(bool relayOn);

// Position, course and time for the IEC 62065 autopilot.
std::string FormatAutopilotGga(int hour, int minute, int second, const std::string& positionText,
                               int quality);
// Mode letter "P" for quality 3, "D" for 2, else "A".
std::string FormatAutopilotVtg(float cog, float sog, int quality);
std::string FormatAutopilotZda(int hour, int minute, int second, int millisecond, int day, int month,
                               int year);

// RMC with status letter "A" or "V", the position text and the date as day, month, two-digit year.
std::string FormatRmc(int hour, int minute, int second, char status, const std::string& positionText,
                      float sog, float cog, int day, int month, int year2);

// The proprietary conning sentence.
struct PvrkcFields {
    int colourScheme = 0;
    int statusWord = 0;
    float speedThroughWater = 0.0f;
    float depth = 0.0f; // as measured; corrected for the draught here
    int draughtDm = 0;  // draught setting, decimetres
    long systemNumber = 0;
    float trueWindDirection = 0.0f;
    float trueWindSpeed = 0.0f;
    float rateOfTurn = 0.0f;
    float relativeWindAngle = 0.0f;
    float relativeWindSpeed = 0.0f;
    float transverseGroundSpeed = 0.0f;
    float sternTransverseGroundSpeed = 0.0f;
    float longitudinalGroundSpeed = 0.0f;
    float rudderAngle = 0.0f;
};
// The whole-metre draught N of a draught in decimetres: its metres, plus one when the rest exceeds 0.1 m.
int WholeMetreDraught(int draughtDm);
std::string FormatPvrkc(const PvrkcFields& fields);

// The proprietary route monitoring sentence.
struct PvrkwFields {
    float courseToSteer = 0.0f;
    float nextLegCourse = -1.0f; // -1 on the last leg
    float distanceToWaypoint = 0.0f;
    float timeToGoHours = -1.0f; // -1 at speed 0
    float crossTrackError = 0.0f;
    float laneHalfWidth = 0.0f; // NM
    float courseDeviation = 0.0f;
    float wheelOverDistance = -1.0f;
    float distanceToGo = 0.0f;
    int waypointNumber = 0;
};
std::string FormatPvrkw(const PvrkwFields& fields);

// The autopilot's and the alert panel's state for the conning display.
struct ZazevFields {
    float setHeading = 0.0f;
    float orderedRateOfTurn = 0.0f;
    float plannedSpeed = -1.0f; // knots; -1 while no route is monitored
    float turnRadius = -1.0f;   // NM; -1 while no route is monitored
    char autopilotState = '-';
    int alertPanelState = 0;
    int alertFontSize = 0;
    std::string alertText; // line breaks and other control characters become blanks
};
std::string FormatZazev(const ZazevFields& fields);

// NAVTEX receiver: the request for new messages and the time with the zone (in hours).
std::string FormatNavtexRequest();
std::string FormatNavtexZda(int hour, int minute, int second, int day, int month, int year, int zoneHours);

// The camera's target: distance (NM) and bearing relative to the heading.
std::string FormatCameraTtm(float distance, float relativeBearing);

// Reply to an AIS target query. The third text is cut to 15 characters.
std::string FormatAisQueryReply(int lineNumber, long identifier, const std::string& callSign,
                                const std::string& name, const std::string& text3, float value1);

// The heading for the TCP sentence clients.
std::string FormatHeading(float heading);
