// Position, distance and time-to-go texts, and small name helpers.
#include "common/GeoTexts.h"

#include "platform/geodesy/cmgbase.h"

#include <cmath>
#include <cstdio>

// Turns angles, distances and times into short display texts and trims names taken from list
// entries and file names. The angle, time and distance functions share no state: each writes into
// a buffer the caller supplies, bounded by kGeoTextSize or kDistanceTextSize, and apart from
// FormatDistance they return that same pointer. FormatLatLon works purely in integers, whereas
// FormatNmeaPosition and TenThousandthMinutes first convert engine units to degrees with nrm2deg,
// so the two position texts expect different input units.
char* FormatLatLon(std::int32_t angle, char* text, bool isLongitude)
{
    std::int64_t a = angle; // 64-bit so that the most negative angle can be negated
    char hemisphere = isLongitude ? 'E' : 'N';
    if (a < 0) {
        a = -a;
        hemisphere = isLongitude ? 'W' : 'S';
    }
    // One degree is 60 * 10000 = 600000 units. For 32345678 this gives 53 degrees, remainder
    // 545678, hence 54 minutes and 5678 / 10 = 567 thousandths: 53° 54.567'.
    const int degrees = static_cast<int>(a / 600000);
    const int minutes = static_cast<int>(a % 600000 / 10000);
    const int thousandths = static_cast<int>(a % 600000 % 10000 / 10);
    if (isLongitude)
        std::snprintf(text, kGeoTextSize, "%03d%c %02d.%03d' %c", degrees, kDegreeSign, minutes, thousandths,
                      hemisphere);
    else
        std::snprintf(text, kGeoTextSize, " %02d%c %02d.%03d' %c", degrees, kDegreeSign, minutes, thousandths,
                      hemisphere);
    return text;
}

char* FormatNmeaPosition(const std::int32_t& longitude, const std::int32_t& latitude, char* text)
{
    // The sign is removed before floor, so southern and western angles split like northern and
    // eastern ones; the hemisphere letters come from the signs of the integer arguments instead.
    const double lat = std::fabs(nrm2deg(latitude));
    const double lon = std::fabs(nrm2deg(longitude));
    const int latDeg = static_cast<int>(std::floor(lat));
    const int lonDeg = static_cast<int>(std::floor(lon));
    // Minutes are below 60.0005, so the text always fits; the check only satisfies the compiler.
    if (std::snprintf(text, kGeoTextSize, "%02d%06.3f,%c,%03d%06.3f,%c", latDeg, (lat - latDeg) * 60.0,
                      latitude < 0 ? 'S' : 'N', lonDeg, (lon - lonDeg) * 60.0, longitude < 0 ? 'W' : 'E') < 0)
        text[0] = '\0';
    return text;
}

char* FormatTimeToGo(float distance, float speed, char* text, bool shortForm)
{
    static const char kNoTime[] = ".............. ";
    const float h = speed > 0.0f ? distance / speed : 0.0f;
    // Beyond this the minute count would not fit an int; such a time is as unknown as no speed.
    if (!(speed > 0.0f) || !(std::fabs(h) < 3.0e7f)) {
        std::snprintf(text, kGeoTextSize, "%s", kNoTime);
        return text;
    }
    int hours = static_cast<int>(h);
    // Must be taken while hours still counts the whole time, before days are split off below: 50.5
    // h gives 3030 - 3000 = 30 minutes.
    const int minutes = static_cast<int>(h * 60.0f) - 60 * hours;
    int days = 0;
    if (hours > 24) {
        // Whole days while more than 24 hours remain; exactly 24 hours stay 24 hr.
        days = (hours - 1) / 24;
        // For 49 hours, days = 48 / 24 = 2 and 1 hour remains; for 48 hours, days = 47 / 24 = 1
        // and 24 hours remain.
        hours -= days * 24;
    }
    if (h >= 1.0f) {
        if (days > 0) {
            if (shortForm)
                std::snprintf(text, kGeoTextSize, "%d d %d hr", days, hours);
            else
                std::snprintf(text, kGeoTextSize, "%d d %d hr %02d mi", days, hours, minutes);
        } else {
            std::snprintf(text, kGeoTextSize, "%d hr %02d min", hours, minutes);
        }
    } else {
        const int seconds = static_cast<int>(h * 3600.0f - 3600.0f * hours - 60.0f * minutes);
        std::snprintf(text, kGeoTextSize, "%d min %02d s", minutes, seconds);
    }
    return text;
}

bool FormatDistance(bool metric, bool& isKilometres, double distance, char* text)
{
    if (!metric && distance >= 0.1) {
        // Larger distances get fewer decimals: two up to 24, one up to 240, none above. The metric
        // branch does the same with its limits in metres.
        const char* format = distance > 240.0 ? "%0.f" : distance > 24.0 ? "%0.1f" : "%0.2f";
        std::snprintf(text, kDistanceTextSize, format, distance);
        return false;
    }
    // One nautical mile is 1852 m. Distances under 0.1 NM come here even when metric is false, so
    // callers must look at the result to pick the unit.
    const double m = distance * 1852.0;
    if (m > 2400.0) {
        const char* format = m > 240000.0 ? "%.f" : m > 24000.0 ? "%.1f" : "%.2f";
        std::snprintf(text, kDistanceTextSize, format, m * 0.001);
        isKilometres = true;
    } else {
        std::snprintf(text, kDistanceTextSize, "%.f", m);
        isKilometres = false;
    }
    return true;
}

void StripBracketSuffix(std::string& result, const std::string& text)
{
    // In "Name [x]" the bracket has index 5; keeping 5 - 1 = 4 characters drops the blank as well.
    const std::size_t bracket = text.find('[');
    // 1-based position p > 2 keeps the first p - 2 characters.
    if (bracket != std::string::npos && bracket + 1 > 2)
        result = text.substr(0, bracket - 1);
    else
        result = text;
}

void CellNameFromFileName(std::string& result, const std::string& fileName)
{
    std::string name = fileName.substr(0, 8);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    result = name;
}

void GuidToText(std::string& result, const GUID& guid)
{
    result = guid.ToString();
}

std::int32_t TenThousandthMinutes(std::int32_t units)
{
    return static_cast<std::int32_t>(std::trunc(nrm2deg(units) * 600000.0));
}
