/*
 * Reads weather, times and positions out of an evaluated route for graphs and tables.
 * RouteTimeSeries expands weather classes into curves with CurvesOf, then walks the legs and fills
 * one point per leg through CurveValue, while the alarm zone is built from steps instead.
 * RoutePositionAtTime finds the leg that contains a moment and interpolates along its rhumb line.
 * Unreadable waypoint times reach callers as false or -1, not as exceptions, and no state is kept
 * between calls.
 */
#include "routing/RouteWeatherAlong.h"

#include "common/DayCountDate.h"
#include "platform/geodesy/cmgbase.h"
#include "routing/SWRoutingManager.h"
#include "weather/WeatherParams.h"
#include "weather/WeatherUnits.h"
#include "xmlbinding/RoutingEvaluatedRoute.h"

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// Applied to the wind and current speed curves only; limits are compared with the unconverted
// knots.
constexpr double kKnotsToMetresPerSecond = 0.5144;

GeoPoint PositionOf(const SWRouting::PerformanceWaypoint& w)
{
    return {deg2nrm(w.Lon), deg2nrm(w.Lat)};
}

// A direction turned round (where the weather goes to where it comes from), below 360.
double TurnedRound(double direction)
{
    // One subtraction is enough for inputs from 0 up to 360: 270 becomes 450 and then 90, and 180
    // becomes 0.
    const double d = direction + 180.0;
    return d >= 360.0 ? d - 360.0 : d;
}


// The curves of a weather class, in order; empty for a class without curves.
std::vector<std::int32_t> CurvesOf(std::int32_t paramClass)
{
    // The order here fixes the order of the attributes and of the series that match them. Class 15
    // is the alarm zone: CurveValue has no case for it, and RouteTimeSeries handles it separately.
    switch (paramClass) {
    case 1: return {5};
    case 4: return {14, 15};
    case 5: return {14, 15};
    case 6: return {18};
    case 8: return {24, 25, 28};
    case 10: return {24, 25, 28};
    case 13: return {11};
    case 15: return {38};
    default: return {};
    }
}

bool IsDirection(std::int32_t attribute)
{
    // Covers the directions of wind and current (14) and of swell and waves (24), the values that
    // can be shown relative to the course.
    return attribute == 14 || attribute == 24;
}

// The value of one curve from the leg's weather; false when its element was not in the answer.
bool CurveValue(const SWRouting::Weather& w, std::int32_t cls, std::int32_t attribute, double* value)
{
    // The value is written even when the element is absent, so callers must go by the result
    // before using it.
    const auto take = [value](int present, double v) {
        *value = v;
        return present != 0;
    };
    // Class and attribute form one key, class 4 with attribute 15 giving 415. That stays unique as
    // long as attributes are below 100.
    switch (cls * 100 + attribute) {
    // Pressure comes in hPa and leaves in pascals: 1013 becomes 101300.
    case 105: return take(w.hasAirPressure, w.AirPressure * 100.0);
    case 414: return take(w.hasWindDir, TurnedRound(w.WindDir));
    case 415: return take(w.hasWindSpeed, w.WindSpeed * kKnotsToMetresPerSecond);
    // The current direction above is passed on as it is, while wind and swell directions are
    // turned round.
    case 514: return take(w.hasOceanCurrentDir, w.OceanCurrentDir);
    case 515: return take(w.hasOceanCurrentSpeed, w.OceanCurrentSpeed * kKnotsToMetresPerSecond);
    case 618: return take(w.hasPrecipitation, w.Precipitation);
    case 824: return take(w.hasSwellDir, TurnedRound(w.SwellDir));
    case 825: return take(w.hasSwellHeight, w.SwellHeight);
    case 828: return take(w.hasSwellMeanPeriod, w.SwellMeanPeriod);
    // The total waves' direction and period come from the wind and the wind waves.
    case 1024: return take(w.hasWindDir, TurnedRound(w.WindDir));
    case 1025: return take(w.hasTotalSignWaveHeight, w.TotalSignWaveHeight);
    case 1028: return take(w.hasWindWaveMeanPeriod, w.WindWaveMeanPeriod);
    case 1311: return take(w.hasSeaSurfaceTemperature, w.SeaSurfaceTemperature);
    default: return false;
    }
}

