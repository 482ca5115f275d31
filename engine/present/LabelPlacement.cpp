// Text placement of one picture: a grid of squares over the picture lists the boxes taken so far.
#include "engine/present/LabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace present {

namespace {

constexpr int kSquare = 32; // pixels
// How far a text may move off its own offset to find a free place (mm).
constexpr double kMoveMm = 2.0;
// Marks nearer than this to a text's anchor (pixels) belong to its own object's place.
constexpr double kOwnPlacePixels = 0.5;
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

bool LabelPlacer::Free(const QRectF& box, QPointF anchor, bool textsOnly) const
{
    const int x0 = Column(box.left()), x1 = Column(box.right());
    const int y0 = Row(box.top()), y1 = Row(box.bottom());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (std::uint32_t n : cells_[static_cast<std::size_t>(y * columns_ + x)]) {
                const Taken& t = taken_[n];
                if (!t.box.intersects(box) || (t.mark && textsOnly))
                    continue;
                if (t.mark && std::fabs(t.anchor.x() - anchor.x()) <= kOwnPlacePixels &&
                    std::fabs(t.anchor.y() - anchor.y()) <= kOwnPlacePixels)
                    continue;
                return false;
            }
    return true;
}

// Whether the part of the box within the picture lies in the coverage (half a pixel's grace at its edges).
bool LabelPlacer::Within(const QRectF& box, const QRegion* coverage) const
{
    if (!coverage)
        return true;
    const QRectF shown = box.intersected(picture_).adjusted(0.5, 0.5, -0.5, -0.5);
    if (shown.isEmpty())
        return true;
    return QRegion(shown.toAlignedRect()).subtracted(*coverage).isEmpty();
}

void LabelPlacer::Index(const QRectF& box, bool mark, QPointF anchor)
{
    const auto n = static_cast<std::uint32_t>(taken_.size());
    taken_.push_back({box, mark, anchor});
    const int x0 = Column(box.left()), x1 = Column(box.right());
    const int y0 = Row(box.top()), y1 = Row(box.bottom());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            cells_[static_cast<std::size_t>(y * columns_ + x)].push_back(n);
}

void LabelPlacer::Occupy(const QRectF& box, QPointF anchor)
{
    if (!box.isEmpty())
        Index(box, true, anchor);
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

std::optional<QPointF> LabelPlacer::Place(const QRectF& box, const std::u16string& text, const Owner& owner,
                                          bool important, const QRegion* coverage)
{
    if (text.empty() || box.isEmpty())
        return QPointF(0.0, 0.0);
    std::vector<Owner>& seen = byText_[{owner.objectClass, text}];
    for (const Owner& s : seen)
        if (SamePiece(s, owner))
            return std::nullopt;
    if (RepeatsNearby(box, text))
        return std::nullopt;

    // Its own offset first, then moved up, down, left, right and aslant by half the distance allowed, then
    // by all of it.
    const QPointF own = box.topLeft();
    std::vector<QPointF> places{own};
    for (const double d : {kMoveMm * pxPerMm_ / 2.0, kMoveMm * pxPerMm_}) {
        const double a = d * 0.7071067811865476;
        for (const QPointF step : {QPointF(0, -d), QPointF(0, d), QPointF(-d, 0), QPointF(d, 0), QPointF(a, -a),
                                   QPointF(-a, -a), QPointF(a, a), QPointF(-a, a)})
            places.push_back(own + step);
    }
    std::optional<QPointF> chosen;
    std::optional<QPointF> firstWithin;   // where an important text stands when no place is free
    std::optional<QPointF> clearOfTexts;  // where another text stands when only marks take every place
    for (const QPointF& at : places) {
        const QRectF candidate(at, box.size());
        if (!Within(candidate, coverage))
            continue;
        if (!firstWithin)
            firstWithin = at;
        if (Free(candidate, owner.anchor, false)) {
            chosen = at;
            break;
        }
        if (!clearOfTexts && Free(candidate, owner.anchor, true))
            clearOfTexts = at;
    }
    // A text gives way to texts only, never to soundings or symbols alone (a name matters more than the
    // figures it covers).
    if (!chosen)
        chosen = important ? firstWithin : clearOfTexts;
    if (!chosen)
        return std::nullopt;
    const QRectF placed(*chosen, box.size());
    placed_.push_back({text, owner.objectClass, placed});
    Index(placed, false, owner.anchor);
    seen.push_back(owner);
    return *chosen - own;
}

} // namespace present
