// Text placement of one picture: a grid of squares over the picture lists the boxes placed so far.
#include "engine/present/LabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace present {

namespace {

constexpr int kSquare = 32; // pixels
// Room left between an anchor and a text moved off its own offset (mm): clear of the object's symbol.
constexpr double kGapMm = 1.5;
// How near the copies of one text of a point object in two cells stand (mm). (The pieces of a cut line or
// area are named at their own middles, which may lie far apart: they are known by their touching.)
constexpr double kSeamReachMm = 3.0;
// How near (in text heights between the boxes) a text that reads as one already placed is taken for a
// repeat of it: the same name from two objects or two cells.
constexpr double kRepeatReachHeights = 2.0;

} // namespace

LabelPlacer::LabelPlacer(QSize picture, double pxPerMm)
    : picture_(QPointF(0.0, 0.0), QSizeF(picture)), pxPerMm_(pxPerMm),
      columns_(std::max(1, (picture.width() + kSquare - 1) / kSquare)),
      rows_(std::max(1, (picture.height() + kSquare - 1) / kSquare)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_))
{
}

int LabelPlacer::Column(double x) const
{
    return std::clamp(static_cast<int>(std::floor(x / kSquare)), 0, columns_ - 1);
}

int LabelPlacer::Row(double y) const
{
    return std::clamp(static_cast<int>(std::floor(y / kSquare)), 0, rows_ - 1);
}

bool LabelPlacer::Free(const QRectF& box, bool clearOfSoundings) const
{
    const int x0 = Column(box.left()), x1 = Column(box.right());
    const int y0 = Row(box.top()), y1 = Row(box.bottom());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (std::uint32_t n : cells_[static_cast<std::size_t>(y * columns_ + x)])
                if ((clearOfSoundings || !taken_[n].sounding) && taken_[n].box.intersects(box))
                    return false;
    return true;
}

void LabelPlacer::Index(const QRectF& box, bool sounding)
{
    const auto n = static_cast<std::uint32_t>(taken_.size());
    taken_.push_back({box, sounding});
    const int x0 = Column(box.left()), x1 = Column(box.right());
    const int y0 = Row(box.top()), y1 = Row(box.bottom());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            cells_[static_cast<std::size_t>(y * columns_ + x)].push_back(n);
}

void LabelPlacer::Occupy(const QRectF& box)
{
    if (!box.isEmpty())
        Index(box, true);
}

bool LabelPlacer::RepeatsNearby(const QRectF& box, const std::u16string& text) const
{
    const double reach = kRepeatReachHeights * box.height();
    const QRectF near = box.adjusted(-reach, -reach, reach, reach);
    // (one cut by the picture's edges is not read whole: it hides no repeat)
    for (const PlacedLabel& p : placed_)
        if (p.text == text && p.box.intersects(near) && picture_.contains(p.box))
            return true;
    return false;
}

// Whether two texts name pieces of one object, cut at a cell seam.
bool LabelPlacer::SamePiece(const Owner& a, const Owner& b) const
{
    if (a.dataset == b.dataset)
        return false;
    if (std::hypot(a.anchor.x() - b.anchor.x(), a.anchor.y() - b.anchor.y()) <= kSeamReachMm * pxPerMm_)
        return true;
    // (grown by a pixel: the pieces meet along the seam)
    return !a.extent.isNull() && !b.extent.isNull() &&
           a.extent.adjusted(-1, -1, 1, 1).intersects(b.extent.adjusted(-1, -1, 1, 1));
}

std::optional<QPointF> LabelPlacer::Place(const QRectF& box, const std::u16string& text, const Owner& owner)
{
    if (text.empty() || box.isEmpty())
        return QPointF(0.0, 0.0);
    std::vector<Owner>& seen = byText_[{owner.objectClass, text}];
    for (const Owner& s : seen)
        if (SamePiece(s, owner))
            return std::nullopt;
    if (RepeatsNearby(box, text))
        return std::nullopt;

    // Its own offset first, then right, left, above and below the anchor, then the corners around it.
    const double gap = kGapMm * pxPerMm_;
    const double w = box.width(), h = box.height();
    const QPointF anchor = owner.anchor;
    const double right = anchor.x() + gap, left = anchor.x() - gap - w;
    const double above = anchor.y() - gap - h, below = anchor.y() + gap;
    const double middleX = anchor.x() - w / 2.0, middleY = anchor.y() - h / 2.0;
    const QPointF places[] = {box.topLeft(),    {right, middleY}, {left, middleY},
                              {middleX, above}, {middleX, below}, {right, above},
                              {right, below},   {left, above},    {left, below}};
    for (const bool clearOfSoundings : {true, false})
        for (const QPointF& at : places) {
            const QRectF candidate(at, box.size());
            // (beyond the edges no sounding is known: clear of them means within the picture)
            if ((clearOfSoundings && !picture_.contains(candidate)) || !Free(candidate, clearOfSoundings))
                continue;
            placed_.push_back({text, owner.objectClass, candidate});
            Index(candidate, false);
            seen.push_back(owner);
            return at - box.topLeft();
        }
    return std::nullopt;
}

} // namespace present
