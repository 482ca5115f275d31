// Main output sentence texts.
#include "sensors/MainOutputSentences.h"

#include "common/NmeaChecksum.h"

#include <cstdarg>
#include <cstdio>

// Builds the text of each output sentence. The Format functions only choose a format and prepare
// arguments; NmeaSentence prints them into a fixed buffer, cuts what does not fit, has the
// checksum appended and returns a string. They read no shared state, so units, signs and defaults
// must be settled by the caller. Format and arguments must match in type and order, since the
// variadic call does not convert them.
std::string NmeaSentence(const char* format, ...)
{
    char text[kOutputBufferSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Room for "*hh\r\n" and the terminator.
    constexpr int kMaxBody = static_cast<int>(kOutputBufferSize) - 6;
    // vsnprintf returns the length the full text would have had, so n can exceed the buffer. A
    // long body is cut to leave room for the checksum, and a formatting error gives an empty body.
    if (n < 0)
        text[0] = '\0';
    else if (n > kMaxBody)
        text[kMaxBody] = '\0';
    const std::size_t length = AppendNmeaChecksum(text, sizeof text);
    return std::string(text, length);
}

std::string FormatOperatorActivity(bool bnwasTag)
{
    return NmeaSentence(bnwasTag ? "$EIEVE,,BNWAS,Operator activity" : "$EIEVE,,,Operator activity");
}

std::string FormatEmergencyCall(bool relayOn)
{
    // Only the second status letter changes: V with the relay on, A with it off.
    return NmeaSentence(relayOn ? "$TCALR,,260,A,V,Emergency Call" : "$TCALR,,260,A,A,Emergency Call");
}

std::string FormatAutopilotGga(int hour, int minute, int second, const std::string& positionText, int quality)
{
    // The position text carries its own commas and fills four fields: latitude, N or S, longitude,
    // E or W.
    return NmeaSentence("$EIGGA,%02d%02d%02d,%s,%d,,,,,,,,", hour, minute, second, positionText.c_str(),
                        quality);
}

std::string FormatAutopilotVtg(float cog, float sog, int quality)
{
    // Quality 3 gives P and 2 gives D; other values give A, so the caller must sort out unusable
    // qualities first.
    const char mode = quality == 3 ? 'P' : quality == 2 ? 'D' : 'A';
    return NmeaSentence("$IIVTG,%.1f,T,,,%.1f,N,,,%c", cog, sog, mode);
}

std::string FormatAutopilotZda(int hour, int minute, int second, int millisecond, int day, int month,
                               int year)
{
    return NmeaSentence("$EIZDA,%02d%02d%02d.%03d,%02d,%02d,%d,,", hour, minute, second, millisecond, day,
                        month, year);
}

std::string FormatRmc(int hour, int minute, int second, char status, const std::string& positionText,
                      float sog, float cog, int day, int month, int year2)
{
    // The year must already have two digits: 2024 passed in full would lengthen the date field to
    // eight digits.
    return NmeaSentence("$EIRMC,%02d%02d%02d,%c,%s,%.1f,%.1f,%02d%02d%02d,,,A", hour, minute, second, status,
                        positionText.c_str(), sog, cog, day, month, year2);
}

int WholeMetreDraught(int draughtDm)
{
    // In whole decimetres "the rest exceeds 0.1 m" means at least 2 dm, free of rounding.
    return draughtDm / 10 + (draughtDm % 10 > 1 ? 1 : 0);
}

std::string FormatPvrkc(const PvrkcFields& f)
{
    const int n = WholeMetreDraught(f.draughtDm);
    const double draught = f.draughtDm / 10.0;
    const double depth = f.depth - (draught - n);
    return NmeaSentence("$PVRKC,%d,%d,%.1f,%.1f,%ld,%.1f,%.1f,%.1f,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f",
                        f.colourScheme, f.statusWord, f.speedThroughWater, depth, f.systemNumber,
                        f.trueWindDirection, f.trueWindSpeed, f.rateOfTurn, n, f.relativeWindAngle,
                        f.relativeWindSpeed, f.transverseGroundSpeed, f.sternTransverseGroundSpeed,
                        f.longitudinalGroundSpeed, f.rudderAngle);
}

std::string FormatPvrkw(const PvrkwFields& f)
{
    // A value of -1 from the caller is printed like a number, as -1.0 or, for the time to go,
    // -1.000000.
    return NmeaSentence("$PVRKW,%.1f,%.1f,%.2f,%.6f,%.3f,N,%.2f,%.1f,%.1f,%.1f,%d", f.courseToSteer,
                        f.nextLegCourse, f.distanceToWaypoint, f.timeToGoHours, f.crossTrackError,
                        f.laneHalfWidth, f.courseDeviation, f.wheelOverDistance, f.distanceToGo,
                        f.waypointNumber);
}

std::string FormatZazev(const ZazevFields& f)
{
    // A line break inside a sentence would end it early at the receiver.
    std::string text = f.alertText;
    // The cast matters where char is signed: without it, bytes from 0x80 up would compare as
    // negative and accented letters would be blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    // The alert text is passed as an argument, never as part of the format, so a percent sign in
    // it is printed as it stands.
    return NmeaSentence("$ZAZEV,1,%.1f,%.1f,%.1f,%.2f,%c,%d,%d,%s", f.setHeading, f.orderedRateOfTurn,
                        f.plannedSpeed, f.turnRadius, f.autopilotState, f.alertPanelState, f.alertFontSize,
                        text.c_str());
}

std::string FormatNavtexRequest()
{
    return NmeaSentence("$EICRQ,NRM");
}

std::string FormatNavtexZda(int hour, int minute, int second, int day, int month, int year, int zoneHours)
{
    return NmeaSentence("$EIZDA,%02d%02d%02d.00,%02d,%02d,%d,%d", hour, minute, second, day, month, year,
                        zoneHours);
}

std::string FormatCameraTtm(float distance, float relativeBearing)
{
    // The R marks the bearing as relative, so the heading must already be subtracted.
    return NmeaSentence("$EITTM,00,%.2f,%.1f,R,,,,,,,FLIR,T,,,", distance, relativeBearing);
}

std::string FormatAisQueryReply(int lineNumber, long identifier, const std::string& callSign,
                                const std::string& name, const std::string& text3, float value1)
{
    // The line number is padded with a blank, 5 becoming " 5", and text3 is cut to 15 characters.
    // The temporary made by substr lives until the call returns, so its pointer stays valid.
    return NmeaSentence("$POAIS,%2d,M,%ld,%s,%s,%s,%.1f", lineNumber, identifier, callSign.c_str(),
                        name.c_str(), text3.substr(0, 15).c_str(), value1);
}

std::string FormatHeading(float heading)
{
    // Padded with zeros to three digits before the point: 7.5 is sent as 007.5.
    return NmeaSentence("$EIHDT,%05.1f,T", heading);
}
