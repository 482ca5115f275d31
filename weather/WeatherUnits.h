// Units of the weather values: the single-bit unit codes, their names, and conversions between them and
// the native units of the forecast data (Pa, K, m/s, m, mm, %, s, degrees).
#pragma once

#include "platform/com/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wunit {
constexpr std::int32_t hPa = 0x1, mmHg = 0x2, Celsius = 0x4, Fahrenheit = 0x8, Kelvin = 0x10, Knots = 0x20,
                       Mph = 0x40, MetresPerSecond = 0x80, Beaufort = 0x100, CmPerSecond = 0x200, Metres = 0x400,
                       Feet = 0x800, Millimetres = 0x1000, Inches = 0x2000, Percent = 0x4000, Seconds = 0x8000,
                       Pascal = 0x10000, Degrees = 0x20000;
}

// Comparison of an alarm term: a Beaufort limit becomes the upper edge of its band for "above", the lower
// edge for "below".
constexpr std::int32_t kCompareAbove = 1;
constexpr std::int32_t kCompareBelow = 2;

// Short ("hPa", "°C" as UTF-8) or long name of a unit code; empty for any other code.
std::string WeatherUnitName(std::int32_t code, bool shortName);

// Converts value from one unit to another (target 0: the native unit). E_INVALIDARG without a result.
HRESULT ConvertWeatherUnit(std::int32_t from, double value, std::int32_t to, double* result,
                           std::int32_t comparison = kCompareAbove);

// Wind speed limit of a Beaufort force in m/s; 32.65 for a force outside 0..12.
double BeaufortToSpeed(std::int32_t force, bool upper);
// Beaufort force of a wind speed in m/s.
double SpeedToBeaufort(double speed);

// Native unit of a parameter class's values; 0 when its values need no conversion.
std::int32_t NativeUnitOfClass(std::int32_t paramClass);

// The display units offered for a parameter class, the first the usual one; empty when it has no choice.
std::vector<std::int32_t> DisplayUnitsOfClass(std::int32_t paramClass);
