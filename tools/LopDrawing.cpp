/*
 * Paints the calculations window's lines of position on the chart's two overlay layers.
 * InstallLopDrawing hooks in the drawing: the static layer shows the observed slots, the live
 * layer the transferred ones and the line being moved. DrawLops projects each slot's points to the
 * screen, adds the layer's offset, draws, and writes the screen points back to the table without
 * that offset. DrawMovingLop only reads the table.
 */
#include "tools/LopDrawing.h"

#include "common/NavGeometry.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/StaticOverlays.h"
#include "state/ChartCursor.h"
#include "state/DrawingColours.h"
#include "tools/LopTable.h"
#include "tools/MarCalc.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace overlaydraw;

namespace {

TPoint Shifted(TPoint p, TPoint by)
{
    return {p.x + by.x, p.y + by.y};
}

int ScreenDistance(TPoint a, TPoint b)
{
    return static_cast<int>(std::hypot(double(b.x - a.x), double(b.y - a.y)));
}

// The line through A and B to the chart window's edges; A and B themselves when it does not cross them.
void ExtendToEdges(const OverlayContext& view, const GeoPoint& a, const GeoPoint& b, TPoint& sa, TPoint& sb)
{
    // The corners go round the window in order. With fewer than two clip points sa and sb are left
    // alone, so callers must fill them beforehand; the results carry no layer offset.
    const TRect& r = view.chartRect;
    const GeoPoint q1 = view.Geo({r.left, r.top}), q2 = view.Geo({r.right, r.top});
    const GeoPoint q3 = view.Geo({r.right, r.bottom}), q4 = view.Geo({r.left, r.bottom});
    GeoPoint first, second;
    if (ClipGeoLineToQuad(a, b, q1, q2, q3, q4, &first, &second, false) < 2)
        return;
    sa = view.Screen(first);
    sb = view.Screen(second);
}

// Uses the canvas's current pen and brush, so callers set a clear brush first to keep the chart
// visible inside.
void Circle(QPainter& canvas, TPoint c, int radius)
{
    GdiEllipse(canvas, c.x - radius, c.y - radius, c.x + radius, c.y + radius);
}

} // namespace

void DrawLops(QPainter& canvas, const OverlayContext& view, TMarCalc& calc, int firstSlot, TPoint offset)
{
    LopTableRecord& lops = calc.LopTable;
    const int width = firstSlot == 0 ? 2 : 3;
    const TColor colour = DrawingColours.NINFO;
    const bool extend = calc.ckExtendLop->isChecked();
    for (int i = 0; i < kLopCount; ++i) {
        const int slot = firstSlot + i;
        // The observed slot is tested as well because ageing erases only that one at the end of
        // its life; without this test the transferred copy would stay on the chart.
        if (LopSlotEmpty(lops, i) || LopSlotEmpty(lops, slot) || !calc.ckLop[i]->isChecked())
            continue;
        const TPoint a = view.Screen(lops.pointA[slot]);
        const TPoint b = view.Screen(lops.pointB[slot]);
        TPoint sa = Shifted(a, offset), sb = Shifted(b, offset);
        SetPenColour(canvas, colour);
        SetPenWidth(canvas, width);
        SetClearBrush(canvas);
        const std::string text = calc.edText[i]->text().toLatin1().toStdString();
        std::string time;
        if (firstSlot == 0) {
            const QString t = calc.edTime[i]->text();
            // " 14:35" becomes " 1435".
            time = (QStringLiteral(" ") + t.mid(1, 2) + t.mid(4, 2)).toLatin1().toStdString();
        }
        // The time before the line's text, from A towards B.
        const double direction = std::atan2(double(sb.x - sa.x), double(sb.y - sa.y)) * 180.0 / M_PI;
        // Drawn before any extension, so the label is placed by A and B and not by the window's
        // edges.
        DrawInfoLabel(canvas, view, time, false, false, text, direction, sa, sb);
        if (i < 3) {
            if (extend) {
                // Extension works on the points without offset, which is added again afterwards.
                TPoint la = a, lb = b;
                ExtendToEdges(view, lops.pointA[slot], lops.pointB[slot], la, lb);
                sa = Shifted(la, offset);
                sb = Shifted(lb, offset);
            }
            DrawStyledLine(canvas, colour, 0, width, sa, sb);
            if (lops.plainMark[i])
                Circle(canvas, sa, 4);
            else
                DrawDirectionArrows(canvas, view, 1, lops.bearingRad[i], sa.x, sa.y);
        } else {
            Circle(canvas, sa, ScreenDistance(sa, sb));
        }
        // The live copy tells the refresh where it drew.
        if (firstSlot != 0) {
            // These rectangles follow the ends as drawn, so with extension on they lie at the
            // extended ends.
            if (i < 3) {
                AddToInvalidRect({sa.x - 6, sa.y - 20, sa.x + 20, sa.y + 6});
                AddToInvalidRect({sb.x - 2, sb.y - 20, sb.x + 20, sb.y + 2});
                if (!text.empty()) {
                    // Pixel width of the text in the current font; it hides the pen width of the
                    // same name within this block.
                    const int width =
                        canvas.fontMetrics().horizontalAdvance(QString::fromLatin1(text.c_str()));
                    AddToInvalidRect({std::min(sa.x - 6, sb.x - 2), sa.y - 20,
                                      width + std::max(sa.x + 20, sb.x + 20), sa.y + 6});
                }
            } else {
                const int r = ScreenDistance(sa, sb);
                AddToInvalidRect({sa.x - r, sa.y - r, sa.x + r, sa.y + r});
            }
        }
        // The calculations window works out its fix from where the line was drawn.
        lops.screenA[slot] = {sa.x - offset.x, sa.y - offset.y};
        lops.screenB[slot] = {sb.x - offset.x, sb.y - offset.y};
    }
}

