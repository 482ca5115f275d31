/*
 * Evaluates the alarm expression against forecast grids. ParseAlarmExpression turns the text into
 * sets of terms, AlarmSetMetAt looks for a set whose terms all hold at a place and time, and
 * AlarmStateAt refines that into met, clear or unknown. TrackWatchPoints supplies places and times
 * along a route in the form those checks take.
 */
#include "weather/WeatherAlarmExpression.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// Times are counted in days, so an hour is a twenty-fourth.
constexpr double kHour = 1.0 / 24.0;
constexpr double kAlarmPi = 3.14159265358979323846;

// The signs are those ComparisonSign writes. An unknown one passes the parser but never holds
// here.
bool Compare(double v, const std::string& sign, double limit)
{
    if (sign == ">")
        return v > limit;
    if (sign == "<")
        return v < limit;
    if (sign == ">=")
        return v >= limit;
    if (sign == "<=")
        return v <= limit;
    if (sign == "=")
        return v == limit;
    if (sign == "!=")
        return v != limit;
    return false;
}

// The value of a parameter at the place and moment; NaN where the forecast has none. A forecast counts from
// three hours before its first field to three hours after its last one.
double ForecastValue(std::int32_t type, std::int32_t metric, const std::vector<WeatherGrid>& grids, double lat,
                     double lon, double time)
{
    double first = 0, last = 0;
    bool any = false;
    for (const WeatherGrid& g : grids)
        if (g.paramClass == type && g.metric == metric) {
            first = any ? std::min(first, g.time) : g.time;
            last = any ? std::max(last, g.time) : g.time;
            any = true;
        }
    // With fields at 12:00 and 18:00, moments from 09:00 to 21:00 count, both ends included.
    if (!any || time < first - 3 * kHour || time > last + 3 * kHour)
        return std::nan("");
    const WeatherGrid* field = FieldAt(grids, type, metric, time);
    return field ? field->ValueAt(lat, lon) : std::nan("");
}

bool TermHolds(const AlarmTermExpr& t, const std::vector<WeatherGrid>& grids, double lat, double lon, double time)
{
    const double v = ForecastValue(t.type, t.metric, grids, lat, lon, time);
    // The NaN test is needed because NaN differs from every number, so a "!=" term would otherwise
    // hold where there is no data.
    return !std::isnan(v) && Compare(v, t.sign, t.limit);
}

} // namespace

bool ParseAlarmExpression(const std::string& text, std::vector<AlarmSetExpr>& sets)
{
    // Built aside and moved at the end, so a text that fails leaves the caller's sets untouched.
    std::vector<AlarmSetExpr> out;
    if (!text.empty()) {
        for (const QByteArray& setText : QByteArray::fromStdString(text).split('|')) {
            AlarmSetExpr set;
            // Splitting an empty part would still give one empty term and fail the field count. It
            // is kept as an empty set instead, so later sets keep their positions.
            if (!setText.isEmpty())
                for (const QByteArray& termText : setText.split('&')) {
                    const QList<QByteArray> f = termText.split(',');
                    if (f.size() != 4)
                        return false;
                    AlarmTermExpr t;
                    bool ok1 = false, ok2 = false, ok3 = false;
                    t.type = f[0].toInt(&ok1);
                    t.metric = f[1].toInt(&ok2);
                    t.limit = f[3].toDouble(&ok3);
                    t.sign = f[2].toStdString();
                    if (!ok1 || !ok2 || !ok3 || !std::isfinite(t.limit))
                        return false;
                    set.push_back(std::move(t));
                }
            out.push_back(std::move(set));
        }
    }
    sets = std::move(out);
    return true;
}

// Returns the first set that is met, as its position in the expression, where disabled sets were
// left out.
int AlarmSetMetAt(const std::vector<AlarmSetExpr>& sets, const std::vector<WeatherGrid>& grids, double lat, double lon,
                  double time)
{
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // A set without terms asks for nothing and so raises nothing.
        if (sets[i].empty())
            continue;
        const bool all = std::all_of(sets[i].begin(), sets[i].end(),
                                     [&](const AlarmTermExpr& t) { return TermHolds(t, grids, lat, lon, time); });
        if (all)
            return static_cast<int>(i);
    }
    return -1;
}

std::int32_t AlarmStateAt(const std::vector<AlarmSetExpr>& sets, const std::vector<WeatherGrid>& grids, double lat,
                          double lon, double time)
{
    if (AlarmSetMetAt(sets, grids, lat, lon, time) >= 0)
        return kAlarmStateMet;
    // Judged clear only where the forecast has something to judge by: a parameter the conditions ask for,
    // or, without conditions, any parameter at all.
    bool terms = false;
    // One asked-for parameter with a value is enough for clear, even if others have none.
    for (const AlarmSetExpr& set : sets)
        for (const AlarmTermExpr& t : set) {
            terms = true;
            if (!std::isnan(ForecastValue(t.type, t.metric, grids, lat, lon, time)))
                return kAlarmStateClear;
        }
    if (!terms)
        for (const WeatherGrid& g : grids)
            if (!std::isnan(ForecastValue(g.paramClass, g.metric, grids, lat, lon, time)))
                return kAlarmStateClear;
    return kAlarmStateUnknown;
}

std::vector<WeatherWatchPoint> TrackWatchPoints(double shipLat, double shipLon,
                                                const std::vector<std::pair<double, double>>& waypoints, double now,
                                                double speedKn, double stepNm)
{
    std::vector<WeatherWatchPoint> points{{shipLat, shipLon, now}};
    // Written as negations so that a NaN speed or step also returns just the ship's position.
    if (!(speedKn > 0.1) || !(stepNm > 0))
        return points;
    double lat = shipLat, lon = shipLon, time = now;
    for (const auto& [toLat, toLon] : waypoints) {
        // Takes the short way over the date line: from 179 to -179 the difference is -358, which
        // becomes 2.
        double dLon = toLon - lon;
        if (dLon > 180)
            dLon -= 360;
        else if (dLon < -180)
            dLon += 360;
        // A degree of longitude shrinks with the cosine of the middle latitude: 60 NM at the
        // equator, 30 NM at 60 degrees.
        const double midCos = std::cos((lat + toLat) / 2 * kAlarmPi / 180);
        const double nm = 60.0 * std::hypot(toLat - lat, dLon * midCos);
        // A leg of 25 NM with a step of 10 gives 3 equal pieces. At least one piece means a leg of
        // no length still adds its waypoint; the upper bound limits the points of a long leg.
        const int pieces = std::clamp(static_cast<int>(std::ceil(nm / stepNm)), 1, 1000);
        for (int k = 1; k <= pieces; ++k) {
            const double f = static_cast<double>(k) / pieces;
            // Interpolation can pass 180, so 181 is brought back to -179.
            double pLon = lon + dLon * f;
            if (pLon > 180)
                pLon -= 360;
            else if (pLon < -180)
                pLon += 360;
            // Miles over knots give hours, and 24 turns them into days: 60 NM at 10 knots adds
            // 0.25.
            points.push_back({lat + (toLat - lat) * f, pLon, time + nm * f / speedKn / 24.0});
        }
        // The next leg starts at this waypoint and at the time of arrival there.
        time += nm / speedKn / 24.0;
        lat = toLat;
        lon = toLon;
    }
    return points;
}
