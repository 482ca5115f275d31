#include "app/Form1.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/RouteCommandState.h"
#include "common/ScaleControls.h"
#include "overlays/ChartComposition.h"
#include "overlays/EditingAids.h"

#include <QLabel>

void PaintRouteEditingAids(TForm1& form, QPainter& canvas, const OverlayContext& view)
{
    if (!CurrentRoute)
        return;
    R_typ& route = *CurrentRoute;
    RouteEditingAidsInput in;
    in.primary = CurrentRoute == &PrimaryRoute;
    in.placed = EnteredPointCount;
    in.pointerOnChart = PointerArea == 0;
    in.moved = DraggedWaypoint;
    in.lastPlaced = StartPoint;
    in.cursor = CursorPoint;
    in.pan = MainChartComposition().ApplyPanOffset({0, 0});
    DrawRouteEditingAids(canvas, view, route, in);
    if (RouteIndexStep == 1 || RouteIndexStep == 2)
        DrawParallelIndexLine(canvas, view, route, RouteIndexLeg, RouteIndexCourse, CursorPosition,
                              form.btnR2 && form.btnR2->isChecked(), in.pan, StartGeo, SecondGeo);

    QLabel* panel = form.WpErrPanel;
    if (!panel || route.id == 0 || route.count < 2)
        return;
    // This runs while the chart is painted: the panel is shown or hidden and the windows placed afterwards,
    // never painted from here (a paint inside a paint draws from a picture being rebuilt).
    const auto place = [&form] {
        QMetaObject::invokeMethod(&form, [&form] { form.ArrangeToolWindows(); }, Qt::QueuedConnection);
    };
    if (route.geometryWarningAny && panel->isHidden()) {
        panel->show();
        panel->raise();
        place();
    } else if (!route.geometryWarningAny && !panel->isHidden()) {
        panel->hide();
        place();
    }
}
