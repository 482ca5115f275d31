// The main window's live layer: own ship, past track and targets over the engine picture of the main view.
#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/OwnShipUpdate.h"
#include "chartengine/MapView.h"
#include "overlays/ChartFollowing.h"
#include "overlays/LiveTargets.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/RouteLayer.h"
#include "overlays/UserObjectLayer.h"
#include "overlays/ViewOverlayContext.h"
#include "userdb/TrackRefresh.h"

#include <QPainter>

namespace {

TRect ClientOf(const QWidget* panel)
{
    return {0, 0, panel->width(), panel->height()};
}

bool MainViewReady()
{
    return g_map != nullptr && g_map->IsInitialized();
}

} // namespace

void TForm1::PaintLiveLayer(QPainter& canvas)
{
    if (!MainViewReady() || MapPanel == nullptr)
        return;
    const OverlayContext view = MakeOverlayContext(g_map, ClientOf(MapPanel));
    const OwnShipLayerInput ship = CurrentOwnShip();
    PaintUserObjectLayer(canvas, view, g_map->GetScale());
    DrawRoutesOnChart(canvas, view);
    DrawPastTrack(canvas, view, ship.positionValid ? &ship.position : nullptr);
    PaintLiveTargets(canvas, view, ship, g_map, MapPanel);
    DrawOwnShip(canvas, view, ship);
}

void TForm1::RefreshChartScreen(bool)
{
    RecordTrackOnChartRefresh();
    // The panel paints the last engine picture and this window's live layer over it.
    if (MapPanel)
        MapPanel->update();
}

void TForm1::AfterOwnShipUpdate()
{
    SyncTargetOwnShip(CurrentOwnShip());
    if (MainViewReady() && MapPanel != nullptr) {
        const OwnShipLayerInput ship = CurrentOwnShip();
        if (ship.positionValid)
            RecordPastTrackPoint(MakeOverlayContext(g_map, ClientOf(MapPanel)), ship);
    }
    // The chart follows the ship in auto mode; otherwise only the live layer changes.
    if (!AutoFollowShip(FollowHeadUp(ChartFollow)))
        RefreshChartScreen(true);
}
