// Geographic covers (unions of rectangles) and the rectangle / point predicates, in engine units.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <vector>

// An ordered union of disjoint rectangles (closed integer ranges in engine units).
//
// Invariants kept by every GeoCover__ function:
// - no stored rectangle crosses 180 degrees: west <= east and south <= north (signed) for each; a rectangle
//   given with west > east is stored as two pieces, [west, 0x7FFFFFFF] and [0x80000000, east];
// - rectangles are disjoint; pieces with the same latitude range that meet or overlap in longitude (or the
//   same longitude range meeting in latitude) are merged into one;
// - rects are sorted by west, then south, so a piece that starts at 0x80000000 comes first.
// A union of zero-height spans (same south and north) that runs across 180 degrees therefore reads as two
// rects, rects[0] starting at 0x80000000 and rects[1] ending at 0x7FFFFFFF; a span set that closes the whole
// circle reads as the single rect [0x80000000, 0x7FFFFFFF].
struct GeoCover {
    std::vector<GeoRect> rects;

    int count() const { return static_cast<int>(rects.size()); }
    bool empty() const { return rects.empty(); }
};

// Flag bits returned by GeoCover__calc_GeoRect. A result of 0 (or odd) means failure / empty cover.
constexpr int kGeoCoverValid = 0x02;
constexpr int kGeoCoverCrosses180 = 0x08;   // the bounding rect has west > east
constexpr int kGeoCoverSeveralRects = 0x10; // more than one stored rect

// Empties the cover.
void GeoCover__clear(GeoCover* cover);
// Makes the cover the one rectangle (split at 180 degrees when west > east). Latitudes are clamped to
// +-0x40000000; a rect with south > north leaves the cover empty. Returns the rect count, -1 for null.
int GeoCover__asn_GeoRect(GeoCover* cover, const GeoRect* rect);
// Adds a rectangle to the union (merging). A rect with south > north adds nothing. Returns the rect count.
int GeoCover__add_GeoRect(GeoCover* cover, const GeoRect* rect);
// Intersects the cover with a rectangle; the cover may become empty. Returns the rect count.
int GeoCover__mul_GeoRect(GeoCover* cover, const GeoRect* rect);
// Bounding rectangle of the cover: the smallest longitude extent (crossing 180 degrees when that is
// smaller) and the latitude range. Returns kGeoCoverValid | kGeoCoverCrosses180? | kGeoCoverSeveralRects?,
// or 0 for an empty or null cover (out is then left unchanged). out may be null.
int GeoCover__calc_GeoRect(const GeoCover* cover, GeoRect* out);

// Rectangle predicates. Longitudes use wrapped 32-bit arithmetic: a rect with west > east runs across
// 180 degrees; [0x80000000, 0x7FFFFFFF] is the whole circle. Touching counts as crossing. Null gives false.
bool cross__GeoRect_GeoRect(const GeoRect* a, const GeoRect* b);
// True when a lies wholly inside b.
bool include__GeoRect_GeoRect(const GeoRect* a, const GeoRect* b);
// True when the point lies in the rect (edges included).
bool cross__GeoPoint_GeoRect(const GeoPoint* p, const GeoRect* r);
// True when some rect of a crosses some rect of b.
bool cross__GeoCover_GeoCover(const GeoCover* a, const GeoCover* b);
// True when some rect of the cover crosses r.
bool cross__GeoCover_GeoRect(const GeoCover* cover, const GeoRect* r);
