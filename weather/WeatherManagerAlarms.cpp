// The weather manager's share of the weather alarms: the available parameters after each load, the alarm
// expression and its evaluation over the forecast held.
#include "weather/WeatherManager2.h"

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
        std::lock_guard lock(alarmMutex_);
        alarmZone_ = alarmCondition_.GetExpression();
    }
    Touch();
    if (redraw && IsOverlayVisible())
        Redraw();
}

std::string WeatherManager2::GetAlarmZone() const
{
    std::lock_guard lock(alarmMutex_);
    return alarmZone_;
}

int WeatherManager2::AlarmSetAt(double latDeg, double lonDeg, double time) const
{
    std::vector<AlarmSetExpr> sets;
    if (!IsDataLoaded() || !ParseAlarmExpression(GetAlarmZone(), sets))
        return -1;
    return AlarmSetMetAt(sets, Data()->grids, latDeg, lonDeg, time);
}

int WeatherManager2::FirstAlarmPoint(const std::vector<WeatherWatchPoint>& points) const
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (AlarmSetAt(points[i].lat, points[i].lon, points[i].time) >= 0)
            return static_cast<int>(i);
    return -1;
}
