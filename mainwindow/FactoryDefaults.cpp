// The factory defaults of the operator's control settings, step by step through the main window.
#include "windows/settings/FactoryDefaults.h"

#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "mainwindow/ControlSetters.h"
#include "mainwindow/Form1.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/geodesy/cmgbase.h"
#include "presentation/DisplayModes.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "sensors/MonitorCommands.h"
#include "sensors/OutputSettings.h"
#include "settings/HighlightNotices.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"
#include "state/TrackDialogOptions.h"
#include "targets/TargetTable.h"
#include "userdb/StoredRouteLoad.h"
#include "windows/chartloader/TCIMainWin.h"
#include "windows/settings/DangerHighlightRule.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>
#include <cstring>

// Scales the present view so that six miles fill the measured span, rounded up to a full thousand
// so that no less than six miles fit. At 1:50000 with 7 miles shown, 6 * 50000 / 7 is about 42857
// and gives 43000.
double SixMileScale(double scale, double spanNm)
{
    // The negated comparisons also catch NaN, and the last test catches a quotient that overflows.
    // The result 0 tells the caller to leave the scale alone.
    if (!(spanNm > 0.0) || !(scale > 0.0) || !std::isfinite(scale / spanNm))
        return 0.0;
    return std::ceil(6.0 * scale / spanNm / 1000.0) * 1000.0;
}

namespace {

// The standard display category on the current preset's tree and the main view.
void StandardDisplayCategory(TForm1& f)
{
    // Only sets the button. The button's click handler is not called, so the tree and the view's
    // category are set directly below.
    f.rbStd->setChecked(true);
    // Works on the tree of whichever preset is in use, unlike the Std button, which selects preset
    // 1 and changes that one.
    TMapViewingGroup& tree = DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset];
    tree.SwitchOn(10000, true, false);
    tree.SwitchOn(20000, true, false);
    tree.SwitchOff(30000, true, false);
    // The main view must exist by the time the defaults are restored.
    g_map->PutDisplay(1);
}

void StandardPresentation(TForm1& f)
{
    {
        // Keeps the change from being taken as a press of the size arrows, which would store 10 as
        // the operator's own size while User is down.
        const QSignalBlocker quiet(f.udXfact);
        f.udXfact->setValue(10);
    }
    f.edXfact->setText(QStringLiteral("x1.0"));
    // Must be set before the click below, because ChoosePresentation loads the up-down from this
    // remembered factor and would otherwise bring the old size back.
    f.displayController.SymbolFactorS52 = 10;
    f.btnS52->setChecked(true);
    // The null sender marks this as not the operator's choice, so the stored user_chart is kept.
    f.btnS52Click(nullptr);
}

void StandardChartDisplay()
{
    TMapConfig* table = MapConfigs.CurrentMapConfig;
    // Without a current table the whole step is left out, the two viewing groups below included.
    if (!table)
        return;
    // These calls only fill the table. The views take the values when the apply countdown, set at
    // the end of RestoreFactoryDefaults, runs out.
    table->SetBool(kCfgAccuracySymbols, false);
    table->SetInt(kCfgDateDepIndex, 0);
    table->SetBool(kCfgHighlightDateDependent, false);
    table->SetBool(kCfgFullLightLines, false);
    table->SetBool(kCfgHighlightInfo, false);
    table->SetBool(kCfgHighlightDocument, false);
    table->SetBool(kCfgUnknownShown, true);
    table->SetBool(kCfgScaleMin, false);
    table->SetBool(kCfgShallowPattern, false);
    table->SetBool(kCfgDangersShallow, true);
    table->SetBool(kCfgFourShades, false);
    table->SetBool(kCfgSimplifiedSymbols, false);
    table->SetBool(kCfgPlainBoundaries, true);
    table->SetInt(kCfgUpdRevIndex, 0);
    TMapViewingGroup& tree = DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset];
    tree.SwitchOn(1100, true, false);
    tree.SwitchOff(1200, true, false);
    table->SetBool(kCfgLightsActive, false);
    table->SetBool(kCfgLightsLeadSectors, false);
}

void NorthUp(TForm1& f)
{
    // The stored mode and both selectors agree before the handler runs, once for the pair.
    SetupParameters.disp_mode = 0;
    Choose(f.DispMode, 0);
    Choose(f.DispMode2, 0);
    f.DispModeChange(nullptr);
}

