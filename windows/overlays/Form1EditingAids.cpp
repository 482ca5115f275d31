#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/RouteCommandState.h"
#include "common/ScaleControls.h"
#include "overlays/ChartComposition.h"
#include "overlays/EditingAids.h"

#include <QAbstractButton>
#include <QWidget>

void PaintRouteEditingAids(MainWindowLink& main, QPainter& canvas, const OverlayContext& view)
{
    if (!CurrentRoute)
        return;
    R_typ& route = *CurrentRoute;
    RouteEditingAidsInput in;
    in.primary = CurrentRoute == &PrimaryRoute;
    in.placed = cursorModes.EnteredPointCount;
    in.pointerOnChart = chartCursor.PointerArea == 0;
    in.moved = cursorModes.DraggedWaypoint;
    in.lastPlaced = cursorModes.StartPoint;
    in.cursor = chartCursor.CursorPoint;
    in.pan = MainChartComposition().ApplyPanOffset({0, 0});
    DrawRouteEditingAids(canvas, view, route, in);
    if (RouteCommand.RouteIndexStep == 1 || RouteCommand.RouteIndexStep == 2) {
        const QAbstractButton* route2 = main.Control(MainControl::btnR2).top;
        DrawParallelIndexLine(canvas, view, route, RouteCommand.RouteIndexLeg, RouteCommand.RouteIndexCourse,
                              RouteCommand.CursorPosition, route2 && route2->isChecked(), in.pan,
                              cursorModes.StartGeo, cursorModes.SecondGeo);
    }

    QWidget* panel = main.Area(MainArea::WpErrPanel);
    if (!panel || route.id == 0 || route.count < 2)
        return;
    // This runs while the chart is painted: the panel is shown or hidden and the windows placed afterwards,
    // never painted from here (a paint inside a paint draws from a picture being rebuilt).
    const auto place = [&main] {
        QMetaObject::invokeMethod(
            main.Window(), [&main] { main.ArrangeToolWindows(); }, Qt::QueuedConnection);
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
