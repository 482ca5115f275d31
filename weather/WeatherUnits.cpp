/*
 * Names the weather units, converts values between them and lists which units belong to each
 * parameter class. Speeds are converted by way of m/s, while pressures, temperatures and lengths
 * go directly from one unit to the other. Beaufort forces pass through a table of band edges,
 * where the kind of comparison picks the edge. The two class functions at the end share the same
 * class numbers, so a new class with a choice of units needs an entry in both.
 */
#include "weather/WeatherUnits.h"

#include <cmath>

namespace {

struct UnitName {
    std::int32_t code;
    const char* shortName;
    const char* longName;
};

// The degree sign is written as UTF-8 and its literal is split before C and F, since both are hex
// digits and would otherwise be read as part of the escape.
constexpr UnitName kNames[] = {
    {wunit::hPa, "hPa", "HectoPascal"},      {wunit::mmHg, "mmHg", "mmHg"},
    {wunit::Celsius, "\xC2\xB0" "C", "Celsius"}, {wunit::Fahrenheit, "\xC2\xB0" "F", "Fahrenheit"},
    {wunit::Kelvin, "\xC2\xB0" "K", "Kelvin"}, {wunit::Knots, "kn", "Knots"},
    {wunit::Mph, "mph", "Miles/Hour"},       {wunit::MetresPerSecond, "m/s", "Meters/Second"},
    {wunit::Beaufort, "bft", "Beaufort"},    {wunit::CmPerSecond, "cm/s", "CM/Second"},
    {wunit::Metres, "m", "Meters"},          {wunit::Feet, "ft", "Feet"},
    {wunit::Millimetres, "mm", "Millimeters"}, {wunit::Inches, "in", "Inches"},
    {wunit::Percent, "%", "percent"},        {wunit::Seconds, "s", "seconds"},
    {wunit::Pascal, "Pa", "Pascal"},         {wunit::Degrees, "\xC2\xB0", "degrees"},
};

// Lower and upper edge of each force in m/s. Each upper edge equals the next lower one, so the
// bands leave no gap; force 12 is open upwards and repeats 32.65.
constexpr double kBeaufort[13][2] = {
    {0, 0.25},      {0.25, 1.55},   {1.55, 3.35},   {3.35, 5.45},   {5.45, 7.95},
    {7.95, 10.75},  {10.75, 13.85}, {13.85, 17.15}, {17.15, 20.75}, {20.75, 24.45},
    {24.45, 28.45}, {28.45, 32.65}, {32.65, 32.65},
};

// Units per m/s and mmHg per Pa. The same factor multiplies one way and divides the other, so a
// value converted there and back is kept.
constexpr double kKnots = 1.94254, kMph = 2.23694, kMmHg = 0.00750062;

// From m/s to a speed unit; any other target keeps m/s.
double FromMetresPerSecond(double m, std::int32_t to)
{
    switch (to) {
    case wunit::Mph: return m * kMph;
    case wunit::Knots: return m * kKnots;
    case wunit::CmPerSecond: return m * 100;
    case wunit::Beaufort: return SpeedToBeaufort(m);
    default: return m;
    }
}

} // namespace

std::string WeatherUnitName(std::int32_t code, bool shortName)
{
    for (const UnitName& n : kNames)
        if (n.code == code)
            return shortName ? n.shortName : n.longName;
    return {};
}

// Force 6, for example, gives 10.75 as its lower and 13.85 as its upper edge.
double BeaufortToSpeed(std::int32_t force, bool upper)
{
    if (force < 0 || force > 12)
        return 32.65;
    return kBeaufort[force][upper ? 1 : 0];
}

double SpeedToBeaufort(double speed)
{
    // Written as a negation so that NaN gives force 0, as negative speeds do.
    if (!(speed >= 0))
        return 0;
    // The upper edge belongs to the next force: 10.75 m/s is force 6, not 5. Speeds from 32.65 on
    // pass the whole loop and give 12.
    for (int f = 0; f < 12; ++f)
        if (speed < kBeaufort[f][1])
            return f;
    return 12;
}

