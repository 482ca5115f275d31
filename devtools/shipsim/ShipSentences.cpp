// The sentences of the simulated ship.
#include "devtools/shipsim/ShipSentences.h"

#include <cmath>
#include <cstdio>

namespace shipsim {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Writes degrees and minutes run together, both padded with zeros: 58.9064286 with two digits
// gives "5854.3857", and 10.6477881 with three gives "01038.8673". The sign is dropped, so the
// caller must add the hemisphere letter.
std::string Angle(double degrees, int degreeDigits)
{
    const double a = std::fabs(degrees);
    int whole = static_cast<int>(a);
    double minutes = (a - whole) * 60.0;
    if (minutes >= 59.99995) { // rounding to four decimals must not give 60 minutes
        ++whole;
        minutes = 0.0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, whole, minutes);
    return text;
}

// The format must take exactly one double; text beyond 31 characters is cut.
std::string Fmt(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string Sentences(const ShipState& ship, std::time_t t)
{
    std::tm utc{};
    gmtime_r(&t, &utc);
    char time[32];
    // time_t counts whole seconds, so the hundredths are fixed at 00.
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", utc.tm_hour, utc.tm_min, utc.tm_sec);
    char date[32];
    std::snprintf(date, sizeof date, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
    // Position, speed and course are formatted once and shared, so the sentences of one call can't
    // disagree with each other.
    const std::string lat = Angle(ship.latDeg, 2) + (ship.latDeg < 0 ? ",S" : ",N");
    const std::string lon = Angle(ship.lonDeg, 3) + (ship.lonDeg < 0 ? ",W" : ",E");
    const std::string sog = Fmt("%.1f", ship.speedKn);
    const std::string cog = Fmt("%.1f", ship.courseDeg);
    std::string out;
    out += WithChecksum("GPRMC," + std::string(time) + ",A," + lat + "," + lon + "," + sog + "," + cog + "," +
                        date + ",,,A");
    out += WithChecksum("GPGGA," + std::string(time) + "," + lat + "," + lon + ",1,08,0.9,12.0,M,40.0,M,,");
    // VTG repeats the speed in km/h: 12 knots gives 22.2.
    out += WithChecksum("GPVTG," + cog + ",T,,M," + sog + ",N," + Fmt("%.1f", ship.speedKn * 1.852) + ",K,A");
    out += WithChecksum("HEHDT," + Fmt("%.1f", ship.headingDeg) + ",T");
    return out;
}

std::string SurroundingSentences(const ShipState& ship, const Surroundings& around)
{
    std::string out;
    out += WithChecksum("SDDPT," + Fmt("%.1f", around.depthM) + ",0.5");
    // The empty field before M is the magnetic heading, which is left out, as is the magnetic
    // course in VTG.
    out += WithChecksum("VWVHW," + Fmt("%.1f", ship.headingDeg) + ",T,,M," +
                        Fmt("%.1f", around.speedThroughWaterKn) + ",N," +
                        Fmt("%.1f", around.speedThroughWaterKn * 1.852) + ",K");
    out += WithChecksum("WIMWV," + Fmt("%.1f", around.relativeWindDeg) + ",R," +
                        Fmt("%.1f", around.relativeWindKn) + ",N,A");
    return out;
}

ShipState Advance(const ShipState& ship, double seconds)
{
    ShipState next = ship;
    // Knots are miles an hour, so 12 knots for one second is 0.0033 miles.
    const double nm = ship.speedKn * seconds / 3600.0;
    const double c = ship.courseDeg * kPi / 180.0;
    next.latDeg += nm * std::cos(c) / 60.0;
    // A mile is one minute of latitude, but meridians draw together away from the equator, so the
    // east-west part is divided by the cosine of the latitude. At 60 degrees north, 12 miles due
    // east is 0.4 degrees of longitude. The ship must stay clear of the poles, where the cosine
    // nears zero.
    next.lonDeg += nm * std::sin(c) / (60.0 * std::cos(ship.latDeg * kPi / 180.0));
    return next;
}

ShipState TurnTowards(const ShipState& ship, double ordered, double seconds, double ratePerSecond)
{
    // Brings the turn into -180 up to 180, negative to port. From 350 to 10 it is 200 - 180 = 20;
    // from 10 to 350 it is 160 - 180 = -20. Adding 540 keeps the argument of fmod positive for
    // angles from 0 to 360, as fmod keeps the sign of its argument. An exactly opposite heading
    // gives -180, a turn to port.
    double difference = std::fmod(ordered - ship.headingDeg + 540.0, 360.0) - 180.0;
    const double most = ratePerSecond * seconds;
    // The limit applies to both sides: 20 degrees at 3 a second over one second becomes 3, and a
    // smaller remainder is turned in full, so the heading doesn't overshoot.
    if (difference > most)
        difference = most;
    else if (difference < -most)
        difference = -most;
    ShipState next = ship;
    // Adding 360 before the remainder keeps a turn through north from going negative: 1 - 3 gives
    // 358.
    next.headingDeg = std::fmod(ship.headingDeg + difference + 360.0, 360.0);
    next.courseDeg = std::fmod(ship.courseDeg + difference + 360.0, 360.0);
    return next;
}

} // namespace shipsim
