// The chart notices' states, what the static layer shows of them and what a click on one does.
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartlibrary/ChartDataState.h"
#include "common/DayCountDate.h"
#include "common/ScaleControls.h"
#include "exchangeset/S63Manager.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartInformation.h"
#include "overlays/ChartNoticeStates.h"
#include "overlays/ChartNotices.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/PaletteColours.h"
#include "overlays/ViewOverlayContext.h"
#include "presentation/DisplayModes.h"
#include "presentation/DngHighlightDlg.h"
#include "presentation/MapConfig.h"
#include "safety/AlarmDlg.h"
#include "sensors/MonitorCommands.h"
#include "settings/HighlightNotices.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>

#include <cmath>

namespace {

// The "Chart" tab's settings panel (null before the window made it).
TChartSettingsPanel* ChartSettingsOf(MainWindowLink& main)
{
    // The cast is unchecked, so the area has to hold this panel type. Null stays null, and the
    // callers test for it.
    return static_cast<TChartSettingsPanel*>(main.Area(MainArea::ChartSettings));
}

} // namespace

// The notice states as they stand: true when one changed since the last look.
bool RefreshChartNoticeStates(int selectedBand, const ShownCharts& shown)
{
    // The states are updated in place and compared with this copy at the end. The highlight states
    // and their hints are not written here, so they never make the result true.
    const TVrlNoticeStates before = VrlNoticeStates;
    TVrlNoticeStates& s = VrlNoticeStates;
    const OwnShipLayerInput ship = CurrentOwnShip();
    s.AtOwnShip = ChartFollow.autoOn;
    GeoPoint at = ship.position;
    // Without a map or a valid position the state is false: the notice needs a known position that
    // has no ENC.
    s.NoEnc = ship.positionValid && g_map && !g_map->HasEncAt(&at);
    s.NonEcdisPresentation = shown.EncChartShown && SetupParameters.pres_mode == 1;
    std::vector<TMapViewScaleLevel> levels;
    GeoPoint shipAt = SharedTables.OwnShipPosition;
    const bool atShip = s.AtOwnShip && ship.positionValid;
    // The levels are asked for at the ship only while the chart follows it and its position is
    // valid; otherwise a null position is passed.
    if (g_map && g_map->GetScaleLevels(&levels, false, atShip ? &shipAt : nullptr)) {
        const std::uint32_t better = BetterEncScale(levels, selectedBand);
        // kNoBetterScale marks "none found". BetterScale then keeps its previous value, so
        // BetterEnc tells whether it is current.
        s.BetterEnc = better != kNoBetterScale;
        if (s.BetterEnc)
            s.BetterScale = better;
    } else {
        s.BetterEnc = false;
    }
    s.ReplayMode = mainWindowState.ReplayActive;
    // Without a manager this is an empty function, and calling one throws, so whoever receives it
    // has to test it first. The explicit type on the second branch gives both branches a common
    // type.
    const std::function<bool(const std::string&, const std::string&)> outdated =
        g_s63Manager ? [](const std::string& database,
                          const std::string& cell) { return g_s63Manager->IsCellOutdated(database, cell); }
                     : std::function<bool(const std::string&, const std::string&)>();
    // The own ship outside the view: the charts at its position count too.
    std::vector<std::pair<std::string, std::string>> chartsAtShip;
    bool bestAtShipOutdated = false;
    if (g_map && g_MapManager && g_MapManager->HasNonS63Database() && ship.positionValid &&
        !g_map->IsPointVisible(shipAt.lon, shipAt.lat)) {
        bestAtShipOutdated = g_map->IsBestDatasetOutdated(&shipAt);
        // The two lists run in parallel: cells[i] belongs to databases[i]. If their lengths differ
        // no pair is taken, as a cell could end up with the wrong database.
        std::vector<std::string> databases, cells;
        if (g_map->GetDatabasesAtPosition(&shipAt, &databases, &cells, false, false, false) &&
            databases.size() == cells.size())
            for (std::size_t i = 0; i < databases.size(); ++i)
                chartsAtShip.emplace_back(databases[i], cells[i]);
    }
    // One outdated chart from any of these sources is enough. A missing alarm window counts as
    // having no outdated results.
    s.ChartInfoNotUpToDate =
        ChartInfoOutdatedCount(shown.LegendRows, outdated, AlarmDlg && AlarmDlg->HasOutdatedCellResults(),
                               chartsAtShip, bestAtShipOutdated) > 0;
    ChartCurrencyTexts(OutdatedCellNames(shown.LegendRows, outdated), s.ChartCurrencyText1,
                       s.ChartCurrencyText2);
    s.NonEncData = shown.NonEncChartShown;
    // Cleared first, so that it stays false without a configuration or settings panel. The two
    // update review states keep their last values in that case.
    s.NotRealTime = false;
    MainWindowLink* main = MainWindow();
    const TChartSettingsPanel* settings = main ? ChartSettingsOf(*main) : nullptr;
    if (MapConfigs.CurrentMapConfig && settings) {
        const TMapConfig& c = *MapConfigs.CurrentMapConfig;
        // floor drops the time of day, so the date range is compared with a whole day: 100.75
        // becomes 100.
        s.NotRealTime = DateRangeExcludesToday(c.GetInt(kCfgDateDepIndex), settings->cbCSDateDep->count(),
                                               std::floor(DayCountNow()), c.GetFloat(kCfgDateDepStart),
                                               c.GetFloat(kCfgDateDepStop));
        const int review = c.GetInt(kCfgUpdRevIndex);
        // Zero is off, 10 sets both states, and another value such as 3 sets only UpdateReviewOn.
        s.UpdateReviewOn = review != 0;
        s.UpdateReviewAll = review == 10;
    }
    s.Overlap = g_map && g_map->QueryDatabaseFlag() == 1;
    s.RelativeVectors = MainIniValues.TargetsShowRelCourse;
    s.EcsMode = MainIniValues.EcsMode;
    // The back light the monitor reports (or a second controller set) against the scheme's calibration;
    // a scheme other than day, dusk or night has none.
    const MonitorCommandValues monitor = CurrentMonitorCommandValues();
    const int scheme = UiColours.CurrentColourScheme;
    // Only the sign of the result is used: positive is too bright, negative too dark, and zero
    // sets neither state.
    const int off = BrightnessOffCalibration(
        scheme >= 0 && scheme <= 2, MonitorCommands.MonitorBacklight,
        CalibratedBacklight(scheme, monitor.backDay, monitor.backDusk, monitor.backNight));
    s.BrightnessAbove = off > 0;
    s.BrightnessBelow = off < 0;
    return !(before == VrlNoticeStates);
}

