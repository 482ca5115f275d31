// The drawer: queues symbolised features and paints them layer by layer with events between the layers.
#include "engine/present/GeoDraw.h"

#include "engine/IGeoInfo.h"
#include "engine/IGeoInfoRecorder.h"
#include "engine/present/DatasetKey.h"
#include "platform/com/QuerySelf.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

namespace present {

namespace {

constexpr double kLineUnitMm = 0.32; // S-52 line width unit
constexpr double kPi = 3.14159265358979323846;
// How far a line style's drawing reaches off its line, at most (mm).
constexpr double kLineStyleReachMm = 10.0;

QColor WithTransparency(QRgb colour, std::int32_t transparency)
{
    QColor c = QColor::fromRgba(colour);
    c.setAlpha(255 - 64 * std::clamp(transparency, 0, 3));
    return c;
}

QPen LinePen(const DrawItem& item)
{
    // Whole pixels, never wider than the nominal width: the thinnest lines stay one pixel wide, which the
    // painter draws on its fast path for hairlines.
    const double widthMm = std::max(1, item.in.lineWidth) * kLineUnitMm;
    const double width = std::max(1.0, std::floor(widthMm * item.pxPerMm));
    QPen pen{QColor::fromRgba(item.colour)};
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const double mm = item.pxPerMm / width; // one millimetre in pen widths
    switch (item.in.lineStyle) {
    case LineStyle::Solid:
        break;
    case LineStyle::Dashed:
        pen.setDashPattern({3.6 * mm, 1.8 * mm});
        break;
    case LineStyle::Dotted:
        pen.setCapStyle(Qt::RoundCap);
        pen.setDashPattern({std::max(0.01, 0.6 * mm - 1.0), 1.2 * mm + 1.0});
        break;
    }
    return pen;
}

} // namespace

namespace {

// Where finer data covers the picture, in squares of a few pixels: a square counts only when one rectangle
// of the covered region holds it whole. Whatever falls in covered squares only is cut away by the clip, so
// it need not be drawn at all.
class CoveredSquares {
public:
    static constexpr int kSide = 8; // pixels

    CoveredSquares() = default;
    CoveredSquares(const QRegion& covered, QSize device)
        : columns_((device.width() + kSide - 1) / kSide), rows_((device.height() + kSide - 1) / kSide),
          covered_(static_cast<std::size_t>(std::max(0, columns_ * rows_)), false)
    {
        for (const QRect& r : covered) {
            const int x0 = (r.left() + kSide - 1) / kSide, x1 = (r.right() + 1) / kSide;
            const int y0 = (r.top() + kSide - 1) / kSide, y1 = (r.bottom() + 1) / kSide;
            for (int y = std::max(0, y0); y < std::min(rows_, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(columns_, x1); ++x)
                    covered_[static_cast<std::size_t>(y * columns_ + x)] = true;
        }
    }

    // Whether the rectangle (device pixels) lies in covered squares only.
    bool Covers(double left, double top, double right, double bottom) const
    {
        if (left < 0.0 || top < 0.0)
            return false;
        const int x0 = static_cast<int>(left) / kSide, x1 = static_cast<int>(right) / kSide;
        const int y0 = static_cast<int>(top) / kSide, y1 = static_cast<int>(bottom) / kSide;
        if (x1 >= columns_ || y1 >= rows_)
            return false;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!covered_[static_cast<std::size_t>(y * columns_ + x)])
                    return false;
        return true;
    }

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<bool> covered_;
};

// Strokes a line wider than a pixel as separate segments with square ends: the painter rasterises such
// segments directly, where a wide polyline costs a computed join at every vertex (most of a picture's
// time). The square ends fill the corners of these narrow lines. Dashes are cut here so that the pattern
// runs on along the whole line.
void StrokeSegments(QPainter& p, const QPainterPath& devicePath, QPen pen, const CoveredSquares* hidden)
{
    std::vector<double> dashes; // on, off, ... in pixels
    if (pen.style() != Qt::SolidLine)
        for (qreal d : pen.dashPattern())
            dashes.push_back(std::max(0.5, d * pen.widthF()));
    if (dashes.size() % 2 != 0)
        dashes.clear();
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);

