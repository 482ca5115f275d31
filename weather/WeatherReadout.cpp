// The weather at a position: values of every loaded class, or the details of a cyclone there.
#include "weather/WeatherManager2.h"

#include "weather/WeatherTime.h"
#include "weather/WeatherUnits.h"

#include <cmath>

namespace {

// Within this many degrees of arc the read-out describes the cyclone instead of the forecast.
constexpr double kCycloneReach = 1.0;

double ArcDegrees(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double r = 3.14159265358979323846 / 180.0;
    const double a = std::sin((lat2 - lat1) * r / 2), b = std::sin((lon2 - lon1) * r / 2);
    const double h = a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b;
    return 2.0 * std::asin(std::sqrt(std::min(1.0, h))) / r;
}

QString StatusName(int status)
{
    switch (status) {
    case 2: return QStringLiteral("Forecast");
    case 3: return QStringLiteral("Observed");
    case 4: return QStringLiteral("Interpolated");
    default: return QStringLiteral("Unknown");
    }
}

// Wind waves are read out though they are not drawn: a file may hold nothing else.
// The metric that leads a class's read-out, and the direction and period that follow it (0: none).
struct ClassMetrics {
    std::int32_t paramClass, main, direction, period;
};
constexpr ClassMetrics kReadoutMetrics[] = {
    {1, 5, 0, 0},   {3, 11, 0, 0},  {4, 15, 14, 0}, {5, 15, 14, 0},  {6, 18, 0, 0},   {7, 21, 0, 0},
    {8, 25, 24, 28}, {9, 25, 24, 28}, {10, 25, 24, 28}, {11, 11, 0, 0}, {12, 32, 0, 0}, {13, 11, 0, 0}, {14, 35, 0, 0},
};

} // namespace

bool WeatherManager2::CycloneNear(double latDeg, double lonDeg, double time) const
{
    for (const Cyclone& c : Data()->cyclones) {
        CyclonePoint at;
        if (CycloneAt(c, time, at) && ArcDegrees(latDeg, lonDeg, at.lat, at.lon) <= kCycloneReach)
            return true;
    }
    return false;
}

HRESULT WeatherManager2::GetCycloneInfo(double latDeg, double lonDeg, std::vector<TWValue>* values) const
{
    if (!IsDataLoaded() || GetLayerCount() == 0)
        return E_ABORT;
    if (!values || !std::isfinite(latDeg) || !std::isfinite(lonDeg))
        return E_INVALIDARG;
    const auto data = Data();
    const double time = GetDisplayTime();
    for (const Cyclone& c : data->cyclones) {
        CyclonePoint at;
        if (!CycloneAt(c, time, at) || ArcDegrees(latDeg, lonDeg, at.lat, at.lon) > kCycloneReach)
            continue;
        std::int32_t units = wunit::MetresPerSecond;
        GetParamUnits(17, &units);
        const auto speed = [&](double ms) {
            double v = ms;
            ConvertWeatherUnit(wunit::MetresPerSecond, ms, units, &v);
            return QStringLiteral("%1 %2").arg(v, 0, 'f', 1).arg(QString::fromStdString(WeatherUnitName(units, true)));
        };
        TWValue v;
        v.paramClass = 17;
        v.shortName = QStringLiteral("Cyclone");
        v.active = IsParamActive(17) != 0;
        v.valueText = c.name;
        v.text = QStringLiteral("%1 %2\nStatus: %3\nTime: %4\nCourse: %5\u00B0\nSpeed: %6\nMax wind: %7\n"
                                "Max gust: %8\nBulletin: %9")
                     .arg(CycloneCategoryName(at.category), c.name, StatusName(at.status), WeatherTimeText(time))
                     .arg(at.course, 0, 'f', 0)
                     .arg(speed(at.speed), speed(at.wind), speed(at.gust), c.wmoHeader);
        values->assign(1, v);
        return S_OK;
    }
    std::vector<TWValue> out;
    for (const ClassMetrics& m : kReadoutMetrics) {
        double value = PointValue(m.paramClass, m.main, time, latDeg, lonDeg);
        if (value == NO_VALUE)
            continue;
        ConvertToDisplayUnit(m.paramClass, &value);
        std::int32_t units = 0;
        GetParamUnits(m.paramClass, &units);
        if (m.paramClass == 4 && windInKnots_)
            units = wunit::Knots;
        TWValue v;
        v.paramClass = m.paramClass;
        v.shortName = QString::fromLatin1(WeatherClass(m.paramClass)->name);
        v.active = IsParamActive(m.paramClass) != 0;
        const int decimals = units == wunit::Beaufort ? 0 : 1;
        v.valueText = QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(
            QString::fromStdString(WeatherUnitName(units, true)));
        if (const double dir = m.direction ? PointValue(m.paramClass, m.direction, time, latDeg, lonDeg) : NO_VALUE;
            dir != NO_VALUE)
            v.valueText += QStringLiteral(", %1\u00B0").arg(dir, 0, 'f', 0);
        if (const double s = m.period ? PointValue(m.paramClass, m.period, time, latDeg, lonDeg) : NO_VALUE;
            s != NO_VALUE)
            v.valueText += QStringLiteral(", %1 s").arg(s, 0, 'f', 0);
        out.push_back(v);
    }
    *values = std::move(out);
    return S_OK;
}
