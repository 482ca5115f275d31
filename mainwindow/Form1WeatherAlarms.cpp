// Weather alarms and download set-up: the forecast is watched at the own ship and along the monitored
// route against the mariner's alarm conditions, and what it meets is raised as an alert.
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "overlays/RouteWeatherMarks.h"
#include "overlays/StaticOverlays.h"
#include "overlays/ViewOverlayContext.h"
#include "routes/RouteMonitoringState.h"
#include "state/ChartViews.h"
#include "state/RouteRecords.h"
#include "state/TickClock.h"
#include "weather/WeatherAlarmExpression.h"
#include "weather/WeatherAlarmWatch.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherTime.h"
#include "windows/weather/WeatherDlg2.h"

#include <algorithm>

namespace {

double EngineToDegrees(std::int32_t v)
{
    return v * 90.0 / 0x40000000;
}

bool Defined(const AlarmManager& alarms, int id)
{
    return std::any_of(alarms.Definitions.begin(), alarms.Definitions.end(),
                       [id](const TAlarmBoxMsg& row) { return row.Id == id; });
}

// Our own alerts are not in the fixed definition table: each is added before its first use.
void RaiseOrClear(AlarmManager& alarms, int id, const char* text, bool on)
{
    if (on) {
        if (!Defined(alarms, id))
            alarms.Definitions.push_back({id, 1, 'B', 0, 15, text});
        alarms.Raise(id + 1000, id);
    } else if (Defined(alarms, id)) {
        alarms.Clear(id + 1000, id);
    }
}

} // namespace

void TForm1::CreateWeatherAlarms()
{
    // While the weather window is shown, the chart marks the alarm state along the routes it has timed.
    staticOverlaySteps.routeWeather = [](QPainter& canvas, const OverlayContext& view) {
        const TWeatherDlg2* w = Form1 ? Form1->WeatherWindow : nullptr;
        if (!w || !w->isVisible())
            return;
        if (SecondaryRoute.id != 0)
            DrawRouteWeatherMarks(canvas, view, w->Route2Points);
        if (PrimaryRoute.id != 0)
            DrawRouteWeatherMarks(canvas, view, w->Route1Points);
    };
    if (WeatherWindow)
        WeatherWindow->chartArea = [](double& north, double& south, double& west, double& east,
                                      double& scale) {
            GeoRect r;
            if (!MainViewReady() || !g_map->GetVisibleRect(&r))
                return false;
            north = EngineToDegrees(r.north), south = EngineToDegrees(r.south);
            west = EngineToDegrees(r.west), east = EngineToDegrees(r.east);
            scale = g_map->GetScale();
            return true;
        };
}

void TForm1::LoadWeatherAlarmsInitials() {}

void TForm1::WeatherAlarmsSecondTick()
{
    if (!AlarmMgr)
        return;
    bool atShip = false, alongRoute = false;
    const OwnShipLayerInput ship = CurrentOwnShip();
    if (WeatherManager && WeatherManager->IsDataLoaded() && !WeatherManager->IsLoading() &&
        ship.positionValid) {
        const double lat = EngineToDegrees(ship.position.lat), lon = EngineToDegrees(ship.position.lon);
        const double now = WeatherDateOf(tickClock.TickTime); // the tick's clock, stepped just before
        atShip = WeatherManager->AlarmSetAt(lat, lon, now) >= 0;
        if (RouteMonitor.RouteMonitoringOn && RouteMonitor.ToWaypoint >= 0 &&
            RouteMonitor.ToWaypoint < PrimaryRoute.count) {
            std::vector<std::pair<double, double>> ahead;
            for (int i = RouteMonitor.ToWaypoint; i < PrimaryRoute.count; ++i)
                ahead.emplace_back(EngineToDegrees(PrimaryRoute.wp[i].lat),
                                   EngineToDegrees(PrimaryRoute.wp[i].lon));
            const double speed =
                ship.sog >= 1.0f ? ship.sog : std::max(1.0, PrimaryRoute.defaultSpeed / 10.0);
            std::vector<WeatherWatchPoint> points = TrackWatchPoints(lat, lon, ahead, now, speed);
            points.erase(points.begin()); // the ship's own place has its own alert
            alongRoute = WeatherManager->FirstAlarmPoint(points) >= 0;
        }
    }
    RaiseOrClear(*AlarmMgr, kWeatherAlarmAtShip, "Weather alarm\nat own ship", atShip);
    RaiseOrClear(*AlarmMgr, kWeatherAlarmOnRoute, "Weather alarm\nalong route", alongRoute);
}