    // Corners closer together than half the width of the line do not show in it.
    const double near = std::max(1.0, pen.widthF() / 2.0);
    // Segments that cannot reach the device are left out (the dashes still run along them): the painter
    // would cut them away, at a cost per segment.
    const QPaintDevice* device = p.device();
    const bool cull = device && p.worldTransform().isIdentity();
    const double reach = pen.widthF() + 2.0; // square ends and antialiasing
    const double right = cull ? device->width() : 0.0, bottom = cull ? device->height() : 0.0;
    std::vector<QLineF> lines;
    const auto add = [&](QPointF a, QPointF b) {
        const double x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
        const double y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
        if (cull && (x1 < -reach || x0 > right + reach || y1 < -reach || y0 > bottom + reach))
            return;
        if (hidden && hidden->Covers(x0 - reach, y0 - reach, x1 + reach, y1 + reach))
            return;
        lines.emplace_back(a, b);
    };
    std::size_t dash = 0;
    double left = dashes.empty() ? 0.0 : dashes[0]; // of the current dash or gap
    for (const QPolygonF& poly : devicePath.toSubpathPolygons()) {
        QPointF from = poly.isEmpty() ? QPointF() : poly.front();
        for (qsizetype i = 1; i < poly.size(); ++i) {
            const QPointF b = poly[i];
            if (i + 1 < poly.size() && std::fabs(b.x() - from.x()) < near &&
                std::fabs(b.y() - from.y()) < near)
                continue;
            QPointF a = from;
            from = b;
            if (dashes.empty()) {
                add(a, b);
                continue;
            }
            double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            while (length > 0.0) {
                const double step = std::min(left, length);
                const QPointF c = a + (b - a) * (step / length);
                if (dash % 2 == 0)
                    add(a, c);
                a = c;
                length -= step;
                left -= step;
                if (left <= 0.0) {
                    dash = (dash + 1) % dashes.size();
                    left = dashes[dash];
                }
            }
        }
    }
    if (!lines.empty())
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// A text laid out once: its advance and its glyphs.
struct PreparedText {
    double advance = 0.0;
    QStaticText glyphs;
};

// A text font and its metrics, and the texts laid out in it: looking a font up or laying a text out costs
// more than painting it, and names repeat from picture to picture.
struct TextFace {
    explicit TextFace(const QFont& f)
        : font(f), metrics(f), ascent(metrics.ascent()), descent(metrics.descent())
    {
    }

    QFont font;
    QFontMetricsF metrics;
    double ascent; // (asked for once: the metrics look the font up at each question)
    double descent;
    std::map<QString, PreparedText> texts;

    // (a copy: the glyphs are shared, and the next text may clear the store)
    PreparedText Prepared(const QString& text)
    {
        auto it = texts.find(text);
        if (it == texts.end()) {
            if (texts.size() >= 4096)
                texts.clear();
            PreparedText t;
            t.advance = metrics.horizontalAdvance(text);
            t.glyphs.setTextFormat(Qt::PlainText);
            t.glyphs.setText(text);
            t.glyphs.prepare(QTransform(), font);
            it = texts.emplace(text, std::move(t)).first;
        }
        return it->second;
    }

