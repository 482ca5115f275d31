// The rows of the selection window's route list: each stored route with its note tags and its distances from
// the chart centre, sorted and listed for sorting or for a search.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct RouteSelectRow {
    std::string name; // an unnamed route: 0xE5 and its id as "%9d"
    std::string from, to, owner, tag, sw;
    std::uint32_t time = 0;           // creation time, seconds since 1970
    double fromDistance = 0.0;        // NM from the chart centre to the first waypoint
    double toDistance = 0.0;          // ... to the last point
    double passingDistance = 99999.0; // least NM from the chart centre to any point
    double length = 0.0;              // NM
    int count = 0;                    // stored waypoint count
    std::int32_t id = 0;
    int listIndex = -1; // its line in the list, -1 when not listed
};

struct UserObjectRecord;

// A track's or line's line in the selection list: its name, length and "#" id.
std::string ObjectListLine(const UserObjectRecord& r);

// Sort modes and search fields, as the window's boxes list them.
enum RouteSortMode { kSortName = 0, kSortFrom, kSortTo, kSortPassing, kSortAge };
enum RouteSearchField { kSearchName = 0, kSearchFrom, kSearchTo, kSearchOwner, kSearchTag };

// The length and waypoint count of the route's stored record (whole miles for type 30, else tenths).
void TakeStoredSize(RouteSelectRow& row, const UserObjectRecord& r);
// Every stored route, measured from `centre` (engine units).
std::vector<RouteSelectRow> CollectRouteRows(const GeoPoint& centre);
void SortRouteRows(std::vector<RouteSelectRow>& rows, int mode);
// The list's lines; each listed row gets its line number. `search` false lists every row
// ("%-30s%7.1fNM %3dwp %s"); a search lists the rows whose field contains the text (any case): by name as
// in sort mode, by the other fields as "%-30s %s".
std::vector<std::string> RouteListLines(std::vector<RouteSelectRow>& rows, bool search, int field,
                                        const std::string& text);
// One row's line, as RouteListLines lists it.
std::string RouteListLine(const RouteSelectRow& row, bool search, int field);
