// The bearing list in the main window: the radar's cursor the bearing tool takes range lines from, left
// clicks that re-anchor, and the lines on the chart.
#include "chartengine/MapView.h"
#include "overlays/LiveToolMarks.h"
#include "overlays/ViewOverlayContext.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowLink.h"
#include "state/SharedTables.h"
#include "tools/BrgList.h"

#include <QPushButton>
#include <QWidget>

bool RadarCursorOnChart(TPoint& at)
{
    if (OwnShipState.radarCursorRange == 0 || !g_map)
        return false;
    // Where the live layer draws its cross.
    GeoPoint end = RadarCursorPosition(SharedTables.OwnShipPosition, OwnShipState.heading);
    return g_map->GeoToPoint(&end, &at);
}

void DrawBearingListLines(QPainter& canvas)
{
    if (!BrgList || !BrgList->isVisible() || !g_map || !MainWindow() || !MainWindow()->ChartArea())
        return;
    const OverlayContext view = MakeOverlayContext(
        g_map, TRect{0, 0, MainWindow()->ChartArea()->width(), MainWindow()->ChartArea()->height()});
    BrgList->DrawBearings(canvas, view);
}

void InstallBearingListCommands()
{
    SetCursorRowHandler(CursorRow::BearingListMove, [](const CursorClick&) {
        if (BrgList && BrgList->isVisible() && BrgList->btnReAnchor->isChecked())
            BrgList->MoveSelected();
        return true;
    });
    SetCursorRowHandler(CursorRow::BearingListReAnchorOff, [](const CursorClick&) {
        if (BrgList)
            BrgList->btnReAnchor->setChecked(false);
        return true;
    });
}
