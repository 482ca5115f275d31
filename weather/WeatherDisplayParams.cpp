// The display settings the chart view keeps for the weather presentation: point symbols and units.
#include "weather/WeatherManager2.h"

#include "chartengine/MapView.h"
#include "weather/WeatherUnits.h"

HRESULT WeatherManager2::SetParamPointSymbol(std::int32_t c, std::int32_t value)
{
    // Stored also without a chart view: the settings outlive it in Weather.ini.
    SetParamField(c, &WeatherObject::PointSymbol, value);
    PushSymbolParam(c);
    return S_OK;
}

HRESULT WeatherManager2::SetParamUnits(std::int32_t c, std::int32_t code)
{
    SetParamField(c, &WeatherObject::Units, code);
    PushUnitParam(c);
    return S_OK;
}

void WeatherManager2::PushSymbolParam(std::int32_t c) const
{
    const WeatherObject* o = objects_.Find(c);
    std::int32_t id = -1, value = -1;
    if (o && view_ && cWeatherObjects::PointSymbolToDisplayParam(c, o->PointSymbol, &id, &value) == S_OK)
        view_->PutDisplayParam(id, Variant::I4(value));
}

void WeatherManager2::PushUnitParam(std::int32_t c) const
{
    const WeatherObject* o = objects_.Find(c);
    if (!o || !view_)
        return;
    std::int32_t id = -1, value = -1;
    cWeatherObjects::UnitsToDisplayParam(c, c == 4 && windInKnots_ ? wunit::Knots : o->Units, &id, &value);
    if (id != -1)
        view_->PutDisplayParam(id, Variant::I4(value));
}
