// The clean-screen reset: every tool window put away, the target layers and editing bars closed, the side
// panel and tool bar back, and the chart north up.
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ToolWindowCommands.h"
#include "overlays/ChartFollowing.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/ToolWindowLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <string>
#include <utility>

namespace {

// Hidden whatever their state.
constexpr const char* kToolWindows[] = {
    "AisDbDlg",    "AlarmDlg",      "AlarmList", "APForm",
    "ArpaDlg",     "CM93Inspector", "FormCC",    "OstrelAIOInspector",
    "DlgFileEdit", "DockingForm",   "Legend",    "ListDlg",
    "MarCalc",     "PositionDlg",   "QueryDlg",  "RadarDlg",
    "ReplayDlg",   "SarDlg",        "SetupPort", "SymbDlg",
    "TideWin",     "TrackDlg",      "WpDlg",     "AisListDlg",
    "BrgList",     "ZocDlg",        "ScreenDlg",
};

} // namespace

void TForm1::HideToolDialogs(QObject*)
{
    MapView* view = g_map;
    if (view)
        view->BeginUpdate();
    try {
        pnScroll->hide();
        for (const char* name : kToolWindows)
            SetToolWindowVisible(name, false);
        // The alert list went with them: its button no longer holds it open.
        if (btnAlert) {
            const QSignalBlocker quiet(btnAlert);
            btnAlert->setChecked(false);
        }
        for (const char* name : {"PiracyInfo", "NavtexDlg", "WeatherDlg2", "ViewGroupsDlg"})
            SetToolWindowVisible(name, false);
        for (const char* name : {"pnChkWp", "F1Panel"})
            if (auto* panel = findChild<QWidget*>(QString::fromLatin1(name)))
                panel->hide();
        toolBarController.NavtexWanted = false;

        if (ckHideX->isChecked()) {
            ckHideX->setChecked(false);
            ckHideXClick(ckHideX);
        }
        if (ckHide->isChecked()) {
            ckHide->setChecked(false);
            ckHideClick(ckHide);
        }

        // The radar overlay goes off through its own command.
        if (RadarBtn->isChecked()) {
            RadarBtn->click();
            SetPair(RadarBtn, RadarBtn2, false);
        }
        for (auto [top, side] : {std::pair{AisBtn, AisBtn2}, std::pair{Arpa1Btn, Arpa1Btn2},
                                 std::pair{Arpa2Btn, Arpa2Btn2}, std::pair{NavtexBtn, NavtexBtn2}})
            SetPair(top, side, false);

        // Only the first open editing bar is finished; an armed edit takes a second press to close it.
        const int presses = cursorModes.EditModeActive ? 2 : 1;
        if (!FinishEditingBar(*this, "RouteBar", "btnRtOk", presses))
            if (!FinishEditingBar(*this, "SymbBar", "btnSyOk", presses))
                FinishEditingBar(*this, "LineBar", "btnLiOk", presses);

        // The track and symbol windows are closed with their buttons; the buttons go up even where a window
        // is missing, since nothing else could release them.
        SetPair(SymbolBtn, SymbolBtn2, false);
        SetPair(TrackBtn, TrackBtn2, false);
        SyncToolButtonSettings();
        ChartRedrawPending = true;

        // The clean screen has no supplementary layers either, and stays so at the next start.
        if (g_MapManager)
            for (int i = 0; i < g_MapManager->GetInstalledDatabaseCount(); ++i) {
                std::string name;
                g_MapManager->GetInstalledDatabaseName(i, name, nullptr);
                g_MapManager->SwitchOffSupplementaryLayers(name, true);
            }

        if (ToolWindowVisible("SupplementaryDlg"))
            btnSupDataClick(this);

        if (DispMode->currentIndex() != 0) {
            {
                const QSignalBlocker quietTop(DispMode);
                DispMode->setCurrentIndex(0);
            }
            DispModeChange(nullptr);
        }
    } catch (...) {
        // The reset stops at the first failure; the chart's update bracket still closes.
    }
    if (view)
        view->EndUpdate();
}
