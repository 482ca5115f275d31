#include "overlays/ExternalObjectLayer.h"

#include "app/UiColours.h"
#include "common/Colours.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/ExternalObjectSentences.h"
#include "sensors/SensorDataAge.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kMarkHalf = 4;

QPoint Shifted(const OverlayContext& view, const GeoPoint& g, TPoint offset)
{
    const TPoint p = view.Screen(g);
    return {p.x + offset.x, p.y + offset.y};
}

// The contour's points around the reference position, in block order.
QPolygon Contour(const OverlayContext& view, TPoint offset)
{
    QPolygon polygon;
    const ExternalObjectRecord& e = ExternalObjects;
    for (int i = 0; i < kExternalContourPoints; ++i) {
        if (e.contourRange[i] <= 0.0)
            continue;
        GeoPoint at;
        DirPosComputation(&e.position, &at, deg2rad(e.contourBearing[i]), e.contourRange[i], 0);
        polygon << Shifted(view, at, offset);
    }
    return polygon;
}

} // namespace

void DrawExternalObjects(QPainter& canvas, const OverlayContext& view, TPoint offset)
{
    const ExternalObjectRecord& e = ExternalObjects;
    const QColor colour = ToQColor(UserColours[5]);
    canvas.save();
    canvas.setPen(QPen(colour, 2));
    canvas.setBrush(Qt::NoBrush);
    if (SensorDataAge[kExternalContourAge] > 0 && e.position != GeoPoint{}) {
        const QPolygon contour = Contour(view, offset);
        if (contour.size() > 1)
            canvas.drawPolyline(contour);
        const QPoint p = Shifted(view, e.position, offset);
        canvas.drawEllipse(p, kMarkHalf, kMarkHalf);
    }
    if (SensorDataAge[kExternalPointAge] > 0) {
        QPolygon list;
        for (int i = 0; i < kExternalListPoints; ++i)
            if (e.points[i] != GeoPoint{})
                list << Shifted(view, e.points[i], offset);
        if (list.size() > 1)
            canvas.drawPolyline(list);
        canvas.setBrush(colour);
        for (int i = kExternalListPoints; i < kExternalPoints; ++i)
            if (e.points[i] != GeoPoint{}) {
                const QPoint p = Shifted(view, e.points[i], offset);
                canvas.drawRect(p.x() - kMarkHalf, p.y() - kMarkHalf, 2 * kMarkHalf, 2 * kMarkHalf);
            }
    }
    canvas.restore();
}
