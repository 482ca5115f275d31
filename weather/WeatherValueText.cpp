// The texts of one weather read-out entry: the labels of its class and its magnitude in the mariner's unit,
// followed by direction and wave period where the parameter has them.
#include "weather/WeatherManager2.h"

#include "common/PrintfText.h"
#include "weather/WeatherUnits.h"

#include <new>

namespace {

// Decides which metrics an entry takes in and how its text is put together: magnitude alone,
// magnitude with direction, or magnitude with direction and period.
enum class Kind { Plain, Directed, Waves };

struct ClassTexts {
    std::int32_t paramClass;
    const char* name;
    const char* shortName;
    Kind kind;
};

// The blanks that end the short names are part of the label and are copied into the entry as they
// stand. A class without a row here gets no texts from FormatValue.
constexpr ClassTexts kTexts[] = {
    {1, "Pressure", "Press   ", Kind::Plain},          {3, "Temperature", "Temp   ", Kind::Plain},
    {4, "Wind", "Wind    ", Kind::Directed},           {5, "Current", "Crnt   ", Kind::Directed},
    {6, "Precipitation", "Precip  ", Kind::Plain},     {7, "Ice Consentration", "Ice     ", Kind::Plain},
    {8, "Swell Waves", "Swell    ", Kind::Waves},      {9, "Wind Waves", "Wnd Wv  ", Kind::Waves},
    {10, "Total Waves", "Waves ", Kind::Waves},        {11, "Dew Point", "Dew Pt ", Kind::Plain},
    {12, "Cloud Cover", "Clouds  ", Kind::Plain},      {13, "Sea Surface Temp.", "SeaTmp ", Kind::Plain},
    {14, "Total Waterlevel", "Waterlvl", Kind::Plain},
};

// The read-outs' knots factor, a little below the exact one; the cyclone details use it too.
constexpr double kKnotsWeatherValueText = 1.94254;

// Lower edge of a force in m/s and its text; the format takes the force as its one integer.
struct BeaufortBand {
    double from;
    const char* format;
};
// The index is the force. The edges repeat the lower ones of the table in WeatherUnits.cpp, so the
// two must be changed together or read-outs and conversions will disagree.
constexpr BeaufortBand kBeaufortWeatherValueText[] = {
    {0, "%2d Bft (Calm)"},
    {0.25, "%2d Bft (Light Air)"},
    {1.55, "%2d Bft (Light Breeze)"},
    {3.35, "%2d Bft (Gentle Breeze)"},
    {5.45, "%2d Bft (Moderate Breeze)"},
    {7.95, "%2d Bft (Fresh Breeze)"},
    {10.75, "%2d Bft (Strong Breeze)"},
    {13.85, "%2d Bft (Near Gale)"},
    {17.15, "%2d Bft (Gale)"},
    {20.75, "%2d Bft (Strong Gale)"},
    {24.45, "%2d Bft (Storm)"},
    {28.45, "%2d Bft (Violent Storm)"},
    {32.65, "%2d Bft (Hurricane)"},
};

// The Beaufort text of a wind speed in m/s; empty for a negative one.
QString BeaufortText(double v)
{
    // Runs from the strongest force down, so the first edge reached is the right band: 14 m/s
    // passes 13.85 and reads " 7 Bft (Near Gale)". NaN fails all comparisons and gives an empty
    // text.
    for (int n = 12; n >= 0; --n)
        if (v >= kBeaufortWeatherValueText[n].from)
            return PrintfLatin1(kBeaufortWeatherValueText[n].format, n);
    return {};
}

QString HeightText(double v, std::int32_t units)
{
    return units == wunit::Feet ? PrintfLatin1("%3.1f ft", v * 3.280839895013123)
                                : PrintfLatin1("%3.1f m", v);
}

// Takes Kelvin: 283.15 reads as 10.0 in Celsius and 50.0 in Fahrenheit. The degree sign is a
// single Latin-1 byte here, not the UTF-8 pair of the unit names, and the literal is split so that
// C and F stay out of the escape.
QString TemperatureText(double v, std::int32_t units)
{
    switch (units) {
    case wunit::Celsius:
        return PrintfLatin1("%3.1f \xB0"
                            "C",
                            v - 273.15);
    case wunit::Fahrenheit:
        return PrintfLatin1("%3.1f \xB0"
                            "F",
                            v * 1.8 - 459.67);
    default:
        return PrintfLatin1("%3.1f \xB0"
                            "K",
                            v);
    }
}

// A unit that does not suit the kind of speed leaves the switch and is shown in m/s: Beaufort or
// mph for a current, cm/s for wind.
QString SpeedText(double v, std::int32_t units, bool wind)
{
    switch (units) {
    case wunit::Mph:
        if (wind)
            return PrintfLatin1("%3.1f mph", v * 2.23694);
        break;
    case wunit::Beaufort:
        if (wind)
            return BeaufortText(v);
        break;
    case wunit::CmPerSecond:
        if (!wind)
            return PrintfLatin1("%3.1f cm/s", v * 100);
        break;
    case wunit::Knots:
        return PrintfLatin1("%3.1f kn", v * kKnotsWeatherValueText);
    default:
        break;
    }
    return PrintfLatin1("%3.1f m/s", v);
}

// The value comes in the native unit of its class and is converted for display here: 101300 Pa
// with hPa chosen reads "1013.0 hPa". Classes not listed are treated as heights in metres.
QString MagnitudeText(std::int32_t c, double v, std::int32_t units)
{
    switch (c) {
    case 1:
        return units == wunit::hPa    ? PrintfLatin1("%3.1f hPa", v * 0.01)
               : units == wunit::mmHg ? PrintfLatin1("%3.1f mmHg", v * 0.00750062)
                                      : PrintfLatin1("%3.1f Pa", v);
    case 3:
    case 11:
    case 13:
        return TemperatureText(v, units);
    case 4:
        return SpeedText(v, units, true);
    case 5:
        return SpeedText(v, units, false);
    case 6:
        return units == wunit::Inches ? PrintfLatin1("%3.1f in", v * 0.03937007874015748)
                                      : PrintfLatin1("%3.1f mm", v);
    case 7:
    case 12:
        return PrintfLatin1("%3.1f %%", v);
    default:
        return HeightText(v, units);
    }
}

} // namespace

