// Weather display: the weather manager, the weather window and the weather under the chart cursor.
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/SharedTables.h"
#include "weather/WeatherFolder.h"
#include "weather/WeatherManager2.h"
#include "windows/weather/WeatherDlg2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>

void TForm1::CreateWeatherDisplay()
{
    // The manager is made only when there is none yet; its Init waits for
    // LoadWeatherDisplayInitials.
    if (!WeatherManager)
        WeatherManager = new WeatherManager2;
    WeatherWindow = new TWeatherDlg2(this);
    // Hiding the window, also by its own title bar, releases the main window's weather buttons.
    WeatherWindow->onHidden = [this] {
        for (PressButton* b : {WeatherBtn, WeatherBtn2})
            if (b) {
                // Without the blocker, setChecked would emit toggled and run whatever is connected
                // to the button.
                const QSignalBlocker quiet(b);
                b->setChecked(false);
            }
    };
    WeatherWindow->mapCentre = [this](GeoPoint* at) {
        // ScreenToGeo gives latitude first while GeoPoint takes longitude first, hence the swap
        // below. On failure the caller's point stays untouched.
        std::int32_t lat = 0, lon = 0;
        if (!g_map || !MapBox ||
            FAILED(g_map->ScreenToGeo(MapBox->width() / 2, MapBox->height() / 2, &lat, &lon)))
            return false;
        *at = {lon, lat};
        return true;
    };
    WeatherWindow->ownShipPosition = [](GeoPoint* at) {
        // Both coordinates at exactly zero count as no position; a ship on the equator with a
        // longitude other than zero still has one.
        if (OwnShipState.latitude == 0.0 && OwnShipState.longitude == 0.0)
            return false;
        *at = {deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
        return true;
    };
    WeatherWindow->chartRedraw = [] { mainWindowState.ChartRedrawRequest = true; };
    WeatherWindow->chartEdges = [this] {
        TWeatherDlg2::ChartEdges e;
        // The side bar takes up room only when the settings use it, it exists and its hide box is
        // not ticked. The left edge is a width, the panel's edge a screen coordinate.
        const bool sideBar = MainIniValues.UseToolBar2 && ToolBar2 && !(ckHide2 && ckHide2->isChecked());
        e.left = sideBar ? ToolBar2->width() : 0;
        if (MainPanel && MainPanel->isVisible())
            e.panelLeft = MainPanel->mapToGlobal(QPoint(0, 0)).x();
        return e;
    };
    WeatherWindow->routesShown = [this] { return RouteBtn && RouteBtn->isChecked(); };
    cursorRows.CursorServiceHooks.weatherAtCursor = [this](int lon, int lat) {
        if (WeatherWindow && WeatherManager && WeatherManager->IsOverlayVisible())
            WeatherWindow->CursorAt(lon, lat);
    };
    // A click on the chart puts the time graph there; a graph following the cursor stops following it.
    cursorRows.CursorServiceHooks.weatherGraphAtClick = [this](int lon, int lat) {
        TWeatherDlg2* w = WeatherWindow;
        if (!w || !WeatherManager || !WeatherManager->IsOverlayVisible() || !w->TimelineShown)
            return;
        // Setting the combo box may change GraphType through the window's own handler, so it is
        // tested again below. A graph of type 1, bound to the ship, is not moved by a click.
        if (w->GraphType == 2)
            w->cmbGraphType->setCurrentIndex(0);
        if (w->GraphType != 0)
            return;
        // The clicked place is kept in the shared cursor state, so it outlives this call.
        chartCursor.WeatherGraphGeo = GeoPoint{lon, lat};
        w->ShowGraphAtPosition(&chartCursor.WeatherGraphGeo);
    };
}

void TForm1::LoadWeatherDisplayInitials()
{
    // The test keeps a second call from initialising the manager again.
    if (WeatherManager && !WeatherManager->IsInitialized())
        WeatherManager->Init(g_map);
    // mkpath also makes missing parent folders and succeeds when the folder is already there.
    QDir().mkpath(WeatherFolder());
}

// A graph on the vessel's position goes with the ship at every own-ship update.
void TForm1::WeatherGraphAtOwnShip()
{
    TWeatherDlg2* w = WeatherWindow;
    if (!w || !WeatherManager || !WeatherManager->IsOverlayVisible() || w->GraphType != 1)
        return;
    // The window is handed the address of a copy, not of the shared position itself.
    GeoPoint ship = SharedTables.OwnShipPosition;
    w->ShowGraphAtPosition(&ship);
}

void TForm1::WeatherDisplaySecondTick()
{
    if (WeatherWindow)
        WeatherWindow->FollowRoutes();
}

void TForm1::EndWeatherDisplay()
{
    // A load still under way is waited for before the hooks go. Both hooks hold a pointer to this
    // form but live in the shared cursor state, so they are emptied to keep later cursor moves
    // from calling into it.
    if (WeatherWindow)
        WeatherWindow->WaitForLoad();
    cursorRows.CursorServiceHooks.weatherAtCursor = {};
    cursorRows.CursorServiceHooks.weatherGraphAtClick = {};
}
