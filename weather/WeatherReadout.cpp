// The weather at a position: values of every loaded class, or the details of a cyclone there.
#include "weather/WeatherManager2.h"

#include "weather/WeatherTime.h"
#include "weather/WeatherUnits.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace {

// Within this many degrees of arc the read-out describes the cyclone instead of the forecast.
constexpr double kCycloneReach = 1.0;

// Haversine formula for the great-circle distance. The squared half-angle sines make it
// indifferent to the 180th meridian: on the equator, longitudes 179.5 and -179.5 come out 1 degree
// apart. The min keeps rounding from pushing the argument of asin above 1, which would give NaN.
double ArcDegreesWeatherReadout(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double r = 3.14159265358979323846 / 180.0;
    const double a = std::sin((lat2 - lat1) * r / 2), b = std::sin((lon2 - lon1) * r / 2);
    const double h = a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b;
    return 2.0 * std::asin(std::sqrt(std::min(1.0, h))) / r;
}

// Metrics read out per class, in the order the entry is built; the cyclone's details come from its track.
std::vector<std::int32_t> ReadoutMetrics(std::int32_t c)
{
    // An empty list means the class has nothing to read out, and GetCycloneInfo relies on that to
    // tell such classes from those that merely lack a value at the position.
    switch (c) {
    case 1:
        return {5};
    case 3:
    case 11:
    case 13:
        return {11};
    case 4:
    case 5:
        return {14, 15};
    case 6:
        return {18};
    case 7:
        return {21};
    case 8:
    case 10:
        return {24, 25, 28};
    case 12:
        return {32};
    case 14:
        return {35};
    default:
        return {};
    }
}

QString CycloneSpeed(const char* caption, double ms, std::int32_t units)
{
    // The speed comes in as metres per second, and any unit other than m/s and mph is shown in
    // knots. With mph, 10 becomes "22.4 mph".
    char buffer[96];
    if (units == wunit::MetresPerSecond)
        std::snprintf(buffer, sizeof buffer, "%s: %3.1f m/s", caption, ms);
    else if (units == wunit::Mph)
        std::snprintf(buffer, sizeof buffer, "%s: %3.1f mph", caption, ms * 2.23694);
    else
        std::snprintf(buffer, sizeof buffer, "%s: %3.1f kn", caption, ms * 1.94254);
    return QString::fromLatin1(buffer);
}

QString StatusWord(int status)
{
    // The words end in a space because they are put directly before "Date: " and "Time: ". A
    // status that was not received adds nothing, and every code other than 2 and 4 reads as
    // observed.
    switch (status) {
    case 2:
        return QStringLiteral("Forecasted ");
    case 4:
        return QStringLiteral("Interpolated ");
    case kCycloneNotReceived:
        return {};
    default:
        return QStringLiteral("Observed ");
    }
}

// The cyclone box: category and name, date and time of the position, bulletin, course and winds; a detail
// the file does not give has no line.
QString CycloneText(const Cyclone& c, const CyclonePoint& at, double time, std::int32_t units)
{
    // The marker is compared exactly, so a detail is left out only when it holds that very value;
    // a speed of 0 is still shown.
    const auto received = [](double v) { return v != kCycloneNotReceived; };
    QString text;
    if (received(at.category))
        text += CycloneCategoryName(at.category) + QLatin1Char(' ');
    text += c.name + QLatin1Char('\n');
    const QDateTime when = WeatherDateTime(time);
    const QLocale locale = QLocale::system();
    text += StatusWord(at.status) + QStringLiteral("Date: ") +
            locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char('\n');
    text += StatusWord(at.status) + QStringLiteral("Time: ") +
            locale.toString(when.time(), QLocale::LongFormat) + QLatin1Char('\n');
    if (!c.wmoHeader.isEmpty())
        text += QStringLiteral("WMO Header: ") + c.wmoHeader + QLatin1Char('\n');
    if (received(at.course)) {
        char course[32];
        // \xB0 is the degree sign in Latin-1, which is why the buffer goes through fromLatin1; as
        // UTF-8 that single byte would be invalid. The width of 3 pads a course of 45 with one
        // space.
        std::snprintf(course, sizeof course, "Course: %3.0f\xB0", at.course);
        text += QString::fromLatin1(course) + QLatin1Char('\n');
    }
    if (received(at.speed))
        text += CycloneSpeed("Speed", at.speed, units) + QLatin1Char('\n');
    if (received(at.wind))
        text += CycloneSpeed("Max Wind Speed", at.wind, units) + QLatin1Char('\n');
    // The last line takes no line break of its own.
    if (received(at.gust))
        text += CycloneSpeed("Max Gust Speed", at.gust, units);
    return text;
}

} // namespace