    // Paints a text with the left end of its baseline at `at`.
    void Draw(QPainter& p, QPointF at, const PreparedText& text) const
    {
        p.setFont(font);
        p.drawStaticText(QPointF(at.x(), at.y() - ascent), text.glyphs);
    }
};
} // namespace

// The text faces of a drawer by pixel height and boldness.
struct TextFaces {
    std::map<std::pair<int, bool>, TextFace> byPixels;
};

namespace {

QFont TextFont(int pixels)
{
    QFont font;
    font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

TextFace& Face(TextFaces& faces, double heightMm, double pxPerMm, bool bold = false)
{
    const int pixels = std::max(6, static_cast<int>(std::lround(heightMm * pxPerMm)));
    auto it = faces.byPixels.find({pixels, bold});
    if (it == faces.byPixels.end()) {
        QFont font = TextFont(pixels);
        if (bold)
            font.setWeight(QFont::Bold);
        it = faces.byPixels.emplace(std::make_pair(pixels, bold), TextFace(font)).first;
    }
    return it->second;
}

// Height of a text without a size of its own (mm).
constexpr double kTextMm = 2.6;

double TextHeightMm(const DrawItem& item)
{
    return item.in.textSizeMm > 0.0 ? item.in.textSizeMm : kTextMm;
}

// A text ready to paint: its face, its glyphs and the left end of its baseline (device pixels).
struct TextLayout {
    TextFace* face = nullptr;
    PreparedText text;
    QPointF pos;

    QRectF Box() const
    {
        return QRectF(pos.x(), pos.y() - face->ascent, text.advance, face->ascent + face->descent);
    }
};

// Texts stand by their justification: horizontally 1 centred on the place, 2 ending at it, 3 (or 0)
// starting at it (0 centred when the text says so); vertically 1 with the bottom, 2 (or 0) the middle,
// 3 the top at the place.
TextLayout LayOutText(QPointF at, const DrawItem& item, TextFaces& faces)
{
    TextLayout t;
    // (light texts in the medium face)
    t.face = &Face(faces, TextHeightMm(item), item.pxPerMm, item.in.textWeight >= 6);
    t.text = t.face->Prepared(QString::fromStdU16String(item.in.text));
    const TextFace& face = *t.face;
    QPointF pos = at + QPointF(item.in.textDx, item.in.textDy) * item.pxPerMm;
    if (item.in.textHJust == 1 || (item.in.textHJust == 0 && item.in.textCentred))
        pos -= QPointF(t.text.advance / 2.0, 0.0);
    else if (item.in.textHJust == 2)
        pos -= QPointF(t.text.advance, 0.0);
    if (item.in.textVJust == 1)
        pos -= QPointF(0.0, face.descent);
    else if (item.in.textVJust == 3)
        pos += QPointF(0.0, face.ascent);
    else
        pos += QPointF(0.0, (face.ascent - face.descent) / 2.0);
    t.pos = pos;
    return t;
}

void DrawText(QPainter& p, const TextLayout& t, QRgb colour)
{
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(QColor::fromRgba(colour));
    t.face->Draw(p, t.pos, t.text);
}

// Tells the datasets of a picture apart for the text placement.
std::uintptr_t DatasetTag(const DrawItem& item)
{
    std::uint64_t h = 1469598103934665603ull; // FNV-1a over the dataset key and its database
    const auto mix = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(&item.dataset, sizeof item.dataset);
    mix(&item.database, sizeof item.database);
    return static_cast<std::uintptr_t>(h);
}

// The texts of one run of the drawing order: placed most important first (important text, then by display
// priority, then in drawing order), painted in drawing order. `placer` null: painted where they stand, only recorded.
class TextRun {
public:
    // `coverage`: where the item's dataset shows (device pixels); null when the text is not bounded.
    void Add(const DrawItem& item, QPointF anchor, QRectF extent, const QRegion* coverage)
    {
        items_.push_back({&item, anchor, extent, coverage});
    }
    bool Empty() const { return items_.empty(); }

    void Paint(QPainter& p, TextFaces& faces, LabelPlacer* placer, std::vector<PlacedLabel>* record)
    {
        std::vector<std::size_t> order(items_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const bool ia = ImportantText(*items_[a].item), ib = ImportantText(*items_[b].item);
            if (ia != ib)
                return ia;
            return items_[a].item->priority > items_[b].item->priority;
        });
        std::vector<std::optional<TextLayout>> laid(items_.size());
        for (std::size_t i : order) {
            const Pending& t = items_[i];
            TextLayout layout = LayOutText(t.anchor, *t.item, faces);
            if (!placer) {
                record->push_back({t.item->in.text, t.item->objectClass, layout.Box()});
            } else {
                const std::optional<QPointF> shift =
                    placer->Place(layout.Box(), t.item->in.text,
                                  {t.item->objectClass, DatasetTag(*t.item), t.anchor, t.extent},
                                  ImportantText(*t.item), t.coverage);
                if (!shift)
                    continue;
                layout.pos += *shift;
            }
            laid[i] = std::move(layout);
        }
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (laid[i])
                DrawText(p, *laid[i], items_[i].item->colour);
        items_.clear();
    }

private:
    // The S-52 text groups of important text (clearances, bearings of leading lines, channels).
    static bool ImportantText(const DrawItem& item)
    {
        return item.in.textGroup >= 10 && item.in.textGroup <= 19;
    }

    struct Pending {
        const DrawItem* item;
        QPointF anchor;
        QRectF extent;
        const QRegion* coverage;
    };
    std::vector<Pending> items_;
};

// Qt angle (degrees counter-clockwise from east) of a bearing (degrees clockwise from north).
double QtAngle(double bearing)
{
    return 90.0 - bearing;
}

QPointF AtBearing(QPointF centre, double bearing, double length)
{
    const double a = bearing * kPi / 180.0;
    return centre + QPointF(std::sin(a) * length, -std::cos(a) * length);
}

// The box of a point symbol or a sounding's figures as painted (device pixels); empty for any other item.
QRectF MarkBox(const DrawItem& item, QPointF anchor)
{
    if (item.in.op != Op::Symbol || item.in.librarySymbol < 0)
        return {};
    const auto& symbols = PortrayalLibrary::Builtin().Symbols();
    if (static_cast<std::size_t>(item.in.librarySymbol) >= symbols.size())
        return {};
    const LibrarySymbol& symbol = symbols[static_cast<std::size_t>(item.in.librarySymbol)];
    const QRectF box = LibrarySymbolBox(symbol, QPointF(0.0, 0.0), item.pxPerMm);
    QTransform turned;
    turned.translate(anchor.x(), anchor.y());
    if (item.in.rotation != 0.0)
        turned.rotate(item.in.rotation);
    return turned.mapRect(box);
}

// A plain line in its style, width and colour.
void StrokeLine(QPainter& painter, const DrawItem& item, const QPainterPath& devicePath,
                const CoveredSquares* hidden = nullptr)
{
    // Antialiased dashes cost several times a solid line; dashes look the same without.
    painter.setRenderHint(QPainter::Antialiasing, item.in.lineStyle != LineStyle::Dashed);
    painter.setBrush(Qt::NoBrush);
    const QPen pen = LinePen(item);
    if (pen.widthF() > 1.0 && pen.capStyle() != Qt::RoundCap) {
        StrokeSegments(painter, devicePath, pen, hidden);
    } else {
        painter.setPen(pen);
        painter.drawPath(devicePath);
    }
}

// A light sector's arc or its legs, in the line style of its instruction. Sector limits are bearings from
// seaward, so the sector lies on the opposite bearings from the light.
void DrawSector(QPainter& p, QPointF centre, const DrawItem& item)
{
    const double from = item.in.sector1 + 180.0;
    double span = std::fmod(item.in.sector2 - item.in.sector1, 360.0);
    if (span <= 0.0)
        span += 360.0;
    QPainterPath path;
    if (item.in.sectorRadiusMm > 0.0) {
        const double r = item.in.sectorRadiusMm * item.pxPerMm;
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        path.arcMoveTo(box, QtAngle(from));
        path.arcTo(box, QtAngle(from), -span);
    }
    if (item.in.legLengthMm > 0.0) {
        const double length = item.in.legLengthMm * item.pxPerMm;
        path.moveTo(centre);
        path.lineTo(AtBearing(centre, from, length));
        path.moveTo(centre);
        path.lineTo(AtBearing(centre, item.in.sector2 + 180.0, length));
    }
    StrokeLine(p, item, path);
}

// Device rectangle an item may paint into (for the clearance region and culling).
QRectF DeviceBounds(const DrawItem& item, QPointF anchor)
{
    const double mm = item.pxPerMm;
    switch (item.in.op) {
    case Op::Symbol:
        if (item.in.librarySymbol >= 0) {
            const auto& symbols = PortrayalLibrary::Builtin().Symbols();
            if (static_cast<std::size_t>(item.in.librarySymbol) >= symbols.size())
                return {};
            // turned any way about the pivot
            const QRectF box = LibrarySymbolBox(symbols[static_cast<std::size_t>(item.in.librarySymbol)],
                                                QPointF(0.0, 0.0), mm);
            const double r =
                std::hypot(std::max(-box.left(), box.right()), std::max(-box.top(), box.bottom()));
            return QRectF(anchor.x() - r, anchor.y() - r, 2 * r, 2 * r);
        }
        return {};
    case Op::Text: {
        const double height = TextHeightMm(item);
        const double width = 0.8 * height * mm * std::max<std::size_t>(1, item.in.text.size());
        const QPointF pos = anchor + QPointF(item.in.textDx, item.in.textDy) * mm;
        const bool centred = item.in.textHJust == 1 || (item.in.textHJust == 0 && item.in.textCentred);
        const double left = centred                  ? pos.x() - width / 2.0
                            : item.in.textHJust == 2 ? pos.x() - width
                                                     : pos.x();
        return QRectF(left, pos.y() - height * mm, width, 2.0 * height * mm);
    }
    case Op::LightSector: {
        const double r = std::max(item.in.sectorRadiusMm, item.in.legLengthMm) * mm + 4.0;
        return QRectF(anchor.x() - r, anchor.y() - r, 2 * r, 2 * r);
    }
    default:
        return {};
    }
}

// Paints one item in device coordinates (the painter without a world transform).
// `hidden`: where the painter's clip cuts everything away, when it is clipped to the open part of a mask.
void PaintItem(QPainter& painter, const DrawItem& item, QPainterPath& devicePath, QPointF anchor,
               QPoint patternOrigin, TextFaces& faces, LibrarySprites& library, const CoveredSquares* hidden)
{
    // The library's drawings: its symbols, line styles and patterns in the picture's colours.
    const PortrayalLibrary& tables = PortrayalLibrary::Builtin();
    if (item.in.librarySymbol >= 0 && item.colours &&
        static_cast<std::size_t>(item.in.librarySymbol) < tables.Symbols().size()) {
        const LibrarySymbol& drawing = tables.Symbols()[static_cast<std::size_t>(item.in.librarySymbol)];
        switch (item.in.op) {
        case Op::Symbol:
            library.PaintSymbol(painter, tables, item.in.librarySymbol, anchor, item.pxPerMm, *item.colours,
                                item.in.rotation);
            return;
        case Op::Line: {
            const PreparedVector& unit =
                library.LineUnit(tables, item.in.librarySymbol, item.pxPerMm, *item.colours);
            if (hidden)
                StrokeLibraryLine(painter, drawing, unit, devicePath, item.pxPerMm, *item.colours,
                                  [hidden](const QRectF& r) {
                                      return hidden->Covers(r.left(), r.top(), r.right(), r.bottom());
                                  });
            else
                StrokeLibraryLine(painter, drawing, unit, devicePath, item.pxPerMm, *item.colours);
            return;
        }
        case Op::AreaPattern: {
            const QImage& tile =
                library.PatternTile(tables, item.in.librarySymbol, item.pxPerMm, *item.colours);
            if (tile.isNull())
                return;
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(tile));
            painter.setBrushOrigin(patternOrigin);
            devicePath.setFillRule(Qt::OddEvenFill);
            painter.drawPath(devicePath);
            return;
        }
        default:
            break;
        }
    }
    switch (item.in.op) {
    case Op::AreaColour:
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(WithTransparency(item.colour, item.in.transparency));
        devicePath.setFillRule(Qt::OddEvenFill);
        painter.drawPath(devicePath);
        break;
    case Op::AreaPattern: // the library's patterns only
    case Op::Symbol:      // the library's symbols only
        break;
    case Op::Line:
        StrokeLine(painter, item, devicePath, hidden);
        break;
    case Op::Text:
        DrawText(painter, LayOutText(anchor, item, faces), item.colour);
        break;
    case Op::LightSector:
        DrawSector(painter, anchor, item);
        break;
    case Op::Coverage:
        break;
    }
}

struct DatasetShown {
    QRect drawn;
    std::size_t order = 0;
};

} // namespace

