// The chart window's chart picture and screen picture.
#include "overlays/ChartComposition.h"

#include "common/ScreenRedraw.h"
#include "overlays/OverlayPrimitives.h"
#include "platform/vcl/PictureMemory.h"
#include "state/MainWindowState.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kRedrawReasonUnrequested = 91;

TRect Union(const TRect& a, const TRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

void ChartComposition::Resize(int width, int height)
{
    if (width == chartBitmap_.width() && height == chartBitmap_.height())
        return;
    const QSize size(std::max(width, 0), std::max(height, 0));
    chartBitmap_ = MakeRecycledImage(size, QImage::Format_RGB32);
    screenBitmap_ = MakeRecycledImage(size, QImage::Format_RGB32);
    chartBitmap_.fill(Qt::black);
    screenBitmap_.fill(Qt::black);
    chartValid_ = false;
}

void ChartComposition::RedrawChart()
{
    if (panDragActive || chartBitmap_.isNull())
        return;
    panOffset = {};
    {
        QPainter chart(&chartBitmap_);
        if (steps.paintChart)
            steps.paintChart(chart);
        chart.resetTransform();
        // A redraw nobody asked for names itself.
        if (mainWindowState.RedrawReason == 0)
            mainWindowState.RedrawReason = kRedrawReasonUnrequested;
        if (steps.drawStatic)
            steps.drawStatic(chart, false);
    }
    chartValid_ = true;
    PendingRedrawRect.rect = {0, 0, chartBitmap_.width(), chartBitmap_.height()};
    // The first time mark after a redraw is always drawn.
    if (marks)
        marks->LastTimeMark = {};
}

TRect ChartComposition::RefreshChartScreen(bool newData, const TRect* start)
{
    if (screenBitmap_.isNull())
        return {};
    const TRect whole{0, 0, screenBitmap_.width(), screenBitmap_.height()};
    TRect copy;
    {
        ScopedLock lock(chartLock_);
        QPainter screen(&screenBitmap_);
        if (panDragActive) {
            PendingRedrawRect.rect = whole;
            screen.fillRect(0, 0, whole.right, whole.bottom, ToQColor(background));
        }
        // Where the previous refresh drew its live layer (the whole window after a redraw).
        const TRect previous = PendingRedrawRect.rect;
        try {
            screen.drawImage(panOffset.x, panOffset.y, chartBitmap_);
        } catch (...) {
            // The live layer is drawn over the old contents.
        }
        if (start != nullptr) {
            PendingRedrawRect.rect = *start;
            PendingRedrawRect.isSet = true;
        } else {
            PendingRedrawRect.isSet = false;
        }
        if (steps.drawLive) {
            // Live elements are computed from the chart; the offset moves them with the dragged picture.
            screen.translate(panOffset.x, panOffset.y);
            steps.drawLive(screen, newData);
        }
        copy = PendingRedrawRect.isSet ? Union(previous, PendingRedrawRect.rect) : previous;
    }
    // A first element far off the window stores its rectangle unclamped; the copy stays on the window.
    return {std::max(copy.left, 0), std::max(copy.top, 0), std::min(copy.right, whole.right),
            std::min(copy.bottom, whole.bottom)};
}

ChartComposition& MainChartComposition()
{
    static ChartComposition composition;
    return composition;
}
