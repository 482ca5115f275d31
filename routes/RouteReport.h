// The printed route: a plain-text waypoint list of a route with its legs, speeds and times.
#pragma once

#include <QString>

#include <string>

struct R_typ;

// The report text of `route` (Windows-1252, lines ending in "\n"), headed by `dateLine`. Route defaults of
// 0 are filled in in the route itself, as the legs are reported with them.
std::string RouteReportText(R_typ& route, const std::string& dateLine);

// Writes the report of a loaded route (mode 1) to `path` with CR LF line ends. False, and nothing written,
// for an empty slot, a route being drawn or edited, or a file that cannot be written.
bool WriteRouteReport(R_typ& route, const QString& path);
