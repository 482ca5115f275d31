// Loading stored routes into the route buffer.
#include "userdb/StoredRouteLoad.h"

#include "common/NavGeometry.h"
#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/cmgbase.h"
#include "state/SetupParameters.h"
#include "userdb/RouteCheckSafety.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserPointStore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

// Greatest distance at which two waypoints count as the same place, both in matching loaded points
// to old ones and in the test at the old route's end.
constexpr double kJoinNm = 0.2;
// Longest section of a split leg: 299 NM stays whole, 700 NM becomes three sections of about 233
// NM.
constexpr double kGreatCircleSectionNm = 300.0;
constexpr int kDateOffsetDays = 25569; // 1899-12-30 to 1970-01-01

// Cuts the text to 39 characters; the zero fill keeps the field terminated and leaves no rest of a
// longer earlier name.
void CopyName(char (&to)[40], const std::string& text)
{
    std::memset(to, 0, sizeof to);
    std::strncpy(to, text.c_str(), sizeof to - 1);
}

std::string Trimmed(std::string s)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// Removes the line that starts with the tag, up to and with its CR LF.
void RemoveTaggedLine(std::string& text, const char* tag)
{
    // The cut begins at the tag's first occurrence; without a CR LF after it, everything to the
    // end of the text goes.
    const std::size_t at = text.find(tag);
    if (at == std::string::npos)
        return;
    const std::size_t end = text.find("\r\n", at);
    text.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
}

// The local date of a clock value as a day number of the class library's date type.
double DatePart(std::uint32_t time)
{
    const std::time_t t = time;
    std::tm local{};
    localtime_r(&t, &local);
    // The zone offset is added before the division, so days change at local midnight: 23:30 UTC on
    // 1 January 1970 at UTC+1 gives 88200 s, day 1, hence 25570.
    return std::floor((static_cast<double>(t) + local.tm_gmtoff) / 86400.0) + kDateOffsetDays;
}

} // namespace

// Sets flags and names but reads no points; a StoredRouteLoader later acts on these flags, and its
// Finish clears the request.
void RequestStoredRoute(R_typ& route, std::int32_t id, bool reversed, const std::string& listText)
{
    route.id = static_cast<std::uint32_t>(id);
    route.loadRequest = true;
    route.loadReversed = reversed;
    route.loadFromSelection = true;
    route.recheck = true;
    route.append = route.count > 0;
    if (route.append) {
        // The name column of a list line is 30 characters wide and padded with blanks, so the cut
        // drops the length and waypoint count, and trimming drops the padding.
        std::string second = Trimmed(listText.substr(0, 30));
        if (reversed)
            second += " (" + UserDrawing.RetourCaption + ")";
        CopyName(route.name2, second);
    }
}

// Keeps a pointer to the route, which must outlive the load up to Finish, but a copy of the object
// record.
void StoredRouteLoader::Begin(R_typ& route, const UserObjectRecord& object,
                              std::function<TPoint(const GeoPoint&)> toScreen)
{
    route_ = &route;
    object_ = object;
    toScreen_ = std::move(toScreen);
    // Divides the buffer for the whole load: slots below it hold the waypoints present before,
    // slots from it on the loaded ones.
    oldCount_ = route.count;
    firstWaypoint_ = true;
    extraSlots_.clear();
    loadedMatch_.clear();
}

// Does nothing outside a Begin/Finish pair. The point number alone decides whether a record is a
// waypoint or an extra point.
void StoredRouteLoader::AddPoint(const ObjectPointRecord& point, const TPoint& screen)
{
    if (!route_)
        return;
    if (point.number < kFirstExtraPointSlot)
        AddWaypoint(point, screen);
    else
        AddExtraPoint(point, screen);
}

// In the first point eventMark holds the default lane instead of a warning; zero or less means
// none was stored.
int StoredDefaultLane(const ObjectPointRecord& firstPoint)
{
    return firstPoint.eventMark >= 1 ? firstPoint.eventMark : SetupParameters.wp_index_std;
}