void DrawMovingLop(QPainter& canvas, const OverlayContext& view, const TMarCalc& calc, TPoint offset)
{
    if (calc.movingLop < 0)
        return;
    const int i = calc.movingLop;
    const LopTableRecord& lops = calc.LopTable;
    const TPoint a = Shifted(view.Screen(lops.pointA[i]), offset);
    const TPoint b = Shifted(view.Screen(lops.pointB[i]), offset);
    const TPoint cursor = chartCursor.CursorPoint;
    // Both ends move by the same amount, which keeps direction and length, and the offset cancels
    // out. With A at (100,100), B at (160,100) and the cursor at (300,200), the ends become
    // (300,200) and (360,200).
    const TPoint by{cursor.x - a.x, cursor.y - a.y};
    const TPoint sa = Shifted(a, by), sb = Shifted(b, by);
    const TColor colour = DrawingColours.NINFO;
    SetPenColour(canvas, colour);
    SetPenWidth(canvas, 1);
    SetClearBrush(canvas);
    Circle(canvas, cursor, 4);
    if (i < 3) {
        TPoint la = sa, lb = sb;
        if (calc.ckExtendLop->isChecked()) {
            const GeoPoint ga = view.Geo(sa), gb = view.Geo(sb);
            ExtendToEdges(view, ga, gb, la, lb);
        }
        DrawStyledLine(canvas, colour, 2, 2, lb, la);
    } else {
        QPen pen = canvas.pen();
        pen.setStyle(Qt::DotLine);
        pen.setWidth(2);
        canvas.setPen(pen);
        Circle(canvas, cursor, ScreenDistance(sa, sb));
    }
}

// The hooks read MarCalc at each refresh, so they can be installed before the window exists. The
// font must be set before DrawLops, which measures its label text with it.
void InstallLopDrawing(StaticOverlayHooks& steps, LiveOverlayHooks& live)
{
    steps.linesOfPosition = [](QPainter& canvas, const OverlayContext& view) {
        SetFont(canvas, "Arial", 10, false);
        if (MarCalc)
            DrawLops(canvas, view, *MarCalc, 0, {0, 0});
    };
    live.linesOfPosition = [](QPainter& canvas, const OverlayContext& view, TPoint offset) {
        if (MarCalc) {
            MarCalc->ShowRangeBearingReadout();
            DrawMovingLop(canvas, view, *MarCalc, offset);
        }
        SetFont(canvas, "Arial", 10, true);
        if (MarCalc)
            DrawLops(canvas, view, *MarCalc, 6, offset);
    };
}
