// The route as a semicolon-separated table for spreadsheets: one row per waypoint, then a summary row.
#pragma once

#include "state/RouteRecords.h"

#include <cstdint>
#include <string>

// A waypoint's latitude or longitude as the route lists print it: the position text without the blanks
// after the degree sign and before the hemisphere letter.
std::string RouteListPosition(std::int32_t engineUnits, bool longitude);

// The table of `route` (Windows-1252, CR LF line ends). Route defaults of 0 are first set to 8.0 kn,
// 0.10 NM and 0.10 NM in the record. `routeNotes` is the note stored for the route's first part, from
// which the from, to, owner and tags values are taken. The summary's "WPs" column holds the waypoint
// count in the route list window's table; the selection window's export leaves it empty.
enum class CsvWaypointCount { Written, Empty };
std::string RouteCsvText(R_typ& route, const std::string& routeNotes,
                         CsvWaypointCount count = CsvWaypointCount::Written);
