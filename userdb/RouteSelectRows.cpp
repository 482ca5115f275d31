/*
 * Builds the rows of the route selection list from the database, sorts them and formats them as
 * text lines. CollectRouteRows joins each route's object record with distances from its waypoints
 * and the tags in its notes. RouteListLines then filters and prints the rows in their present
 * order, so sorting has to come first. Each row's `listIndex` links it to its printed line. Stored
 * texts are Windows-1252 and pass through Qt strings for case handling and comparison.
 */
#include "userdb/RouteSelectRows.h"

#include "platform/geodesy/cmgbase.h"
#include "platform/win/Cp1252.h"
#include "userdb/ObjectNoteTags.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectRecords.h"
#include "userdb/UserPointStore.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Marks a row whose route has no name: CollectRouteRows puts it before the id, and SortLine prints
// '#' in its place.
constexpr char kUnnamedLead = '\xE5';

double DistanceNm(const GeoPoint& a, const GeoPoint& b)
{
    double distance = 0.0;
    InvPosComputation(&a, &b, &distance, nullptr, 0);
    return distance;
}

std::string DateText(std::uint32_t time)
{
    // The stored time counts seconds since 1970 and is shown as a date in local time.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(time);
    return ToCp1252(QLocale().toString(at.date(), QLocale::ShortFormat));
}

std::string Upper(const std::string& s)
{
    // Going through a Qt string raises accented letters as well as plain ASCII ones.
    return ToCp1252(FromCp1252(s).toUpper());
}

bool Contains(const std::string& value, const std::string& text)
{
    return FromCp1252(value).contains(FromCp1252(text), Qt::CaseInsensitive);
}

const std::string& Field(const RouteSelectRow& r, int field)
{
    switch (field) {
    case kSearchFrom:
        return r.from;
    case kSearchTo:
        return r.to;
    case kSearchOwner:
        return r.owner;
    case kSearchTag:
        return r.tag;
    // An unknown field number falls back to the name. The result refers into `r` and is valid only
    // as long as that row.
    default:
        return r.name;
    }
}

std::string SortLine(const RouteSelectRow& r)
{
    std::string name = r.name;
    if (!name.empty() && name[0] == kUnnamedLead)
        name[0] = '#';
    char line[160];
    std::snprintf(line, sizeof line, "%-30s%7.1fNM %3dwp %s", name.c_str(), r.length, r.count,
                  DateText(r.time).c_str());
    return line;
}

} // namespace

std::string ObjectListLine(const UserObjectRecord& r)
{
    char line[96];
    const double length = r.length / 10.0;
    // The precision limits the name to 30 characters, so longer names do not push the length
    // column to the right.
    if (r.name[0])
        std::snprintf(line, sizeof line, "%-30.30s%7.1f NM #%7d", r.name, length, r.id);
    else
        std::snprintf(line, sizeof line, "#%9d                    %7.1f NM", r.id, length);
    return line;
}

std::vector<RouteSelectRow> CollectRouteRows(const GeoPoint& centre)
{
    std::vector<RouteSelectRow> rows;
    for (const UserObjectRecord& r : ObjectsOfKind(kObjRoute)) {
        if (r.kind != kObjRoute)
            continue;
        RouteSelectRow row;
        // The length is bounded by the field size, as a name may fill the field without a
        // terminating zero.
        const std::string name(r.name, strnlen(r.name, sizeof r.name));
        if (name.empty()) {
            char unnamed[16];
            std::snprintf(unnamed, sizeof unnamed, "%c%9d", kUnnamedLead, r.id);
            row.name = unnamed;
        } else {
            row.name = name;
        }
        row.time = r.time;
        TakeStoredSize(row, r);
        row.id = r.id;
        bool first = true;
        for (const ObjectPointRecord& p : ReadUserPoints(r.id)) {
            if (p.number >= 501)
                continue;
            // GeoPoint takes the longitude first.
            const double d = DistanceNm(centre, GeoPoint{FileUnitsToEngine(p.lon), FileUnitsToEngine(p.lat)});
            // The first waypoint sets the start distance, while each one overwrites the end
            // distance, so the last remains. The passing distance is the smallest to any waypoint;
            // the legs between them are not measured.
            if (first)
                row.fromDistance = d;
            first = false;
            row.toDistance = d;
            row.passingDistance = std::min(row.passingDistance, d);
        }
        // The route's own tags are read from the notes of waypoint 1.
        const ObjectNoteParts tags = ParseObjectNote(DbObj.ReadObjectNotes(r.id, 1), true);
        row.from = tags.from;
        row.to = tags.to;
        row.owner = tags.owner;
        row.tag = tags.tag;
        row.sw = tags.sw;
        rows.push_back(std::move(row));
    }
    return rows;
}

void SortRouteRows(std::vector<RouteSelectRow>& rows, int mode)
{
    // The sort is stable, so rows that compare equal keep the order they had before.
    auto by = [&rows](auto less) { std::stable_sort(rows.begin(), rows.end(), less); };
    switch (mode) {
    case kSortName: {
        QCollator collator;
        by([&collator](const RouteSelectRow& a, const RouteSelectRow& b) {
            // Unnamed rows have no name at all here: they follow every named one.
            if (a.name.empty() != b.name.empty())
                return b.name.empty();
            // Both names are raised to upper case first, so that case does not affect the order.
            return collator.compare(FromCp1252(Upper(a.name)), FromCp1252(Upper(b.name))) < 0;
        });
        break;
    }
    case kSortFrom:
        by([](const RouteSelectRow& a, const RouteSelectRow& b) { return a.fromDistance < b.fromDistance; });
        break;
    case kSortTo:
        by([](const RouteSelectRow& a, const RouteSelectRow& b) { return a.toDistance < b.toDistance; });
        break;
    case kSortPassing:
        by([](const RouteSelectRow& a, const RouteSelectRow& b) {
            return a.passingDistance < b.passingDistance;
        });
        break;
    // The newest route comes first.
    case kSortAge:
        by([](const RouteSelectRow& a, const RouteSelectRow& b) { return a.time > b.time; });
        break;
    default:
        by([](const RouteSelectRow& a, const RouteSelectRow& b) { return a.id < b.id; });
        break;
    }
}

void TakeStoredSize(RouteSelectRow& row, const UserObjectRecord& r)
{
    // Type 30 holds the length in whole units, other types in tenths: a stored 125 gives 125 or
    // 12.5.
    row.length = r.type == 30 ? r.length : r.length * 0.1;
    row.count = r.count;
}

std::string RouteListLine(const RouteSelectRow& row, bool search, int field)
{
    // A search in another field prints that field's text after the name, in place of length,
    // waypoint count and date.
    if (!search || field == kSearchName)
        return SortLine(row);
    char line[160];
    std::snprintf(line, sizeof line, "%-30s %s", row.name.c_str(), Field(row, field).c_str());
    return line;
}

std::vector<std::string> RouteListLines(std::vector<RouteSelectRow>& rows, bool search, int field,
                                        const std::string& text)
{
    std::vector<std::string> lines;
    for (RouteSelectRow& r : rows) {
        // Reset on each run, so a row that is filtered out does not keep the index of an earlier
        // list. If the second of three rows fails the search, the rows get 0, -1 and 1.
        r.listIndex = -1;
        if (search && !Contains(Field(r, field), text))
            continue;
        lines.push_back(RouteListLine(r, search, field));
        r.listIndex = static_cast<int>(lines.size()) - 1;
    }
    return lines;
}