// Tests where each cyclone is at the given time, not its whole track; one for which CycloneAt
// gives no position is passed over. A distance of exactly kCycloneReach still counts. The alarm
// methods use this test, and GetCycloneInfo applies the same reach.
bool WeatherManager2::CycloneNear(double latDeg, double lonDeg, double time) const
{
    for (const Cyclone& c : Data()->cyclones) {
        CyclonePoint at;
        if (CycloneAt(c, time, at) &&
            ArcDegreesWeatherReadout(latDeg, lonDeg, at.lat, at.lon) <= kCycloneReach)
            return true;
    }
    return false;
}

// Looks for a cyclone first and reads the forecast layers only when none is within reach. The time
// is the display time, not a parameter. The caller's list is replaced only on success, so after
// any error it still holds its old entries.
HRESULT WeatherManager2::GetCycloneInfo(double latDeg, double lonDeg, std::vector<TWValue>* values) const
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (!values || !std::isfinite(latDeg) || !std::isfinite(lonDeg))
        return E_INVALIDARG;
    const int layers = GetLayerCount();
    if (layers == 0)
        return E_ABORT;
    const auto data = Data();
    const double time = GetDisplayTime();
    // The first cyclone in list order within reach wins, even if a later one is nearer, and its
    // single entry replaces the whole list.
    for (const Cyclone& c : data->cyclones) {
        CyclonePoint at;
        if (!CycloneAt(c, time, at) ||
            ArcDegreesWeatherReadout(latDeg, lonDeg, at.lat, at.lon) > kCycloneReach)
            continue;
        TWValue v;
        v.paramClass = 17;
        v.name = QStringLiteral("Cyclone");
        v.shortName = QStringLiteral("Cycl");
        // The unit must be fetched before CycloneText runs, since the speeds in the text are
        // converted to it.
        GetParamUnits(17, &v.units);
        v.active = IsParamActive(17) != 0;
        v.text = CycloneText(c, at, time, v.units);
        values->assign(1, v);
        return S_OK;
    }
    // Entries gather in a local list, so an error at a later layer cannot leave the caller with
    // half a result.
    std::vector<TWValue> out;
    bool queried = false;
    for (int i = 0; i < layers; ++i) {
        std::int32_t c = 0;
        if (const HRESULT hr = GetLayerParam(i, &c); FAILED(hr))
            return hr;
        // Records that at least one loaded class can be read out at all. It separates "no value at
        // this position", which succeeds, from "nothing here can be read", which aborts.
        queried = queried || !ReadoutMetrics(c).empty();
        TWValue v;
        v.paramClass = c;
        v.active = IsParamActive(c) != 0;
        GetParamUnits(c, &v.units);
        bool found = false;
        // All metrics of a class go into the same entry: for wind, FormatValue is called with 14
        // and then 15 on one v. A metric without a value is skipped, and the entry is kept if at
        // least one metric had one.
        for (std::int32_t metric : ReadoutMetrics(c)) {
            const double value = PointValue(c, metric, time, latDeg, lonDeg);
            if (value == NO_VALUE)
                continue;
            found = true;
            if (const HRESULT hr = FormatValue(metric, Variant::R8(value), &v); FAILED(hr))
                return hr;
        }
        if (found)
            out.push_back(std::move(v));
    }
    // Wind waves alone, the alarm zone and the cyclone track have nothing to read out.
    if (!queried)
        return E_ABORT;
    *values = std::move(out);
    // The list may be empty here: readable classes were loaded, but none had a value at this
    // position and time.
    return S_OK;
}
