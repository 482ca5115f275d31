/*
 * Lists, for the two leg records, which child element belongs to which number, so that the fields
 * need no code of their own. Each children() hands out the table of its class, whose TableElement
 * base takes that class as template argument. Both tables mark every row as required and as
 * ANumber; only the Weather rows also name a flag member.
 */
#include "xmlbinding/RoutingLegValues.h"

namespace SWRouting {

// Every member is written, zero too, since the reader requires each; a value that is not a number has
// no text and is left out.

ChildRows<Performance> Performance::children()
{
    using P = Performance;
    constexpr xmlBOccurs required = xmlBOccurs::Required;
    constexpr Written number = Written::ANumber;
    // Static, so the table outlives the call that returns it. The nullptr fills the flag's place,
    // as these values have no flag members, so that the written rule can follow.
    static constexpr ChildRow<P> rows[] = {
        {"DORate", &P::DORate, required, nullptr, number},
        {"EnergyConsumption", &P::EnergyConsumption, required, nullptr, number},
        {"FORate", &P::FORate, required, nullptr, number},
        {"GasRate", &P::GasRate, required, nullptr, number},
        {"NBogRate", &P::NBogRate, required, nullptr, number},
        {"PropellerRPM", &P::PropellerRPM, required, nullptr, number},
        {"Speed", &P::Speed, required, nullptr, number},
    };
    return rows;
}

ChildRows<Weather> Weather::children()
{
    using W = Weather;
    constexpr xmlBOccurs required = xmlBOccurs::Required;
    constexpr Written number = Written::ANumber;
    // Name, number and flag of a row must belong together: the numbers share one member type and
    // the flags another, so a mixed-up row still compiles.
    static constexpr ChildRow<W> rows[] = {
        {"AirPressure", &W::AirPressure, required, &W::hasAirPressure, number},
        {"OceanCurrentDir", &W::OceanCurrentDir, required, &W::hasOceanCurrentDir, number},
        {"OceanCurrentSpeed", &W::OceanCurrentSpeed, required, &W::hasOceanCurrentSpeed, number},
        {"Precipitation", &W::Precipitation, required, &W::hasPrecipitation, number},
        {"SeaSurfaceTemperature", &W::SeaSurfaceTemperature, required, &W::hasSeaSurfaceTemperature, number},
        {"SwellDir", &W::SwellDir, required, &W::hasSwellDir, number},
        {"SwellHeight", &W::SwellHeight, required, &W::hasSwellHeight, number},
        {"SwellMeanPeriod", &W::SwellMeanPeriod, required, &W::hasSwellMeanPeriod, number},
        {"TotalSignWaveHeight", &W::TotalSignWaveHeight, required, &W::hasTotalSignWaveHeight, number},
        {"WindDir", &W::WindDir, required, &W::hasWindDir, number},
        {"WindSpeed", &W::WindSpeed, required, &W::hasWindSpeed, number},
        {"WindWaveDir", &W::WindWaveDir, required, &W::hasWindWaveDir, number},
        {"WindWaveHeight", &W::WindWaveHeight, required, &W::hasWindWaveHeight, number},
        {"WindWaveMeanPeriod", &W::WindWaveMeanPeriod, required, &W::hasWindWaveMeanPeriod, number},
    };
    return rows;
}

} // namespace SWRouting
