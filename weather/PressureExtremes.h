// The highs and lows of a pressure field: the grid points above or below every other point around them.
#pragma once

#include "weather/WeatherGrid.h"

#include <cstdint>
#include <vector>

// Degrees of arc around a point that a high or low must lead: 540 NM, about the size of a weather system.
constexpr double kPressureExtremeRadius = 9.0;

struct PressureExtreme {
    double lat = 0.0, lon = 0.0; // degrees
    double value = 0.0;          // native unit (Pa)
    bool high = false;
};

// The grid points whose value is above (a high) or below (a low) the value of every other point with a
// value within radiusDeg degrees of arc; a point whose circle reaches past the grid's coverage is not
// judged, since the field beyond might lead it. In grid order.
std::vector<PressureExtreme> FindPressureExtremes(const WeatherGrid& grid,
                                                  double radiusDeg = kPressureExtremeRadius);
// The fields searched so far by this process. The search is costly: a forecast's fields are searched once,
// when they are loaded, and drawing adds nothing to it.
std::uint64_t PressureExtremeSearchCount();