HRESULT ConvertWeatherUnit(std::int32_t from, double v, std::int32_t to, double* result, std::int32_t comparison)
{
    if (!result)
        return E_INVALIDARG;
    if (from == to) {
        *result = v;
        return S_OK;
    }
    double r = v;
    switch (from) {
    // 1013 hPa becomes 101300 Pa and then about 759.8 mmHg; any target other than mmHg gives Pa.
    case wunit::hPa: r = to == wunit::mmHg ? v * 100 * kMmHg : v * 100; break;
    case wunit::mmHg: r = to == wunit::hPa ? (v / kMmHg) * 0.01 : v / kMmHg; break;
    case wunit::Celsius: r = to == wunit::Fahrenheit ? 1.8 * v + 32 : v + 273.15; break;
    case wunit::Fahrenheit: r = to == wunit::Celsius ? (v - 32) / 1.8 : (v + 459.67) / 1.8; break;
    case wunit::Kelvin:
        r = to == wunit::Fahrenheit ? 1.8 * v - 459.67 : to == wunit::Celsius ? v - 273.15 : v;
        break;
    case wunit::Knots: r = FromMetresPerSecond(v / kKnots, to); break;
    case wunit::Mph: r = FromMetresPerSecond(v / kMph, to); break;
    case wunit::MetresPerSecond: r = FromMetresPerSecond(v, to); break;
    case wunit::CmPerSecond: r = FromMetresPerSecond(v * 0.01, to); break;
    case wunit::Beaufort: {
        // Comes before the cast below, because casting NaN or a number too large for the integer
        // type is undefined.
        if (!std::isfinite(v) || std::abs(v) > 1000) {
            r = 32.65;
        } else {
            // A fraction of a force is dropped before the band is looked up: 7.5 counts as force
            // 7, which gives 17.15 m/s (about 33.3 knots) for "above" and 13.85 m/s for "below".
            const double m = BeaufortToSpeed(static_cast<std::int32_t>(std::floor(v)), comparison != kCompareBelow);
            r = to == wunit::Beaufort ? v : FromMetresPerSecond(m, to);
        }
        break;
    }
    case wunit::Metres: r = to == wunit::Feet ? v / 0.3048 : v; break;
    case wunit::Feet: r = v * 0.3048; break;
    case wunit::Millimetres: r = to == wunit::Inches ? v / 25.4 : v; break;
    case wunit::Inches: r = v * 25.4; break;
    case wunit::Pascal: r = to == wunit::mmHg ? v * kMmHg : v * 0.01; break;
    // Percent, seconds, degrees and unknown codes pass through unchanged and still report success.
    default: break;
    }
    *result = r;
    return S_OK;
}

std::int32_t NativeUnitOfClass(std::int32_t c)
{
    switch (c) {
    case 1: case 2: return wunit::Pascal;
    case 3: case 11: case 13: return wunit::Kelvin;
    case 4: case 5: case 16: case 17: return wunit::MetresPerSecond;
    case 6: return wunit::Millimetres;
    case 8: case 9: case 10: case 14: return wunit::Metres;
    default: return 0;
    }
}

// The native unit need not be among the choices: classes 1 and 2 are held in Pa but offer hPa and
// mmHg.
std::vector<std::int32_t> DisplayUnitsOfClass(std::int32_t c)
{
    using namespace wunit;
    switch (c) {
    case 1: case 2: return {hPa, mmHg};
    case 3: case 11: case 13: return {Celsius, Fahrenheit, Kelvin};
    case 4: return {MetresPerSecond, Knots, Mph, Beaufort};
    case 5: return {Knots, MetresPerSecond, CmPerSecond};
    case 6: return {Millimetres, Inches};
    case 8: case 9: case 10: case 14: return {Metres, Feet};
    case 16: case 17: return {Knots, Mph, MetresPerSecond};
    default: return {};
    }
}
