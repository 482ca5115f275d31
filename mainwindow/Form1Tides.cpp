// Tide ports, the tide and tidal-stream window.
#include "mainwindow/Form1.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "engine/IGeoObject.h"
#include "state/ChartViews.h"
#include "state/CursorRows.h"
#include "state/ToolWindowLookup.h"
#include "tools/TideWin.h"

#include <memory>

namespace {

TTideWin* TideWindow()
{
    return dynamic_cast<TTideWin*>(FindToolWindow("TideWin"));
}

} // namespace

void TForm1::CreateTideWindows()
{
    // The pointer back on the chart: the tide window shows the present values again.
    cursorRows.CursorServiceHooks.tideCurrentValues = [] {
        if (TTideWin* window = TideWindow(); window && window->isVisible())
            window->ShowCurrentValues();
    };
}

void TForm1::LoadTideWindowsInitials() {}

bool TForm1::ShowTideAtChartCentre()
{
    TTideWin* window = TideWindow();
    if (!window)
        return false;
    if (!g_MapManager || !g_map || !MapPanel)
        return true;
    std::int32_t lat = 0, lon = 0;
    if (FAILED(g_map->ScreenToGeo(MapPanel->width() / 2, MapPanel->height() / 2, &lat, &lon)))
        return true;
    GUID port{};
    char* name = nullptr;
    double value = 0.0;
    const GeoPoint centre{lon, lat};
    if (!g_MapManager->GetTideAtNearestPort(centre, &port, &name, &value))
        return true;
    delete[] name;
    RefPtr<IGeoObject> station;
    if (g_MapManager->FindTideObject(port, station.Put()))
        window->ShowAtPosition(station.Get());
    return true;
}

bool TForm1::ShowTideStation(const GUID& station)
{
    TTideWin* window = TideWindow();
    if (!window)
        return false;
    RefPtr<IGeoObject> object;
    if (g_MapManager && g_MapManager->FindChartObject(station, object.Put()))
        window->ShowAtPosition(object.Get());
    return true;
}

void TForm1::TideSecondTick()
{
    if (TTideWin* window = TideWindow(); window && window->isVisible())
        window->UpdateCurves();
}
