// Texts of the object information window: its title and the data of the picked object.
#include "userdb/ObjectInfoText.h"

#include "common/GeoTexts.h"
#include "common/PrintfText.h"
#include "platform/geodesy/cmgbase.h"
#include "state/SetupParameters.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/UserPointStore.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Slots from here on are critical points, shown without this offset: slot 502 is "Cp 2".
constexpr int kFirstCriticalPoint = 500;
constexpr double kKmPerNm = 1.852;
constexpr int kWholeMileRoute = 30; // a route too long for tenths keeps its length in whole miles

QDateTime Local(std::uint32_t time)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time)).toLocalTime();
}

// For a course from 0 to below 360 the result stays in that range: 270 gives 450 and then 90, 180
// gives 360 and then 0.
double Reciprocal(double course)
{
    const double back = course + 180.0;
    return back >= 360.0 ? back - 360.0 : back;
}

// The arguments come latitude first, but GeoPoint is filled longitude first. Swapping either order
// would mirror the positions.
GeoPoint Engine(std::int32_t lat, std::int32_t lon)
{
    return GeoPoint{FileUnitsToEngine(lon), FileUnitsToEngine(lat)};
}

std::string TrackPoint(const UserObjectRecord& object, int index)
{
    std::string data = PrintfText(" Point: %d", index + 1);
    ObjectPointRecord p{};
    // The picked index counts from 0 and the point file from 1. If the point cannot be read, the
    // text ends after its number.
    if (!ReadUserPoint(object.id, index + 1, &p))
        return data;
    data += ObjectDateLine(p.time, "        ");
    // The position is given only for a point without wind data. Otherwise ObjectWeatherText adds
    // the wind on a line of its own.
    if (p.windSpeed == 0 && p.windDirection == 0)
        data += ObjectPositionText(p.lat, p.lon) + "\r\n";
    data += PrintfText(" Course:  %05.1f \xB0   Speed:  %.1f kn\r\n", p.cog * 0.1, p.sog * 0.1);
    // A depth of 0 means none recorded. The scale flag selects the unit: 250 is 25.0 m in tenths
    // with the flag set and 2.5 m in hundredths without it.
    if (p.depth != 0)
        data += PrintfText(" Depth:  %.1f m  ", p.depth * (p.depthScale != 0 ? 0.1 : 0.01));
    return data + ObjectWeatherText(p.waterTemp, p.windSpeed, p.windDirection);
}

std::string Lane(std::int32_t routeId, const ObjectPointRecord& point)
{
    // A route point keeps its lane in the sog field, in hundredths of a mile, so 25 is 0.25 Nm.
    // Zero means the default, taken from the route's first point or, if that cannot be read, from
    // the setup, and marked "(std)".
    if (point.sog != 0)
        return PrintfText(" Lane: %.2f Nm.", point.sog * 0.01);
    ObjectPointRecord first{};
    const int lane =
        ReadUserPoint(routeId, 1, &first) ? StoredDefaultLane(first) : SetupParameters.wp_index_std;
    return PrintfText(" Lane: %.2f Nm. (std)", lane * 0.01);
}

std::string LengthLine(const UserObjectRecord& object, const ObjectPickDetail& pick)
{
    // The order matters. An extended route and the user track of the setup take their figures from
    // memory, not from the record. After them, a route of type 30 has its length in whole miles,
    // while other records hold tenths: 1234 is 1234 NM for the first and 123.4 NM for the second.
    if (object.kind == kObjRoute && pick.extended)
        return PrintfText("Length: %.1f Nm.  %d points\r\n", pick.heldLength, pick.heldCount);
    if (object.kind == kObjTrack && object.id == SetupParameters.user_track_id)
        return PrintfText(" Length: %.1f NM  %d points\r\n",
                          static_cast<double>(SetupParameters.user_track_length),
                          static_cast<int>(SetupParameters.user_track_points));
    if (object.kind == kObjRoute && object.type == kWholeMileRoute)
        return PrintfText(" Length: %d NM  %d points\r\n", static_cast<int>(object.length), object.count);
    return PrintfText(" Length: %.1f NM  %d points\r\n", object.length * 0.1, object.count);
}

