// The weather manager's share of the weather alarms: the available parameters after each load, the alarm
// expression and its evaluation over the forecast held.
#include "weather/WeatherManager2.h"

#include "platform/geodesy/cmgbase.h"
#include "routes/WpDlg.h"

// Passes the parameter class of each layer to the alarm condition and lets it check itself before
// the expression is copied, so alarmZone_ holds the text as it stands after that check.
// alarmMutex_ is taken here, and only for the copy.
void WeatherManager2::RefreshAlarmsLocked()
{
    std::vector<std::int32_t> classes;
    for (const WeatherLayerInfo& l : layers_)
        classes.push_back(l.paramClass);
    alarmCondition_.SetAvailableClasses(classes);
    alarmCondition_.CheckAvailable();
    std::lock_guard lock(alarmMutex_);
    alarmZone_ = alarmCondition_.GetExpression();
}

void WeatherManager2::UpdateAlarmZone(bool redraw)
{
    {
        // The inner block releases alarmMutex_ before Touch and Redraw, so drawing code that asks
        // for GetAlarmZoneText can take the mutex again.
        std::lock_guard lock(alarmMutex_);
        alarmZone_ = alarmCondition_.GetExpression();
    }
    Touch();
    if (redraw && IsOverlayVisible())
        Redraw();
}

// Returns a copy made under the mutex, so callers parse the text without holding the lock.
std::string WeatherManager2::GetAlarmZoneText() const
{
    std::lock_guard lock(alarmMutex_);
    return alarmZone_;
}

int WeatherManager2::AlarmSetAt(double latDeg, double lonDeg, double time) const
{
    std::vector<AlarmSetExpr> sets;
    if (!IsDataLoaded() || !ParseAlarmExpression(GetAlarmZoneText(), sets))
        return -1;
    return AlarmSetMetAt(sets, Data()->grids, latDeg, lonDeg, time);
}

// Each point is tested at its own time, in list order. -1 also covers an empty list, no loaded
// data and an expression that does not parse, because AlarmSetAt returns -1 for the last two.
int WeatherManager2::FirstAlarmPoint(const std::vector<WeatherWatchPoint>& points) const
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (AlarmSetAt(points[i].lat, points[i].lon, points[i].time) >= 0)
            return static_cast<int>(i);
    return -1;
}

std::int32_t WeatherManager2::AlarmStateAt(double latDeg, double lonDeg, double time) const
{
    std::vector<AlarmSetExpr> sets;
    if (!IsDataLoaded() || !ParseAlarmExpression(GetAlarmZoneText(), sets))
        return kAlarmStateUnknown;
    // A cyclone within reach outranks the alarm sets, but only once the expression has parsed;
    // otherwise the state is already unknown.
    if (CycloneNear(latDeg, lonDeg, time))
        return kAlarmStateCyclone;
    // The leading :: picks the free function; without it the name would find this member.
    return ::AlarmStateAt(sets, Data()->grids, latDeg, lonDeg, time);
}

HRESULT WeatherManager2::AnalyzeRouteAlarms(std::vector<TWRoutePoint>* points) const
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (!points)
        return E_INVALIDARG;
    // An empty route succeeds before the expression is looked at. Every failure return comes
    // before the loop, so the states are then left untouched.
    if (points->empty())
        return S_OK;
    std::vector<AlarmSetExpr> sets;
    if (!ParseAlarmExpression(GetAlarmZoneText(), sets))
        return E_UNEXPECTED;
    const auto data = Data();
    for (TWRoutePoint& p : *points) {
        // CycloneNear and the grid evaluation work in degrees, so the route's own coordinates are
        // converted first.
        const double lat = nrm2deg(p.lat), lon = nrm2deg(p.lon);
        p.alarmState = CycloneNear(lat, lon, p.time) ? kAlarmStateCyclone
                                                     : ::AlarmStateAt(sets, data->grids, lat, lon, p.time);
    }
    return S_OK;
}

void WeatherManager2::AppendAlarmSeries(const std::vector<TWRoutePoint>& points, std::vector<TWAttribute>* attributes,
                                        std::vector<std::vector<s_TimeSeriesPoint>>* series) const
{
    if (!attributes || !series || points.empty())
        return;
    std::vector<s_TimeSeriesPoint> states;
    states.reserve(points.size());
    for (const TWRoutePoint& p : points)
        states.push_back({p.time, static_cast<double>(p.alarmState)});
    attributes->push_back({15, 38, {}});
    // Attributes and series run in parallel by index, so the states must land in the slot of the
    // attribute just added. With 3 attributes and 2 series before the call, both end at 4:
    // series[2] is empty and series[3] holds the states.
    series->resize(attributes->size());
    series->back() = std::move(states);
}
