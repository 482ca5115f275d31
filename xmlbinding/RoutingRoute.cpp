/*
 * Reads, writes and copies a text value that can be marked nil, and supplies the child tables of a
 * waypoint and a route. The nil value has no fixed tag: the caller passes the tag texts for
 * writing and sets the closing tag before parsing. A waypoint holds one such value as its Time.
 */
#include "xmlbinding/RoutingRoute.h"

#include "xmlbinding/RoutingChildren.h"

namespace SWRouting {

// ---- Nillable_Value

void Nillable_Value::write(xmlBBuffer& b, const char* startTag, const char* endTag, int) const
{
    // The start text carries no closing bracket, because the nil attribute may still follow it.
    // With no end text, nil set and no value, the result is an empty Nillable_Value element with
    // xsi:nil set to true.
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
    // The closing tag is not copied, so a clone that is to be parsed under another name needs
    // setClosingTag first.
    auto* t = xmlCloneTarget<Nillable_Value>(target, "Nillable_Value");
    if (t)
        t->value = value, t->nil = nil;
    return t;
}

void Nillable_Value::parseBody(xmlBContext& c)
{
    // Attributes other than xsi:nil are passed over without an error.
    for (const xmlBContext::RawAttribute& a : c.attributes()) {
        if (a.name != "xsi:nil")
            continue;
        bool valid;
        nil = readBooleanAt(c, a.valueStart, static_cast<int>(a.value.size()), valid);
        if (!c.hasError() && !valid) {
            // Something stands behind the boolean before the closing quote.
            c.setPos(a.valueStart + static_cast<int>(a.value.size()));
            return c.setError(std::string("Char expected: ") + a.quote + "\n");
        }
        if (c.hasError())
            return;
    }
    // The text is read whatever nil says, so a value and the nil mark can both be present. With
    // the closing tag set to Time, the element ends at Time.
    const std::string tag = closingTag_.empty() ? "Nillable_Value" : closingTag_;
    xmlReadTextValue(c, tag.c_str(), value);
}

// ---- Waypoint

ChildRows<Waypoint> Waypoint::children()
{
    using W = Waypoint;
    // Mandatory members that are unset are written empty, never left out: a reader refuses a waypoint
    // without them, and the empty element reads back as unset.
    static constexpr ChildRow<W> rows[] = {
        {"Lat", &W::Lat},
        {"LegCourse", &W::LegCourse},
        {"LegDistance", &W::LegDistance},
        {"LegIsSpeedOptimizable", keyword(&W::LegIsSpeedOptimizable, Keywords::Boolean)},
        {"LegIsTrackOptimizable", keyword(&W::LegIsTrackOptimizable, Keywords::Boolean)},
        {"LegSpeedSetting", &W::LegSpeedSetting, xmlBOccurs::Optional},
        {"LegType", keyword(&W::LegType, Keywords::LegType)},
        {"Lon", &W::Lon},
        {"Name", &W::Name},
        {"StoppageDuration", &W::StoppageDuration},
        {"Time", namedElement<&W::time_>()},
        {"WaypointType", keyword(&W::WaypointType, Keywords::WaypointType)},
    };
    return rows;
}

// ---- Route

ChildRows<Route> Route::children()
{
    // The Waypoint elements sit inside a single Waypoints element, and that wrapper may be
    // missing.
    static constexpr ChildRow<Route> rows[] = {
        {"ETD", &Route::ETD},
        {"RouteId", &Route::RouteId, xmlBOccurs::Optional},
        {"RouteSpeedSetting", &Route::RouteSpeedSetting},
        {"Waypoints", wrappedList<&Route::waypoints_>("Waypoint"), xmlBOccurs::Optional},
    };
    return rows;
}

} // namespace SWRouting
