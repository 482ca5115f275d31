/*
 * Holds the fixed facts of the weather parameter classes, fills the display records with their
 * defaults, and translates a symbol or unit setting into the chart view's parameter id and value.
 * The tables are all indexed by class number minus one, so their rows must stay in class order.
 * WeatherClass doubles as the range check that the translators make before they index a table. The
 * translators read only these tables and no display record, so they need no object.
 */
#include "weather/WeatherParams.h"

#include <vector>

namespace {

// Row n must describe class n, because WeatherClass finds the row by position and never compares
// paramClass. The four flags follow the order area, lines, points, values.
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
    // Class 4 gives index 3, the wind row; 0, negative numbers and 18 give null.
    return c >= 1 && c <= kWeatherClassCount ? &kClasses[c - 1] : nullptr;
}

// Only class, symbol and unit come from the table. Metrics and Active keep their 0, so a new
// record has no drawing form chosen and is not active.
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
    // The search changes nothing, so casting const away is harmless here, and the result becomes
    // const again on return.
    return const_cast<cWeatherObjects*>(this)->Find(c);
}

namespace {

// Display parameter ids of the chart view, by class 1..17 (-1: none).
constexpr std::int32_t kSymbolParam[kWeatherClassCount] = {1004, 1005, 1006, 1000, 1001, 1007, 1012, 1002, 1008,
                                                           1003, 1009, 1013, 1010, 1011, -1,   -1,   1014};
constexpr std::int32_t kUnitParam[kWeatherClassCount] = {1023, 1023, 1021, 1020, 1022, 1025, -1,   1024, 1024,
                                                         1024, 1021, -1,   1021, 1026, -1,   1027, 1027};

// The unit codes a unit parameter knows, in the order of their values.
std::vector<std::int32_t> UnitChoices(std::int32_t c)
{
    // A code's position in its list is the value sent to the chart view, so reordering a list
    // changes the meaning of the setting. The classes that fall to the empty default (7, 12 and
    // 15) are the ones with -1 in kUnitParam; keep the two in step.
    switch (c) {
    case 1: case 2: return {0x1, 0x2};
    case 3: case 11: case 13: return {0x4, 0x8, 0x10};
    case 4: return {0x20, 0x40, 0x80, 0x100};
    case 5: return {0x20, 0x80, 0x200};
    case 6: return {0x1000, 0x2000};
    case 8: case 9: case 10: case 14: return {0x400, 0x800};
    case 16: case 17: return {0x20, 0x40, 0x80};
    default: return {};
    }
}

} // namespace

// Symbol code 1 becomes value 0, and any other code becomes 1.
HRESULT cWeatherObjects::PointSymbolToDisplayParam(std::int32_t c, std::int32_t pointSymbol, std::int32_t* id,
                                                   std::int32_t* value)
{
    if (!id || !value)
        return E_INVALIDARG;
    *id = *value = -1;
    // The class test must come first: it stops the || before c - 1 can index outside the table.
    if (!WeatherClass(c) || kSymbolParam[c - 1] < 0)
        return S_FALSE;
    *id = kSymbolParam[c - 1];
    *value = pointSymbol == 1 ? 0 : 1;
    return S_OK;
}

HRESULT cWeatherObjects::UnitsToDisplayParam(std::int32_t c, std::int32_t units, std::int32_t* id,
                                             std::int32_t* value)
{
    if (!id || !value)
        return E_INVALIDARG;
    *id = *value = -1;
    if (!WeatherClass(c) || kUnitParam[c - 1] < 0)
        return S_FALSE;
    *id = kUnitParam[c - 1];
    const std::vector<std::int32_t> choices = UnitChoices(c);
    // The same unit can have different values in different classes: 0x80 is value 2 for class 4
    // but value 1 for class 5.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == units) {
            *value = static_cast<std::int32_t>(i);
            return S_OK;
        }
    // The id is already set at this point, which tells an unknown unit from a class without a unit
    // parameter.
    return E_FAIL;
}
