/*
 * Lays out an evaluated route and its waypoints as XML children. The route's Waypoints row wraps
 * PerformanceWaypoint items, and each of those can hold dynamics, performance and weather elements
 * for its leg, so parsing, writing or copying a route descends through both tables. The functions
 * here only return constant rows; TableElement does the walking.
 */
#include "xmlbinding/RoutingEvaluatedRoute.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- PerformanceWaypoint

ChildRows<PerformanceWaypoint> PerformanceWaypoint::children()
{
    using W = PerformanceWaypoint;
    // Row order fixes only the order of writing, since this class is constructed with
    // ChildOrder::Any and reads its children in any order. Zero is treated in two ways: a
    // LegPowerSetting of 0 is left out, while a StoppageDuration of 0 is written if
    // hasStoppageDuration is set.
    constexpr xmlBOccurs optional = xmlBOccurs::Optional;
    // The required members are always written, so that what is written reads back; the optional numbers
    // without a flag stand absent as 0.
    static constexpr ChildRow<W> rows[] = {
        {"Lat", &W::Lat},
        {"LegCourse", &W::LegCourse},
        {"LegDistance", &W::LegDistance},
        {"LegDuration", &W::LegDuration, optional},
        {"LegDurationHours", &W::LegDurationHours},
        {"LegDynamics", element<&W::LegDynamics_>(), optional},
        {"LegIsSpeedOptimizable", boolean(&W::LegIsSpeedOptimizable)},
        {"LegIsTrackOptimizable", boolean(&W::LegIsTrackOptimizable)},
        {"LegPerformance", element<&W::LegPerformance_>(), optional},
        {"LegSpeedSetting", &W::LegSpeedSetting},
        {"LegPowerSetting", &W::LegPowerSetting, optional, nullptr, Written::NotZero},
        {"LegRpmSetting", &W::LegRpmSetting, optional, nullptr, Written::NotZero},
        {"LegType", keyword(&W::LegType, Keywords::LegType)},
        {"LegWeather", element<&W::LegWeather_>(), optional},
        {"Lon", &W::Lon},
        {"Name", &W::Name, optional},
        {"StoppageDuration", &W::StoppageDuration, optional, &W::hasStoppageDuration},
        {"StoppageDurationHours", &W::StoppageDurationHours, optional, &W::hasStoppageDurationHours},
        {"Time", &W::Time},
        {"WaypointType", keyword(&W::WaypointType, Keywords::WaypointType)},
    };
    return rows;
}

// ---- evaluatedRoute

ChildRows<EvaluatedRoute> EvaluatedRoute::children()
{
    using R = EvaluatedRoute;
    // Unlike a waypoint, the route is read in row order, so the identifier and waypoints come
    // before the totals. Storing a total without setting its flag leaves it out of the document.
    constexpr xmlBOccurs optional = xmlBOccurs::Optional;
    // Each number is in the document exactly when its flag is set.
    static constexpr ChildRow<R> rows[] = {
        {"RouteId", &R::RouteId, optional},
        {"Waypoints", wrappedList<&R::Waypoints_>("PerformanceWaypoint"), optional},
        {"TotalDistance", &R::TotalDistance, optional, &R::hasTotalDistance},
        {"TotalFuelConsumptionFO", &R::TotalFuelConsumptionFO, optional, &R::hasTotalFuelConsumptionFO},
        {"TotalFuelConsumptionDO", &R::TotalFuelConsumptionDO, optional, &R::hasTotalFuelConsumptionDO},
        {"TotalFuelConsumptionGas", &R::TotalFuelConsumptionGas, optional, &R::hasTotalFuelConsumptionGas},
        {"AverageResistance", &R::AverageResistance, optional, &R::hasAverageResistance},
        {"AverageShaftPower", &R::AverageShaftPower, optional, &R::hasAverageShaftPower},
        {"AverageSpeed", &R::AverageSpeed, optional, &R::hasAverageSpeed},
        {"TotalEquivalentEnergyConsumption", &R::TotalEquivalentEnergyConsumption, optional,
         &R::hasTotalEquivalentEnergyConsumption},
    };
    // A new member is read, written and copied only once it has a row in this table.
    return rows;
}

} // namespace SWRouting
