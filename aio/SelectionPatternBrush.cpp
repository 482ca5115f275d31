/*
 * Paints one small tile with a diamond edge in the asked colour and hands it out as a texture
 * brush. GetSelectionBrush keeps the tile and, through SameRgba, compares each new colour with the
 * one the tile was painted in, not with the last one asked for, so tiny steps cannot add up
 * unnoticed. The output brush is emptied first, so a failed call leaves no old pattern in it.
 */
#include "aio/SelectionPatternBrush.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace aio {

bool SameRgba(const std::array<float, 4>& a, const std::array<float, 4>& b)
{
    constexpr double kTolerance = 1.1920929e-7; // 2^-23
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(static_cast<double>(a[i]) - static_cast<double>(b[i])) > kTolerance)
            return false;
    return true;
}

SDKResult SelectionPatternBrush::GetSelectionBrush(const QColor& colour, QBrush* out)
{
    if (!out)
        return sdkr::kNullPointer;
    *out = QBrush();
    if (!colour.isValid())
        return sdkr::kNullPointer;
    const QColor rgb = colour.toRgb();
    const std::array<float, 4> rgba{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    if (cached_ && !SameRgba(rgba, cachedColour_))
        cached_ = false;
    if (!cached_) {
        // The diamond's corners lie size/2 from the tile's origin corner; only its edge from (0, s/2) to
        // (s/2, 0) falls inside the tile, the tiles together draw the diamonds.
        const auto s = static_cast<float>(kPatternSize);
        QImage tile(kPatternSize, kPatternSize, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainterPath diamond;
        // `s` is a float, so s / 2 is 3.5; dividing the int 7 would put the corners at 3.
        diamond.moveTo(-s / 2, 0);
        diamond.lineTo(0, s / 2);
        diamond.lineTo(s / 2, 0);
        diamond.lineTo(0, -s / 2);
        diamond.closeSubpath();
        QPainter painter(&tile);
        QPen pen(rgb, kStrokeWidth);
        pen.setMiterLimit(10.0);
        painter.strokePath(diamond, pen);
        painter.end();
        cachedBrush_ = QBrush(tile);
        cachedColour_ = rgba;
        cached_ = true;
        ++builds_;
    }
    *out = cachedBrush_;
    return sdkr::kOk;
}

} // namespace aio
