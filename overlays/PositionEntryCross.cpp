/*
 * Marks the stored chart position with a crosshair while either of two tool windows is visible.
 * DrawPositionEntryCross decides whether to draw from the shared chartCursor and the window
 * lookup; DrawPositionCross projects and paints.
 */
#include "overlays/PositionEntryCross.h"

#include "overlays/GdiShapes.h"
#include "state/ChartCursor.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"

#include <QPainter>

namespace {

using overlaydraw::GdiEllipse;

bool Shown(const char* window)
{
    const QWidget* w = FindToolWindow(window);
    return w && w->isVisible();
}

} // namespace

void DrawPositionCross(QPainter& canvas, const OverlayContext& view, const GeoPoint& at)
{
    const TPoint p = view.Screen(at);
    canvas.save();
    canvas.setPen(QPen(ToQColor(UiColours.UserColours[1]), 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawLine(p.x - 20, p.y, p.x + 20, p.y);
    canvas.drawLine(p.x, p.y - 20, p.x, p.y + 20);
    GdiEllipse(canvas, p.x - 10, p.y - 10, p.x + 10, p.y + 10);
    canvas.restore();
}

void DrawPositionEntryCross(QPainter& canvas, const OverlayContext& view)
{
    // Both coordinates at zero mean no position; a zero in just one of them still draws.
    if (chartCursor.WeatherGraphGeo.lon == 0 && chartCursor.WeatherGraphGeo.lat == 0)
        return;
    if (Shown("PositionDlg") || Shown("MarCalc"))
        DrawPositionCross(canvas, view, chartCursor.WeatherGraphGeo);
}
