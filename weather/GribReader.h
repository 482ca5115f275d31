// Reads the weather parameters this display knows from a GRIB2 (or GRIB1) forecast file through ecCodes.
#pragma once

#include "platform/com/HResult.h"
#include "weather/WeatherGrid.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Load error codes of the weather data, with their texts for the operator.
constexpr HRESULT kWeatherFileNotFound = static_cast<HRESULT>(0xE0000001u);
constexpr HRESULT kWeatherFileCorrupt = static_cast<HRESULT>(0xE0000002u);
constexpr HRESULT kWeatherFileNoAccess = static_cast<HRESULT>(0xE0000003u);
constexpr HRESULT kWeatherComponentMissing = static_cast<HRESULT>(0xE0000021u);
constexpr HRESULT kCycloneFormatWrong = static_cast<HRESULT>(0xE0000024u);
constexpr HRESULT kCyclonePointsWrong = static_cast<HRESULT>(0xE0000025u);

// The text of a load error code; empty for any other code.
const char* WeatherLoadErrorText(HRESULT code);

// Reads every message of the file whose parameter is known (wind from its U and V components becomes speed
// and direction). progress, when given, hears the share of the file read in percent. S_OK with at least one
// field; kWeatherFileNotFound, kWeatherFileNoAccess, or kWeatherFileCorrupt for a damaged file, a file that
// is not GRIB or one without any known parameter (grids untouched then).
HRESULT ReadGribFile(const std::string& path, std::vector<WeatherGrid>& grids,
                     const std::function<void(int)>& progress = {});
