// Where a chart object meets a check zone.
#pragma once

#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/GeoTypes.h"

struct IGeoObject;

// A point of the object (a node, an edge or ring vertex, or a sounding not deeper than depthLimit) inside
// or on the zone polygon, written to *point. False when the polygon has fewer than 2 points, the object is
// missing, its geometry cannot be read or none of its points lies in the zone.
bool IntersectObjectWithPolygon(const TGeoPolygone* zone, IGeoObject* object, double depthLimit,
                                GeoPoint* point);
