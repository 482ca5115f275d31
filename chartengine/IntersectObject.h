// Chart objects against a check polygon (the look-ahead area or a route-leg corridor): the objects'
// geometry read from the engine, point-in-polygon, whether an area encloses the polygon and where an
// object meets it. Check polygons come closed: their first vertex repeated last.
#pragma once

#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/GeoTypes.h"

#include <vector>

struct IGeoObject;

struct GeoSounding {
    GeoPoint position;
    double depth = 0.0; // metres
};

// Parts of an area; each part a list of rings; each ring closed (first position repeated), at least 4 long.
using AreaParts = std::vector<std::vector<std::vector<GeoPoint>>>;

// Position inside the polygon or on its boundary; false for a missing array or fewer than 3 entries.
// Longitude differences wrap, so a polygon across 180 degrees works.
bool IsPointInPolygon(const GeoPoint& position, const GeoPoint* vertices, int count);

// Readers of an object's geometry; false when the object has none of that kind or it cannot be read.
bool GetObjectPoint(IGeoObject* object, GeoPoint* point);
bool GetObjectSoundings(IGeoObject* object, std::vector<GeoSounding>* soundings);
bool GetObjectLinePoints(IGeoObject* object, std::vector<GeoPoint>* points);
// Rings of fewer than 3 positions are dropped, parts without rings too.
bool GetObjectAreaRings(IGeoObject* object, AreaParts* parts);

// False only when the object's area encloses the polygon: every part holds a polygon vertex and no ring
// segment crosses a polygon edge. True in every other case, failures included.
bool AreaDoesNotEnclosePolygon(const TGeoPolygone* polygon, IGeoObject* object);

// Where the object meets the polygon: a point object's own position; otherwise the mean of the object's
// positions inside the polygon, of the polygon vertices inside an area, or of the crossings of their edges
// (soundings only when not deeper than depthLimit). False (position untouched) when none is found.
bool IntersectObjectWithPolygon(const TGeoPolygone* polygon, IGeoObject* object, double depthLimit,
                                GeoPoint* position);
