#include "xmlbinding/RoutingLegValues.h"

#include "xmlbinding/RoutingValues.h"

#include <vector>

namespace SWRouting {

namespace {

template <typename T> struct NumberMember {
    const char* tag;
    double T::*value;
    int T::*present; // null: no presence flag
};

const NumberMember<Performance> performanceMembers[] = {
    {"DORate", &Performance::DORate, nullptr},
    {"EnergyConsumption", &Performance::EnergyConsumption, nullptr},
    {"FORate", &Performance::FORate, nullptr},
    {"GasRate", &Performance::GasRate, nullptr},
    {"NBogRate", &Performance::NBogRate, nullptr},
    {"PropellerRPM", &Performance::PropellerRPM, nullptr},
    {"Speed", &Performance::Speed, nullptr},
};

const NumberMember<Weather> weatherMembers[] = {
    {"AirPressure", &Weather::AirPressure, &Weather::hasAirPressure},
    {"OceanCurrentDir", &Weather::OceanCurrentDir, &Weather::hasOceanCurrentDir},
    {"OceanCurrentSpeed", &Weather::OceanCurrentSpeed, &Weather::hasOceanCurrentSpeed},
    {"Precipitation", &Weather::Precipitation, &Weather::hasPrecipitation},
    {"SeaSurfaceTemperature", &Weather::SeaSurfaceTemperature, &Weather::hasSeaSurfaceTemperature},
    {"SwellDir", &Weather::SwellDir, &Weather::hasSwellDir},
    {"SwellHeight", &Weather::SwellHeight, &Weather::hasSwellHeight},
    {"SwellMeanPeriod", &Weather::SwellMeanPeriod, &Weather::hasSwellMeanPeriod},
    {"TotalSignWaveHeight", &Weather::TotalSignWaveHeight, &Weather::hasTotalSignWaveHeight},
    {"WindDir", &Weather::WindDir, &Weather::hasWindDir},
    {"WindSpeed", &Weather::WindSpeed, &Weather::hasWindSpeed},
    {"WindWaveDir", &Weather::WindWaveDir, &Weather::hasWindWaveDir},
    {"WindWaveHeight", &Weather::WindWaveHeight, &Weather::hasWindWaveHeight},
    {"WindWaveMeanPeriod", &Weather::WindWaveMeanPeriod, &Weather::hasWindWaveMeanPeriod},
};

// Every member required, in any order.
template <typename T, std::size_t N>
void parseNumbers(T& e, xmlBContext& c, const NumberMember<T> (&members)[N])
{
    std::vector<PermutationMember> permutation;
    for (const NumberMember<T>& m : members)
        permutation.push_back({m.tag, true, [&e, m](xmlBContext& c) {
                                   if (xmlReadNumberValue(c, m.tag, e.*m.value) && m.present)
                                       e.*m.present = 1;
                               }});
    parsePermutation(c, permutation);
}

// Every member is written, zero too, since the reader requires each; a value that is not a number has
// no text and is left out.
template <typename T, std::size_t N>
void writeNumbers(const T& e, xmlBBuffer& b, const NumberMember<T> (&members)[N])
{
    for (const NumberMember<T>& m : members)
        if (e.*m.value == e.*m.value)
            xmlWriteNumberValue(b, m.tag, e.*m.value);
}

template <typename T, std::size_t N>
void copyNumbers(const T& from, T& to, const NumberMember<T> (&members)[N])
{
    for (const NumberMember<T>& m : members) {
        to.*m.value = from.*m.value;
        if (m.present)
            to.*m.present = from.*m.present;
    }
}

} // namespace

xmlBBase* Performance::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Performance>(target, "Performance");
    if (t)
        copyNumbers(*this, *t, performanceMembers);
    return t;
}

void Performance::parseContent(xmlBContext& c)
{
    parseNumbers(*this, c, performanceMembers);
}

void Performance::writeContent(xmlBBuffer& b) const
{
    writeNumbers(*this, b, performanceMembers);
}

xmlBBase* Weather::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Weather>(target, "Weather");
    if (t)
        copyNumbers(*this, *t, weatherMembers);
    return t;
}

void Weather::parseContent(xmlBContext& c)
{
    parseNumbers(*this, c, weatherMembers);
}

void Weather::writeContent(xmlBBuffer& b) const
{
    writeNumbers(*this, b, weatherMembers);
}

} // namespace SWRouting
