// The route as the routing service evaluated or optimised it: its identifier, its waypoints with what
// was computed for the leg ending at each, and totals and averages over the whole route.
#pragma once

#include "xmlbinding/RoutingDynamics.h"
#include "xmlbinding/RoutingLegValues.h"

namespace SWRouting {

class PerformanceWaypoint : public TableElement<PerformanceWaypoint> {
public:
    PerformanceWaypoint()
        : TableElement(7815, "PerformanceWaypoint", "PerformanceWaypoint", false, ChildOrder::Any)
    {
    }
    static ChildRows<PerformanceWaypoint> children();

    // The setters take the child and do not link it into the child list.
    void setLegDynamics(Dynamics* e) { LegDynamics_.reset(e); }
    Dynamics* getLegDynamics() const { return LegDynamics_.get(); }
    void setLegPerformance(Performance* e) { LegPerformance_.reset(e); }
    Performance* getLegPerformance() const { return LegPerformance_.get(); }
    void setLegWeather(Weather* e) { LegWeather_.reset(e); }
    Weather* getLegWeather() const { return LegWeather_.get(); }
    void setLegDuration(std::optional<std::string> v) { LegDuration = std::move(v); }
    void setName(std::optional<std::string> v) { Name = std::move(v); }
    void setTime(std::optional<std::string> v) { Time = std::move(v); }

    std::optional<std::string> LegDuration;
    double LegDurationHours = 0;
    double Lat = 0;
    double LegCourse = 0;
    double LegDistance = 0;
    int LegIsSpeedOptimizable = 0; // 0 or 1
    int LegIsTrackOptimizable = 0;
    double LegSpeedSetting = 0;
    double LegPowerSetting = 0; // 0 stands for absent
    double LegRpmSetting = 0;   // 0 stands for absent
    int LegType = 0;            // leg type keyword code, 0 not set
    double Lon = 0;
    std::optional<std::string> Name;
    double StoppageDuration = 0;
    double StoppageDurationHours = 0;
    std::optional<std::string> Time; // as the service writes it
    int WaypointType = 0;            // waypoint type keyword code, 0 not set
    int hasStoppageDuration = 0;
    int hasStoppageDurationHours = 0;

private:
    xmlBChild<Dynamics> LegDynamics_;
    xmlBChild<Performance> LegPerformance_;
    xmlBChild<Weather> LegWeather_;
};

class EvaluatedRoute : public TableElement<EvaluatedRoute> {
public:
    EvaluatedRoute() : TableElement(7814, "evaluatedRoute", "EvaluatedRoute") {}
    static ChildRows<EvaluatedRoute> children();

    void addWaypoint(PerformanceWaypoint* w) { Waypoints_.add(this, w); }
    int getWaypointCount() const { return Waypoints_.count(); }
    // Null when the route has no waypoints; the index is the caller's to keep below the count.
    PerformanceWaypoint* getWaypointAt(int i) const { return Waypoints_.at(i); }
    void setRouteId(std::optional<std::string> v) { RouteId = std::move(v); }

    std::optional<std::string> RouteId;
    double TotalDistance = 0;
    double TotalFuelConsumptionFO = 0;
    double TotalFuelConsumptionDO = 0;
    double TotalFuelConsumptionGas = 0;
    double AverageResistance = 0;
    double AverageShaftPower = 0;
    double AverageSpeed = 0;
    double TotalEquivalentEnergyConsumption = 0;
    // Each number is in the document exactly when its flag is set.
    int hasTotalDistance = 0;
    int hasTotalFuelConsumptionFO = 0;
    int hasTotalFuelConsumptionDO = 0;
    int hasTotalFuelConsumptionGas = 0;
    int hasAverageResistance = 0;
    int hasAverageShaftPower = 0;
    int hasAverageSpeed = 0;
    int hasTotalEquivalentEnergyConsumption = 0;

private:
    xmlBList<PerformanceWaypoint> Waypoints_;
};

} // namespace SWRouting
