// Route of a weather-routing request: the route with its waypoints, each waypoint's members in any
// order, and the waypoint's time as a value that may be marked nil.
#pragma once

#include "xmlbinding/RoutingElement.h"

namespace SWRouting {

class Nillable_Value : public xmlBBase {
public:
    Nillable_Value() : xmlBBase(7803) {}
    // Without an end text the element is written as Nillable_Value whatever start text is given.
    void write(xmlBBuffer& buffer, const char* startTag, const char* endTag, int level) const override;
    xmlBBase* deepClone(xmlBBase* target) const override;
    void parseBody(xmlBContext& context) override;
    void setValue(std::optional<std::string> v) { value = std::move(v); }
    // The tag that closes the element being parsed; empty for its own.
    void setClosingTag(std::string tag) { closingTag_ = std::move(tag); }

    std::optional<std::string> value;
    int nil = 0;

private:
    std::string closingTag_;
};

// Its members may come in any order.
class Waypoint : public TableElement<Waypoint> {
public:
    Waypoint() : TableElement(7802, "Waypoint", "Waypoint", false, ChildOrder::Any) {}
    static ChildRows<Waypoint> children();
    void setName(std::optional<std::string> v) { Name = std::move(v); }
    // Not linked into the child list.
    void setTime(Nillable_Value* t) { time_.reset(t); }
    Nillable_Value* getTime() const { return time_.get(); }

    int WaypointType = 0;
    double Lat = 0;
    double LegCourse = 0;
    double LegDistance = 0;
    int LegIsSpeedOptimizable = 0; // boolean keyword: 1 false, 2 true
    int LegIsTrackOptimizable = 0;
    double LegSpeedSetting = 0;
    int LegType = 0;
    double Lon = 0;
    std::optional<std::string> Name;
    double StoppageDuration = 0;

private:
    xmlBChild<Nillable_Value> time_;
};

class Route : public TableElement<Route> {
public:
    Route() : TableElement(7801, "route", "Route") {}
    static ChildRows<Route> children();

    void addWaypoint(Waypoint* w) { waypoints_.add(this, w); }
    int getWaypointCount() const { return waypoints_.count(); }
    Waypoint* getWaypointAt(int i) const { return waypoints_.at(i); }
    void setETD(std::optional<std::string> v) { ETD = std::move(v); }
    void setRouteId(std::optional<std::string> v) { RouteId = std::move(v); }

    std::optional<std::string> ETD;
    std::optional<std::string> RouteId;
    double RouteSpeedSetting = 0;

private:
    xmlBList<Waypoint> waypoints_;
};

} // namespace SWRouting
