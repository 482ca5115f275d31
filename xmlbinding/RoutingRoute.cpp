#include "xmlbinding/RoutingRoute.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- Nillable_Value

void Nillable_Value::write(xmlBBuffer& b, const char* startTag, const char* endTag, int) const
{
    if (!endTag)
        startTag = "<Nillable_Value", endTag = "</Nillable_Value>";
    b.putText(startTag);
    if (nil)
        b.putText(" xsi:nil=\"true\"");
    b.putChar('>');
    if (value)
        writeXmlEscaped(b, *value);
    b.putText(endTag);
}

xmlBBase* Nillable_Value::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Nillable_Value>(target, "Nillable_Value");
    if (t)
        t->value = value, t->nil = nil;
    return t;
}

void Nillable_Value::parseBody(xmlBContext& c)
{
    for (const xmlBContext::RawAttribute& a : c.attributes()) {
        if (a.name != "xsi:nil")
            continue;
        bool valid;
        nil = readBooleanText(a.value, valid);
        if (!valid)
            return c.setError("Other character expected (170)");
    }
    const std::string tag = closingTag_.empty() ? "Nillable_Value" : closingTag_;
    xmlReadTextValue(c, tag.c_str(), value);
}

// ---- Waypoint

void Waypoint::writeContent(xmlBBuffer& b) const
{
    xmlWriteNumberValue(b, "Lat", Lat);
    xmlWriteNumberValue(b, "LegCourse", LegCourse);
    xmlWriteNumberValue(b, "LegDistance", LegDistance);
    // Mandatory members that are unset are written empty, never left out: a reader refuses a waypoint
    // without them, and the empty element reads back as unset.
    writeKeywordValue(b, "LegIsSpeedOptimizable", Keywords::Boolean, LegIsSpeedOptimizable);
    writeKeywordValue(b, "LegIsTrackOptimizable", Keywords::Boolean, LegIsTrackOptimizable);
    if (LegSpeedSetting != 0 && LegSpeedSetting == LegSpeedSetting)
        xmlWriteNumberValue(b, "LegSpeedSetting", LegSpeedSetting);
    writeKeywordValue(b, "LegType", Keywords::LegType, LegType);
    xmlWriteNumberValue(b, "Lon", Lon);
    xmlWriteTextValue(b, "Name", Name);
    xmlWriteNumberValue(b, "StoppageDuration", StoppageDuration);
    time_.write(b, "<Time", "</Time>");
    writeKeywordValue(b, "WaypointType", Keywords::WaypointType, WaypointType);
}

xmlBBase* Waypoint::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Waypoint>(target, "Waypoint");
    if (!t)
        return nullptr;
    t->WaypointType = WaypointType;
    t->Lat = Lat, t->LegCourse = LegCourse, t->LegDistance = LegDistance;
    t->LegIsSpeedOptimizable = LegIsSpeedOptimizable, t->LegIsTrackOptimizable = LegIsTrackOptimizable;
    t->LegSpeedSetting = LegSpeedSetting, t->LegType = LegType, t->Lon = Lon;
    t->StoppageDuration = StoppageDuration;
    t->Name = Name;
    time_.cloneTo(t->time_);
    return t;
}

void Waypoint::parseContent(xmlBContext& c)
{
    auto number = [](const char* tag, double& v) {
        return [tag, &v](xmlBContext& c) { xmlReadNumberValue(c, tag, v); };
    };
    auto keyword = [](const char* tag, Keywords k, int& v) {
        return [tag, k, &v](xmlBContext& c) { readKeywordValue(c, tag, k, v); };
    };
    const PermutationMember members[] = {
        {"Lat", true, number("Lat", Lat)},
        {"LegCourse", true, number("LegCourse", LegCourse)},
        {"LegDistance", true, number("LegDistance", LegDistance)},
        {"LegIsSpeedOptimizable", true,
         keyword("LegIsSpeedOptimizable", Keywords::Boolean, LegIsSpeedOptimizable)},
        {"LegIsTrackOptimizable", true,
         keyword("LegIsTrackOptimizable", Keywords::Boolean, LegIsTrackOptimizable)},
        {"LegSpeedSetting", false, number("LegSpeedSetting", LegSpeedSetting)},
        {"LegType", true, keyword("LegType", Keywords::LegType, LegType)},
        {"Lon", true, number("Lon", Lon)},
        {"Name", true, [this](xmlBContext& c) { xmlReadTextValue(c, "Name", Name); }},
        {"StoppageDuration", true, number("StoppageDuration", StoppageDuration)},
        {"Time", true,
         [this](xmlBContext& c) {
             time_.parse(this, c, [] { return withClosingTag(createElement<Nillable_Value>(), "Time"); });
         }},
        {"WaypointType", true, keyword("WaypointType", Keywords::WaypointType, WaypointType)},
    };
    parsePermutation(c, members);
}

// ---- Route

void Route::writeContent(xmlBBuffer& b) const
{
    xmlWriteTextValue(b, "ETD", ETD);
    xmlWriteOptionalText(b, "RouteId", RouteId);
    xmlWriteNumberValue(b, "RouteSpeedSetting", RouteSpeedSetting);
    writeWrappedList(b, waypoints_, "Waypoints");
}

xmlBBase* Route::deepClone(xmlBBase* target) const
{
    auto* t = xmlCloneTarget<Route>(target, "Route");
    if (!t)
        return nullptr;
    waypoints_.cloneTo(t, t->waypoints_);
    t->ETD = ETD;
    t->RouteId = RouteId;
    t->RouteSpeedSetting = RouteSpeedSetting;
    return t;
}

void Route::parseContent(xmlBContext& c)
{
    if (!c.requireTag("ETD"))
        return;
    xmlReadTextValue(c, "ETD", ETD);
    if (c.matchTag("RouteId"))
        xmlReadTextValue(c, "RouteId", RouteId);
    if (!c.requireTag("RouteSpeedSetting"))
        return;
    xmlReadNumberValue(c, "RouteSpeedSetting", RouteSpeedSetting);
    readWrappedList(waypoints_, this, c, "Waypoints", "Waypoint");
}

} // namespace SWRouting
