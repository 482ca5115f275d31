// The weather layer's drawing parameter list: the display time, the drawing forms of every shown layer and
// the alarm zone, built afresh at each load and before each drawing of the weather layer.
#include "weather/WeatherManager2.h"

#include <QString>

#include <bitset>

namespace {

// A record that is there and switched on.
const WeatherObject* ActiveRecord(const cWeatherObjects& objects, std::int32_t c)
{
    const WeatherObject* o = objects.Find(c);
    return o && o->Active ? o : nullptr;
}

int FormsSet(std::int32_t metrics, std::int32_t mask)
{
    return static_cast<int>(std::bitset<3>(static_cast<unsigned>(metrics & mask)).count());
}

} // namespace

HRESULT WeatherManager2::CountDrawEntries(std::int32_t* count) const
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    try {
        for (int i = 0; i < GetLayerCount(); ++i) {
            std::int32_t c = 0;
            if (FAILED(GetLayerParam(i, &c)))
                continue;
            if (const WeatherObject* o = ActiveRecord(objects_, c))
                *count += FormsSet(o->Metrics, kFormPoints | kFormLines | kFormArea);
        }
        // The alarm zone's points and area, whether or not its record is switched on.
        if (!GetAlarmZoneText().empty())
            if (const WeatherObject* zone = objects_.Find(15))
                *count += FormsSet(zone->Metrics, kFormPoints | kFormArea);
    } catch (...) {
        return E_UNEXPECTED;
    }
    return S_OK;
}

void WeatherManager2::FreeDrawParameters()
{
    std::lock_guard lock(parametersMutex_);
    parameters_ = {};
}

HRESULT WeatherManager2::BuildDrawParameters()
{
    std::lock_guard lock(parametersMutex_);
    parameters_ = {};
    std::int32_t n = 0;
    CountDrawEntries(&n);
    const std::string zone = GetAlarmZoneText();
    if (n == 0 && zone.empty())
        return S_OK;
    const std::size_t places = static_cast<std::size_t>(n) + 1 + (zone.empty() ? 0 : 1);
    WeatherDrawParameters& list = parameters_;
    list.values.resize(places);
    list.ids.assign(places, 0);
    const auto add = [&](std::int32_t id, Variant value) {
        // The count above bounds the entries; a setting changed since then is left out.
        if (static_cast<std::size_t>(list.count) >= places)
            return;
        list.ids[static_cast<std::size_t>(list.count)] = id;
        list.values[static_cast<std::size_t>(list.count)] = std::move(value);
        ++list.count;
    };
    add(kDrawTimeId, Variant::Date(GetDisplayTime()));
    const auto addForms = [&](std::int32_t c, std::int32_t metrics, bool lines) {
        const auto cls = static_cast<std::uint16_t>(c);
        if (metrics & kFormPoints)
            add(kDrawPointsId, Variant::UI2(cls));
        if (lines && (metrics & kFormLines))
            add(kDrawLinesId, Variant::UI2(cls));
        if (metrics & kFormArea)
            add(kDrawAreaId, Variant::UI2(cls));
    };
    for (int i = 0; i < GetLayerCount(); ++i) {
        std::int32_t c = 0;
        GetLayerParam(i, &c);
        if (c == 0)
            continue;
        if (const WeatherObject* o = ActiveRecord(objects_, c))
            addForms(c, o->Metrics, true);
    }
    if (!zone.empty()) {
        if (const WeatherObject* o = ActiveRecord(objects_, 15))
            addForms(15, o->Metrics, false); // the zone is marked by points and area only
        add(kDrawAlarmZoneId, Variant::Bstr(QString::fromStdString(zone).toStdU16String()));
    }
    return S_OK;
}

WeatherDrawParameters WeatherManager2::GetDrawParameters() const
{
    std::lock_guard lock(parametersMutex_);
    return parameters_;
}
