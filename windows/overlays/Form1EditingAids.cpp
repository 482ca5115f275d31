/*
 * Draws the helper graphics for a route, a user line, a shape or a mark being entered or edited,
 * as part of painting the chart. PaintRouteEditingAids needs a current route; it copies the shared
 * cursor and mode state into two plain input records and hands those to the drawing functions. The
 * route's aids come first, then the line's, then shapes and marks, and last the parallel index
 * line while one is being entered. On the way it brings the warning panel in step with the route's
 * geometry flag, without laying out windows during the paint.
 */
#include "common/ScaleControls.h"
#include "overlays/ChartComposition.h"
#include "overlays/EditingAids.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/MainWindowLink.h"
#include "state/RouteCommandState.h"
#include "userdb/UserObjectRecords.h"
#include "userdb/UserPointStore.h"

#include <QAbstractButton>
#include <QWidget>

namespace {

// The "Invalid turn !" panel follows the route's warning while the route has an id and two waypoints.
void FollowGeometryWarning(MainWindowLink& main, const R_typ& route)
{
    QWidget* panel = main.Area(MainArea::WpErrPanel);
    // With no id or fewer than two waypoints the panel keeps its present state, shown or hidden.
    if (!panel || route.id == 0 || route.count < 2)
        return;
    // This runs while the chart is painted: the panel is shown or hidden and the windows placed afterwards,
    // never painted from here (a paint inside a paint draws from a picture being rebuilt).
    const auto place = [&main] {
        // The queued call runs from the event loop, after the current paint has returned. Because
        // the main window is the context object, Qt drops the call if that window is destroyed
        // first.
        QMetaObject::invokeMethod(
            main.Window(), [&main] { main.ArrangeToolWindows(); }, Qt::QueuedConnection);
    };
    // Acts only when the flag and the panel disagree, so repeated paints with an unchanged warning
    // queue no further window arrangement.
    if (route.geometryWarningAny && panel->isHidden()) {
        panel->show();
        panel->raise();
        place();
    } else if (!route.geometryWarningAny && !panel->isHidden()) {
        panel->hide();
        place();
    }
}

// The stored points of the line being edited on the chart, the one being moved at the cursor.
std::vector<TPoint> EditedLinePoints(const OverlayContext& view)
{
    std::vector<TPoint> points;
    // An empty result means that no stored line is being edited: the line mode is not 3 or no line
    // id is set.
    if (cursorModes.LineEditMode != 3 || cursorModes.objectEntry.EditedLineId == 0)
        return points;
    for (const ObjectPointRecord& p : ReadUserPoints(cursorModes.objectEntry.EditedLineId)) {
        // The stored record is left alone during a drag; only the drawn copy of the matching point
        // follows the cursor.
        if (p.number == cursorModes.DraggedWaypoint)
            points.push_back(chartCursor.CursorPoint);
        else
            points.push_back(view.Screen({FileUnitsToEngine(p.lon), FileUnitsToEngine(p.lat)}));
    }
    return points;
}

} // namespace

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

    LineEditingAidsInput line;
    line.lineState = cursorModes.LineEditMode;
    line.lineType = cursorModes.LineChoice.type;
    line.colourIndex = cursorModes.LineChoice.colour;
    line.lineBarVisible = cursorModes.ChartTools.lineBarVisible;
    line.areaSelect = cursorModes.AreaSelectActive;
    line.placed = cursorModes.EnteredPointCount;
    line.lastPlaced = cursorModes.StartPoint;
    line.cursor = chartCursor.CursorPoint;
    line.start = cursorModes.StartGeo;
    line.cursorGeo = CursorGeo;
    line.editedPoints = EditedLinePoints(view);
    line.markPlacing = cursorModes.SymbolDrawMode;
    line.markSymbol = cursorModes.SymbolChoice.symbol;
    line.markColour = cursorModes.SymbolChoice.colour;
    line.pan = in.pan;
    // While the route itself is in drawn mode the user line aids are left out; the shape and mark
    // aids below are drawn in either case.
    if (route.mode != kRouteDrawn)
        DrawUserLineEditingAids(canvas, view, line);
    FollowGeometryWarning(main, route);

    DrawShapeAndMarkAids(canvas, view, line);
    // Steps 1 and 2 both draw the index line; the last argument tells the drawing which of the two
    // is active.
    if (RouteCommand.RouteIndexStep == 1 || RouteCommand.RouteIndexStep == 2) {
        const QAbstractButton* route2 = main.Control(MainControl::btnR2).top;
        IndexLineEntryEnds(view, route, RouteCommand.CursorPosition, cursorModes.StartGeo,
                           cursorModes.SecondGeo);
        DrawParallelIndexLine(canvas, view, route, RouteCommand.RouteIndexLeg, RouteCommand.RouteIndexCourse,
                              RouteCommand.CursorPosition, route2 && route2->isChecked(), in.pan,
                              cursorModes.StartGeo, cursorModes.SecondGeo, RouteCommand.RouteIndexStep == 1);
    }
}