// Six nautical miles across the screen's shorter dimension, measured between the middles of the main
// view's opposite edges.
void SixMilesAcross(const TForm1& f)
{
    TRect box;
    // Whenever a measurement in this function fails, it returns and the scale stays as it is.
    if (!g_map->ClientRect(&box))
        return;
    const QScreen* screen = f.screen() ? f.screen() : QGuiApplication::primaryScreen();
    // With no screen known, the layout is taken as wide.
    const bool wide = screen == nullptr || screen->geometry().width() > screen->geometry().height();
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    // On a wide screen the shorter dimension is the height, so the line runs from the top middle
    // to the bottom middle: a view of 1600 by 900 is measured from (800, 0) to (800, 900).
    const TPoint from = wide ? TPoint{w / 2, 0} : TPoint{0, h / 2};
    const TPoint to = wide ? TPoint{w / 2, h} : TPoint{w, h / 2};
    GeoPoint a, b;
    if (!g_map->PointToGeo(&from, &a) || !g_map->PointToGeo(&to, &b))
        return;
    float miles = 0.0f;
    // Any result other than 0 is treated as a failed distance.
    if (InvPosComputation_f(&a, &b, &miles, nullptr, 0) != 0)
        return;
    // The distance belongs to the scale the chart has now, so the two must be taken together,
    // before SetScale changes it.
    const double scale = SixMileScale(ChartRedraw.CurrentScale, miles);
    if (scale > 0.0)
        g_map->SetScale(scale, 0);
}

void StandardOwnShipDisplay(TForm1& f)
{
    SetupParameters.boat_off = 5;
    f.tbBoatOff->setValue(5);
    SetupParameters.boat_sens = 5;
    f.tbBoatSens->setValue(5);
    // Automatic scale and centring need a position to centre on.
    if (mainWindowState.LivePositionReceived || mainWindowState.DeadReckoningActive) {
        // setChecked does not emit clicked, so the action is run directly, with the button already
        // down.
        f.AutoBtn->setChecked(true);
        f.AutoExecute(f.AutoBtn);
    }
}

void StandardUserObjects(TForm1& f)
{
    TSetupParameters& s = SetupParameters;
    s.obj_sel_fixed = true;
    s.symb_show = true;
    s.line_show = true;
    s.obj_sel_color = 8;
    SetPair(f.SymbolBtn, f.SymbolBtn2, true);
}

// An unfinished route, or else a line or area being entered, is stored before slot 1 becomes the edited
// route; the route the settings named at start comes back when the slot is empty.
void FinishRoutes(TForm1& f)
{
    // Only one of the two entries is finished: an unfinished route goes first, and a line or area
    // is stored only when there is none. No current route at all is allowed.
    if (CurrentRoute && CurrentRoute->mode > kRouteReady)
        f.RtOkExecute(nullptr);
    else if (cursorModes.LineEditMode == 2 && cursorModes.EnteredPointCount > 0)
        f.LiOkExecute(nullptr);
    // Also true when there is no current route, so slot 1 becomes the edited one in that case too.
    if (CurrentRoute != &PrimaryRoute)
        f.Rt1Execute(f.btnR1);
    // An id of 0 means that slot 1 is empty, and a remembered 0 means that there is no route to
    // bring back.
    if (PrimaryRoute.id == 0 && f.RememberedRoute != 0) {
        SetPair(f.RouteBtn, f.RouteBtn2, true);
        RequestStoredRoute(PrimaryRoute, f.RememberedRoute, false, std::string());
        // Restored as it was stored, not as a fresh choice from the selection.
        PrimaryRoute.loadFromSelection = false;
        mainWindowState.ChartRedrawRequest = true;
    }
}

void StandardTracks(TForm1& f)
{
    MainIniValues.TrackSelectDays = 0.5;
    // Points into the settings themselves, so the writes below take effect at once; entries 3 to 5
    // are not written through it.
    std::uint8_t* o = SetupParameters.track_dialog_options;
    o[0] = 0; // span selection
    o[1] = 0; // names and dates
    o[2] = 1; // time marks
    o[6] = 0; // second track
    SetupParameters.track_to_route = 0;
    SetTrackDialogStep(4, 3);
    SetPair(f.TrackBtn, f.TrackBtn2, true);
}

void StandardLookAhead(TForm1& f)
{
    // Stored before the selector's handler runs, so the handler finds the new value in place.
    SetupParameters.safe_fwd = 8;
    Choose(f.cbFwd, 8);
    f.cbFwdChange(f.cbFwd);
}

void StandardDangerHighlight()
{
    // Minus one has every bit set, so every highlight flag is on, here and for the route.
    MainIniValues.AgndHighlightFlags = -1;
    MainIniValues.RouteHighlightFlags = -1;
    MainIniValues.RouteHighlightAlways = true;
    // Both notices are worked out afresh.
    VrlNoticeStates.HighlightsOff = false;
    VrlNoticeStates.RouteHighlightsOff = false;
    ApplyDangerHighlight();
    updateHighlightNotices();
}

void ClearSelections()
{
    // Minus one stands for no target shown; the null object below clears the selection on the main
    // view.
    TargetTable.ShownTarget = -1;
    g_map->SelectObject(nullptr, true);
}

