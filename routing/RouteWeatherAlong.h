// Weather and performance along a routed route: the time series of the weather met on each leg with the
// alarm-zone steps, the units the answers give, waypoint times, the ship's position at a time and the
// text of a duration. Free functions over the evaluated route, so the manager, the graph and the tables
// share one reading of the answer.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "weather/WeatherSeries.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TWParam;
namespace SWRouting {
class EvaluatedRoute;
class PerformanceWaypoint;
class Weather;
} // namespace SWRouting

// Limits as the manager stores them (the set limit less 0.01); a value above one is over.
struct RoutingLimits {
    double wind = 39.99; // knots
    double wave = 7.99;  // metres of total significant wave height
    bool WindOver(double knots) const { return knots > wind; }
    bool WaveOver(double metres) const { return metres > wave; }
    // Absent elements read as 0.
    bool Over(const SWRouting::Weather& w) const;
};

// The crossing of a limit inside a leg: its time (0 for none) and whether the weather rises over it.
using LimitCrossingFn = std::function<double(int leg, bool* upward)>;

// The unit flag in which the answers give a weather class; 0 for classes without one.
std::int32_t RoutingParamUnit(std::int32_t paramClass);

// A date-time number at whole seconds, as the automation date of the same instant; false outside the
// calendar.
bool RoutingTimeToOleDate(double dateTime, double* oleDate);

// The rhumb-line course from a to b in degrees, 0 up to 360.
double RoutingLegCourse(const SWRouting::PerformanceWaypoint& a, const SWRouting::PerformanceWaypoint& b);

// A direction as seen from the ship on a course, 0 up to 360.
double RelativeDirection(double direction, double course);

// The attributes and series of the graph along the route, one value per leg and the alarm-zone steps:
// attribute k describes series k. False without attributes, route or waypoints.
bool RouteTimeSeries(const SWRouting::EvaluatedRoute* route, const std::vector<TWParam>& params, bool relative,
                     const RoutingLimits& limits, const LimitCrossingFn& crossing, std::vector<TWAttribute>& attributes,
                     std::vector<std::vector<s_TimeSeriesPoint>>& series);

// The time of a waypoint (date-time number); -1 without route, outside the waypoints or unreadable.
double RouteWaypointTime(const SWRouting::EvaluatedRoute* route, int index);

// The ship's position on the route at a date-time: the first waypoint before departure, the last after
// arrival, waiting at a stoppage, else along the leg in proportion to its time.
bool RoutePositionAtTime(const SWRouting::EvaluatedRoute* route, GeoPoint* position, double dateTime);

// "2 days, 12.0 hours", "3 days", "1.2 hours", "" or "Unknown" when to lies before from.
QString FormatDuration(double from, double to);
