// The main window's live layer: own ship, past track and targets over the engine picture of the main view.
#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/OwnShipUpdate.h"
#include "chartengine/MapView.h"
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
    PaintUserObjectLayer(canvas, view, g_map->GetScale());
    DrawRoutesOnChart(canvas, view);
    DrawPastTrack(canvas, view);
    PaintLiveTargets(canvas, view, CurrentOwnShip(), g_map, MapPanel);
    DrawOwnShip(canvas, view, CurrentOwnShip());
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
    if (!MainViewReady() || MapPanel == nullptr)
        return;
    const TRect client = ClientOf(MapPanel);
    const OwnShipLayerInput ship = CurrentOwnShip();
    if (!ship.positionValid)
        return;
    OverlayContext view = MakeOverlayContext(g_map, client);
    // The chart follows the ship once it leaves the central part of the window.
    if (OutsideCentralPart(client, view.Screen(ship.position))) {
        g_map->SetCentre(&ship.position);
        view = MakeOverlayContext(g_map, client);
    }
    RecordPastTrackPoint(view, ship);
}