std::string RoutePoint(const UserObjectRecord& object, const ObjectPickDetail& pick)
{
    // An index of -1, nothing picked, is treated as the first point.
    const int index = std::max(pick.pointIndex, 0);
    const bool critical = index >= kFirstCriticalPoint;
    // The stored number wins when the pick supplied one. Otherwise slot 4 reads point 5, while
    // critical slot 502 reads point 502. The "Wp" heading counts by slot, so on a reversed route
    // it can differ from the number read.
    const int number = pick.storedNumber >= 0 ? pick.storedNumber : critical ? index : index + 1;
    std::string data =
        critical ? PrintfText(" Cp %d: ", number - kFirstCriticalPoint) : PrintfText(" Wp %d: ", index + 1);
    ObjectPointRecord p{};
    if (!ReadUserPoint(object.id, number, &p))
        return data;
    data += ObjectPositionText(p.lat, p.lon);
    ObjectPointRecord next{};
    // The leg from here runs to the stored point before it on a route loaded reversed.
    if (!critical && ReadUserPoint(object.id, pick.reversed ? number - 1 : number + 1, &next)) {
        const GeoPoint from = Engine(p.lat, p.lon);
        const GeoPoint to = Engine(next.lat, next.lon);
        double distance = 0.0, azimuth = 0.0;
        RL_InvPosComputation(&from, &to, &distance, &azimuth);
        // The azimuth comes in radians and may be negative: -90 degrees becomes 270.
        double course = rad2deg(azimuth);
        if (course < 0.0)
            course += 360.0;
        // Two points on the same position have no course, so the leg's data is left out.
        if (distance > 0.0)
            data += PrintfText("\r\n Course: %05.1f \xB0  (%05.1f \xB0)", course, Reciprocal(course)) +
                    PrintfText("   Dist.: %.1f Nm.\r\n", distance) + Lane(object.id, p);
    }
    return data;
}

std::string Shape(const UserObjectRecord& object)
{
    const GeoPoint first = Engine(object.firstLat, object.firstLon);
    const GeoPoint last = Engine(object.lastLat, object.lastLon);
    double d = 0.0, b = 0.0;
    // For a circle the distance between the two stored positions is the radius. For a rectangle it
    // is the diagonal between opposite corners.
    InvPosComputation(&first, &last, &d, &b, 0);
    if (object.kind == kObjCircle) {
        const double area = d * d * 3.1416;
        return PrintfText(" Rad.: %.2f Nm (%.2f km.)\r\n", d, d * kKmPerNm) +
               PrintfText(" Area: %.2f Nm (%.2f km.)", area, area * kKmPerNm * kKmPerNm);
    }
    if (object.kind == kObjRectangle) {
        // The sides come from the diagonal and its bearing: 5 Nm with a sine of 0.6 and a cosine
        // of 0.8 gives 3 by 4 Nm, area 12. fabs is needed because the signs depend on which corner
        // was stored first.
        const double we = std::fabs(std::sin(b) * d);
        const double ns = std::fabs(std::cos(b) * d);
        return PrintfText(" W-E: %.2f Nm (%.2f km.)\r\n", we, we * kKmPerNm) +
               PrintfText(" N-S:  %.2f Nm (%.2f km.)\r\n", ns, ns * kKmPerNm) +
               PrintfText(" Area: %.2f Nm (%.2f km.)\r\n", we * ns, we * ns * kKmPerNm * kKmPerNm);
    }
    // A position line keeps its bearing, in tenths of a degree, in the length field: 1235 is
    // 123.5, with 303.5 as reciprocal. The text stops at "Time:" because the window shows the time
    // in its own picker.
    const double bearing = object.length * 0.1;
    return PrintfText(" Bearing: %05.1f \xB0  (%05.1f \xB0)\r\n Time:", bearing, Reciprocal(bearing));
}

