/*
 * Gathers the main window's pointer and route entry state into one input and draws the editing
 * aids of the current route from it. A parallel index line follows while a new one is being
 * entered. The warning panel is set last, because drawing the aids can raise the route's warning.
 */
#include "app/Form1.h"
#include "mainwindow/ChartCursor.h"
#include "mainwindow/CursorModes.h"
#include "mainwindow/RouteCommandState.h"
#include "mainwindow/RouteEntryState.h"
#include "mainwindow/ScaleControls.h"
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
    if (RouteIndexStep == 1)
        DrawParallelIndexLine(canvas, view, route, RouteIndexLeg, RouteIndexCourse, CursorPosition,
                              form.btnR2 && form.btnR2->isChecked(), in.pan, StartGeo, SecondGeo);

    QLabel* panel = form.WpErrPanel;
    if (!panel || route.id == 0 || route.count < 2)
        return;
    // The panel changes only when its state differs from the warning, so the tool windows are not
    // rearranged at every paint.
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
