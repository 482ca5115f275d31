// Tide ports, the tide and tidal-stream window.
#include "mainwindow/Form1.h"

#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "engine/IGeoObject.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorRows.h"
#include "state/ToolWindowLookup.h"
#include "tools/TideWin.h"

#include <cmath>
#include <memory>

namespace {

// Farthest a station of the installed harmonics set may lie from the chart's centre, nautical miles.
constexpr int kTideStationReachNm = 50;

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
    GeoPoint at{};
    if (!g_MapManager->GetTideAtNearestPort(centre, &port, &name, &value, &at))
        return true;
    delete[] name;
    // The installed harmonics cover the world's coasts: a station beyond this reach tells nothing of the
    // waters shown.
    double miles = 0.0, azimuth = 0.0;
    InvPosComputation(&centre, &at, &miles, &azimuth, 0);
    if (miles > kTideStationReachNm) {
        const std::string text =
            LanguageText("TideDlg", "11", "No tide station within %d NM of the chart centre.");
        ShowMessageBox(nullptr, QString::asprintf(text.c_str(), kTideStationReachNm), QStringLiteral("Tide"),
                       MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST);
        return true;
    }
    RefPtr<IGeoObject> station;
    if (g_MapManager->FindTideObject(port, station.Put())) {
        window->ShowAtPosition(station.Get());
        double bearing = azimuth * 180.0 / M_PI;
        if (bearing < 0.0)
            bearing += 360.0;
        window->SetStationRange(QString::asprintf("%.1f NM %03.0f\u00b0", miles, bearing));
    }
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
