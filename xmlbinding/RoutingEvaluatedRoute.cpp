#include "xmlbinding/RoutingEvaluatedRoute.h"

#include "xmlbinding/RoutingChildren.h"

#include <type_traits>

namespace SWRouting {

// ---- PerformanceWaypoint

xmlBBase* PerformanceWaypoint::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<PerformanceWaypoint>(target, "PerformanceWaypoint");
    if (!t)
        return nullptr;
    LegDynamics_.cloneTo(t->LegDynamics_);
    LegPerformance_.cloneTo(t->LegPerformance_);
    LegWeather_.cloneTo(t->LegWeather_);
    t->LegDuration = LegDuration, t->Name = Name, t->Time = Time;
    t->LegDurationHours = LegDurationHours, t->Lat = Lat, t->LegCourse = LegCourse;
    t->LegDistance = LegDistance, t->LegIsSpeedOptimizable = LegIsSpeedOptimizable;
    t->LegIsTrackOptimizable = LegIsTrackOptimizable, t->LegSpeedSetting = LegSpeedSetting;
    t->LegPowerSetting = LegPowerSetting, t->LegRpmSetting = LegRpmSetting, t->LegType = LegType;
    t->Lon = Lon, t->StoppageDuration = StoppageDuration, t->StoppageDurationHours = StoppageDurationHours;
    t->WaypointType = WaypointType;
    t->hasStoppageDuration = hasStoppageDuration, t->hasStoppageDurationHours = hasStoppageDurationHours;
    return t;
}

void PerformanceWaypoint::parseContent(xmlBContext& c)
{
    auto number = [](const char* tag, double& v, int* present = nullptr) {
        return [tag, &v, present](xmlBContext& c) {
            if (xmlReadNumberValue(c, tag, v) && present)
                *present = 1;
        };
    };
    auto text = [](const char* tag, std::optional<std::string>& v) {
        return [tag, &v](xmlBContext& c) { xmlReadTextValue(c, tag, v); };
    };
    auto boolean = [](const char* tag, int& v) {
        return [tag, &v](xmlBContext& c) { readBooleanValue(c, tag, v); };
    };
    auto keyword = [](const char* tag, Keywords k, int& v) {
        return [tag, k, &v](xmlBContext& c) { readKeywordValue(c, tag, k, v); };
    };
    // The start tag is behind us when a member's reader runs.
    auto element = [this](auto& child) {
        using T = std::remove_pointer_t<decltype(child.get())>;
        return [this, &child](xmlBContext& c) { child.parse(this, c, [] { return createElement<T>(); }); };
    };
    const PermutationMember members[] = {
        {"Lat", true, number("Lat", Lat)},
        {"LegCourse", true, number("LegCourse", LegCourse)},
        {"LegDistance", true, number("LegDistance", LegDistance)},
        {"LegDuration", false, text("LegDuration", LegDuration)},
        {"LegDurationHours", true, number("LegDurationHours", LegDurationHours)},
        {"LegDynamics", false, element(LegDynamics_)},
        {"LegIsSpeedOptimizable", true, boolean("LegIsSpeedOptimizable", LegIsSpeedOptimizable)},
        {"LegIsTrackOptimizable", true, boolean("LegIsTrackOptimizable", LegIsTrackOptimizable)},
        {"LegPerformance", false, element(LegPerformance_)},
        {"LegSpeedSetting", true, number("LegSpeedSetting", LegSpeedSetting)},
        {"LegPowerSetting", false, number("LegPowerSetting", LegPowerSetting)},
        {"LegRpmSetting", false, number("LegRpmSetting", LegRpmSetting)},
        {"LegType", true, keyword("LegType", Keywords::LegType, LegType)},
        {"LegWeather", false, element(LegWeather_)},
        {"Lon", true, number("Lon", Lon)},
        {"Name", false, text("Name", Name)},
        {"StoppageDuration", false, number("StoppageDuration", StoppageDuration, &hasStoppageDuration)},
        {"StoppageDurationHours", false,
         number("StoppageDurationHours", StoppageDurationHours, &hasStoppageDurationHours)},
        {"Time", true, text("Time", Time)},
        {"WaypointType", true, keyword("WaypointType", Keywords::WaypointType, WaypointType)},
    };
    parsePermutation(c, members);
}