void StoredRouteLoader::AddWaypoint(const ObjectPointRecord& p, const TPoint& screen)
{
    R_typ& r = *route_;
    // Points beyond the capacity are dropped before anything is changed, so the count and the
    // match list stay in step.
    if (r.count >= kMaxRouteWaypoints)
        return;
    const bool first = firstWaypoint_;
    firstWaypoint_ = false;
    WP_typ& w = r.wp[static_cast<std::size_t>(r.count)];
    w = WP_typ{};
    w.lon = FileUnitsToEngine(p.lon);
    w.lat = FileUnitsToEngine(p.lat);
    w.screenPos[0] = screen.x;
    w.screenPos[1] = screen.y;
    // Routes share the point record with other objects, so the values sit in fields named for
    // something else; WriteBackWaypoint uses the same assignment, and both must change together.
    w.lane = p.sog;
    w.delay = p.waterTemp;
    w.turnRadius = p.depth;
    w.dangerFlags = static_cast<std::uint8_t>(p.depthScale & 0xFF);
    w.speed = static_cast<std::uint16_t>(p.windSpeed);
    w.legType = static_cast<std::uint8_t>(p.windDirection & 0xFF);
    w.forward = r.loadReversed ? 0 : 1;
    w.sourceId = object_.id;
    w.number = p.number;
    // The first point's eventMark and areaMark hold the route's default lane and speed, so reading
    // them as a warning would mark the first waypoint wrongly.
    if (!first) {
        w.warnKind = p.eventMark;
        w.warnValue = static_cast<std::uint16_t>(p.areaMark);
    }
    // Great-circle legs are split only for a route chosen or imported.
    if (w.legType == 1 && !r.loadFromSelection)
        w.legType = 0;
    if (first) {
        // WriteBackDangerFlags keeps in the first point's cog the safety setting of the last
        // check, which is compared here with the present one.
        if (RouteCheckSafetyChanged(p.cog))
            r.recheck = true;
    }
    // An appended route leaves the defaults, date, length and first name of the route already in
    // the buffer alone.
    if (first && !r.append) {
        r.defaultLane = static_cast<std::int16_t>(StoredDefaultLane(p));
        r.defaultSpeed = p.areaMark >= 1 ? p.areaMark : SetupParameters.wp_spd_std;
        r.defaultTurnRadius =
            w.turnRadius >= 1 ? static_cast<std::int16_t>(w.turnRadius) : SetupParameters.wp_turn_std;
        r.date = DatePart(object_.time);
        r.length = object_.length * 0.1f;
        char name[80];
        // An object with an empty name and id 42 is called "id: 42".
        if (object_.name[0])
            std::snprintf(name, sizeof name, "%.30s", object_.name);
        else
            std::snprintf(name, sizeof name, "id: %ld", static_cast<long>(object_.id));
        std::string full = name;
        if (r.loadReversed)
            full += " (" + UserDrawing.RetourCaption + ")";
        CopyName(r.name, full);
        std::memset(r.name2, 0, sizeof r.name2);
    }
    ReadNotes(w, p.number, first);
    // One entry per stored waypoint, -1 included, so that an index into the list is the waypoint's
    // position in load order; Join counts on this.
    if (r.append)
        loadedMatch_.push_back(NearestOldWaypoint(w.Position()));
    ++r.count;
}

