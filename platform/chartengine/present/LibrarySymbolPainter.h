// Painting the presentation library's vector drawings (symbols, line-style and pattern units) at their
// physical size: pens by letter, widths, pen-up and pen-down moves, polygons, fills, circles, transparency.
#pragma once

#include "platform/chartengine/present/PortrayalLibrary.h"

#include <QPointF>

#include <cstdint>

class QPainter;

namespace present {

// Paints the drawing with its pivot at `at` (device pixels), `pxPerMm` pixels a millimetre, turned
// `rotation` degrees clockwise, in the colours of a scheme. A raster drawing paints nothing.
void PaintLibraryVector(QPainter& painter, const PortrayalLibrary& library, const LibrarySymbol& symbol,
                        QPointF at, double pxPerMm, std::int32_t scheme, double rotation = 0.0);

} // namespace present
