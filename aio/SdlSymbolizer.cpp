/*
 * Works in two steps: CreateVisualObject fixes a drawing reference, a width and the current
 * palette's colours in an object, and Symbolize paints that object over a path. The palette must
 * therefore be set before objects are made, as a later change does not reach them, while the
 * pixels a millimetre are read at drawing time. The mutex guards just these two settings and is
 * not held while painting.
 */
#include "aio/SdlSymbolizer.h"

#include "engine/present/LibrarySprites.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace sdl {

namespace {

// S-52 line widths are counted in units of 0.32 mm.
constexpr double kLineUnitMm = 0.32;

bool ParseWidth(const std::string& text, std::int32_t* width)
{
    // At most three digits keeps the value at 999 or below, so it cannot overflow. *width is
    // written only on success, so a colour text tried here leaves an earlier width alone.
    if (text.empty() || text.size() > 3)
        return false;
    std::int32_t w = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        w = w * 10 + (c - '0');
    }
    *width = w;
    return true;
}

} // namespace

Symbolizer::Symbolizer(std::shared_ptr<const SymbolSetCatalog> catalogue) : catalogue_(std::move(catalogue))
{
}

SDKResult Symbolizer::SetCurrentPalette(const std::string& palette)
{
    if (!catalogue_ || !catalogue_->GetPaletteManager().HasPalette(palette))
        return sdkr::kWrongArgument;
    const std::lock_guard<std::mutex> guard(mutex_);
    palette_ = palette;
    return sdkr::kOk;
}

std::string Symbolizer::CurrentPalette() const
{
    const std::lock_guard<std::mutex> guard(mutex_);
    return palette_;
}

void Symbolizer::SetPixelsPerMm(double pxPerMm)
{
    // Written as a negated range so that NaN is refused too; a refused value leaves the previous
    // one in force.
    if (!(pxPerMm > 0.1 && pxPerMm < 1000.0))
        return;
    const std::lock_guard<std::mutex> guard(mutex_);
    pxPerMm_ = pxPerMm;
}

SDKResult Symbolizer::CreateVisualObject(std::uint16_t id, const std::vector<std::string>& parameters,
                                         double scale, std::unique_ptr<VisualObject>* out) const
{
    if (!out)
        return sdkr::kNullPointer;
    out->reset();
    const SymbolReference* reference = catalogue_ ? catalogue_->Reference(id) : nullptr;
    if (!reference || !(scale > 0.0 && scale < 1000.0))
        return sdkr::kWrongArgument;
    const std::string palette = CurrentPalette();
    const PaletteManager& palettes = catalogue_->GetPaletteManager();
    auto object = std::make_unique<VisualObject>();
    object->reference = *reference;
    object->scale = scale;
    if (!palettes.Colors(palette, reference->setId, &object->colours))
        return sdkr::kWrongArgument;
    for (const std::string& p : parameters) {
        // A number is tried first, and anything else must split at its first dot: "s52.CHRED" is
        // token CHRED of set s52. If a width or a colour is given twice, the last one counts.
        if (ParseWidth(p, &object->width))
            continue;
        const std::size_t dot = p.find('.');
        if (dot == std::string::npos ||
            !palettes.Color(palette, p.substr(0, dot), p.substr(dot + 1), &object->colour))
            return sdkr::kWrongArgument;
        object->hasColour = true;
    }
    // A colour parameter replaces the whole table, so each pen of the drawing takes it. Without
    // one, outlines and bands use the set's CHBLK.
    if (object->hasColour)
        object->colours.fill(object->colour);
    else
        object->colour = object->colours[present::CHBLK];
    *out = std::move(object);
    return sdkr::kOk;
}

SDKResult Symbolizer::Symbolize(const VisualObject& object, QPainter& painter, const QPainterPath& path) const
{
    const present::PortrayalLibrary* library =
        catalogue_ ? catalogue_->Library(object.reference.setId) : nullptr;
    if (!library || !painter.isActive())
        return sdkr::kWrongArgument;
    double pxPerMm = 0.0;
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        pxPerMm = pxPerMm_ * object.scale;
    }
    const auto& drawings = library->Symbols();
    const present::LibrarySymbol* drawing = nullptr;
    // A negative index means no library drawing. Only the simple line can do without one; the
    // other kinds dereference drawing and need an index of 0 or more.
    if (object.reference.symbol >= 0) {
        if (static_cast<std::size_t>(object.reference.symbol) >= drawings.size())
            return sdkr::kWrongArgument;
        drawing = &drawings[static_cast<std::size_t>(object.reference.symbol)];
    }
    // Pairs with the restore after the switch, which undoes the hint and the clip, so no case may
    // return early.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (object.reference.kind) {
    case SymbolReference::Kind::AreaPattern: {
        const QImage tile = present::LibraryPatternTile(*drawing, pxPerMm, object.colours);
        if (!tile.isNull())
            painter.fillPath(path, QBrush(tile));
        // A width draws a band inside the area's edge, two line units for each: the emphasised look, wider
        // than the half of an outline that falls inside.
        if (object.width > 0) {
            painter.setClipPath(path, Qt::IntersectClip);
            // Half of the pen falls outside the clip, hence 4 units to show 2. Width 3 at 4.9
            // pixels a millimetre gives a pen of 18.8 pixels, of which 9.4 remain visible.
            QPen pen(QColor::fromRgba(object.colour), 4.0 * object.width * kLineUnitMm * pxPerMm);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.strokePath(path, pen);
        }
        break;
    }
    case SymbolReference::Kind::SimpleLine: {
        // Width 5 at 4.9 pixels a millimetre gives 7.84 pixels. A missing or zero width counts as
        // 1, and the line is not drawn thinner than one pixel.
        const double width = std::max(1.0, std::max(1, object.width) * kLineUnitMm * pxPerMm);
        painter.strokePath(path, QPen(QColor::fromRgba(object.colour), width));
        break;
    }
    case SymbolReference::Kind::ComplexLine:
        present::StrokeLibraryLine(painter, *drawing, path, pxPerMm, object.colours);
        break;
    case SymbolReference::Kind::PointSymbol:
        present::PaintLibrarySymbol(painter, *drawing, path.boundingRect().center(), pxPerMm, object.colours);
        break;
    }
    painter.restore();
    return sdkr::kOk;
}

} // namespace sdl
