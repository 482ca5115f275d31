// The ship's performance on a leg and the weather met on it: flat records of numbers whose elements
// may come in any order, each once, all of them required.
#pragma once

#include "xmlbinding/RoutingElement.h"

namespace SWRouting {

class Performance : public TableElement<Performance> {
public:
    Performance() : TableElement(7829, "LegPerformance", "Performance", false, ChildOrder::Any) {}
    static ChildRows<Performance> children();

    double DORate = 0;
    double EnergyConsumption = 0;
    double FORate = 0;
    double GasRate = 0;
    double NBogRate = 0;
    double PropellerRPM = 0;
    double Speed = 0;
};

class Weather : public TableElement<Weather> {
public:
    Weather() : TableElement(7830, "LegWeather", "Weather", false, ChildOrder::Any) {}
    static ChildRows<Weather> children();

    double AirPressure = 0;
    double OceanCurrentDir = 0;
    double OceanCurrentSpeed = 0;
    double Precipitation = 0;
    double SeaSurfaceTemperature = 0;
    double SwellDir = 0;
    double SwellHeight = 0;
    double SwellMeanPeriod = 0;
    double TotalSignWaveHeight = 0;
    double WindDir = 0;
    double WindSpeed = 0;
    double WindWaveDir = 0;
    double WindWaveHeight = 0;
    double WindWaveMeanPeriod = 0;
    // Set when the element held a value (not when it was empty); not used for writing.
    int hasAirPressure = 0;
    int hasOceanCurrentDir = 0;
    int hasOceanCurrentSpeed = 0;
    int hasPrecipitation = 0;
    int hasSeaSurfaceTemperature = 0;
    int hasSwellDir = 0;
    int hasSwellHeight = 0;
    int hasSwellMeanPeriod = 0;
    int hasTotalSignWaveHeight = 0;
    int hasWindDir = 0;
    int hasWindSpeed = 0;
    int hasWindWaveDir = 0;
    int hasWindWaveHeight = 0;
    int hasWindWaveMeanPeriod = 0;
};

} // namespace SWRouting
