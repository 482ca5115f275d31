// One weather parameter of a subscription product, also listed in a downloaded file's information.
#pragma once

#include <string>

struct WeatherSub_Object {
    std::string Name;
    std::string Description;
    double Weight = 0;
    double HeaderWeight = 0;
    int id = 0;
    friend bool operator==(const WeatherSub_Object&, const WeatherSub_Object&) = default;
};
