// The zoom frame of rapid scale steps, drawn by the live layer over the chart picture.
#include "overlays/ZoomFrame.h"

#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "state/UiColours.h"

#include <QPainter>

#include <cmath>

namespace {

// Keeps one zoom frame in file-level state shared by the functions below. A frame is worked out
// from the two scales, stored, painted on each draw call, and hidden by a chart redraw once it has
// been painted.
constexpr int kPenWidth = 2;

ZoomFrame shownFrame;
bool frameShown = false;
bool frameDrawn = false;

} // namespace

// On false, `frame` is left untouched.
bool MakeZoomFrame(double scale, double viewScale, int width, int height, TPoint centre, ZoomFrame* frame)
{
    if (viewScale == 0.0 || scale <= 0.0 || width <= 0 || height <= 0)
        return false;
    const bool zoomingIn = scale < viewScale;
    // Smaller scale over larger, halved, so the frame never exceeds the window: scale 5 from view
    // 10 on 1000 x 800 gives 0.25, half sizes 250 and 200.
    const double ratio = zoomingIn ? 0.5 * scale / viewScale : 0.5 * viewScale / scale;
    const int hw = static_cast<int>(std::trunc(width * ratio));
    const int hh = hw * height / width;
    frame->rect = {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
    frame->zoomingIn = zoomingIn;
    frame->cornerLines = scale > viewScale;
    frame->width = width;
    frame->height = height;
    return true;
}

void ShowZoomFrame(const ZoomFrame& frame)
{
    shownFrame = frame;
    frameShown = true;
    // A replaced frame must be painted itself before a redraw may end it.
    frameDrawn = false;
}

void DrawZoomFrame(QPainter& canvas)
{
    if (!frameShown)
        return;
    const ZoomFrame& f = shownFrame;
    const TColor colour = f.zoomingIn ? UiColours.UserColours[1] : DrawingColours.ARPAT;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(QPen(ToQColor(colour), kPenWidth));
    canvas.setBrush(Qt::NoBrush);
    const TRect& r = f.rect;
    // drawRect puts the far edges at left + width and top + height, so the 1 keeps them inside the
    // exclusive right and bottom.
    canvas.drawRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
    if (f.cornerLines) {
        canvas.drawLine(0, 0, r.left, r.top);
        canvas.drawLine(f.width, 0, r.right, r.top);
        canvas.drawLine(0, f.height, r.left, r.bottom);
        canvas.drawLine(f.width, f.height, r.right, r.bottom);
    }
    canvas.restore();
    // The window copy takes the frame in; the next refresh copies the same rectangle again.
    AddToInvalidRect(f.cornerLines ? TRect{0, 0, f.width, f.height}
                                   : TRect{r.left - kPenWidth, r.top - kPenWidth, r.right + kPenWidth,
                                           r.bottom + kPenWidth});
    frameDrawn = true;
}

void EndZoomFrameWithChartRedraw()
{
    // A redraw that comes before the first painting leaves the frame shown.
    if (frameDrawn)
        frameShown = false;
}
