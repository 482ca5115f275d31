// The route as a semicolon-separated table for spreadsheets: one row per waypoint, then a summary row.
#pragma once

#include "state/RouteRecords.h"

#include <string>

// The table of `route` (Windows-1252, CR LF line ends). Route defaults of 0 are first set to 8.0 kn,
// 0.10 NM and 0.10 NM in the record. `routeNotes` is the note stored for the route's first part, from
// which the from, to, owner and tags values are taken. The summary's "WPs" column holds the waypoint
// count in the route list window's table; the selection window's export leaves it empty.
enum class CsvWaypointCount { Written, Empty };
std::string RouteCsvText(R_typ& route, const std::string& routeNotes,
                         CsvWaypointCount count = CsvWaypointCount::Written);