// The time of a waypoint as a date-time number; false without a readable one.
bool WaypointTime(const SWRouting::PerformanceWaypoint& w, double* time)
{
    // The parser reports failure by exception; here it becomes a result, and the output keeps its
    // old value because the assignment is never reached.
    try {
        *time = ParseRoutingTime(w.Time.value_or(std::string()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool RoutingLimits::Over(const SWRouting::Weather& w) const
{
    return WindOver(w.WindSpeed) || WaveOver(w.TotalSignWaveHeight);
}

// These are the units of the answer itself, not of the curves: wind is in knots here, while
// CurveValue returns metres per second.
std::int32_t RoutingParamUnit(std::int32_t paramClass)
{
    switch (paramClass) {
    case 1: return wunit::hPa;
    case 4: case 5: return wunit::Knots;
    case 6: return wunit::Millimetres;
    case 8: case 9: case 10: return wunit::Metres;
    case 13: return wunit::Celsius;
    default: return 0;
    }
}

bool RoutingTimeToOleDate(double dateTime, double* oleDate)
{
    DateTimeParts parts;
    if (!DecodeDayCountDate(dateTime, parts))
        return false;
    // Milliseconds are cut, not rounded: 12:00:00.900 becomes 12:00:00.
    parts.millisecond = 0;
    return EncodeDayCountDate(parts, *oleDate);
}

double RoutingLegCourse(const SWRouting::PerformanceWaypoint& a, const SWRouting::PerformanceWaypoint& b)
{
    const GeoPoint from = PositionOf(a), to = PositionOf(b);
    double distance = 0.0, direction = 0.0;
    RL_InvPosComputation(&from, &to, &distance, &direction);
    double course = rad2deg(direction);
    // Brings a westward course into the range from 0 up to 360: -90 becomes 270.
    if (course < 0.0)
        course += 360.0;
    return course;
}

double RelativeDirection(double direction, double course)
{
    // With both angles from 0 up to 360 the difference stays above -360, so one correction is
    // enough: 10 on course 350 gives -340 and then 20.
    const double r = direction - course;
    return r < 0.0 ? r + 360.0 : r;
}

bool RouteTimeSeries(const SWRouting::EvaluatedRoute* route, const std::vector<TWParam>& params, bool relative,
                     const RoutingLimits& limits, const LimitCrossingFn& crossing, std::vector<TWAttribute>& attributes,
                     std::vector<std::vector<s_TimeSeriesPoint>>& series)
{
    // Both outputs are cleared before any check, yet a false result can still leave attributes and
    // partly filled series behind, so callers must test the result first.
    attributes.clear();
    series.clear();
    for (const TWParam& p : params)
        for (std::int32_t a : CurvesOf(p.paramClass))
            attributes.push_back({p.paramClass, a, {}});
    if (attributes.empty())
        return false;
    series.resize(attributes.size());
    const int count = route ? route->getWaypointCount() : 0;
    if (count <= 0)
        return false;
    try {
        // Points belong to legs, so the last waypoint has none. A single waypoint gives empty
        // series and still counts as success.
        const std::size_t legs = static_cast<std::size_t>(count - 1);
        // Alarm-zone series stay unsized because their points are appended as steps, not indexed
        // by leg.
        for (std::size_t k = 0; k < attributes.size(); ++k)
            if (attributes[k].type != 15)
                series[k].resize(legs);
        // Carries the alarm state from leg to leg, so that a crossing adds a step only when it
        // changes the state.
        bool over = false;
        for (int i = 0; i + 1 < count; ++i) {
            const SWRouting::PerformanceWaypoint* a = route->getWaypointAt(i);
            const SWRouting::PerformanceWaypoint* b = route->getWaypointAt(i + 1);
            const SWRouting::Weather* w = a ? a->getLegWeather() : nullptr;
            double start = 0.0;
            // A waypoint time that cannot be read gives no curves: points at time 0 would stretch the
            // graph over its whole range.
            if (a && (!WaypointTime(*a, &start) || start <= 0.0))
                return false;
            if (a)
                RoutingTimeToOleDate(start, &start);
            // A skipped leg keeps its points at the leg's start without a value.
            for (std::size_t k = 0; k < attributes.size(); ++k)
                if (attributes[k].type != 15)
                    series[k][static_cast<std::size_t>(i)] = {start, NO_VALUE};
            if (!a || !b || !w)
                continue;
            const double course = RoutingLegCourse(*a, *b);
            for (std::size_t k = 0; k < attributes.size(); ++k) {
                const TWAttribute& attr = attributes[k];
                if (attr.type == 15) {
                    std::vector<s_TimeSeriesPoint>& zone = series[k];
                    // The zone gets a fixed point at the start of the first and of the last leg,
                    // 2.1 when over a limit and 1.1 when not. With five waypoints these are legs 0
                    // and 3; with two waypoints both are the same leg and one point is added.
                    if (i == 0 || i == count - 2) {
                        const bool now = limits.Over(*w);
                        over = over || now;
                        zone.push_back({start, now ? 2.1 : 1.1});
                    }
                    bool upward = false;
                    // The crossing function may be empty; that and a returned time of 0 both mean
                    // no step in this leg.
                    const double tc = crossing ? crossing(i, &upward) : 0.0;
                    if (tc != 0.0) {
                        // Two points 0.001 day, about 86 seconds, on either side of the crossing
                        // draw a nearly vertical step. A crossing in the direction of the present
                        // state is ignored, such as an upward one while already over.
                        if (over && !upward) {
                            zone.push_back({tc - 0.001, 2.1});
                            zone.push_back({tc + 0.001, 1.1});
                            over = upward;
                        } else if (!over && upward) {
                            zone.push_back({tc - 0.001, 1.1});
                            zone.push_back({tc + 0.001, 2.1});
                            over = upward;
                        }
                    }
                    continue;
                }
                double value = 0.0;
                // A missing element leaves the NO_VALUE set above in place, so the gap stays
                // visible at its time.
                if (!CurveValue(*w, attr.type, attr.metric, &value))
                    continue;
                if (relative && IsDirection(attr.metric))
                    value = RelativeDirection(value, course);
                series[k][static_cast<std::size_t>(i)].value = value;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

double RouteWaypointTime(const SWRouting::EvaluatedRoute* route, int index)
{
    if (!route || index < 0 || index >= route->getWaypointCount())
        return -1.0;
    const SWRouting::PerformanceWaypoint* w = route->getWaypointAt(index);
    double t = -1.0;
    // The time is returned as parsed, without the conversion to an automation date that the series
    // points get.
    return w && WaypointTime(*w, &t) ? t : -1.0;
}

bool RoutePositionAtTime(const SWRouting::EvaluatedRoute* route, GeoPoint* position, double dateTime)
{
    const int count = route ? route->getWaypointCount() : 0;
    if (count <= 0 || !position)
        return false;
    const auto at = [route](int i) { return route->getWaypointAt(i); };
    // Throws so that a bad time can leave the search loop and the interpolation at once; the catch
    // below turns it into false.
    const auto timeOf = [&at](int i) {
        double t = 0.0;
        if (!at(i) || !WaypointTime(*at(i), &t))
            throw std::runtime_error("waypoint time");
        return t;
    };
    try {
        // The two end tests come first because together they settle every time on a route of one
        // waypoint; the leg search below needs at least two.
        if (timeOf(0) >= dateTime) {
            *position = PositionOf(*at(0));
            return true;
        }
        if (timeOf(count - 1) < dateTime) {
            *position = PositionOf(*at(count - 1));
            return true;
        }
        // Stops at the first waypoint not earlier than the wanted time, so the ship is on the leg
        // from i - 1 to i.
        int i = 1;
        while (i < count - 1 && timeOf(i) < dateTime)
            ++i;
        const SWRouting::PerformanceWaypoint& p = *at(i - 1);
        double tp = timeOf(i - 1);
        // A stoppage is in hours and is spent at the start of the leg. With p at 10.0, a stop of 6
        // hours and the next waypoint at 11.25, sailing starts at 10.25, so time 10.75 lies
        // halfway along the leg.
        if (p.StoppageDuration > 0.0) {
            if (tp + p.StoppageDuration / 24.0 >= dateTime) {
                *position = PositionOf(p);
                return true;
            }
            tp += p.StoppageDuration / 24.0;
        }
        const GeoPoint from = PositionOf(p), to = PositionOf(*at(i));
        double distance = 0.0, direction = 0.0;
        RL_InvPosComputation(&from, &to, &distance, &direction);
        const double span = timeOf(i) - tp;
        // A leg without sailing time left would divide by zero or run backwards; it puts the ship
        // at the leg's end instead.
        const double share = span > 0.0 ? (dateTime - tp) / span : 1.0;
        // The result goes into a local first, so the caller's position stays unchanged when the
        // computation fails.
        GeoPoint reached = from;
        if (RL_DirPosComputation(&from, &reached, direction, distance * share) != 0)
            return false;
        *position = reached;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString FormatDuration(double from, double to)
{
    const double d = to - from;
    if (d < 0.0)
        return QStringLiteral("Unknown");
    // The cast drops the fraction, which then becomes hours: 2.5 gives 2 days and 12.0 hours.
    const int days = static_cast<int>(d);
    const double hours = (d - days) * 24.0;
    QString text = days != 0 ? QString::asprintf("%d days, ", days) : QString();
    // A remainder of up to 0.1 hour is dropped, and chop removes the trailing comma and space: "3
    // days, " becomes "3 days". Without days the text is already empty and chop leaves it so.
    if (hours > 0.1)
        text += QString::asprintf("%.1f hours", hours);
    else
        text.chop(2);
    return text;
}