// Extra points share the wp array but have their own slots from kFirstExtraPointSlot up, counted
// by extraCount, so they never shift the waypoints.
void StoredRouteLoader::AddExtraPoint(const ObjectPointRecord& p, const TPoint& screen)
{
    R_typ& r = *route_;
    if (r.extraCount >= kMaxExtraPoints)
        return;
    const int slot = kFirstExtraPointSlot + r.extraCount++;
    WP_typ& w = r.wp[static_cast<std::size_t>(slot)];
    w = WP_typ{};
    w.lon = FileUnitsToEngine(p.lon);
    w.lat = FileUnitsToEngine(p.lat);
    w.screenPos[0] = screen.x;
    w.screenPos[1] = screen.y;
    w.lane = p.sog; // distance from the waypoint that ends its leg
    // For an extra point this field carries its stored point number, not a radius.
    w.turnRadius = p.number;
    // The stored cog is the zero-based index of the waypoint that ends the leg. Behind 5 old
    // waypoints, 3 becomes slot 8.
    w.number = static_cast<std::uint16_t>(p.cog + oldCount_);
    w.sourceId = object_.id;
    w.warnKind = p.eventMark;
    w.warnValue = static_cast<std::uint16_t>(p.areaMark);
    // A point tied to the first loaded waypoint has no arriving leg to be measured along, so it
    // keeps its stored position.
    if (w.number > oldCount_)
        extraSlots_.push_back(slot);
}

// Takes the note of one stored point, strips the tag lines and picks up a chart scale if the note
// begins with one.
void StoredRouteLoader::ReadNotes(WP_typ& w, int number, bool first)
{
    std::string text = DbObj.ReadObjectNotes(object_.id, number);
    const char* tags[] = {"{FR}", "{TO}", "{OW}", "{TG}", "{SW}", "{IM}"};
    for (const char* tag : tags) {
        // The first waypoint's note also carries the tags of the whole route, while {IM} is
        // removed from the note of each waypoint.
        if (first || std::strcmp(tag, "{IM}") == 0)
            RemoveTaggedLine(text, tag);
    }
    // Twelve characters are the least that hold "Scale 1:" and the four digits of the smallest
    // accepted scale, 1000.
    if (text.size() > 11) {
        // The searched part is as long as the pattern, so a match means the note starts with it
        // and at is 0.
        const std::size_t at = text.substr(0, 8).find("Scale 1:");
        if (at != std::string::npos) {
            long scale = 0;
            for (std::size_t i = at + 8; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
                 ++i)
                scale = std::min(scale * 10 + (text[i] - '0'), 100000000L);
            // "Scale 1:50000" gives 50000; a value outside 1000 to 500000 leaves the waypoint's
            // scale unset. The line stays in the note either way.
            if (scale > 999 && scale <= 500000)
                w.scale = static_cast<std::uint32_t>(scale);
        }
    }
    w.notes = text;
}

// Works in stored order, where each leg's values are at its starting waypoint, and so runs before
// Reverse. Legs of the old route are not touched.
void StoredRouteLoader::SplitGreatCircles()
{
    R_typ& r = *route_;
    for (int i = oldCount_; i + 1 < r.count; ++i) {
        WP_typ& from = r.wp[static_cast<std::size_t>(i)];
        if (from.legType != 1)
            continue;
        const GeoPoint a = from.Position();
        const GeoPoint b = r.wp[static_cast<std::size_t>(i + 1)].Position();
        double distance = 0.0;
        InvPosComputation(&a, &b, &distance, nullptr, 0);
        // 700 / 300 cuts to 2, plus 1 gives 3 sections; a leg under 300 NM gives 1 and is left
        // whole.
        const int n = static_cast<int>(distance / kGreatCircleSectionNm) + 1;
        TGeoPolygone points;
        // Fewer than three points means the two ends alone, with nothing to insert.
        if (n < 2 || getOrtodromia_GeoPoint_GeoPoint(&a, &b, distance / n + 0.01, &points) < 3)
            continue;
        // The intermediate points, without the two ends.
        const WP_typ before = from;
        int at = i + 1;
        for (int k = 1; k + 1 < points.count() && r.count < kMaxRouteWaypoints - 1; ++k) {
            // Opens a gap at the insertion slot. The ranges overlap, so the copy must run from the
            // back.
            std::move_backward(r.wp.begin() + at, r.wp.begin() + r.count, r.wp.begin() + r.count + 1);
            WP_typ inserted{};
            inserted.lon = points.points[static_cast<std::size_t>(k)].lon;
            inserted.lat = points.points[static_cast<std::size_t>(k)].lat;
            inserted.turnRadius = before.turnRadius;
            inserted.lane = before.lane;
            inserted.speed = before.speed;
            // Type 2 marks an inserted waypoint; as it is not 1, its leg is neither split again
            // nor computed as a great circle.
            inserted.legType = 2;
            if (toScreen_) {
                const TPoint s = toScreen_(inserted.Position());
                inserted.screenPos[0] = s.x;
                inserted.screenPos[1] = s.y;
            }
            r.wp[static_cast<std::size_t>(at)] = inserted;
            ++r.count;
            ++at;
        }
        // Goes on at the leg's original end: with i = 4 and two points inserted at 5 and 6, at is
        // 7, i becomes 6 and the loop steps to 7.
        i = at - 1;
    }
}