// The notices the chart shows now; in replay only the replay notice.
void ShowChartNotices(NoticeManager& notices, const OverlayContext& view, int selectedBand,
                      const ShownCharts& shown)
{
    // The states have to be fresh before anything below reads them. The result is ignored, because
    // the notices are set anew on each call whether or not a state changed.
    RefreshChartNoticeStates(selectedBand, shown);
    const TVrlNoticeStates& s = VrlNoticeStates;
    notices.HideAll();
    if (s.ReplayMode) {
        notices.Show(4);
        return;
    }
    notices.SetVisible(1, s.NoEnc);
    // NoticeAction tests the same mode for key 2, so the hint offers the click only where it can
    // work.
    const bool int1 = SetupParameters.pres_mode == 1;
    notices.SetVisible(2, s.NonEcdisPresentation);
    notices.SetHint(2, int1 ? QStringLiteral("Click to change to S52 presentation")
                            : QStringLiteral("Refer to paper charts or S52 presentation"));
    notices.SetVisible(3, s.BetterEnc);
    if (s.BetterEnc && s.BetterScale < kNoBetterScale)
        notices.SetHint(3, BetterEncHint(s.AtOwnShip, s.BetterScale));
    notices.SetVisible(7, s.NonEncData);
    notices.SetVisible(8, s.Overlap);
    notices.SetVisible(10, s.ChartInfoNotUpToDate);
    // The notice's hint names the cells that are not up to date.
    notices.SetHint(
        10, QString::fromStdString(s.ChartCurrencyText1.empty() ? std::string() : s.ChartCurrencyText2));
    notices.SetVisible(9, s.NotRealTime);
    if (s.NotRealTime && MapConfigs.CurrentMapConfig)
        notices.SetHint(9, NotRealTimeHint(MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStart),
                                           MapConfigs.CurrentMapConfig->GetFloat(kCfgDateDepStop)));
    // Notices 11 and 12 show states and hints that the refresh above leaves alone; they appear as
    // last set elsewhere.
    notices.SetVisible(12, s.HighlightsOff);
    notices.SetHint(12, QString::fromStdString(s.HighlightsHint));
    notices.SetVisible(11, s.RouteHighlightsOff);
    notices.SetHint(11, QString::fromStdString(s.RouteHighlightsHint));
    notices.SetVisible(14, s.RelativeVectors);
    notices.SetVisible(15, s.EcsMode);
    notices.SetVisible(16, s.BrightnessAbove);
    notices.SetVisible(17, s.BrightnessBelow && !s.BrightnessAbove);
    // The text height follows the screen's density: at 4 pixels per mm, 3.1 x 4 = 12.4, cut to 12
    // pixels.
    notices.SetFont(QStringLiteral("Arial Narrow"), static_cast<int>(3.1 * view.screenPixelsPerMm),
                    ToQColor(DrawingColours.CHBLK), ToQColor(DrawingColours.CHWHT));
}

