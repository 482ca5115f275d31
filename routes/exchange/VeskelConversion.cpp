// Route documents to and from the routes of the user-object database.
#include "routes/exchange/VeskelManager.h"

#include "state/SetupParameters.h"
#include "platform/geodesy/cmgbase.h"
#include "userdb/RouteCheckSafety.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserPointStore.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Applies in both directions: points beyond it are neither exported nor stored.
constexpr int kMaxStoredWaypoints = 500;
// Equals 10000 units per minute of arc: 54.5 degrees are 32700000 units, and 180 degrees,
// 108000000, still fit 32 bits.
constexpr double kFileUnitsPerDegree = 600000.0;
// One metre, expressed in nautical miles.
constexpr double kMatchNm = 1.0 / 1852.0;
// A leg must be longer than this to be stored as a great circle.
constexpr double kGreatCircleMinNm = 300.0;

// Positions pass through engine units both ways, as the chart engine sees them.
double FileUnitsToDegrees(std::int32_t units)
{
    return nrm2deg(deg2nrm(units / kFileUnitsPerDegree));
}

std::int32_t DegreesToStored(double degrees)
{
    // The cast cuts toward zero and does not round: 6000000.9 becomes 6000000, and -6000000.9
    // becomes -6000000.
    return static_cast<std::int32_t>(nrm2deg(deg2nrm(degrees)) * kFileUnitsPerDegree);
}

GeoPoint EnginePoint(const Json::Value& w)
{
    // GeoPoint takes the longitude first.
    return {deg2nrm(w["longitude"].asDouble()), deg2nrm(w["latitude"].asDouble())};
}

// Held within int: a hostile document may carry any number.
int Nearest(double x)
{
    // Halves go up: 12.5 gives 13, and -12.5 gives -12.
    const double n = std::floor(x + 0.5);
    // Written as a negation so that NaN, which fails every comparison, also ends here and never
    // reaches the cast.
    if (!(n > -2147483648.0))
        return INT32_MIN;
    return n < 2147483647.0 ? static_cast<int>(n) : INT32_MAX;
}

// Null counts as zero. A string or an object makes asDouble throw, which StoreRouteDocument
// catches.
double Number(const Json::Value& v)
{
    return v.isNull() ? 0.0 : v.asDouble();
}