std::string Symbol(const UserObjectRecord& object)
{
    std::string data;
    // A symbol record holds its symbol number in count. Numbers 50, 54 and 55 show their date, and
    // so does 51 unless its type is 6 or 7.
    const int number = object.count;
    const bool timeless51 = object.type == 6 || object.type == 7;
    if (number == 50 || (number == 51 && !timeless51) || number == 54 || number == 55)
        data += ObjectDateLine(object.time, " ");
    data += ObjectPositionText(object.firstLat, object.firstLon) + "\r\n";
    // A symbol has no use for a second latitude, so the pair serves as the depth's scale: equal
    // latitudes mean hundredths of a metre, different ones tenths. A length of 0 means no depth.
    if (object.length != 0)
        data += PrintfText(" Depth: %.1f m\r\n",
                           object.length * (object.firstLat == object.lastLat ? 0.01 : 0.1));
    return data;
}

} // namespace

std::string ObjectDateLine(std::uint32_t time, const char* lead)
{
    const QDateTime t = Local(time);
    return PrintfText("%sDate: %02d/%02d-%4d    Time: %02d:%02d\r\n", lead, t.date().day(), t.date().month(),
                      t.date().year(), t.time().hour(), t.time().minute());
}

std::string ObjectWeatherText(std::int16_t waterTemp, std::int16_t windSpeed, std::uint16_t windDirection)
{
    std::string text;
    // The literal is split after the degree sign because a hex escape takes in all hex digits that
    // follow it, and the C would be one of them.
    if (waterTemp != 0)
        text += PrintfText(" Temp:  %.1f \xB0"
                           "C ",
                           waterTemp * 0.01);
    // Either value is enough, so wind from due north, direction 0, is still printed.
    if (windSpeed != 0 || windDirection != 0)
        text += PrintfText("\r\n Wind:  %.1f m/s   %03.0f \xB0 ", windSpeed * 0.01, windDirection * 0.1);
    return text;
}

std::string ObjectPositionText(std::int32_t lat, std::int32_t lon)
{
    char latText[kGeoTextSize], lonText[kGeoTextSize];
    return std::string(FormatLatLon(lat, latText, false)) + "  " + FormatLatLon(lon, lonText, true);
}

std::string ObjectInfoTitle(const UserObjectRecord& object, const ObjectPickDetail& pick)
{
    std::string title;
    switch (object.kind) {
    case kObjTrack:
        title = "PAST TRACK";
        break;
    case kObjRoute:
        title = "ROUTE";
        title += pick.legPicked ? " LEG" : pick.pointIndex >= kFirstCriticalPoint ? " Critical Point" : " WP";
        // Critical points get no suffix. A route both extended and reversed is titled "(extended)"
        // only.
        if (pick.pointIndex < kFirstCriticalPoint)
            title += pick.extended ? " (extended)" : pick.reversed ? " (retour)" : "";
        break;
    default: {
        static const char* const names[] = {"",       "",     "",      "LINE",         "",
                                            "SYMBOL", "ZONE", "FIELD", "POSITION LINE"};
        title = "Mariner object: ";
        // The table is indexed by kind. A kind beyond its end leaves just the "Mariner object: "
        // prefix.
        if (object.kind < std::size(names))
            title += names[object.kind];
    }
    }
    const QDateTime t = Local(object.time);
    return title + PrintfText("  (id: %ld)", static_cast<long>(object.id)) +
           PrintfText("  %02d / %02d - %d  %02d:%02d", t.date().day(), t.date().month(), t.date().year(),
                      t.time().hour(), t.time().minute());
}

std::string ObjectDataBlock(const UserObjectRecord& object, const ObjectPickDetail& pick)
{
    std::string data;
    const bool criticalPoint = object.kind == kObjRoute && pick.pointIndex >= kFirstCriticalPoint;
    // Only the kinds below 4 have a length line. For a plain line it is the whole block, since the
    // switch adds nothing to it.
    if (object.kind < 4 && !criticalPoint)
        data = LengthLine(object, pick);
    switch (object.kind) {
    case kObjTrack:
        return data + TrackPoint(object, std::max(pick.pointIndex, 0));
    case kObjRoute:
        return data + RoutePoint(object, pick);
    case kObjSymbol:
        return data + Symbol(object);
    case kObjCircle:
    case kObjRectangle:
    case kObjReceived8:
        return data + Shape(object);
    default:
        return data;
    }
}
