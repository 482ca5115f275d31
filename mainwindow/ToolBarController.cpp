// The tool bars' controller: the top bar's button width, the NAVTEX buttons and the tool pages' buttons.
#include "mainwindow/ToolBarController.h"

#include "alerts/AlarmManager.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ToolWindowCommands.h"
#include "overlays/ChartRedrawSteps.h"
#include "state/CursorModes.h"
#include "state/ToolWindowLookup.h"

#include <QCursor>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

namespace {

// Keeps paired buttons in step and makes the windows behind them follow. Each toggle handler first
// brings the pair to one state and then acts on the top button's state alone. A side-panel repaint
// is only noted in a flag, which MainCycleStep takes up later.
constexpr int kNavtexAlertKey = 2032;
constexpr int kNavtexAlertId = 1032;
constexpr int kToolEditHeight = 25;

} // namespace

// A screen 1280 wide with 30 pairs counted gives (1280 - 202) / 30 = 35; 20 shown buttons in a
// room of 600 narrow that to 30. With none shown the room is not divided, which avoids a division
// by zero.
int ToolBarController::ButtonWidth(int screenWidth, int visibleCount, int shown, int room)
{
    const int designWidth = visibleCount > 0 ? (screenWidth - 202) / visibleCount : 53;
    return std::max(20, std::min(designWidth, shown > 0 ? room / shown : designWidth));
}

void ToolBarController::NavtexToggled(QObject* sender)
{
    TForm1& f = form_;
    MirrorTwin(sender, f.NavtexBtn, f.NavtexBtn2);
    NavtexWanted = f.NavtexBtn->isChecked();
    // Closing the messages unread clears their alert; closing the open window leaves it.
    if (!NavtexWanted && !ToolWindowVisible("NavtexDlg") && AlarmMgr)
        AlarmMgr->Clear(kNavtexAlertKey, kNavtexAlertId);
    // Must follow the alert test: hiding the window first would make every closing look unread and
    // clear the alert.
    SetToolWindowVisible("NavtexDlg", NavtexWanted);
    ChartRedrawPending = true;
}

void ToolBarController::ToolPagesToggled(QObject* sender)
{
    TForm1& f = form_;
    if (sender == f.ToolBtnX) {
        SetPair(f.ToolBtn, f.ToolBtn2, f.ToolBtnX->isChecked());
    } else {
        MirrorTwin(sender, f.ToolBtn, f.ToolBtn2);
        // The blocker keeps setChecked from emitting toggled, so this copy does not run the
        // handlers again.
        const QSignalBlocker quiet(f.ToolBtnX);
        f.ToolBtnX->setChecked(f.ToolBtn->isChecked());
    }
    f.MoveDataDeleteToCopyIn();
    const bool shown = f.ToolBtn->isChecked();
    f.ToolDlg->setVisible(shown);
    if (shown) {
        for (const char* name :
             {"edDraught", "edSafetyContour", "edSafetyDepth", "edTimeZone", "edXfact", "edWheelover"})
            if (auto* edit = f.findChild<QWidget*>(QString::fromLatin1(name)))
                edit->setFixedHeight(kToolEditHeight);
        f.ToolDlg->raise();
        if (sender != f.MainPanel && sender != f.ToolBtnX)
            QCursor::setPos(f.MainPanel->mapToGlobal(QPoint(60, 0)).x(),
                            f.ToolDlg->mapToGlobal(QPoint(0, 10)).y());
        f.ToolBtnX->hide();
    } else {
        f.ToolBtnX->setVisible(ToolsButtonWanted);
    }
    // The overview takes the room the pages leave or gives it back.
    ChartRedraw.MiniPanelResizePending = true;
    PanelRepaintRequest = true;
}

void ToolBarController::MainCycleStep()
{
    if (!PanelRepaintRequest)
        return;
    // However many requests came since the last cycle, they end in one update of each panel.
    PanelRepaintRequest = false;
    for (QWidget* panel : {form_.MainPanel, form_.ToolBar2})
        if (panel)
            panel->update();
}
