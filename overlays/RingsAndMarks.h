// Range rings and arcs on the earth, the geometric ellipse and anchor symbol of the anchor watch, the
// numbered cell grid of a search area and the vertex marks of the chart object being edited.
#pragma once

#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "platform/geodesy/GeoTypes.h"

#include <QPainter>

#include <cstdint>
#include <vector>

// Circle of radius NM around centre, as a polyline clipped to the chart rectangle, in the painter's pen
// (colour, style, width). Start bearing in degrees: the ring starts opposite it.
// The screen points of that ring: 73 (5 degrees apart, the last equal to the first) around a centre in the
// chart rectangle; for a centre outside it, the sector towards the chart's corners every 2 degrees, or in
// at least 9 steps.
std::vector<TPoint> GeoCirclePoints(const OverlayContext& view, const GeoPoint& centre, double startBearing,
                                    double radius);
void DrawGeoCircle(QPainter& canvas, const OverlayContext& view, const GeoPoint& centre, double startBearing,
                   double radius);
// The ellipse inscribed in the rectangle, with the painter's pen and brush.
void DrawGeometricEllipse(QPainter& canvas, int left, int top, int right, int bottom);
// Anchor symbol at a screen point, sized by the view's screen pixels per metre.
void DrawAnchorSymbol(TPoint point, double pixelsPerMetre, QPainter& canvas);
// How far from its point, in pixels, the anchor symbol of that size reaches (its pen included).
int AnchorSymbolReach(double pixelsPerMetre);

// One search area of the search-pattern window.
struct SearchAreaRecord {
    GeoPoint origin;
    std::int32_t cellSize = 0; // tenths of a nautical mile
    double orientation = 0.0;  // degrees true
};
// Twelve lines along the orientation, seventeen across and the cell numbers 1 to 176.
void DrawSearchGrid(QPainter& canvas, const OverlayContext& view, const SearchAreaRecord& area);

// The edited object of the manual-update window.
struct ManualUpdateVertexList {
    std::vector<GeoPoint> vertices;
    int geometryKind = 0; // above 0 the vertices are joined, above 1 the ring is closed
    int selected = -1;    // index among the vertices drawn
};
// Vertex marks with the pan offset; nothing without the list, the view's conversion or a vertex.
void DrawManualUpdateVertices(QPainter& canvas, const OverlayContext& view,
                              const ManualUpdateVertexList* edit, int dx, int dy);
