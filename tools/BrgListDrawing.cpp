// The lines of the bearing list on the chart.
#include "tools/BrgListDrawing.h"

#include "common/DayCountDate.h"
#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "state/DrawingColours.h"
#include "platform/geodesy/cmgbase.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The result is four digits with leading zeros and no separator, so 9:07 gives "0907"; the date is
// dropped.
std::string HourMinute(double time)
{
    DateTimeParts t;
    DecodeDayCountDate(time, t);
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", t.hour, t.minute);
    return text;
}

} // namespace

void DrawRangeTick(QPainter& canvas, const OverlayContext& view, int count, double direction, int x, int y)
{
    constexpr double kHalfPi = std::numbers::pi / 2;
    // d is a quarter turn past the direction, so the stroke ends at d - 90 and d + 90 degrees lie
    // across a line of that bearing. Direction 0 with a displayFactor of 1 gives a level stroke
    // from x + 15 to x - 15.
    double d = direction + kHalfPi;
    // Here 9 is a switch and not a number of strokes: it becomes 1, and the else keeps the chart
    // rotation out of the angle.
    if (count == 9)
        count = 1;
    else if (view.chartRotation != 0)
        d -= deg2rad(view.chartRotation);
    for (int i = 0; i < count; ++i) {
        const int e = static_cast<int>(view.displayFactor * 15);
        const QPoint stroke[3] = {
            {x + static_cast<int>(e * std::cos(d - kHalfPi)), y + static_cast<int>(e * std::sin(d - kHalfPi))},
            {x, y},
            {x + static_cast<int>(e * std::cos(d + kHalfPi)), y + static_cast<int>(e * std::sin(d + kHalfPi))},
        };
        canvas.drawPolyline(stroke, 3);
        // Screen y grows downwards, so the step goes back against the bearing: direction 0 puts
        // the next stroke 8 pixels lower.
        x += static_cast<int>(8 * std::cos(d));
        y += static_cast<int>(8 * std::sin(d));
    }
}

void DrawBearingLines(QPainter& canvas, const OverlayContext& view, const std::vector<TBearings>& lines)
{
    // The painter is not saved here: the caller gets it back without a brush and, after at least
    // one line, with the last line's pen.
    canvas.setBrush(Qt::NoBrush);
    for (const TBearings& b : lines) {
        QPen pen(ToQColor(DrawingColours.NINFO), b.selected ? 4 : 2);
        canvas.setPen(pen);
        const TPoint f = view.Screen(b.from);
        const TPoint t = view.Screen(b.to);
        const double direction = deg2rad(b.bearing);
        if (b.anchored)
            canvas.drawEllipse(QPoint(t.x, t.y), 4, 4);
        else
            DrawDirectionArrows(canvas, view, 1, direction, t.x, t.y);
        canvas.drawLine(f.x, f.y, t.x, t.y);
        if (b.type == 4) {
            // The tick goes to the end without the anchor circle, which is drawn at the to end.
            const TPoint at = b.anchored ? f : t;
            DrawRangeTick(canvas, view, 1, direction, at.x, at.y);
            DrawInfoLabel(canvas, view, HourMinute(b.time), false, false, std::string(), b.bearing, t, f);
        } else {
            DrawInfoLabel(canvas, view, HourMinute(b.time), false, false, b.note, b.bearing, t, f);
        }
        canvas.setPen(pen);
    }
}

void DrawReAnchorPreview(QPainter& canvas, const OverlayContext& view, const TBearings& line,
                         const GeoPoint& cursorGeo, TPoint cursor, TPoint offset)
{
    canvas.save();
    const TBearings moved = ReAnchored(line, cursorGeo);
    // Both ends get the same offset, so the preview keeps its shape while the chart is dragged.
    TPoint p = view.Screen(moved.from);
    p.x += offset.x;
    p.y += offset.y;
    const TPoint c{cursor.x + offset.x, cursor.y + offset.y};
    const int width = line.selected ? 4 : 2;
    canvas.setPen(QPen(ToQColor(DrawingColours.NINFO), width));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawEllipse(QPoint(c.x, c.y), 4, 4);
    if (line.type == 4) {
        DrawRangeTick(canvas, view, 1, deg2rad(line.bearing), p.x, p.y);
        DrawInfoLabel(canvas, view, HourMinute(line.time), false, false, std::string(), line.bearing, c, p);
    } else {
        DrawInfoLabel(canvas, view, HourMinute(line.time), false, false, line.note, line.bearing, c, p);
    }
    DrawStyledLine(canvas, DrawingColours.NINFO, 2, width, c, p);
    canvas.restore();
}
