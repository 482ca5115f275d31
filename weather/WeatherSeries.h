// Weather values over time: time series along a route or at a place, the attributes they belong to, and
// the rows of the weather graph and its parameter grid.
#pragma once

#include "weather/WeatherAttribute.h"
#include <cstdint>
#include <string>
#include <vector>

// A point without a value.
constexpr double NO_VALUE = 1.7976931348623157e308;
// Values above this are none.
constexpr double kNoValueAbove = 1.797693134862316e300;

// One point of a time series: an automation date and a value in the native unit.
struct s_TimeSeriesPoint {
    double time = 0.0;
    double value = NO_VALUE;
};


// One row of the graph and its grid: up to three attributes of one class, or an option (attrCount 0).
struct TWGraphParam {
    TWAttribute attr1, attr2, attr3;
    std::string name;
    std::string unitText;
    std::int32_t attrCount = 0;
    bool shown = false;
    double value1 = 0.0, value2 = 0.0, value3 = 0.0;
};

// The metrics queried of a class, in order (wind: direction, then speed); empty for classes without.
std::vector<std::int32_t> QueriedMetrics(std::int32_t paramClass);