void PerformanceWaypoint::writeContent(xmlBBuffer& b) const
{
    // The required members are always written, so that what is written reads back; the optional numbers
    // without a flag stand absent as 0.
    xmlWriteNumberValue(b, "Lat", Lat);
    xmlWriteNumberValue(b, "LegCourse", LegCourse);
    xmlWriteNumberValue(b, "LegDistance", LegDistance);
    xmlWriteOptionalText(b, "LegDuration", LegDuration);
    xmlWriteNumberValue(b, "LegDurationHours", LegDurationHours);
    LegDynamics_.write(b);
    writeBooleanValue(b, "LegIsSpeedOptimizable", LegIsSpeedOptimizable);
    writeBooleanValue(b, "LegIsTrackOptimizable", LegIsTrackOptimizable);
    LegPerformance_.write(b);
    xmlWriteNumberValue(b, "LegSpeedSetting", LegSpeedSetting);
    if (LegPowerSetting != 0)
        xmlWriteNumberValue(b, "LegPowerSetting", LegPowerSetting);
    if (LegRpmSetting != 0)
        xmlWriteNumberValue(b, "LegRpmSetting", LegRpmSetting);
    writeKeywordValue(b, "LegType", Keywords::LegType, LegType);
    LegWeather_.write(b);
    xmlWriteNumberValue(b, "Lon", Lon);
    xmlWriteOptionalText(b, "Name", Name);
    xmlWriteOptionalNumber(b, "StoppageDuration", StoppageDuration, hasStoppageDuration);
    xmlWriteOptionalNumber(b, "StoppageDurationHours", StoppageDurationHours, hasStoppageDurationHours);
    xmlWriteTextValue(b, "Time", Time);
    writeKeywordValue(b, "WaypointType", Keywords::WaypointType, WaypointType);
}

// ---- evaluatedRoute

namespace {

struct Total {
    const char* tag;
    double EvaluatedRoute::*value;
    int EvaluatedRoute::*present;
};

const Total totals[] = {
    {"TotalDistance", &EvaluatedRoute::TotalDistance, &EvaluatedRoute::hasTotalDistance},
    {"TotalFuelConsumptionFO", &EvaluatedRoute::TotalFuelConsumptionFO,
     &EvaluatedRoute::hasTotalFuelConsumptionFO},
    {"TotalFuelConsumptionDO", &EvaluatedRoute::TotalFuelConsumptionDO,
     &EvaluatedRoute::hasTotalFuelConsumptionDO},
    {"TotalFuelConsumptionGas", &EvaluatedRoute::TotalFuelConsumptionGas,
     &EvaluatedRoute::hasTotalFuelConsumptionGas},
    {"AverageResistance", &EvaluatedRoute::AverageResistance, &EvaluatedRoute::hasAverageResistance},
    {"AverageShaftPower", &EvaluatedRoute::AverageShaftPower, &EvaluatedRoute::hasAverageShaftPower},
    {"AverageSpeed", &EvaluatedRoute::AverageSpeed, &EvaluatedRoute::hasAverageSpeed},
    {"TotalEquivalentEnergyConsumption", &EvaluatedRoute::TotalEquivalentEnergyConsumption,
     &EvaluatedRoute::hasTotalEquivalentEnergyConsumption},
};

} // namespace

xmlBBase* EvaluatedRoute::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<EvaluatedRoute>(target, "EvaluatedRoute");
    if (!t)
        return nullptr;
    Waypoints_.cloneTo(t, t->Waypoints_);
    if (RouteId)
        t->RouteId = RouteId;
    for (const Total& m : totals) {
        t->*m.value = this->*m.value;
        t->*m.present = this->*m.present;
    }
    return t;
}

void EvaluatedRoute::parseContent(xmlBContext& c)
{
    xmlReadOptionalText(c, "RouteId", RouteId);
    readWrappedList(Waypoints_, this, c, "Waypoints", "PerformanceWaypoint");
    for (const Total& m : totals)
        xmlReadOptionalNumber(c, m.tag, this->*m.value, this->*m.present);
}

void EvaluatedRoute::writeContent(xmlBBuffer& b) const
{
    xmlWriteOptionalText(b, "RouteId", RouteId);
    writeWrappedList(b, Waypoints_, "Waypoints");
    for (const Total& m : totals)
        xmlWriteOptionalNumber(b, m.tag, this->*m.value, this->*m.present);
}

} // namespace SWRouting
