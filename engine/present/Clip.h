// Clipping of projected geometry to the picture: far-away coordinates never reach the painter, and only
// what can show is painted.
#pragma once

#include <QPolygonF>
#include <QRectF>

#include <vector>

struct GeoDrawContext;

namespace present {

// The picture rectangle in logical coordinates, grown by a margin for symbols; null when unlimited.
QRectF PictureRect(const GeoDrawContext& c, double margin);

// The part of a closed polygon inside the rectangle (Sutherland-Hodgman). Where the polygon leaves the
// rectangle the result runs along its edge, so even-odd fills of several clipped rings stay right inside
// the rectangle. Empty when nothing lies inside.
QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& rect);

// The pieces of a polyline inside the rectangle, in order.
std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& rect);

// Drops points closer than `tolerance` (in both axes) to the last point kept; the last point stays. Lines
// of many points per pixel are then stroked at a fraction of the cost, and look the same.
void ThinOut(QPolygonF& points, double tolerance);

} // namespace present
