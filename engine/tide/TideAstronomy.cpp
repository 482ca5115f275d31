// Polynomials in Julian centuries from J2000 for the mean longitudes; node terms after the classic
// spherical-triangle relations between ecliptic, lunar orbit and equator.
#include "engine/tide/TideAstronomy.h"

#include <cmath>

namespace ce::tide {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadTideAstronomy = kPi / 180.0;
constexpr double kHoursPerCentury = 36525.0 * 24.0;
constexpr double kLunarInclination = 5.145;

// fmod keeps the sign of its argument, so -30 stays -30 and needs the extra turn to become 330.
// The result is at least 0 and below 360.
double Normalised(double degrees)
{
    const double r = std::fmod(degrees, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

// Value and hourly speed of a polynomial in centuries.
struct Poly {
    double c0, c1, c2, c3, c4;
    double Value(double t) const { return c0 + t * (c1 + t * (c2 + t * (c3 + t * c4))); }
    // The derivative is in degrees per century; the division makes it degrees per hour, about
    // 0.549 for kMoon.
    double Speed(double t) const
    {
        return (c1 + t * (2.0 * c2 + t * (3.0 * c3 + t * 4.0 * c4))) / kHoursPerCentury;
    }
};

constexpr Poly kMoon{218.3164591, 481267.88134236, -0.0013268, 1.0 / 538841.0, -1.0 / 65194000.0};
constexpr Poly kSun{280.46645, 36000.76983, 0.0003032, 0.0, 0.0};
constexpr Poly kPerigee{83.3532430, 4069.0137111, -0.0103238, -1.0 / 80053.0, 1.0 / 18999000.0};
// The negative linear term means this angle runs backwards, once round in about 18.6 years.
constexpr Poly kNode{125.0445550, -1934.1361849, 0.0020762, 1.0 / 467410.0, -1.0 / 60616000.0};
constexpr Poly kSolarPerigee{282.93735, 1.71946, 0.00046, 0.0, 0.0};
constexpr Poly kObliquity{23.4392911, -0.0130042, -0.00000016, 0.0000005, 0.0};

} // namespace

Astronomy AstronomyAt(double unixSeconds)
{
    // 2440587.5 is the Julian day of the Unix epoch and 2451545.0 that of J2000, so t is 0 at
    // 946728000 seconds and negative before.
    const double julianDay = unixSeconds / 86400.0 + 2440587.5;
    const double t = (julianDay - 2451545.0) / 36525.0;
    Astronomy a;
    // Before 1970 the remainder is negative: -21600 seconds gives -0.25, corrected to 0.75, which
    // is 18:00 and an hour angle of 90 degrees. Midnight gives 180 and noon 0.
    const double dayFraction = std::fmod(unixSeconds, 86400.0) / 86400.0;
    a.hourAngle = Normalised(180.0 + 360.0 * (dayFraction < 0.0 ? dayFraction + 1.0 : dayFraction));
    a.s = Normalised(kMoon.Value(t));
    a.h = Normalised(kSun.Value(t));
    a.p = Normalised(kPerigee.Value(t));
    a.N = Normalised(kNode.Value(t));
    a.p1 = Normalised(kSolarPerigee.Value(t));
    a.sSpeed = kMoon.Speed(t);
    a.hSpeed = kSun.Speed(t);
    a.pSpeed = kPerigee.Speed(t);
    a.p1Speed = kSolarPerigee.Speed(t);

    // The trigonometry below works in radians, while the fields of the result are in degrees,
    // hence the conversions both ways.
    const double omega = kObliquity.Value(t) * kRadTideAstronomy;
    const double i = kLunarInclination * kRadTideAstronomy;
    const double n = a.N * kRadTideAstronomy;
    // Swings between omega + i (about 28.6 degrees) at N = 0 and omega - i (about 18.3) at N =
    // 180, so it never comes near zero.
    a.I = std::acos(std::cos(i) * std::cos(omega) - std::sin(i) * std::sin(omega) * std::cos(n)) /
          kRadTideAstronomy;
    // Half-angle relations (Napier's analogies) of the triangle node - equinox - intersection.
    const double halfTan = std::tan(0.5 * n);
    const double e1 =
        std::atan(std::cos(0.5 * (omega - i)) / std::cos(0.5 * (omega + i)) * halfTan) - 0.5 * n;
    const double e2 =
        std::atan(std::sin(0.5 * (omega - i)) / std::sin(0.5 * (omega + i)) * halfTan) - 0.5 * n;
    // Above N = 180 the arctangents jump back half a turn, which moves e1 and e2 alike. The jump
    // cancels in nu but adds a full turn to xi: at N = 270 xi is about 348.3, the same angle as
    // -11.7. Compare xi only modulo 360.
    a.xi = -(e1 + e2) / kRadTideAstronomy;
    a.nu = (e1 - e2) / kRadTideAstronomy;

    const double bigI = a.I * kRadTideAstronomy;
    const double nu = a.nu * kRadTideAstronomy;
    a.nuPrime =
        std::atan(std::sin(2.0 * bigI) * std::sin(nu) / (std::sin(2.0 * bigI) * std::cos(nu) + 0.3347)) /
        kRadTideAstronomy;
    const double sin2 = std::sin(bigI) * std::sin(bigI);
    a.twoNuSecond =
        std::atan(sin2 * std::sin(2.0 * nu) / (sin2 * std::cos(2.0 * nu) + 0.0727)) / kRadTideAstronomy;
    return a;
}

} // namespace ce::tide
