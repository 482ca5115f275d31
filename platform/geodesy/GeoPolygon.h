// Polygons (vertex lists) of engine-unit positions and the great-circle point list.
#pragma once

#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/GeoTypes.h"

#include <vector>

// Vertices in stored order. A closed outline repeats its first vertex as the last.
struct TGeoPolygone {
    std::vector<GeoPoint> points;

    int count() const { return static_cast<int>(points.size()); }
};

// Releases the vertices.
void TGeoPolygone__clear(TGeoPolygone* poly);
// Appends a vertex. Returns the new vertex count, -1 for null.
int TGeoPolygone__add_GeoPoint(TGeoPolygone* poly, const GeoPoint* p);
// Bounding rect of the vertices: latitude range and the smallest longitude extent holding every edge
// (consecutive vertices and last to first, each taken the short way round); west > east when it runs
// across 180 degrees. Returns 0, non-zero for an empty polygon or null pointer (out unchanged).
int TGeoPolygone__calcCover_GeoRect(const TGeoPolygone* poly, GeoRect* out);
// The cover of that bounding rect (two rects when it crosses 180 degrees). Returns 0, non-zero for an
// empty polygon or null pointer (cover then cleared when given).
int TGeoPolygone__calcCover_GeoCover(const TGeoPolygone* poly, GeoCover* cover);

// Replaces out's vertices with points along the geodesic from `from` to `to`: `from`, then one point every
// `spacing` NM while short of the end, then `to`. Both ends are always included (two points for equal ends
// or a spacing not smaller than the distance; a non-positive or non-finite spacing gives just the ends).
// At most kMaxOrtodromiaPoints points: a finer spacing is widened. Returns the point count, -1 on failure
// (null pointer), out then empty.
constexpr int kMaxOrtodromiaPoints = 100000;
int getOrtodromia_GeoPoint_GeoPoint(const GeoPoint* from, const GeoPoint* to, double spacing,
                                    TGeoPolygone* out);
