// The main window's application of the current display preset to the chart views.
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "chartlibrary/ChartDataState.h"
#include "overlays/AutoDangerDisplay.h"
#include "overlays/DisplayPresetApply.h"
#include "windows/overlays/StdButtons.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "settings/HighlightNotices.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"

namespace {

// The current preset with the settings and the main window's state that the views take with it.
DisplayPresetInputs CurrentDisplayPresetInputs()
{
    DisplayPresetInputs in;
    in.config = MapConfigs.CurrentMapConfig;
    in.tree = &DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset];
    in.preset = DisplayPresets.CurrentDisplayPreset;
    in.safetyContour = SetupParameters.safety;
    in.safetyDepth = SetupParameters.safety_depth;
    in.connHeight = SetupParameters.conn_height;
    in.harbourMode = RouteCommand.StandbyModeTicked;
    in.harbourSafetyContour = MainIniValues.HarbourModeSafetyContour;
    in.presMode = SetupParameters.pres_mode;
    in.scaleStep = StartupSteps.ScaleStepIndex;
    return in;
}

} // namespace

void TForm1::ApplyDisplaySettings()
{
    if (!g_map || !MapConfigs.CurrentMapConfig)
        return;
    // The mini map follows inside the main view's bracket; the highlight words go in the same redraw.
    g_map->BeginUpdate();
    EnforceAutoDangerDisplay(ckSafeHazards);
    const bool synced =
        ApplyDisplayPreset(g_map, g_mini, CurrentDisplayPresetInputs(), displayController.presetApply);
    // The new settings redraw the chart: the chart timer counts from now until the picture comes.
    StartupSteps.ChartRedrawSeconds = 0;
    ShowDisplayCategory(*this);
    g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags,
                              RouteHighlightsShown() ? MainIniValues.RouteHighlightFlags : 0);
    g_map->SetRouteDangerHighlight(MainIniValues.RouteHighlightAlways);
    g_map->EndUpdate(false);
    if (synced)
        ShowChartSettings();
    ShowChartSettings();
    UpdatePaperChartAlert(AlarmMgr, shownCharts.ChartDataState);
}

void TForm1::ApplyMiniMapSettings()
{
    ApplyMiniMapDisplaySettings(g_mini, CurrentDisplayPresetInputs());
}

// The one-second timer's part: the countdown that brings setting changes to the view, and "today" of the
// date periods.
void TForm1::DisplaySettingsTick()
{
    displayController.SettingsTick();
}