// The keys are the notice numbers used in ShowChartNotices. False means that the key has no action
// or that something the action needs is not there.
bool NoticeAction(MainWindowLink& main, int key)
{
    switch (key) {
    case 2: { // back to the S-52 presentation
        QAbstractButton* s52 = main.Control(MainControl::btnS52).top;
        if (SetupParameters.pres_mode != 1 || !s52)
            return false;
        s52->click();
        return true;
    }
    case 3: // the scale of the better ENC
        if (!g_map || VrlNoticeStates.BetterScale >= kNoBetterScale)
            return false;
        g_map->SetScale(VrlNoticeStates.BetterScale, 0);
        // Nothing is drawn here; the flag asks for a redraw at the new scale.
        mainWindowState.ChartRedrawRequest = true;
        return true;
    case 9:
        return main.RefreshDateHighlight();
    case 11:
        // The route's highlights come with its lanes: the waypoint window's "Lane" box is ticked.
        if (!MainIniValues.RouteHighlightAlways && !AlertsWindowListsRouteResults()) {
            QWidget* waypoints = FindToolWindow("WpDlg");
            QCheckBox* lanes =
                waypoints ? waypoints->findChild<QCheckBox*>(QStringLiteral("ckShowLanes")) : nullptr;
            // A missing window or box counts as not ticked, so the redraw is still requested. With
            // the box already ticked nothing is done.
            if (!lanes || !lanes->isChecked()) {
                if (lanes)
                    lanes->setChecked(true);
                mainWindowState.ChartRedrawRequest = true;
            }
        }
        // Key 11 goes on to open the same highlight settings as key 12, and the key then picks the
        // tab.
        [[fallthrough]];
    case 12: { // the danger highlights on "Route check" or "Anti grounding"
        TChartSettingsPanel* settings = ChartSettingsOf(main);
        if (!DngHighlightDlg || !settings || !settings->btnDangerHighlight)
            return false;
        // A click is used because setChecked would not emit clicked. The test before it matters:
        // clicking a checked button would switch it off again.
        if (!settings->btnDangerHighlight->isChecked())
            settings->btnDangerHighlight->click();
        // Key 11 opens the first tab, key 12 the second.
        if (DngHighlightDlg->tabMain)
            DngHighlightDlg->tabMain->setCurrentIndex(key == 11 ? 0 : 1);
        return true;
    }
    case 13: { // update review off
        TChartSettingsPanel* settings = ChartSettingsOf(main);
        if (!settings)
            return false;
        settings->cbCSUpdate->setCurrentIndex(0);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand for the slots that listen to it.
        emit settings->cbCSUpdate->activated(0);
        return true;
    }
    case 14: { // true vectors
        QAbstractButton* relative = main.Control(MainControl::ckAisRelCrs).top;
        if (!relative)
            return false;
        // The box is cleared first, as the command receives it and setChecked alone does not emit
        // clicked. The chart is refreshed after the command has run.
        relative->setChecked(false);
        main.Run(MainCommand::ckAisRelCrsClick, relative);
        main.RefreshChartScreen(false);
        return true;
    }
    case 16:
    case 17: { // the calibrated brightness of the scheme
        const int m = UiColours.CurrentColourScheme;
        if (m < 0 || m > 2)
            return false;
        // Schemes 0, 1 and 2 queue commands 2, 3 and 4; the range test above keeps other numbers
        // out.
        QueueMonitorCommand(m + 2);
        const MonitorCommandValues v = CurrentMonitorCommandValues();
        // The calibrated value is stored at once, so the next refresh compares against it without
        // waiting for the monitor to report. The field is one byte and holds 0 to 255.
        MonitorCommands.MonitorBacklight =
            static_cast<std::uint8_t>(CalibratedBacklight(m, v.backDay, v.backDusk, v.backNight));
        mainWindowState.ChartRedrawRequest = true;
        return true;
    }
    default:
        return false;
    }
}
