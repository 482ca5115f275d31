// The bearing list in the main window: the bearing tool's middle clicks add lines through its hooks, left
// clicks re-anchor, and the chart draws the lines.
#include "chartengine/MapView.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/BearingToolState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowLink.h"
#include "state/SharedTables.h"
#include "tools/BrgList.h"

#include <QPushButton>
#include <QWidget>

namespace {

// The radar's cursor on the chart: its bearing and range from own ship.
bool RadarCursorOnChart(TPoint& at)
{
    if (OwnShipState.radarCursorRange == 0 || !g_map)
        return false;
    GeoPoint end = SharedTables.OwnShipPosition;
    DirPosComputation(&SharedTables.OwnShipPosition, &end, deg2rad(OwnShipState.radarCursorBearing),
                      OwnShipState.radarCursorRange * 0.01, 0);
    return g_map->GeoToPoint(&end, &at);
}

} // namespace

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
    // The bearing tool's middle clicks add their lines here.
    bearingTool.BearingToolHooks.addBearing = [](int kind) {
        if (BrgList)
            BrgList->AddBearing(kind, 0.0);
    };
    bearingTool.BearingToolHooks.radarCursorPoint = RadarCursorOnChart;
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
