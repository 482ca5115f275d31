/*
 * Builds the complete sentence text of a route in memory and hands it to the atomic file writer in
 * one piece. Append is the path into the text: it formats one sentence, limits its length and ends
 * the line. RouteLstText sets the order, with each waypoint followed by its own tags and notes,
 * because the note sentences carry no waypoint number. The tag values come from the notes stored
 * in the user database under the route's id, while the free notes come from the route record.
 */
#include "routes/RouteLstFile.h"

#include "common/PrintfText.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/AtomicFile.h"
#include "routes/NoteTagValue.h"
#include "state/SetupParameters.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kLineChars = 255;

// Latitude and longitude as "DDMM.mmm,N,DDDMM.mmm,E": whole degrees and float minutes, no carry.
std::string PositionFields(std::int32_t lon, std::int32_t lat)
{
    const auto part = [](double degrees, int& whole, float& minutes) {
        whole = static_cast<int>(std::trunc(degrees));
        minutes = static_cast<float>((degrees - whole) * 60.0);
        // The sign goes only after the minutes are taken: for -12.5 the difference is -12.5 + 12 =
        // -0.5, which gives 30 minutes. The letter carries the sign.
        whole = std::abs(whole);
        minutes = std::fabs(minutes);
    };
    int latDeg = 0, lonDeg = 0;
    float latMin = 0.f, lonMin = 0.f;
    const double la = nrm2deg(lat), lo = nrm2deg(lon);
    part(la, latDeg, latMin);
    part(lo, lonDeg, lonMin);
    return PrintfText("%02d%06.3f,%1s,%03d%06.3f,%1s", latDeg, latMin, la > 0 ? "N" : "S", lonDeg, lonMin,
                      lo > 0 ? "E" : "W");
}

const char* WarningLetter(const WP_typ& w)
{
    return w.warnKind == 1 ? "T" : w.warnKind == 2 ? "D" : "N";
}

// A line of the file holds at most kLineChars characters before its line end.
void Append(std::string& out, const char* format, auto... values)
{
    // The cut comes before the line end is added, so an overlong sentence still ends in CR LF.
    out += PrintfText(format, values...).substr(0, kLineChars);
    out += "\r\n";
}

// Splits the notes at line feeds and each line into pieces of 73 characters: a line of 150 gives
// sentences of 73, 73 and 4. Empty lines give none.
void NoteSentences(std::string& out, const std::string& notes)
{
    std::size_t start = 0;
    while (start <= notes.size()) {
        std::size_t end = notes.find('\n', start);
        if (end == std::string::npos)
            end = notes.size();
        std::string line = notes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (std::size_t i = 0; i < line.size(); i += 73)
            Append(out, "$PVRKI,%s", line.substr(i, 73).c_str());
        start = end + 1;
    }
}

// The route's index lines: objects of kind 10 whose time field holds the route's id.
void IndexLineSentences(std::string& out, const R_typ& route)
{
    // A route whose first waypoint is not marked forward has 1 added to the type of its index
    // lines.
    const int reversed = route.wp[0].forward == 0 ? 1 : 0;
    for (const UserObjectRecord& r : StoredIndexLines(route.id)) {
        Append(out, "$PVRKP,11,%s,%d,0,%d",
               PositionFields(FileUnitsToEngine(r.firstLon), FileUnitsToEngine(r.firstLat)).c_str(), r.count,
               r.type + reversed);
        Append(out, "$PVRKP,12,%s,%d,0,%d",
               PositionFields(FileUnitsToEngine(r.lastLon), FileUnitsToEngine(r.lastLat)).c_str(), r.count,
               r.type + reversed);
    }
}

} // namespace

std::string RouteLstText(const R_typ& route)
{
    std::string out;
    std::string name(route.name, strnlen(route.name, sizeof route.name));
    // The two name parts are joined by a hyphen before the cut to 29 characters, so a long first
    // part can push out the second.
    if (route.name2[0])
        name += "-" + std::string(route.name2, strnlen(route.name2, sizeof route.name2));
    Append(out, "$PVRKR,0,0,%s", name.substr(0, 29).c_str());
    const int count = std::min(route.count, kMaxRouteWaypoints);
    for (int i = 0; i < count; ++i) {
        const WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        const std::string at = PositionFields(w.lon, w.lat);
        // The defaults are written once, ahead of the first waypoint and with its position.
        if (i == 0)
            Append(out, "$PVRKP,8,%s,%d,%d,%d", at.c_str(), SetupParameters.wp_index_std,
                   SetupParameters.wp_turn_std, SetupParameters.wp_spd_std);
        // Leg types 0 and 1 are written as L and G. Higher types use sentence 13, which has no
        // delay, leg letter or warning.
        if (w.legType < 2)
            Append(out, "$PVRKP,9,%s,%d,%d,%d,%d,%1s,%1s,%d", at.c_str(), w.lane, w.turnRadius, w.speed,
                   w.delay, w.legType != 0 ? "G" : "L", WarningLetter(w), w.warnValue);
        else
            Append(out, "$PVRKP,13,%s,%d,%d,%d", at.c_str(), w.lane, w.turnRadius, w.speed);
        // Notes are stored by waypoint number, which starts at 1, hence i + 1.
        const std::string stored = DbObj.ReadObjectNotes(static_cast<std::int32_t>(route.id), i + 1);
        for (const char* tag : {"{FR}", "{TO}", "{OW}", "{TG}", "{IM}"}) {
            const std::string value = NoteTagValue(stored, tag);
            if (!value.empty())
                Append(out, "$PVRKI,%s%s", tag, value.c_str());
        }
        NoteSentences(out, w.notes);
    }
    const bool forward = route.wp[0].forward != 0;
    for (int e = 0; e < route.extraCount && e < kMaxExtraPoints; ++e) {
        const WP_typ& x = route.wp[static_cast<std::size_t>(kFirstExtraPointSlot + e)];
        int distance = x.lane, waypoint = x.number;
        // On a reversed route the point is measured from the other end of its leg. With 5
        // waypoints and a speed field of 2 the waypoint is 3; a legDist of 4.0 at slot 2 and a
        // lane field of 150 give 400 - 150 = 250.
        if (!forward) {
            waypoint = route.count - x.speed;
            const int before = std::clamp(waypoint - 1, 0, kMaxRouteWaypoints - 1);
            distance = static_cast<int>(route.wp[static_cast<std::size_t>(before)].legDist * 100) - x.lane;
        }
        Append(out, "$PVRKP,10,600,N,0100,E,%d,0,%d,0,L,%1s,%d", distance, waypoint, WarningLetter(x),
               x.warnValue);
    }
    IndexLineSentences(out, route);
    return out;
}

bool SaveRouteLstFile(const R_typ& route, const QString& path)
{
    return WriteFileAtomically(path, RouteLstText(route));
}
