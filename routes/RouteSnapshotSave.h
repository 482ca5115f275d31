// The route snapshot a route command saves before it changes the route, for the undo command.
#pragma once

#include <QString>

// Saves route 1 (primary), 2 (secondary) or 3 (the current route) with the name of the operation that
// follows into the Data folder of `programFolder`: nothing for a route without id or with fewer than two
// waypoints. The route file is always the current route's.
void SaveRouteSnapshot(int which, const char* operation, const QString& programFolder);
