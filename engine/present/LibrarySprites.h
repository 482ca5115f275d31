// The presentation library's drawings as a drawer paints them many times over: symbols painted once per
// look (scheme colours, size, turn) into a small image and copied to whole pixels after that, pattern tiles
// made once per look, line-style units along lines.
#pragma once

#include "engine/present/LibrarySymbolPainter.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>

#include <functional>
#include <map>
#include <string>

class QPainter;

namespace present {

// Not for use from two threads at once (one per drawer).
class LibrarySprites {
public:
    // The symbol with its pivot at `at` (device pixels).
    void PaintSymbol(QPainter& painter, const PortrayalLibrary& library, std::int32_t symbol, QPointF at,
                     double pxPerMm, const ColourTable& colours, double rotation);
    // The tile a pattern repeats at: the drawing in its box with the pattern's spacing around it, staggered
    // rows as two rows of the tile. Null for a drawing that is not a pattern.
    const QImage& PatternTile(const PortrayalLibrary& library, std::int32_t pattern, double pxPerMm,
                              const ColourTable& colours);
    // A line style's unit read once for this size and these colours.
    const PreparedVector& LineUnit(const PortrayalLibrary& library, std::int32_t style, double pxPerMm,
                                   const ColourTable& colours);
    std::size_t Count() const { return sprites_.size() + tiles_.size(); }

private:
    struct Sprite {
        QImage image;  // null when the drawing paints nothing
        QPoint offset; // of the image's top left from the pixel of the pivot
    };
    static Sprite MakeSprite(const LibrarySymbol& s, double pxPerMm, const ColourTable& colours,
                             double rotation);
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, QImage> tiles_;
    std::map<std::string, PreparedVector> units_;
};

// A pattern's tile as above (made anew).
QImage LibraryPatternTile(const LibrarySymbol& pattern, double pxPerMm, const ColourTable& colours);

// Strokes a line style of the library (a unit repeated along the lines, turned with them) over the lines
// of a device path; stretches shorter than a unit are drawn as a plain line in the style's first colour.
// Units whose whole reach `hidden` says the painter's clip cuts away are left out.
void StrokeLibraryLine(QPainter& painter, const LibrarySymbol& style, const QPainterPath& devicePath,
                       double pxPerMm, const ColourTable& colours,
                       const std::function<bool(const QRectF&)>& hidden = {});
// The same with the style's unit made ready beforehand (LibrarySprites::LineUnit).
void StrokeLibraryLine(QPainter& painter, const LibrarySymbol& style, const PreparedVector& unit,
                       const QPainterPath& devicePath, double pxPerMm, const ColourTable& colours,
                       const std::function<bool(const QRectF&)>& hidden = {});

} // namespace present