// The value of a tag: from behind the tag to the first CR or LF after it.
bool TagValue(const std::string& text, const char* tag, std::string& value, std::size_t& lineEnd)
{
    // The tag is found anywhere in the text, not just at the start of a line. Without a hit, value
    // and lineEnd keep what they held.
    const std::size_t at = text.find(tag);
    if (at == std::string::npos)
        return false;
    const std::size_t from = at + std::strlen(tag);
    // Stays npos when the value runs to the end of the text; callers must test for that before
    // they cut.
    lineEnd = text.find_first_of("\r\n", from);
    value = text.substr(from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
    return true;
}

// Strips blanks and control characters from both ends. The unsigned comparison keeps bytes of 0x80
// and above, such as those of UTF-8 letters, from counting as negative and being stripped.
std::string TrimmedText(const std::string& text)
{
    std::size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    std::size_t last = text.size();
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

// The search resumes behind the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty, or the loop would find a hit
// forever.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Makes the target agree with the source for one key: a key that is null or absent in the source
// is deleted from the target, even if it had a value there.
void SetOrRemove(Json::Value& target, const Json::Value& source, const char* key)
{
    if (source[key].isNull())
        target.removeMember(key);
    else
        target[key] = source[key];
}

} // namespace

// Builds the document from the object record, its points, their notes and the index lines,
// reversing the packing of StoreRouteWaypoints. The short form leaves out the route id, standard
// values, texts, images, alarms and index lines, but still uses the standard values to fill in
// waypoints. An unknown id leaves the document untouched; a later failure leaves it with an empty
// list of routes.
bool VeskelManager::RouteToDocument(std::int32_t id, Json::Value& document, bool fullForm)
{
    UserObjectRecord record{};
    if (!DbObj.ReadObject(kObjRoute, id, &record)) {
        lastError = "Could not find the specified route";
        return false;
    }
    document = Json::Value(Json::objectValue);
    document["format_name"] = "Ostrel Route Format";
    document["format_version"] = 1.0;
    document["routes"] = Json::Value(Json::arrayValue);
    Json::Value route(Json::objectValue);
    route["waypoints"] = Json::Value(Json::arrayValue);
    // The name may fill all 30 bytes without a terminating zero, so its length is bounded here.
    route["route_name"] = FormatRouteDisplayName(id, std::string(record.name, strnlen(record.name, 30)));
    if (fullForm)
        route["route_id"] = static_cast<double>(id);

    std::vector<ObjectPointRecord> points = ReadUserPoints(id);
    if (points.empty()) {
        lastError = "Could not find route data";
        return false;
    }
    if (points.size() > static_cast<std::size_t>(kMaxStoredWaypoints))
        points.resize(kMaxStoredWaypoints);
    double stdRadius = 0, stdLane = 0, stdSpeed = 0;
    Json::Value& waypoints = route["waypoints"];
    for (const ObjectPointRecord& p : points) {
        // Tests the stored number, which may exceed the limit even when the count of points does
        // not.
        if (p.number > kMaxStoredWaypoints)
            continue;
        // Means the first waypoint put out. Its record holds the standard values of the route in
        // fields that have another meaning in later points.
        const bool first = waypoints.empty();
        Json::Value w(Json::objectValue);
        w["latitude"] = FileUnitsToDegrees(p.lat);
        w["longitude"] = FileUnitsToDegrees(p.lon);
        std::string text = DbObj.ReadObjectNotes(id, p.number);
        std::string image;
        if (first) {
            static const char* const tags[] = {"{FR}", "{TO}", "{OW}", "{TG}", "{SW}", "{IM}"};
            static const char* const keys[] = {"text_from", "text_to", "text_owner", "text_tags", "seaware_id"};
            std::size_t lastLineEnd = std::string::npos;
            bool found = false;
            // The tags are tried in the order in which StoreRouteWaypoints writes them, so the
            // last one found ends furthest back and the plain text starts behind it. Adding a tag
            // or changing the order must be done in both places.
            for (int t = 0; t < 6; ++t) {
                std::string value;
                std::size_t lineEnd = 0;
                if (!TagValue(text, tags[t], value, lineEnd))
                    continue;
                found = true;
                lastLineEnd = lineEnd;
                if (t < 5) {
                    if (fullForm)
                        route[keys[t]] = value;
                } else {
                    image = value;
                }
            }
            // The 2 skips CR and LF. In "{FR}Kiel\r\nBuoy" the value ends at 8, so the remaining
            // text starts at 10 with "Buoy".
            if (found)
                text = lastLineEnd == std::string::npos || lastLineEnd + 2 > text.size() ? std::string()
                                                                                         : text.substr(lastLineEnd + 2);
        } else {
            // Later waypoints carry no route texts, so the image is the only tag looked for.
            std::size_t lineEnd = 0;
            if (TagValue(text, "{IM}", image, lineEnd))
                text = lineEnd == std::string::npos || lineEnd + 2 > text.size() ? std::string()
                                                                                 : text.substr(lineEnd + 2);
        }
        // The prefix "Scale 1:" has 8 characters, and lower-casing makes its case irrelevant.
        // "Scale 1:25000 Buoy 7" gives a scale change of 25000 and the name "Buoy 7".
        if (text.size() > 11) {
            std::string head = text.substr(0, 8);
            std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
            if (head.find("scale 1:") != std::string::npos) {
                std::size_t end = 8;
                while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                    ++end;
                const std::string digits = text.substr(8, end - 8);
                // No digits, or more than nine, count as 0, which fails the range test below. The
                // prefix is cut from the name even when its scale is not taken over.
                const double scale = digits.empty() || digits.size() > 9 ? 0 : std::stod(digits);
                if (fullForm && scale > 999 && scale <= 500000)
                    w["scale_change"] = scale;
                text = TrimmedText(text.substr(end));
            }
        }
        // Line breaks in the notes are semicolons in the document; storing turns them back.
        w["name"] = Replaced(text, "\r\n", ";");
        if (first) {
            // Radius and lane are kept in hundredths, speed in tenths: 50 is a radius of 0.5, and
            // 125 is a speed of 12.5. A zero means that the route has no value of its own, and the
            // setup value is used.
            stdRadius = (p.depth > 0 ? p.depth : SetupParameters.wp_turn_std) * 0.01;
            const std::int16_t lane = p.eventMark;
            stdLane = (lane != 0 ? lane : SetupParameters.wp_index_std) * 0.01;
            // The unsigned view keeps a stored value above 32767 from turning negative.
            const std::uint16_t speed = static_cast<std::uint16_t>(p.areaMark);
            stdSpeed = (speed != 0 ? speed : SetupParameters.wp_spd_std) * 0.1;
            if (fullForm) {
                route["std_radius_of_turn"] = stdRadius;
                route["std_deviation"] = stdLane;
                route["std_speed"] = stdSpeed;
                route["safety_depth"] = static_cast<int>(p.cog);
            }
        }
        // A zero stands for the standard value, which the block above has set by the time the
        // first waypoint gets here.
        const std::uint16_t speed = static_cast<std::uint16_t>(p.windSpeed);
        w["planned_speed"] = speed != 0 ? speed * 0.1 : stdSpeed;
        w["radius_of_turn"] = p.depth != 0 ? p.depth * 0.01 : stdRadius;
        const double lane = p.sog != 0 ? p.sog * 0.01 : stdLane;
        // Only one width is stored, so both sides come back equal.
        w["starboard_deviation"] = lane;
        w["port_deviation"] = lane;
        // A stored 1 marks a great circle leg; other values are read as rhumb line.
        w["rhumbline"] = p.windDirection != 1;
        if (fullForm) {
            if (!image.empty())
                w["image"] = image;
            w["stop_duration"] = static_cast<int>(p.waterTemp);
            w["safety_flags"] = static_cast<int>(p.depthScale & 0xFF);
            // In the first point these two fields hold the standard lane and speed, so reading
            // them as an alarm would be wrong.
            if (!first) {
                w["wp_alarm_type"] = static_cast<int>(p.eventMark);
                w["wp_alarm_value"] = static_cast<unsigned>(static_cast<std::uint16_t>(p.areaMark));
            }
        }
        waypoints.append(w);
    }
    if (waypoints.empty()) {
        lastError = "No waypoints found for route";
        return false;
    }
    if (fullForm) {
        // Runs after the waypoint loop because each line is attached by the index of its waypoint,
        // which must already exist.
        for (const UserObjectRecord& line : StoredIndexLines(id)) {
            const auto index = static_cast<Json::ArrayIndex>(static_cast<std::int16_t>(line.type));
            if (static_cast<std::int16_t>(line.type) < 0 || index >= waypoints.size())
                continue;
            Json::Value l(Json::objectValue);
            l["start_latitude"] = FileUnitsToDegrees(line.firstLat);
            l["start_longitude"] = FileUnitsToDegrees(line.firstLon);
            l["stop_latitude"] = FileUnitsToDegrees(line.lastLat);
            l["stop_longitude"] = FileUnitsToDegrees(line.lastLon);
            // Index lines reuse fields of the object record: type holds the waypoint index from 0,
            // length the bearing and count the distance in hundredths.
            l["bearing"] = static_cast<int>(static_cast<std::int16_t>(line.length));
            l["distance"] = static_cast<std::int16_t>(line.count) * 0.01;
            waypoints[index]["index_lines"].append(l);
        }
    }
    // append copies the route, so everything must have been filled in by now.
    document["routes"].append(route);
    return true;
}

// Checks everything that can be checked before the first write, then hands the single route at
// index 0 to StoreRouteWaypoints. The two corners are output only and are set while the waypoints
// are written.
bool VeskelManager::StoreRouteDocument(const Json::Value& document, std::int32_t id, std::int64_t time,
                                       GeoPoint& southWest, GeoPoint& northEast)
{
    if (!UserIsam.IsOpen(kObjectFile)) {
        lastError = "Database interface is uninitialized";
        return false;
    }
    if (id == 0) {
        lastError = "Cannot save to route id 0.";
        return false;
    }
    lastError.clear();
    if (!ValidateRouteDocument(document)) {
        // TakeLastError fetches the validator's message, which is then put back with the prefix in
        // front.
        lastError = "Error in route to save: " + TakeLastError();
        return false;
    }
    const Json::Value& route = document["routes"][0];
    const Json::Value& waypoints = route["waypoints"];
    if (waypoints.size() < 2) {
        lastError = "Cannot save a route with less than 2 waypoints.";
        return false;
    }
    try {
        // The time is narrowed to the 32 bits of the record's stamp.
        StoreRouteWaypoints(route, id, static_cast<std::uint32_t>(time), southWest, northEast);
    } catch (const std::exception&) {
        // A value of the wrong type half-way: nothing of the route stays behind.
        DbObj.DeleteUserObject(kObjRoute, id);
        return false;
    }
    return true;
}

// Writes the object record with the first waypoint, then for each waypoint its point record, notes
// and index lines. It throws on a value of the wrong type, possibly after some records are
// written; the caller then deletes the object. Zero in a stored field of a later point means "same
// as the route", so the standard values must be known before the other waypoints are packed.
void VeskelManager::StoreRouteWaypoints(const Json::Value& route, std::int32_t id, std::uint32_t stamp,
                                        GeoPoint& southWest, GeoPoint& northEast)
{
    const Json::Value& waypoints = route["waypoints"];
    const int count = std::min<int>(static_cast<int>(waypoints.size()), kMaxStoredWaypoints);
    int sRadius = 0, sLane = 0, sSpeed = 0;
    for (int i = 0; i < count; ++i) {
        const Json::Value& w = waypoints[i];
        const GeoPoint at = EnginePoint(w);
        if (i == 0) {
            southWest = northEast = at;
        } else {
            southWest = {std::min(southWest.lon, at.lon), std::min(southWest.lat, at.lat)};
            northEast = {std::max(northEast.lon, at.lon), std::max(northEast.lat, at.lat)};
        }
        const std::int32_t lat = DegreesToStored(w["latitude"].asDouble());
        const std::int32_t lon = DegreesToStored(w["longitude"].asDouble());
        if (i == 0) {
            UserObjectRecord object{};
            object.kind = kObjRoute;
            object.id = id;
            object.firstLat = lat;
            object.firstLon = lon;
            object.time = stamp;
            object.type = 2;
            // At most 29 bytes go into the zeroed record, so a zero follows the name within the 30
            // bytes that RouteToDocument reads.
            const std::string name = StripRouteIdSuffix(route["route_name"].asString()).substr(0, 29);
            std::memcpy(object.name, name.data(), name.size());
            // Routes of one kind may not start at the very same position.
            std::int16_t status = UserIsam.AddRecord(kObjectFile, &object);
            // Each try moves the start one unit east, a ten-thousandth of a minute, so 100000
            // tries cover 10 minutes of longitude at most. Only the object record moves; the point
            // record below keeps the exact longitude.
            for (int nudge = 0; status == kIsamDuplicateKey && nudge < 100000; ++nudge) {
                ++object.firstLon;
                status = UserIsam.AddRecord(kObjectFile, &object);
            }
        }
        ObjectPointRecord p{};
        p.objectId = id;
        // Point numbers start at 1, whereas index lines refer to waypoints from 0.
        p.number = static_cast<std::uint16_t>(i + 1);
        p.lat = lat;
        p.lon = lon;
        p.time = stamp;
        if (i == 0) {
            // These three are kept across the loop, because later waypoints are compared with them
            // as whole numbers, free of floating-point noise.
            sRadius = Nearest(Number(route["std_radius_of_turn"]) * 100);
            sLane = Nearest(Number(route["std_deviation"]) * 100);
            sSpeed = Nearest(Number(route["std_speed"]) * 10);
            p.depth = static_cast<std::uint16_t>(sRadius);
            p.eventMark = static_cast<std::int16_t>(sLane);
            p.areaMark = static_cast<std::int16_t>(sSpeed);
            // A document without a safety depth takes the value of the route check.
            p.cog = static_cast<std::uint16_t>(
                !route["safety_depth"].isNull() ? route["safety_depth"].asInt() : RouteCheckSafetyValue());
        } else {
            const int radius = Nearest(Number(w["radius_of_turn"]) * 100);
            // With a standard of 0.5, stored as 50, a waypoint radius of 0.5 is stored as 0 and
            // one of 0.8 as 80. RouteToDocument turns the 0 back into the standard.
            p.depth = static_cast<std::uint16_t>(radius == sRadius ? 0 : radius);
            p.eventMark = static_cast<std::int16_t>(w["wp_alarm_type"].isNull() ? 0 : w["wp_alarm_type"].asInt());
            p.areaMark = static_cast<std::int16_t>(w["wp_alarm_value"].isNull() ? 0 : w["wp_alarm_value"].asInt());
        }
        // The record has room for one width, so the narrower side is kept: 0.1 to starboard and
        // 0.05 to port are stored as 5.
        const int lane = Nearest(std::min(Number(w["starboard_deviation"]), Number(w["port_deviation"])) * 100);
        p.sog = static_cast<std::uint16_t>(lane == sLane ? 0 : lane);
        const int speed = Nearest(Number(w["planned_speed"]) * 10);
        p.windSpeed = static_cast<std::int16_t>(speed == sSpeed ? 0 : speed);
        p.waterTemp = static_cast<std::int16_t>(w["stop_duration"].isNull() ? 0 : w["stop_duration"].asInt());
        p.depthScale = static_cast<std::uint16_t>(w["safety_flags"].isNull() ? 0 : w["safety_flags"].asInt());
        // Compared with the full size of the document, not the capped count: waypoint 500 of a
        // longer route still has a next one to measure to.
        const bool last = i + 1 == static_cast<int>(waypoints.size());
        // A great circle needs an explicit false; a missing or non-boolean value leaves the zero
        // of a rhumb line.
        if (w["rhumbline"].isBool() && !w["rhumbline"].asBool() && !last) {
            const GeoPoint next = EnginePoint(waypoints[i + 1]);
            double distance = 0;
            RL_InvPosComputation(&at, &next, &distance, nullptr);
            // The leg's rhumb line distance decides: 250 miles are stored as rhumb line although
            // the document asks for a great circle, 400 miles as great circle.
            p.windDirection = distance > kGreatCircleMinNm ? 1 : 0;
        }
        SaveUserPointRecord(p);

        // The order is fixed by the reader: route tags, image, scale, then the name. A complete
        // text looks like "{FR}Kiel\r\n{IM}a.png\r\nScale 1:25000 Buoy".
        std::string notes;
        if (i == 0) {
            static const char* const tags[] = {"{FR}", "{TO}", "{OW}", "{TG}", "{SW}"};
            static const char* const keys[] = {"text_from", "text_to", "text_owner", "text_tags", "seaware_id"};
            for (int t = 0; t < 5; ++t)
                if (route[keys[t]].isString() && !route[keys[t]].asString().empty())
                    notes += std::string(tags[t]) + route[keys[t]].asString() + "\r\n";
        }
        if (w["image"].isString())
            notes += "{IM}" + w["image"].asString() + "\r\n";
        if (w["scale_change"].isNumeric()) {
            char scale[64];
            // The blank at the end keeps a name that starts with a digit from running into the
            // scale; reading trims it off.
            std::snprintf(scale, sizeof scale, "Scale 1:%.0f ", w["scale_change"].asDouble());
            notes += scale;
        }
        if (w["name"].isString() && !w["name"].asString().empty())
            notes += Replaced(w["name"].asString(), ";", "\r\n");
        // The notes go under the same number as the point record, which is how RouteToDocument
        // finds them.
        if (!notes.empty())
            DbObj.SaveObjectNotes(id, i + 1, notes);

        // A waypoint without index lines yields null here, over which the loop makes no pass.
        for (const Json::Value& l : w["index_lines"]) {
            if (!l.isObject())
                continue;
            UserObjectRecord line{};
            line.kind = kObjWaypointMark;
            line.id = DbObj.NewObjectId(kObjSymbol);
            line.firstLat = DegreesToStored(Number(l["start_latitude"]));
            line.firstLon = DegreesToStored(Number(l["start_longitude"]));
            line.lastLat = DegreesToStored(Number(l["stop_latitude"]));
            line.lastLon = DegreesToStored(Number(l["stop_longitude"]));
            // The time field carries the route id instead of a time, and type the waypoint index;
            // together they tie the line to its waypoint.
            line.time = static_cast<std::uint32_t>(id);
            line.type = static_cast<std::uint16_t>(i);
            line.length = static_cast<std::uint16_t>(l["bearing"].isNull() ? 0 : l["bearing"].asInt());
            // A distance of 3.25 is stored as 325.
            line.count = static_cast<std::uint16_t>(Nearest(Number(l["distance"]) * 100));
            UserIsam.AddRecord(kObjectFile, &line);
        }
    }
}

// Gives the corners in engine units, from the same point numbers that RouteToDocument exports.
// Without a usable point it returns false and leaves both corners as they were.
bool VeskelManager::GetRouteExtent(std::int32_t id, GeoPoint& southWest, GeoPoint& northEast)
{
    bool any = false;
    for (const ObjectPointRecord& p : ReadUserPoints(id)) {
        if (p.number > kMaxStoredWaypoints)
            continue;
        const GeoPoint at{FileUnitsToEngine(p.lon), FileUnitsToEngine(p.lat)};
        if (!any) {
            // The first point is both corners, so no artificial start value can widen the box.
            southWest = northEast = at;
            any = true;
            continue;
        }
        southWest = {std::min(southWest.lon, at.lon), std::min(southWest.lat, at.lat)};
        northEast = {std::max(northEast.lon, at.lon), std::max(northEast.lat, at.lat)};
    }
    return any;
}

// Derives the standard values from the waypoints and writes them into the document in place,
// replacing those already there.
bool VeskelManager::FillStandardValues(Json::Value& document)
{
    Json::Value& route = document["routes"][0];
    std::map<int, int> speeds, radii, lanes;
    for (const Json::Value& w : route["waypoints"]) {
        // Counted in the whole units of the database, so that speeds such as 12.5 and 12.5000001
        // fall together under 125.
        ++speeds[Nearest(Number(w["planned_speed"]) * 10)];
        ++radii[Nearest(Number(w["radius_of_turn"]) * 100)];
        ++lanes[Nearest(std::min(Number(w["starboard_deviation"]), Number(w["port_deviation"])) * 100)];
    }
    // The most frequent value; the smallest among equally frequent ones.
    const auto mostFrequent = [](const std::map<int, int>& tally) {
        // Without waypoints the result stays 0.
        int best = 0, bestCount = 0;
        for (const auto& [value, count] : tally)
            if (count > bestCount) {
                best = value;
                bestCount = count;
            }
        return best;
    };
    const int speed = mostFrequent(speeds);
    const int radius = mostFrequent(radii);
    const int lane = mostFrequent(lanes);
    // The results are capped at 50 for the speed and 1 for radius and lane: a most frequent radius
    // of 150 hundredths gives 1.0, one of 80 gives 0.8.
    route["std_speed"] = speed >= 500 ? 50.0 : speed * 0.1;
    route["std_radius_of_turn"] = radius >= 100 ? 1.0 : radius * 0.01;
    route["std_deviation"] = lane >= 100 ? 1.0 : lane * 0.01;
    return true;
}

// Copies the details that the target lacks or holds differently from the source, matching
// waypoints by position. Both documents are validated before the first change, so a failure leaves
// the target as it was. Route name, positions, planned speeds, turn radii and lanes of the
// target's waypoints are not touched.
bool VeskelManager::MergeRouteDetails(Json::Value& target, const Json::Value& source)
{
    lastError.clear();
    if (!ValidateRouteDocument(target)) {
        lastError = "Error in target route: " + TakeLastError();
        return false;
    }
    if (!ValidateRouteDocument(source)) {
        lastError = "Error in source route: " + TakeLastError();
        return false;
    }
    Json::Value& t = target["routes"][0];
    const Json::Value& s = source["routes"][0];
    for (const char* key : {"route_id", "text_from", "text_to", "text_owner", "text_tags", "seaware_id",
                            "std_radius_of_turn", "std_deviation", "std_speed", "safety_depth"})
        SetOrRemove(t, s, key);
    Json::Value& tw = t["waypoints"];
    const Json::Value& sw = s["waypoints"];
    // Each target waypoint is used once. On a route that passes the same place twice, the second
    // source waypoint there goes to the second target waypoint.
    std::vector<bool> matched(tw.size(), false);
    const auto close = [](const Json::Value& a, const Json::Value& b) {
        const GeoPoint pa = EnginePoint(a);
        const GeoPoint pb = EnginePoint(b);
        double distance = 0;
        RL_InvPosComputation(&pa, &pb, &distance, nullptr);
        return distance < kMatchNm;
    };
    for (Json::ArrayIndex si = 0; si < sw.size(); ++si) {
        for (Json::ArrayIndex ti = 0; ti < tw.size(); ++ti) {
            if (matched[ti] || !close(sw[si], tw[ti]))
                continue;
            matched[ti] = true;
            Json::Value& to = tw[ti];
            const Json::Value& from = sw[si];
            for (const char* key : {"image", "scale_change", "stop_duration", "safety_flags"})
                SetOrRemove(to, from, key);
            // The first waypoint has no alarm, since its record uses those fields for standard
            // values.
            if (ti > 0) {
                SetOrRemove(to, from, "wp_alarm_type");
                SetOrRemove(to, from, "wp_alarm_value");
            }
            // Index lines are copied only if the following waypoints match too, that is, if the
            // whole leg is the same. Otherwise the target keeps its own, as it does when the
            // source has none.
            if (!from["index_lines"].isNull() && si + 1 < sw.size() && ti + 1 < tw.size() &&
                close(sw[si + 1], tw[ti + 1]))
                to["index_lines"] = from["index_lines"];
            // One source waypoint fills at most one target waypoint.
            break;
        }
    }
    return true;
}
