// The anti-grounding look-ahead worker thread of a chart view.
#pragma once

#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/GeoTypes.h"

// The thread body: while the view's thread data runs, searches the charts of the view in a rectangle ahead
// of own ship whenever it wakes and the ship has moved, fills the view's look-ahead lists, notes event 4 and
// publishes the zone into the shared look-ahead record. `argument` is the view.
void AntiGroundingWorker(void* argument);

// The look-ahead rectangle: starboard abeam, port abeam, port ahead, starboard ahead, starboard abeam
// again; half-width W abeam, reaching max(speed, minimumSpeed) times the look-ahead time ahead.
void BuildLookAheadArea(const GeoPoint& ship, double courseDeg, double speed, double minimumSpeed,
                        double lookAheadSeconds, double halfWidth, TGeoPolygone* area);