// Turns round the loaded waypoints alone, then repairs what depended on their order: the extra
// points' waypoint numbers and the values kept per leg.
void StoredRouteLoader::Reverse()
{
    R_typ& r = *route_;
    const int from = oldCount_;
    const int to = r.count; // exclusive
    std::reverse(r.wp.begin() + from, r.wp.begin() + to);
    for (int slot : extraSlots_) {
        WP_typ& e = r.wp[static_cast<std::size_t>(slot)];
        // Mirrors the index within the loaded range: with slots 5 to 8 loaded, 8 becomes 9 - 1 - 8
        // + 5 = 5.
        e.number = static_cast<std::uint16_t>(to - 1 - e.number + from);
    }
    // Each leg keeps its values at its new starting waypoint.
    for (int i = std::max(from, 1); i < to; ++i) {
        WP_typ& w = r.wp[static_cast<std::size_t>(i)];
        WP_typ& before = r.wp[static_cast<std::size_t>(i - 1)];
        // Going upward, each waypoint has handed on its own value before it receives the next.
        // Speeds 10, 12, 0 at A, B, C read 0, 12, 10 after turning and end as 12 at C, 10 at B, 0
        // at A.
        if (w.speed != 0)
            before.speed = std::exchange(w.speed, 0);
        if (w.lane != 0)
            before.lane = std::exchange(w.lane, 0);
        if (w.legType != 0)
            before.legType = std::exchange(w.legType, 0);
        if (w.dangerFlags != 0)
            before.dangerFlags = std::exchange(w.dangerFlags, 0);
    }
}

// Stores each leg's distance and course at its starting waypoint. It covers the whole buffer, so
// the leg between the old and the appended route is computed too.
void StoredRouteLoader::ComputeLegs()
{
    R_typ& r = *route_;
    for (int i = 1; i < r.count; ++i) {
        WP_typ& before = r.wp[static_cast<std::size_t>(i - 1)];
        const GeoPoint a = before.Position();
        const GeoPoint b = r.wp[static_cast<std::size_t>(i)].Position();
        double distance = 0.0, course = 0.0;
        if (r.mode > 1 && before.legType == 1) {
            double azimuth = 0.0;
            InvPosComputation(&a, &b, &distance, &azimuth, 0);
            course = rad2deg(azimuth);
            // Brings a negative azimuth into 0 to 360: -90 becomes 270.
            if (course < 0.0)
                course += 360.0;
        } else {
            RhumbBearingDistance(distance, course, a, b);
        }
        before.legDist = static_cast<float>(distance);
        before.course = static_cast<float>(course);
    }
    if (!toScreen_)
        return;
    for (int i = 0; i < r.count; ++i) {
        WP_typ& w = r.wp[static_cast<std::size_t>(i)];
        const TPoint s = toScreen_(w.Position());
        w.screenPos[0] = s.x;
        w.screenPos[1] = s.y;
    }
}

