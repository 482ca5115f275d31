// Painting the presentation library's drawings (symbols, line-style and pattern units) at their physical
// size: vector drawings (pens by letter, widths, pen-up and pen-down moves, polygons, fills, circles,
// transparency) and raster drawings (a colour letter a pixel).
#pragma once

#include "engine/present/PortrayalLibrary.h"

#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace present {

// The colour of every token as a picture shows it (the scheme's table, or the view's palette).
using ColourTable = std::array<QRgb, kColourTokenCount>;
// The colours of a scheme as the library's colour tables give them.
ColourTable SchemeColours(const PortrayalLibrary& library, std::int32_t scheme);

// Paints the drawing with its pivot at `at` (device pixels), `pxPerMm` pixels a millimetre, turned
// `rotation` degrees clockwise, in the colours of a scheme. A raster drawing paints nothing.
void PaintLibraryVector(QPainter& painter, const PortrayalLibrary& library, const LibrarySymbol& symbol,
                        QPointF at, double pxPerMm, std::int32_t scheme, double rotation = 0.0);

// A vector drawing read once, at one size and in given colours, to be painted many times (line-style units
// along lines); paints as PaintLibrarySymbol does. A raster drawing paints nothing.
class PreparedVector {
public:
    PreparedVector() = default;
    PreparedVector(const LibrarySymbol& symbol, double pxPerMm, const ColourTable& colours);
    void Paint(QPainter& painter, QPointF at, double rotation) const;

private:
    struct Step {
        enum Kind { Point, Line, Circle, Fill, Edge } kind;
        QPen pen; // a fill's colour for Fill
        QPointF from, to;
        double radius = 0.0;
        QPainterPath path;
    };
    void OutlineLines();

    bool ready_ = false;
    double pxPerMm_ = 0.0;
    QPointF pivot_;
    std::vector<Step> steps_;
};

// Size of a raster drawing's pixel: what the drawings the library holds in both kinds agree on.
constexpr double kRasterPixelMm = 0.3;

// Paints a raster drawing the same way, a pixel of it kRasterPixelMm wide; a vector drawing paints nothing.
void PaintLibraryRaster(QPainter& painter, const PortrayalLibrary& library, const LibrarySymbol& symbol,
                        QPointF at, double pxPerMm, std::int32_t scheme, double rotation = 0.0);

// Either, as the drawing is given.
void PaintLibrarySymbol(QPainter& painter, const PortrayalLibrary& library, const LibrarySymbol& symbol,
                        QPointF at, double pxPerMm, std::int32_t scheme, double rotation = 0.0);
// Either, its pens in the given colours.
void PaintLibrarySymbol(QPainter& painter, const LibrarySymbol& symbol, QPointF at, double pxPerMm,
                        const ColourTable& colours, double rotation = 0.0);

// The rectangle (device pixels, unturned) the drawing's box covers with its pivot at `at`.
QRectF LibrarySymbolBox(const LibrarySymbol& symbol, QPointF at, double pxPerMm);

} // namespace present