QSize PictureSize(const GeoDrawContext& context)
{
    if (context.image)
        return context.image->size();
    if (context.device && context.device->device())
        return QSize(context.device->device()->width(), context.device->device()->height());
    return {};
}

void PrepareTextFaces()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setFont(TextFont(12));
        painter.drawText(0, 12, QStringLiteral("0"));
    });
}

QTransform LogicalToDevice(QSize size)
{
    QTransform logical;
    logical.translate(size.width() / 2, size.height() / 2);
    logical.scale(1.0, -1.0);
    return logical;
}

RefPtr<GeoDraw> GeoDraw::Of(IGeoDraw* drawer)
{
    RefPtr<GeoDraw> draw;
    if (!drawer || FAILED(drawer->QueryInterface(IID_GeoDrawImplementation, draw.PutVoid())))
        return {};
    return draw;
}

HRESULT GeoDraw::QueryOtherInterface(REFIID iid, void** out)
{
    return QuerySelf(this, iid, IID_GeoDrawImplementation, out);
}

void GeoDraw::Add(std::vector<DrawItem> items)
{
    for (DrawItem& item : items) {
        if (item.database &&
            std::none_of(databases_.begin(), databases_.end(),
                         [&](const RefPtr<IUnknown>& db) { return db.Get() == item.database; }))
            databases_.emplace_back(item.database);
        item.priority = std::clamp(item.priority, 0, 9999);
    }
    // The items stay where they were built: a picture queues tens of thousands.
    if (!items.empty())
        batches_.push_back(std::move(items));
}

