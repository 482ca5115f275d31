// Creation of the long-lived managers and the three chart views, second step of the first start-up tick.
#include "aio/render/AIOViewLayers.h"
#include "alerts/AlarmManager.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewTypes.h"
#include "chartlibrary/GiveChartCatalogue.h"
#include "chartlibrary/MissingFiles.h"
#include "common/SystemValues.h"
#include "mainwindow/Form1.h"
#include "overlays/ManagerEvents.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "routes/LinkRouteGeneration.h"
#include "routes/RouteMonitoring.h"
#include "safety/SafetyWorkers.h"
#include "senc/DravnSyncManager.h"
#include "senc/Splash.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "targets/LostTargets.h"
#include "targets/TargetDisplay.h"
#include "weather/ChartWeather.h"
#include "weather/WeatherManager2.h"
#include "windows/chartloader/ChartUpdateOffer.h"
#include "windows/chartloader/TCIMainWin.h"

#include <QCoreApplication>
#include <QListWidget>

namespace {

// The start values every view gets: the monitor geometry of the calibration, all objects, "S52".
TMapViewInitialValues StartViewValues()
{
    TMapViewInitialValues values;
    values.centreLon = deg2nrm(10.6617167);
    values.centreLat = deg2nrm(58.9001333);
    values.scale = 20000000.0;
    values.monitorDiagonal = static_cast<double>(SetupParameters.ScreenSize) - 0.2;
    values.aspectWidth = static_cast<double>(SetupParameters.screen_aspect_x);
    values.aspectHeight = static_cast<double>(SetupParameters.screen_aspect_y);
    values.screenWidth = SystemValues.ScreenWidth;
    values.screenHeight = SystemValues.ScreenHeight;
    values.displayOptionA = 1;
    values.displayOptionB = 1;
    values.northArrow = 1;
    values.displayCategory = 2;
    values.presentation = "S52";
    return values;
}

MapView* NewView(MapViewEventCallback callback)
{
    auto* view = new MapView(std::move(callback));
    GiveSafetyWorkers(*view);
    GiveChartCatalogue(*view);
    GiveChartWeather(*view);
    GiveAIOLayers(*view);
    view->BeginUpdate();
    return view;
}

// Initialises a view on its panel and attaches it to the manager; false (after the stop message) when the
// view cannot be initialised.
bool AttachView(MapView* view, QWidget* panel, int viewId, const char* name, const char* section, int number,
                const TMapViewInitialValues& values)
{
    SplashStatus(std::string("C-Map init ") + name);
    if (!view->Init(panel, viewId, nullptr, "")) {
        ShowTranslatedMessage(section, number, kMessageStop);
        return false;
    }
    SplashStatus(std::string("C-Map add ") + name);
    g_MapManager->AddView(view, &values);
    return true;
}

} // namespace

// The alert manager with the alert settings of the main ini file (read by the initialisation).
void TForm1::CreateAlarmManager()
{
    AlarmMgr = new AlarmManager(AlertSettings.alarm_legacy_mode, &OnAlarmManagerEvent);
    AlarmManagerLinks links{&MarkSensorTargetsLost, &ReleaseLostAisTargets, {}};
    FillRouteAlarmLinks(links);
    AlarmMgr->SetLinks(std::move(links));
    AlertKey.links.releaseLostTargets = &ReleaseLostTargets;
    AlarmMgr->SetOutputMode(SetupParameters.alarm_com_type);
    AlarmMgr->SetSpecialAreaAsWarning(AlertSettings.warning_special);
    AlarmMgr->SetHazardAsWarning(AlertSettings.warning_navhazards);
}

void TForm1::CreateManagers()
{
    CreateAlarmManager();
    DravnSync = new DravnSyncManager(static_cast<std::uint64_t>(QCoreApplication::applicationPid()));
    // The link opens the loader window the chart library opens, or loads the offered charts.
    DravnSync->LoaderDialogs.showChartLoader = ShowChartLoader;
    DravnSync->LoaderDialogs.loadOfferedCharts = [] { chartupdates::LoadOfferedCharts(); };
    DravnSync->Register();
    // The radar overlay manager comes with the loading of initials, on a station set up for it only: its
    // radar library stand-in makes echoes from the chart.
    g_MapManager = new MapManager(&OnChartManagerEvent);
    LinkRouteGeneration(*g_MapManager);
    GiveChartWeather(*g_MapManager);

    g_map = NewView(&OnMainViewEvent);
    g_mini = NewView(&OnMiniViewEvent);
    g_serv = NewView(&OnServerViewEvent);

    SplashStatus("C-Map manager init");
    if (!g_MapManager->Init("")) {
        ShowTranslatedMessage("C-Map", 104, kMessageStop);
        return;
    }

    cklDataSet->clear();
    const int installed = g_MapManager->GetInstalledDatabaseCount();
    if (installed == 0)
        ShowTranslatedMessage("C-Map", 102, kMessageWarning, NoChartDatabaseDetail());
    else if (const std::string problems = ChartRegistryProblems(); !problems.empty()) {
        DestroySplash(); // as every start-up warning does
        ShowMessageBox(nullptr, FromCp1252(problems), QStringLiteral("C-Map"),
                       MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    }
    SelectChartDatabases(installed);

    const TMapViewInitialValues values = StartViewValues();
    if (!AttachView(g_map, MapPanel, kMainViewId, "g_map", "C-Map", 105, values) ||
        !AttachView(g_mini, MiniPanel, kMiniViewId, "g_mini", "C-Map", 106, values) ||
        !AttachView(g_serv, ServPanel, kServerViewId, "g_serv", "Server", 106, values))
        return;

    // The radar overlay's stored transparency is repaired here, whether or not the station has the overlay.
    if (SetupParameters.radar_transp > 10 || SetupParameters.radar_transp < 4)
        SetupParameters.radar_transp = 10;

    g_MapManager->SetCalibratedPalette(true);
    UpdateChartSetPanel();

    WeatherManager = new WeatherManager2();
    SplashStatus("Loading Weather");
    // Without its components the weather overlay stays off; the start goes on.
    if (FAILED(WeatherManager->Init(g_map)))
        ShowMessageBox(nullptr, QStringLiteral("Weather overlay components failed to initialize."),
                       QStringLiteral("Weather Overlay Error"), MB_OK);

    // The track-control panel's layout joins here; its stored default index is repaired already.
    if (SetupParameters.wp_index_std < 1)
        SetupParameters.wp_index_std = 10;

    // The main and the mini view keep one hold, released by the countdown and by the staged start-up;
    // the server view none.
    displayController.ViewReleaseCountdown = 2;
    g_map->BeginUpdate();
    g_mini->BeginUpdate();
    g_map->EndUpdate(false);
    g_mini->EndUpdate(false);
    g_serv->EndUpdate(false);
}
