// The current route as a plain-text waypoint list, for the route print command's text window.
#pragma once

#include <QString>

// Writes the list of `CurrentRoute` to `path` (its folder made when missing): nothing for a route that is
// not loaded in the editor or a file that cannot be written.
void WriteRouteReport(const QString& path);
