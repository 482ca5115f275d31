#include "weather/WeatherParams.h"

namespace {

constexpr WeatherClassInfo kClasses[kWeatherClassCount] = {
    {1, "Pressure", true, true, true, false, 1, 0x1},
    {2, "Pressure H L", false, false, true, false, 2, 0x1},
    {3, "Temperature", true, true, true, false, 1, 0x4},
    {4, "Wind", true, false, true, true, 2, 0x80},
    {5, "Current", true, false, true, true, 2, 0x80},
    {6, "Rain/Snow", true, false, true, false, 1, 0x1000},
    {7, "Ice Consentr.", true, true, true, false, 1, 0x4000},
    {8, "Swell Waves", true, true, true, true, 2, 0x400},
    {9, "Wind Waves", false, false, false, false, 2, 0x400},
    {10, "Total Waves", true, true, true, true, 2, 0x400},
    {11, "Dew Point", false, false, false, false, 1, 0x4},
    {12, "Cloud Cover", true, false, true, false, 1, 0x4000},
    {13, "Sea Temp.", false, true, true, false, 1, 0x4},
    {14, "Water Level", true, false, true, false, 1, 0x400},
    {15, "Alarm Zone", true, false, true, false, 2, 0},
    {16, "Cyclone Track", false, true, false, false, 2, 0x80},
    {17, "Cyclone", false, false, true, false, 2, 0x80},
};

} // namespace

const WeatherClassInfo* WeatherClass(std::int32_t c)
{
    return c >= 1 && c <= kWeatherClassCount ? &kClasses[c - 1] : nullptr;
}

cWeatherObjects::cWeatherObjects()
{
    for (int i = 0; i < kWeatherClassCount; ++i) {
        objects_[i].paramClass = kClasses[i].paramClass;
        objects_[i].PointSymbol = kClasses[i].defaultPointSymbol;
        objects_[i].Units = kClasses[i].defaultUnits;
    }
}

WeatherObject* cWeatherObjects::Find(std::int32_t c)
{
    for (WeatherObject& o : objects_)
        if (o.paramClass == c)
            return &o;
    return nullptr;
}

const WeatherObject* cWeatherObjects::Find(std::int32_t c) const
{
    return const_cast<cWeatherObjects*>(this)->Find(c);
}
