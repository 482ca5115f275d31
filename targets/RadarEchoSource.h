// What the simulated radar sees: the land areas of the chart databases of a view around the antenna and the
// targets of the target table.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "platform/radar/RadarEchoModel.h"

#include <string>
#include <vector>

class MapView;

// Land areas (their rings) of the view's chart databases within reachNm of the antenna, and the targets in
// use of the target table.
radarsim::EchoScene RadarEchoScene(const MapView* view, GeoPoint antenna, double reachNm);
// Engine units to degrees.
radarsim::LonLat LonLatOf(GeoPoint p);
