// Writing one route as a route sentence file: header, defaults, waypoints with their tags and notes, extra
// points and index lines, one "$PVRK" sentence a line.
#pragma once

#include "routes/RouteRecords.h"

#include <QString>

#include <string>

// The sentences of a route, each ending in CR LF.
std::string RouteLstText(const R_typ& route);
// Writes them to `path` (aside, then renamed); false when the file could not be written.
bool SaveRouteLstFile(const R_typ& route, const QString& path);
