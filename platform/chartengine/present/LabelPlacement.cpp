// Text placement of one picture: a grid of squares over the picture lists the boxes placed so far.
#include "platform/chartengine/present/LabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace present {

namespace {

constexpr int kSquare = 32; // pixels
// Room left between an anchor and a text moved off its own offset (mm): clear of the object's symbol.
constexpr double kGapMm = 1.5;
// How near the copies of one text of an object cut at a seam stand (mm). The pieces of a cut line or area
// are named at their own middles, which may lie some way apart.
constexpr double kSeamReachMm = 20.0;

} // namespace

LabelPlacer::LabelPlacer(QSize picture, double pxPerMm)
    : pxPerMm_(pxPerMm), columns_(std::max(1, (picture.width() + kSquare - 1) / kSquare)),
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

bool LabelPlacer::Free(const QRectF& box) const
{
    const int x0 = Column(box.left()), x1 = Column(box.right());
    const int y0 = Row(box.top()), y1 = Row(box.bottom());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (std::uint32_t n : cells_[static_cast<std::size_t>(y * columns_ + x)])
                if (placed_[n].box.intersects(box))
                    return false;
    return true;
}

void LabelPlacer::Index(std::size_t n)
{
    const QRectF& box = placed_[n].box;
    const int x0 = Column(box.left()), x1 = Column(box.right());
    const int y0 = Row(box.top()), y1 = Row(box.bottom());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            cells_[static_cast<std::size_t>(y * columns_ + x)].push_back(static_cast<std::uint32_t>(n));
}

std::optional<QPointF> LabelPlacer::Place(const QRectF& box, QPointF anchor, std::int32_t objectClass,
                                          const std::u16string& text, std::uintptr_t dataset)
{
    if (text.empty() || box.isEmpty())
        return QPointF(0.0, 0.0);
    std::vector<Seen>& seen = byText_[{objectClass, text}];
    const double reach = kSeamReachMm * pxPerMm_;
    for (const Seen& s : seen)
        if (s.dataset != dataset && std::hypot(s.anchor.x() - anchor.x(), s.anchor.y() - anchor.y()) <= reach)
            return std::nullopt;

    // Its own offset first, then right, left, above and below the anchor, then the corners around it.
    const double gap = kGapMm * pxPerMm_;
    const double w = box.width(), h = box.height();
    const double right = anchor.x() + gap, left = anchor.x() - gap - w;
    const double above = anchor.y() - gap - h, below = anchor.y() + gap;
    const double middleX = anchor.x() - w / 2.0, middleY = anchor.y() - h / 2.0;
    const QPointF places[] = {box.topLeft(),    {right, middleY}, {left, middleY},
                              {middleX, above}, {middleX, below}, {right, above},
                              {right, below},   {left, above},    {left, below}};
    for (const QPointF& at : places) {
        const QRectF candidate(at, box.size());
        if (!Free(candidate))
            continue;
        placed_.push_back({text, objectClass, candidate});
        Index(placed_.size() - 1);
        seen.push_back({anchor, dataset});
        return at - box.topLeft();
    }
    return std::nullopt;
}

} // namespace present