// Takes one metric per call and collects the parts in the entry, whose class and units must be set
// beforehand. The combined text is rebuilt from the stored parts each time, so direction, period
// and magnitude may arrive in any order.
HRESULT WeatherManager2::FormatValue(std::int32_t metric, const Variant& value, TWValue* entry) const
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (metric == 0 || !entry)
        return E_INVALIDARG;
    const ClassTexts* texts = nullptr;
    for (const ClassTexts& t : kTexts)
        if (t.paramClass == entry->paramClass)
            texts = &t;
    // A class without texts counts as success and leaves the entry untouched.
    if (!texts)
        return S_OK;
    try {
        entry->name = QString::fromLatin1(texts->name);
        entry->shortName = QString::fromLatin1(texts->shortName);
        // Without a floating-point value the labels alone are set; value, direction and period
        // keep what they held.
        if (value.vt != VT_R8)
            return S_OK;
        const double v = value.dblVal;
        // The same metric number means a direction for one kind only, so kind and metric are
        // tested together.
        const bool directionMetric =
            (texts->kind == Kind::Directed && metric == 14) || (texts->kind == Kind::Waves && metric == 24);
        if (directionMetric)
            entry->direction = v;
        else if (texts->kind == Kind::Waves && metric == 28)
            entry->period = v;
        else {
            entry->valueText = MagnitudeText(entry->paramClass, v, entry->units);
            // Stays in the native unit, while valueText beside it is in the mariner's unit.
            entry->value = v;
        }
        switch (texts->kind) {
        case Kind::Plain:
            entry->text = entry->valueText;
            break;
        case Kind::Directed:
            // Wind of 10 m/s from metric 15 and 270 from metric 14 read "10.0 m/s 270°" once both
            // have come in.
            entry->text = entry->valueText + PrintfLatin1(" %3.0f\xB0", entry->direction);
            break;
        case Kind::Waves:
            entry->text = entry->valueText + PrintfLatin1(" %3.0f\xB0", entry->direction) +
                          PrintfLatin1(" %3.1fs", entry->period);
            break;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes a result code instead of leaving as an exception; the
        // entry may then be partly filled.
        return E_UNEXPECTED;
    }
    return S_OK;
}
