// Painting the presentation library's drawings (symbols, line-style and pattern units) at their physical
// size: vector drawings (pens by letter, widths, pen-up and pen-down moves, polygons, fills, circles,
// transparency) and raster drawings (a colour letter a pixel).
#pragma once

#include "engine/present/PortrayalLibrary.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <cstdint>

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