void EndQueryMode(TForm1& f)
{
    // Outside query mode nothing is closed, so the windows named below stay as they are.
    if (!f.QueryBtn->isChecked())
        return;
    SetPair(f.QueryBtn, f.QueryBtn2, false);
    for (const char* window : {"CM93Inspector", "OstrelAIOInspector", "QueryDlg"})
        SetToolWindowVisible(window, false);
    // The calculator and its button are looked up by name, and a missing one is passed over.
    if (QWidget* calc = FindToolWindow("MarCalc"))
        if (auto* dr = calc->findChild<QAbstractButton*>(QStringLiteral("btnSetDR")))
            dr->setChecked(false);
}

// A running import is stopped as its stop button would; otherwise the loader window goes.
void EndChartImport()
{
    if (CIMainWin && CIMainWin->isVisible()) {
        const bool processing = CIMainWin->PageControlMain &&
                                CIMainWin->PageControlMain->currentWidget() == CIMainWin->TabProcessing;
        // When the processing page is up but its stop button is disabled, the window is hidden
        // instead.
        if (processing && CIMainWin->ButtonProcessingStop && CIMainWin->ButtonProcessingStop->isEnabled())
            CIMainWin->ButtonProcessingStopClick();
        else
            CIMainWin->hide();
    }
    // Hidden in either case, whether or not the loader window was open.
    SetToolWindowVisible("Cm93Update", false);
}

void StandardTargetDisplay(TForm1& f)
{
    TSetupParameters& s = SetupParameters;
    // Throughout this step a setting is written before its control's handler runs, so the handler
    // finds the default already stored.
    MainIniValues.TargetsShowRelCourse = false;
    MainIniValues.ChartOverlayRelativeCourse = false;
    Mark(f.ckAisRelCrs, false);
    f.ckAisRelCrsClick(f.ckAisRelCrs);
    MainIniValues.ShowAssociatedTargetAsAis = true;
    Tick(f, f.ckAssRadarShow, true, &TForm1::ckAssRadarShowClick);
    s.ais_active = 4;
    Choose(f.cmbAisActive, 4);
    s.ais_range = 2;
    Choose(f.cmbAisRange, 2);
    // Both selectors and both stored values are set before either handler runs, so neither works
    // with a mix of old and new values.
    f.cmbAisRangeChange(f.cmbAisRange);
    f.cmbAisActiveChange(f.cmbAisActive);
    MainIniValues.TargetsShowAton = true;
    Tick(f, f.ckShowAtoN, true, &TForm1::ckShowAtoNClick);
    MainIniValues.TargetsShowSart = true;
    Tick(f, f.ckShowSART, true, &TForm1::ckShowSARTClick);
    s.ais_track = 0;
    Choose(f.cmbAisTrack, 0);
    f.cmbAisTrackChange(f.cmbAisTrack);
    s.ais_lost = 0;
    Choose(f.cmbAisLost, 0);
    f.cmbAisLostChange(f.cmbAisLost);
}

} // namespace

void RestoreFactoryDefaults(TForm1& f)
{
    // A running screen test is ended first, before the steps below change the display.
    if (f.screenTest.ScreenTestMode)
        f.screenTest.End();
    StandardDisplayCategory(f);
    StandardPresentation(f);
    // The supplementary data window, once built, is told here that the S-52 presentation is on.
    StandardChartDisplay();
    NorthUp(f);
    SixMilesAcross(f);
    StandardOwnShipDisplay(f);
    f.HideToolDialogs(nullptr);
    StandardUserObjects(f);
    FinishRoutes(f);
    StandardTracks(f);
    StandardLookAhead(f);
    StandardDangerHighlight();
    ClearSelections();
    EndQueryMode(f);
    EndChartImport();

    MainIniValues.WarningNavHazards = false;
    Mark(f.ckNavHazWarn, false);
    f.ckNavHazWarnClick(f.ckNavHazWarn);
    SetupParameters.boat_vector = 5;
    Choose(f.cbBoatVector, 5);
    f.cbBoatVectorChange(f.cbBoatVector);
    StandardTargetDisplay(f);
    SetupParameters.shipoutline = false;
    Tick(f, f.ckShipoutline, false, &TForm1::ckShipoutlineClick);
    OutputSettings.WarningRepeat60s = true;
    Tick(f, f.ckShortWarnInterval, true, &TForm1::ckShortWarnIntervalClick);
    // The command is the day/night mode shifted by two: mode 0 queues 2 and mode 1 queues 3.
    QueueMonitorCommand(2 + f.displayModes.DayNightMode);
    // Asks for one apply on a coming tick of SettingsTick. The presentation step applied the
    // settings before the chart table was filled, so the table's new values still have to reach
    // the views.
    f.displayController.DisplayApplyCountdown = 1;
}
