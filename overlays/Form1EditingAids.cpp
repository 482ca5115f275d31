#include "app/Form1.h"
#include "mainwindow/ChartCursor.h"
#include "mainwindow/CursorModes.h"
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

    QLabel* panel = form.WpErrPanel;
    if (!panel || route.id == 0 || route.count < 2)
        return;
    if (route.geometryWarningAny && panel->isHidden()) {
        panel->show();
        panel->raise();
        panel->repaint();
        form.ArrangeToolWindows();
    } else if (!route.geometryWarningAny && !panel->isHidden()) {
        panel->hide();
        form.ArrangeToolWindows();
    }
}
