// Symbols, pattern tiles and line styles of the presentation library, painted as a drawer needs them.
#include "engine/present/LibrarySprites.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace present {

namespace {

constexpr double kPiLibrarySprites = 3.14159265358979323846;
constexpr double kLineUnitMmLibrarySprites = 0.32; // a pen width step

// Key of a look: the drawing, the colours of its pens, the size and the turn.
std::string Key(std::int32_t symbol, const LibrarySymbol& s, double pxPerMm, const ColourTable& colours,
                double rotation)
{
    std::string key;
    const auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    add(symbol);
    add(std::lround(pxPerMm * 1000.0));
    add(std::lround(rotation * 10.0));
    for (const auto& pen : s.pens)
        add(colours[static_cast<std::size_t>(pen.second)]);
    return key;
}

// The key with the size and turn as given, not rounded.
std::string ExactKey(const std::string& key, double pxPerMm, double rotation)
{
    std::string exact = key;
    exact.append(reinterpret_cast<const char*>(&pxPerMm), sizeof pxPerMm);
    exact.append(reinterpret_cast<const char*>(&rotation), sizeof rotation);
    return exact;
}

double NormalDegrees(double rotation)
{
    const double r = std::fmod(rotation, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

} // namespace

LibrarySprites::Sprite LibrarySprites::MakeSprite(const LibrarySymbol& s, double pxPerMm,
                                                 const ColourTable& colours, double rotation)
{
    // A canvas that holds the drawing turned any way around its pivot, trimmed to what was painted.
    const QRectF box = LibrarySymbolBox(s, QPointF(0.0, 0.0), pxPerMm);
    const double reach = std::hypot(std::max(-box.left(), box.right()), std::max(-box.top(), box.bottom()));
    const int r = static_cast<int>(std::ceil(reach + 2.0 * pxPerMm)) + 2;
    const int size = 2 * r + 1;
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        PaintLibrarySymbol(p, s, QPointF(r + 0.5, r + 0.5), pxPerMm, colours, rotation);
    }
    int left = size, top = size, right = -1, bottom = -1;
    for (int y = 0; y < size; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        int first = 0;
        while (first < size && qAlpha(row[first]) == 0)
            ++first;
        if (first == size)
            continue;
        int last = size - 1;
        while (qAlpha(row[last]) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    Sprite sprite;
    if (right >= 0) {
        sprite.image = canvas.copy(left, top, right - left + 1, bottom - top + 1);
        sprite.offset = QPoint(left - r, top - r);
    }
    return sprite;
}

void LibrarySprites::PaintSymbol(QPainter& painter, const PortrayalLibrary& library, std::int32_t symbol,
                                 QPointF at, double pxPerMm, const ColourTable& colours, double rotation)
{
    if (symbol < 0 || static_cast<std::size_t>(symbol) >= library.Symbols().size() || !(pxPerMm > 0.0))
        return;
    const LibrarySymbol& s = library.Symbols()[static_cast<std::size_t>(symbol)];
    rotation = NormalDegrees(rotation);
    std::string key = Key(symbol, s, pxPerMm, colours, rotation);
    // The cache of one chart view stays small; a view whose symbols never repeat starts again.
    if (sprites_.size() >= 4096)
        sprites_.clear();
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        // A view keeps the first of looks that round alike; the images shared between views are taken
        // only for the very same size and turn, so a picture never depends on what another view drew.
        const std::string exact = ExactKey(key, pxPerMm, rotation);
        Sprite sprite;
        if (const auto shared = library.FindPainted(exact)) {
            sprite.image = shared->image;
            sprite.offset = shared->offset;
        } else {
            sprite = MakeSprite(s, pxPerMm, colours, rotation);
            library.KeepPainted(exact, {sprite.image, sprite.offset});
        }
        it = sprites_.emplace(std::move(key), std::move(sprite)).first;
    }
    const Sprite& sprite = it->second;
    if (sprite.image.isNull())
        return;
    const QPoint pivot(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    painter.drawImage(pivot + sprite.offset, sprite.image);
}

const QImage& LibrarySprites::PatternTile(const PortrayalLibrary& library, std::int32_t pattern,
                                          double pxPerMm, const ColourTable& colours)
{
    static const QImage none;
    if (pattern < 0 || static_cast<std::size_t>(pattern) >= library.Symbols().size() || !(pxPerMm > 0.0))
        return none;
    const LibrarySymbol& s = library.Symbols()[static_cast<std::size_t>(pattern)];
    if (s.kind != LibrarySymbol::Kind::Pattern)
        return none;
    // Tiles and symbols share the library's store: a tile's key is marked apart.
    std::string key = "tile" + Key(pattern, s, pxPerMm, colours, 0.0);
    if (tiles_.size() >= 256)
        tiles_.clear();
    auto it = tiles_.find(key);
    if (it != tiles_.end())
        return it->second;
    const std::string exact = ExactKey(key, pxPerMm, 0.0);
    QImage tile;
    if (const auto shared = library.FindPainted(exact)) {
        tile = shared->image;
    } else {
        tile = LibraryPatternTile(s, pxPerMm, colours);
        library.KeepPainted(exact, {tile, QPoint()});
    }
    return tiles_.emplace(std::move(key), std::move(tile)).first->second;
}

namespace {

// A narrow or low tile repeated to one of at least `least` pixels each way: the painter fills a span a
// tile's width at a time, so a tile of a few pixels costs many times a wider one of the same look.
QImage Repeated(const QImage& tile, int least)
{
    const int w = tile.width(), h = tile.height();
    const int across = std::max(1, (least + w - 1) / w), down = std::max(1, (least + h - 1) / h);
    if (across == 1 && down == 1)
        return tile;
    QImage out(w * across, h * down, tile.format());
    const auto rowBytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < out.height(); ++y) {
        const uchar* from = tile.constScanLine(y % h);
        uchar* to = out.scanLine(y);
        for (int i = 0; i < across; ++i)
            std::memcpy(to + i * rowBytes, from, rowBytes);
    }
    return out;
}

} // namespace

QImage LibraryPatternTile(const LibrarySymbol& s, double pxPerMm, const ColourTable& colours)
{
    // The drawing's box with the least distance between neighbours; a tile of at least two pixels.
    const QRectF box = LibrarySymbolBox(s, QPointF(0.0, 0.0), pxPerMm);
    const double gap = std::max(0, s.minDistance) * pxPerMm / 100.0;
    const int w = std::max(2, static_cast<int>(std::lround(box.width() + gap)));
    const int h = std::max(2, static_cast<int>(std::lround(box.height() + gap)));
    QImage tile(w, s.staggered ? 2 * h : h, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter p(&tile);
        // The pivot placed so that the box starts half a gap into the tile; a staggered second row moves
        // half a tile to the right (painted twice to wrap around).
        const QPointF pivot(gap / 2.0 - box.left(), gap / 2.0 - box.top());
        PaintLibrarySymbol(p, s, pivot, pxPerMm, colours);
        if (s.staggered) {
            PaintLibrarySymbol(p, s, pivot + QPointF(w / 2.0, h), pxPerMm, colours);
            PaintLibrarySymbol(p, s, pivot + QPointF(-w / 2.0, h), pxPerMm, colours);
        }
    }
    return Repeated(tile, 64);
}

const PreparedVector& LibrarySprites::LineUnit(const PortrayalLibrary& library, std::int32_t style,
                                               double pxPerMm, const ColourTable& colours)
{
    static const PreparedVector none;
    if (style < 0 || static_cast<std::size_t>(style) >= library.Symbols().size())
        return none;
    const LibrarySymbol& s = library.Symbols()[static_cast<std::size_t>(style)];
    std::string key = ExactKey(Key(style, s, pxPerMm, colours, 0.0), pxPerMm, 0.0);
    if (units_.size() >= 256)
        units_.clear();
    auto it = units_.find(key);
    if (it == units_.end())
        it = units_.emplace(std::move(key), PreparedVector(s, pxPerMm, colours)).first;
    return it->second;
}

void StrokeLibraryLine(QPainter& painter, const LibrarySymbol& style, const QPainterPath& devicePath,
                       double pxPerMm, const ColourTable& colours,
                       const std::function<bool(const QRectF&)>& hidden)
{
    StrokeLibraryLine(painter, style, PreparedVector(style, pxPerMm, colours), devicePath, pxPerMm, colours,
                      hidden);
}

void StrokeLibraryLine(QPainter& painter, const LibrarySymbol& style, const PreparedVector& unitDrawing,
                       const QPainterPath& devicePath, double pxPerMm, const ColourTable& colours,
                       const std::function<bool(const QRectF&)>& hidden)
{
    if (!(pxPerMm > 0.0))
        return;
    // A unit runs from the pivot to the far end of the box.
    const double unit = (style.left + style.width - style.pivotX) * pxPerMm / 100.0;
    QPen plain(QColor::fromRgb(
        colours[static_cast<std::size_t>(style.pens.empty() ? CHBLK : style.pens.front().second)]));
    plain.setWidthF(std::max(1.0, std::floor(kLineUnitMmLibrarySprites * pxPerMm)));
    plain.setCapStyle(Qt::FlatCap);
    const QPaintDevice* device = painter.device();
    const QRectF reach =
        device ? QRectF(0, 0, device->width(), device->height()).adjusted(-unit, -unit, unit, unit)
               : QRectF();
    // How far a unit's drawing reaches from its pivot, turned any way, with its widest pen and a pixel of
    // antialiasing.
    const QRectF box = LibrarySymbolBox(style, QPointF(0.0, 0.0), pxPerMm);
    const double unitReach =
        std::hypot(std::max(-box.left(), box.right()), std::max(-box.top(), box.bottom())) +
        8.0 * kLineUnitMmLibrarySprites * pxPerMm / 2.0 + 2.0;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const QPolygonF& poly : devicePath.toSubpathPolygons()) {
        // Distance along the line at each point.
        std::vector<double> along(static_cast<std::size_t>(poly.size()), 0.0);
        for (int i = 1; i < poly.size(); ++i)
            along[static_cast<std::size_t>(i)] =
                along[static_cast<std::size_t>(i - 1)] +
                std::hypot(poly[i].x() - poly[i - 1].x(), poly[i].y() - poly[i - 1].y());
        const double total = along.empty() ? 0.0 : along.back();
        std::size_t segment = 1;
        const auto pointAt = [&](double d) {
            while (segment > 1 && along[segment - 1] > d)
                --segment;
            while (segment + 1 < along.size() && along[segment] < d)
                ++segment;
            const double a = along[segment - 1], b = along[segment];
            const double t = b > a ? std::clamp((d - a) / (b - a), 0.0, 1.0) : 0.0;
            return poly[static_cast<int>(segment) - 1] +
                   (poly[static_cast<int>(segment)] - poly[static_cast<int>(segment) - 1]) * t;
        };
        // The line between two distances along it, its corners included (found by halves: a long line has
        // many units).
        const auto span = [&](double from, double to) {
            QPolygonF part;
            part << pointAt(from);
            for (auto i = static_cast<std::size_t>(std::upper_bound(along.begin() + 1, along.end(), from) -
                                                   along.begin());
                 i < along.size() && along[i] < to; ++i)
                part << poly[static_cast<int>(i)];
            part << pointAt(to);
            return part;
        };
        // Units one after the other along the line, each turned along its chord: the units run on over
        // the corners of lines of short segments. Where the line bends more than a millimetre away from a
        // unit's chord, the unit would stand off the line's place: there the line is drawn plain.
        const double bendLimit = std::max(2.0, pxPerMm);
        double at = 0.0;
        if (unit > 1.0 && poly.size() >= 2) {
            for (; at + unit <= total; at += unit) {
                const QPointF a = pointAt(at);
                const QPointF b = pointAt(at + unit);
                if (!reach.isNull() && !reach.contains(a) && !reach.contains(b))
                    continue;
                if (hidden &&
                    hidden(QRectF(a.x() - unitReach, a.y() - unitReach, 2 * unitReach, 2 * unitReach)))
                    continue;
                const QPolygonF part = span(at, at + unit);
                const QPointF chord = b - a;
                const double length = std::hypot(chord.x(), chord.y());
                double bend = 0.0;
                if (length > 0.0)
                    for (const QPointF& q : part)
                        bend = std::max(bend,
                                        std::fabs(chord.x() * (q.y() - a.y()) - chord.y() * (q.x() - a.x())) /
                                            length);
                if (bend > bendLimit) {
                    painter.setPen(plain);
                    painter.drawPolyline(part);
                    continue;
                }
                const double degrees = std::atan2(chord.y(), chord.x()) * 180.0 / kPiLibrarySprites;
                if (style.representation == 'V')
                    unitDrawing.Paint(painter, a, degrees);
                else
                    PaintLibrarySymbol(painter, style, a, pxPerMm, colours, degrees);
            }
        }
        // The rest, shorter than a unit, as a plain line.
        if (poly.size() >= 2 && at < total) {
            segment = 1;
            QPolygonF rest;
            rest << pointAt(at);
            for (std::size_t i = segment; i < along.size(); ++i)
                if (along[i] > at)
                    rest << poly[static_cast<int>(i)];
            painter.setPen(plain);
            painter.drawPolyline(rest);
        }
    }
}

} // namespace present