// Needs the courses from ComputeLegs, since an extra point is stored as a distance along a leg.
void StoredRouteLoader::PlaceExtraPoints()
{
    R_typ& r = *route_;
    for (int slot : extraSlots_) {
        WP_typ& e = r.wp[static_cast<std::size_t>(slot)];
        const int n = e.number;
        // A forward load needs a leg arriving at the waypoint, a reversed one a leg leaving it;
        // without it the point stays at its stored position.
        if (n < 0 || n >= r.count || (r.loadReversed ? n + 1 >= r.count : n < 1))
            continue;
        const WP_typ& at = r.wp[static_cast<std::size_t>(n)];
        float course = 0.0f;
        if (r.loadReversed) {
            // In a reversed load, the waypoint that ended the stored leg now starts it, so the
            // point lies ahead along that leg.
            course = at.course; // the leg leaving it
            e.forward = 0;
        } else {
            course = r.wp[static_cast<std::size_t>(n - 1)].course + 180.0f; // back along the arriving leg
            e.forward = 1;
        }
        const GeoPoint origin = at.Position();
        GeoPoint placed = origin;
        // The distance is in hundredths of NM, so 150 means 1.5 NM. Any result other than 0 leaves
        // the stored position in place.
        if (DirPosComputation_f(&origin, &placed, static_cast<float>(deg2rad(course)), e.lane / 100.0f, 0) ==
            0) {
            e.lon = placed.lon;
            e.lat = placed.lat;
        }
        if (toScreen_) {
            const TPoint s = toScreen_(e.Position());
            e.screenPos[0] = s.x;
            e.screenPos[1] = s.y;
        }
    }
}