std::vector<const DrawItem*> GeoDraw::ItemsInOrder() const
{
    // By priority / 100 first, then stably by priority within: in queued order where priorities are equal.
    std::array<std::vector<const DrawItem*>, kBuckets> buckets;
    for (const std::vector<DrawItem>& batch : batches_)
        for (const DrawItem& item : batch)
            buckets[static_cast<std::size_t>(item.priority / 100)].push_back(&item);
    std::vector<const DrawItem*> out;
    for (const auto& bucket : buckets) {
        const std::size_t first = out.size();
        out.insert(out.end(), bucket.begin(), bucket.end());
        std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                         [](const DrawItem* a, const DrawItem* b) { return a->priority < b->priority; });
    }
    return out;
}

void GeoDraw::FireLayer(QPainter& painter, const QTransform& logical, std::int32_t priority)
{
    for (const RefPtr<IGeoDrawEvents>& sink : sinks_.Snapshot()) {
        painter.save();
        painter.setWorldTransform(logical);
        try {
            sink->OnLayer(&painter, priority);
        } catch (...) {
            // A failing listener does not stop the picture.
        }
        painter.restore();
    }
}

GeoDraw::GeoDraw() : faces_(std::make_unique<TextFaces>()) {}

GeoDraw::~GeoDraw() = default;

