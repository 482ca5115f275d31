/*
 * Paints the objects that other equipment reports onto the live layer, straight from the shared
 * TargetTable.ExternalObjects record. DrawExternalObjects sets the pen and lets the age of each of
 * the two data sets decide whether its grid or its polygons are drawn. Both turn positions into
 * screen points with Shifted and join them through a PenPath, and Cover adds the drawn points to
 * the invalid rectangle.
 */
#include "overlays/ExternalObjectLayer.h"

#include "chartengine/MapViewingGroup.h"
#include "common/Colours.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "platform/geodesy/cmgbase.h"
#include "presentation/DisplayPresets.h"
#include "sensors/SensorDataAge.h"
#include "state/UiColours.h"
#include "targets/ExternalObjectSentences.h"
#include "targets/TargetTable.h"

#include <QPainter>

#include <optional>

namespace {

using overlaydraw::GdiEllipse;

// The caller's offset is added after the projection, so the shapes move with it.
QPoint Shifted(const OverlayContext& view, const GeoPoint& g, TPoint offset)
{
    const TPoint p = view.Screen(g);
    return {p.x + offset.x, p.y + offset.y};
}

// The four distances are relative to p, so left and top are negative: for p at 100,50 the grid's
// -7, -7, 8, 8 marks 93,43 to 108,58.
void Cover(const QPoint& p, int left, int top, int right, int bottom)
{
    AddToInvalidRect({p.x() + left, p.y() + top, p.x() + right, p.y() + bottom});
}

// A pen that remembers where it stands, as the lines of a row or polygon go on from the last point.
class PenPath {
public:
    explicit PenPath(QPainter& canvas) : canvas_(canvas) {}
    void MoveTo(const QPoint& p) { at_ = p; }
    // Without an earlier point nothing is drawn and the point only becomes the start of the path.
    void LineTo(const QPoint& p)
    {
        if (at_)
            canvas_.drawLine(*at_, p);
        at_ = p;
    }

private:
    QPainter& canvas_;
    std::optional<QPoint> at_;
};

// Nine rows of nine points at the reported ranges and bearings from the reported position; a point
// without range is left out.
void DrawGrid(QPainter& canvas, const OverlayContext& view, TPoint offset)
{
    const ExternalObjectRecord& e = TargetTable.ExternalObjects;
    PenPath pen(canvas);
    for (int r = 0; r < kReceivedGridSize; ++r)
        for (int c = 0; c < kReceivedGridSize; ++c) {
            // The points are stored row by row: row 2, column 3 is entry 9 * 2 + 3 = 21.
            const int k = kReceivedGridSize * r + c;
            if (static_cast<float>(e.contourRange[k]) == 0.0f)
                continue;
            GeoPoint at;
            DirPosComputation(&e.position, &at, deg2rad(e.contourBearing[k]), e.contourRange[k], 0);
            const QPoint p = Shifted(view, at, offset);
            if (c == 0)
                pen.MoveTo(p);
            else
                pen.LineTo(p);
            GdiEllipse(canvas, p.x() - 2, p.y() - 2, p.x() + 3, p.y() + 3);
            Cover(p, -7, -7, 8, 8);
        }
}

bool Set(const GeoPoint& g)
{
    // Zero in either coordinate marks a point as not given.
    return g.lon != 0 && g.lat != 0;
}

// Polygons of five points, open, numbered at their last point; then the further line of single points.
void DrawPolygons(QPainter& canvas, const OverlayContext& view, TPoint offset)
{
    const ExternalObjectRecord& e = TargetTable.ExternalObjects;
    for (int n = 0; n < kReceivedPolygons; ++n) {
        const GeoPoint* points = &e.points[kReceivedPolygonPoints * n];
        // A polygon without its first point is skipped whole, so p holds a real screen point by
        // the time the number is drawn.
        if (!Set(points[0]))
            continue;
        PenPath pen(canvas);
        QPoint p;
        for (int i = 0; i < kReceivedPolygonPoints; ++i) {
            // A position the sentence could not give stays unset: no line runs to latitude 0.
            if (!Set(points[i]))
                continue;
            p = Shifted(view, points[i], offset);
            if (i == 0)
                pen.MoveTo(p);
            else
                pen.LineTo(p);
            if (i < kReceivedPolygonPoints - 1)
                Cover(p, -2, -2, 2, 2);
        }
        overlaydraw::GdiTextOut(canvas, p.x() + 3, p.y() - 6, QString::number(n + 1),
                                UiColours.UserColours[5]);
        // The box reaches further right and down here to take in the number as well as the last
        // point.
        Cover(p, -2, -2, 20, 10);
    }
    PenPath pen(canvas);
    bool first = true;
    for (int i = kExternalListPoints; i < kExternalPoints; ++i) {
        // An unset point is passed over, so the line joins the set points on either side of it.
        if (!Set(e.points[i]))
            continue;
        const QPoint p = Shifted(view, e.points[i], offset);
        if (first)
            pen.MoveTo(p);
        else
            pen.LineTo(p);
        first = false;
        Cover(p, -2, -2, 2, 2);
    }
}

} // namespace

void DrawExternalObjects(QPainter& canvas, const OverlayContext& view, TPoint offset)
{
    if (PresetDisplayCategory(DisplayPresets.CurrentDisplayPreset) == kDisplayCategoryStandard)
        return;
    canvas.save();
    canvas.setPen(QPen(ToQColor(UiColours.UserColours[5]), 2));
    canvas.setBrush(Qt::NoBrush);
    if (SensorData.SensorDataAge[kExternalContourAge] >= 1)
        DrawGrid(canvas, view, offset);
    if (SensorData.SensorDataAge[kExternalPointAge] >= 1)
        DrawPolygons(canvas, view, offset);
    canvas.restore();
}