// Gives -1 when no old waypoint is near enough. Exactly 0.2 NM still matches, and of equally near
// ones the later wins.
int StoredRouteLoader::NearestOldWaypoint(const GeoPoint& p) const
{
    int best = -1;
    double bestDistance = kJoinNm;
    for (int i = 0; i < oldCount_; ++i) {
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, route_->wp[static_cast<std::size_t>(i)].Position(), p);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Merges an appended route with the old one where they meet. A match of the load's start comes
// first, then one at the old route's end, then the first match further along; with none, both stay
// one after the other.
void StoredRouteLoader::Join()
{
    R_typ& r = *route_;
    const int loaded = r.count - oldCount_;
    if (loaded <= 0 || oldCount_ == 0 || loadedMatch_.empty())
        return;
    // Matches in load order; a reversed load exchanges start and end.
    int start = loadedMatch_.front();
    int end = loadedMatch_.size() > 1 ? loadedMatch_.back() : -1;
    Match middle;
    for (std::size_t k = 1; k < loadedMatch_.size(); ++k) {
        if (loadedMatch_[k] >= 0) {
            middle.oldSlot = loadedMatch_[k];
            const int inLoad = static_cast<int>(k);
            // With 5 old and 4 loaded waypoints, the second in load order is slot 6, or slot 7
            // when reversed.
            middle.loadedSlot = oldCount_ + (r.loadReversed ? loaded - 1 - inLoad : inLoad);
            break;
        }
    }
    if (r.loadReversed)
        std::swap(start, end);
    // The last loaded waypoint (in buffer order) at the old route's end.
    const GeoPoint oldEnd = r.wp[static_cast<std::size_t>(oldCount_ - 1)].Position();
    int atOldEnd = -1;
    // Searching from the back finds the last loaded waypoint at that place; the loaded ones before
    // it are dropped in the join.
    for (int s = r.count - 1; s >= oldCount_; --s) {
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, oldEnd, r.wp[static_cast<std::size_t>(s)].Position());
        if (distance <= kJoinNm) {
            atOldEnd = s;
            break;
        }
    }
    if (atOldEnd >= 0)
        middle = Match{};

    // The result is written over these same slots, so it is put together from copies.
    std::vector<WP_typ> old(r.wp.begin(), r.wp.begin() + oldCount_);
    std::vector<WP_typ> load(r.wp.begin() + oldCount_, r.wp.begin() + r.count);
    std::vector<WP_typ> result;
    if (start >= 0) {
        result.assign(old.begin(), old.begin() + start);
        result.insert(result.end(), load.begin(), load.end());
        // With six old waypoints, start 2, end 4 and three loaded, the result is old 0 and 1,
        // loaded 0 and 1, old 4 and 5. Without a later end match, the old rest is dropped.
        if (end >= 0 && end > start) {
            // The first old waypoint from the end match on takes the place of the last loaded one.
            result.pop_back();
            result.insert(result.end(), old.begin() + end, old.end());
        }
    } else if (atOldEnd >= 0) {
        // The loaded waypoint replaces the old last one, so the shared place is not there twice.
        result.assign(old.begin(), old.end() - 1);
        result.insert(result.end(), load.begin() + (atOldEnd - oldCount_), load.end());
    } else if (middle.oldSlot >= 0) {
        // The old route runs up to the matched waypoint, and the load takes over from its own
        // matching one.
        result.assign(old.begin(), old.begin() + middle.oldSlot);
        result.insert(result.end(), load.begin() + (middle.loadedSlot - oldCount_), load.end());
    } else {
        return; // the loaded route follows the old one as it stands
    }
    if (result.size() > static_cast<std::size_t>(kMaxRouteWaypoints))
        result.resize(kMaxRouteWaypoints);
    for (std::size_t i = 0; i < result.size(); ++i)
        r.wp[i] = result[i];
    // Clears the slots past the shorter route, so no former waypoint remains behind the new count.
    for (int i = static_cast<int>(result.size()); i < r.count; ++i)
        r.wp[static_cast<std::size_t>(i)] = WP_typ{};
    r.count = static_cast<std::int32_t>(result.size());
    // Extra points whose waypoint went lose their warning.
    for (int i = 0; i < r.extraCount; ++i) {
        WP_typ& e = r.wp[static_cast<std::size_t>(kFirstExtraPointSlot + i)];
        if (e.number >= r.count)
            e.warnKind = 0;
    }
    // Waypoints have new neighbours now, so the distances and courses computed before the join no
    // longer hold.
    ComputeLegs();
}

// The order matters: splitting needs the stored order, the legs need the final direction, and the
// extra points need the courses. Joining comes last, as it still relies on the old count as the
// border.
void StoredRouteLoader::Finish()
{
    if (!route_)
        return;
    R_typ& r = *route_;
    if (r.loadFromSelection)
        SplitGreatCircles();
    if (r.loadReversed)
        Reverse();
    ComputeLegs();
    PlaceExtraPoints();
    if (r.append)
        Join();
    if (r.mode == kRouteEmpty)
        r.mode = kRouteReady;
    // These flags serve one load; left set, they would affect the next. loadReversed stays as it
    // is.
    r.loadRequest = false;
    r.loadFromSelection = false;
    r.append = false;
    // Ends the load: Active turns false, and further AddPoint or Finish calls do nothing.
    route_ = nullptr;
}

// Uses the flags already in the route, such as loadReversed and append. When the object is absent
// it returns false and the buffer is unchanged.
bool LoadStoredRoute(R_typ& route, std::int32_t id, std::function<TPoint(const GeoPoint&)> toScreen)
{
    UserObjectRecord object{};
    if (!DbObj.ReadObject(kObjRoute, id, &object))
        return false;
    StoredRouteLoader loader;
    loader.Begin(route, object, toScreen);
    for (const ObjectPointRecord& p : ReadUserPoints(id)) {
        const GeoPoint g{FileUnitsToEngine(p.lon), FileUnitsToEngine(p.lat)};
        loader.AddPoint(p, toScreen ? toScreen(g) : TPoint{});
    }
    loader.Finish();
    return true;
}