HRESULT GeoDraw::Play(GeoDrawContext* context, const GeoDispParams* params)
{
    if (!context || !context->device)
        return E_INVALIDARG;
    try {
        QPainter& painter = *context->device;
        const QSize size = PictureSize(*context);
        const QRect deviceRect(QPoint(0, 0), size);
        const QTransform logical = LogicalToDevice(size);

        RefPtr<IGeoInfoRecorder> recorder;
        if (context->info)
            context->info->QueryInterface(IID_IGeoInfoRecorder, recorder.PutVoid());
        std::map<DatasetKey, DatasetShown> shown;
        std::map<DatasetKey, QRegion> coverage; // where each dataset's coverage shows

        // Device regions of the masks: where the mask lies, and the rest of the picture.
        struct MaskRegions {
            QRegion covered;
            QRegion open;
            CoveredSquares squares;
        };
        std::map<const QPainterPath*, MaskRegions> masks;
        const auto maskOf = [&](const DrawItem& item) -> const MaskRegions* {
            if (!item.mask)
                return nullptr;
            auto it = masks.find(item.mask.get());
            if (it == masks.end()) {
                QPainterPath device = logical.map(*item.mask);
                device.setFillRule(Qt::OddEvenFill);
                MaskRegions r;
                for (const QPolygonF& ring : device.toSubpathPolygons())
                    r.covered = r.covered.xored(QRegion(ring.toPolygon(), Qt::OddEvenFill));
                r.covered = r.covered.intersected(deviceRect);
                r.open = QRegion(deviceRect).subtracted(r.covered);
                r.squares = CoveredSquares(r.covered, deviceRect.size());
                it = masks.emplace(item.mask.get(), std::move(r)).first;
            }
            return &it->second;
        };
        const QPoint patternOrigin =
            patternOriginValid_ ? QPoint(patternOriginX_, patternOriginY_) : QPoint(0, 0);

        painter.save();
        painter.setWorldTransform(QTransform());
        const bool callerClip = painter.hasClipping();
        const QRegion callerRegion = callerClip ? painter.clipRegion() : QRegion();
        const std::vector<const DrawItem*> items = ItemsInOrder();
        const auto devicePathOf = [&](const DrawItem& item) {
            return item.deviceSize == size && !item.devicePath.isEmpty() ? item.devicePath
                                                                         : logical.map(item.path);
        };
        // Where each dataset's coverage shows is recorded before the first layer's listeners paint: a
        // listener between priorities (the information overlay) asks which cells show where.
        for (const DrawItem* item : items) {
            if (!item->fromDataset || item->in.op != Op::Coverage)
                continue;
            DatasetShown& entry = shown[{item->database, item->dataset}];
            if (entry.order == 0)
                entry.order = shown.size();
            QPainterPath devicePath = item->path.isEmpty() ? QPainterPath() : devicePathOf(*item);
            devicePath.setFillRule(Qt::OddEvenFill);
            QRegion region(devicePath.toFillPolygon().toPolygon(), Qt::OddEvenFill);
            region = region.intersected(deviceRect);
            if (const MaskRegions* mask = maskOf(*item))
                region = region.subtracted(mask->covered);
            if (recorder)
                recorder->RecordCoverage(item->database, item->dataset, region);
            QRegion& shows = coverage[{item->database, item->dataset}];
            shows = shows.united(region);
        }
        // The texts of a dataset stay within where it shows (not bounded where it shows all over).
        const auto coverageOf = [&](const DrawItem& item) -> const QRegion* {
            if (!item.fromDataset)
                return nullptr;
            const auto it = coverage.find({item.database, item.dataset});
            if (it == coverage.end() || it->second == QRegion(deviceRect))
                return nullptr;
            return &it->second;
        };
        const MaskRegions* clippedBy = nullptr; // the mask whose open part the painter is clipped to
        std::size_t next = 0;
        LabelPlacer placer(size, items.empty() ? 4.9 : items.front()->pxPerMm);
        if (placeTexts_) // whatever their priorities, the texts keep clear of the soundings and symbols
            for (const DrawItem* item : items) {
                if (item->in.op != Op::Symbol)
                    continue;
                const QPointF anchor = logical.map(item->anchor);
                const QRectF box = MarkBox(*item, anchor);
                if (box.isEmpty() || !box.intersects(deviceRect) ||
                    (!clearance_.isEmpty() && clearance_.intersects(box.toAlignedRect())))
                    continue;
                if (const MaskRegions* mask = maskOf(*item); mask && mask->covered.contains(anchor.toPoint()))
                    continue;
                placer.Occupy(box, anchor);
            }
        std::vector<PlacedLabel> unplaced;
        TextRun texts;
        const auto paintTexts = [&] {
            if (!texts.Empty())
                texts.Paint(painter, *faces_, placeTexts_ ? &placer : nullptr, &unplaced);
        };
        for (std::int32_t layer = 0; layer <= kGeoDrawLayerLast; layer += kGeoDrawLayerStep) {
            if (clippedBy) { // the listeners paint with the caller's clip
                painter.setClipRegion(callerClip ? callerRegion : QRegion(deviceRect));
                clippedBy = nullptr;
            }
            FireLayer(painter, logical, layer);
            painter.setWorldTransform(QTransform());
            for (; next < items.size() && items[next]->priority < layer + kGeoDrawLayerStep; ++next) {
                const DrawItem& item = *items[next];
                if (item.in.op != Op::Text)
                    paintTexts();
                const QPointF anchor = logical.map(item.anchor);
                QRectF bounds;
                QPainterPath devicePath;
                if (!item.path.isEmpty()) {
                    devicePath = devicePathOf(item);
                    // grown by the widest line: straight lines have empty bounding boxes
                    bounds = devicePath.boundingRect().adjusted(-4, -4, 4, 4);
                } else {
                    bounds = DeviceBounds(item, anchor);
                }
                if (!bounds.intersects(QRectF(deviceRect).adjusted(-2, -2, 2, 2)) &&
                    item.in.op != Op::Coverage)
                    continue;
                const bool point = item.in.op == Op::Symbol || item.in.op == Op::Text;
                if (point && !clearance_.isEmpty() && clearance_.intersects(bounds.toAlignedRect()))
                    continue;
                const MaskRegions* mask = maskOf(item);
                if (mask && item.path.isEmpty() && mask->covered.contains(anchor.toPoint()))
                    continue;
                // Lines and areas of coarser data: not painted where the finer data covers all of them,
                // painted without the clip where it covers none of them. (A line style's units stand off
                // their line by up to a unit.)
                bool covered = false;
                if (mask && !item.path.isEmpty() && item.in.op != Op::Coverage) {
                    const double off = item.in.op == Op::Line && item.in.librarySymbol >= 0
                                           ? kLineStyleReachMm * item.pxPerMm
                                           : 0.0;
                    const QRect reach = bounds.adjusted(-off, -off, off, off).toAlignedRect();
                    if (!mask->covered.intersects(reach))
                        mask = nullptr;
                    else
                        covered = !mask->open.intersects(reach);
                }
                if (mask && !item.path.isEmpty() && item.in.op != Op::Coverage) {
                    if (mask->open.isEmpty())
                        continue;
                    if (clippedBy != mask) {
                        painter.setClipRegion(callerClip ? mask->open.intersected(callerRegion) : mask->open);
                        clippedBy = mask;
                    }
                } else if (clippedBy) {
                    // Back to the caller's clip, or to the whole picture: with clipping switched off, the
                    // painter ignored the same mask's region set again for a later item.
                    painter.setClipRegion(callerClip ? callerRegion : QRegion(deviceRect));
                    clippedBy = nullptr;
                }

                if (item.fromDataset) {
                    DatasetShown& entry = shown[{item.database, item.dataset}];
                    if (entry.order == 0)
                        entry.order = shown.size();
                    if (item.in.op != Op::Coverage) // the coverage was taken before the painting
                        entry.drawn = entry.drawn.united(bounds.toAlignedRect().intersected(deviceRect));
                }

                if (covered)
                    continue;
                if (item.in.op == Op::Text) {
                    texts.Add(item, anchor,
                              item.objectExtent.isNull() ? QRectF() : logical.mapRect(item.objectExtent),
                              coverageOf(item));
                    continue;
                }
                PaintItem(painter, item, devicePath, anchor, patternOrigin, *faces_, library_,
                          clippedBy ? &clippedBy->squares : nullptr);
            }
            paintTexts();
        }
        painter.restore();
        texts_ = placeTexts_ ? placer.Placed() : std::move(unplaced);

        if (recorder) {
            std::vector<std::pair<const DatasetKey*, const DatasetShown*>> ordered;
            for (const auto& [key, entry] : shown)
                ordered.emplace_back(&key, &entry);
            std::sort(ordered.begin(), ordered.end(),
                      [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
            for (const auto& [key, entry] : ordered)
                recorder->RecordDrawn(key->database, key->dataset, QRegion(entry->drawn));
        }
        (void)params; // colours and sizes were fixed when the features were symbolised for this picture
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDraw::End()
{
    try {
        batches_.clear();
        databases_.clear();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDraw::Advise(IGeoDrawEvents* sink, std::uint32_t* cookie)
{
    return sinks_.AdviseSink(sink, cookie);
}

HRESULT GeoDraw::Unadvise(std::uint32_t cookie)
{
    return sinks_.Unadvise(cookie);
}

HRESULT GeoDraw::PutProperty(std::int32_t n, const Variant& value)
{
    try {
        switch (n) {
        case kGeoDrawPatternOriginX:
        case kGeoDrawPatternOriginY: {
            const double d = value.ToDouble(std::numeric_limits<double>::quiet_NaN());
            if (!std::isfinite(d))
                return E_INVALIDARG;
            (n == kGeoDrawPatternOriginX ? patternOriginX_ : patternOriginY_) = static_cast<std::int32_t>(d);
            return S_OK;
        }
        case kGeoDrawPatternOriginValid:
            patternOriginValid_ = value.ToInt64(0) != 0;
            return S_OK;
        case kGeoDrawClearanceRegion:
            if ((value.vt & VT_BYREF) != 0 && value.byref) {
                clearance_ = *static_cast<const QRegion*>(value.byref);
                return S_OK;
            }
            if (value.vt == VT_EMPTY || value.ToInt64(-1) == 0) {
                clearance_ = QRegion();
                return S_OK;
            }
            return E_INVALIDARG;
        default:
            return E_INVALIDARG;
        }
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoDraw::GetProperty(std::int32_t n, Variant* value)
{
    if (!value)
        return E_POINTER;
    try {
        value->Clear();
        switch (n) {
        case kGeoDrawPatternOriginX:
            *value = Variant::I4(patternOriginX_);
            return S_OK;
        case kGeoDrawPatternOriginY:
            *value = Variant::I4(patternOriginY_);
            return S_OK;
        case kGeoDrawPatternOriginValid:
            *value = Variant::I4(patternOriginValid_ ? 1 : 0);
            return S_OK;
        case kGeoDrawClearanceRegion:
            *value = Variant::I4(clearance_.isEmpty() ? 0 : 1);
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace present
