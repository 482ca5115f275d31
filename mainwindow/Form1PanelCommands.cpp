// Small commands of the main window's panels: the conning and "Default" buttons, the scroll pad, the
// odometer, the tool pages opened from the side panel's edge, the Setup page's focus and hint placement.
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ToolWindowLookup.h"
#include "tools/DockingForm.h"

#include <QLabel>
#include <QSlider>
#include <QTabWidget>

#include <cstdio>

namespace {

// The docking window's compact layout is its docking display; the full one its anchor-watch display.
bool DockingCompact(const QWidget* docking)
{
    // A window of another type counts as compact, so ConningBtnClick hides it at once instead of
    // stepping through a layout it lacks.
    const auto* panel = dynamic_cast<const TDockingForm*>(docking);
    return panel == nullptr || panel->DockingDisplay();
}

void SetDockingCompact(QWidget* docking, bool compact)
{
    if (auto* panel = dynamic_cast<TDockingForm*>(docking)) {
        panel->SetDockingDisplay(compact);
        // Running FormShow again applies the layout to a window already on screen; a hidden one
        // only gets the setting.
        if (panel->isVisible())
            panel->FormShow();
    }
}

// The defaults window on one of its pages.
void ShowDefaultsPage(QWidget* defaults, const char* page)
{
    // If the tabs or the page are not found, the window still opens, on whatever page it had.
    if (auto* tabs = defaults->findChild<QTabWidget*>())
        if (auto* p = defaults->findChild<QWidget*>(QString::fromLatin1(page)))
            tabs->setCurrentWidget(p);
    defaults->show();
    defaults->raise();
}

} // namespace

// Pressing opens the window. Releasing it in the compact layout hides it, while releasing it in
// the full layout needs two steps: first compact, then hidden.
void TForm1::ConningBtnClick(QObject* sender)
{
    MirrorTwin(sender, ConningBtn, ConningBtn2);
    ChartRedrawPending = true;
    QWidget* docking = FindToolWindow("DockingForm");
    if (!docking)
        return;
    if (ConningBtn->isChecked()) {
        docking->show();
        docking->raise();
    } else if (DockingCompact(docking)) {
        docking->hide();
    } else {
        // A release from the full layout steps back to the compact one first.
        SetDockingCompact(docking, true);
        // The click has already released the button, but the window stays open, so both twins are
        // pressed in again.
        SetPair(ConningBtn, ConningBtn2, true);
    }
}

// Button 0 is left to ConningBtnClick. Another button opens the window in the full layout,
// enlarges a compact one, or closes a full one.
void TForm1::ConningBtnMouseDown(QObject*, int button)
{
    if (button == 0)
        return;
    ChartRedrawPending = true;
    QWidget* docking = FindToolWindow("DockingForm");
    if (!docking)
        return;
    if (!ConningBtn->isChecked()) {
        SetDockingCompact(docking, false);
        docking->show();
        docking->raise();
        SetPair(ConningBtn, ConningBtn2, true);
    } else if (DockingCompact(docking)) {
        SetDockingCompact(docking, false);
    } else {
        // Set back before hiding, so that the next plain click opens the compact layout.
        SetDockingCompact(docking, true);
        SetPair(ConningBtn, ConningBtn2, false);
        docking->hide();
    }
}

void TForm1::DefBtnClick(QObject* sender)
{
    QWidget* defaults = FindToolWindow("DefaultsWin");
    if (!defaults) {
        // Without the window the buttons have nothing to show.
        SetPair(DefBtn, DefBtn2, false);
        return;
    }
    MirrorTwin(sender, DefBtn, DefBtn2);
    // The window's visibility decides, not the state of the button.
    if (defaults->isVisible()) {
        defaults->hide();
        SetPair(DefBtn, DefBtn2, false);
    } else {
        ShowDefaultsPage(defaults, "tsDefault");
    }
}

void TForm1::DefBtnMouseDown(QObject*, int button)
{
    QWidget* defaults = FindToolWindow("DefaultsWin");
    if (button != 1 || !defaults)
        return;
    if (defaults->isVisible()) {
        defaults->hide();
        SetPair(DefBtn, DefBtn2, false);
    } else {
        ShowDefaultsPage(defaults, "tsUser");
        // Qt toggles a checkable button on a left click only, so this press has to set the twins
        // itself.
        SetPair(DefBtn, DefBtn2, true);
    }
}

// Column and row count half windows: 0 is the left or top edge, 1 the middle, 2 the right or
// bottom edge. With a centre of 400, 300, column 2 and row 0 give the point 800, 0, which becomes
// the new centre.
void TForm1::ScrollChartTo(int column, int row)
{
    // Half the chart window, as the main cycle keeps it.
    TPoint at{column * ChartRedraw.ChartCentre.x, row * ChartRedraw.ChartCentre.y};
    // The redraw age restarts only if the map accepted the new centre; the pad closes either way.
    if (g_map && g_map->SetCentreAtPoint(&at))
        ChartRedrawAge = 0;
    pnScroll->hide();
}

void TForm1::btnScrollOffClick(QObject*)
{
    // Following resumes only with a live position. The buttons and both flags are set together so
    // that they agree.
    if (mainWindowState.LivePositionReceived) {
        SetPair(AutoBtn, AutoBtn2, true);
        ChartFollow.autoOn = true;
        cursorModes.ChartTools.autoMode = true;
    }
    pnScroll->hide();
}

void TForm1::iOdometer1Click(QObject*)
{
    // Every answer other than Yes keeps the distance.
    if (ShowMessageBox(this, FromCp1252(LanguageText("Messages", 1, "Zero")),
                       FromCp1252(LanguageText("Messages", 2, "Distance total")),
                       MB_YESNO | MB_ICONQUESTION | MB_TOPMOST | MB_TASKMODAL) != IDYES)
        return;
    MainIniValues.DistanceOdometer = 0.0;
    ShowOdometer();
}

void TForm1::ShowOdometer()
{
    if (!iOdometer1)
        return;
    char text[24];
    // One decimal is shown, so 12.34 reads 12.3; the stored distance keeps its full precision.
    std::snprintf(text, sizeof text, "%.1f", MainIniValues.DistanceOdometer);
    iOdometer1->setText(QString::fromLatin1(text));
}

// Opens the tool pages when the pointer reaches the panel's last pixel column, beside the place
// ToolDlg takes above the lower edge of MiniPanel. With a width of 200, a lower edge of 600 and a
// dialog 250 high, that is x from 199 and y from 350 to 600.
void TForm1::MainPanelMouseMove(QObject*, Qt::KeyboardModifiers, int x, int y)
{
    if (!ToolDlg->isHidden() || x < MainPanel->width() - 1)
        return;
    const int bottom = MiniPanel->geometry().bottom() + 1;
    if (y > bottom || y < bottom - ToolDlg->height())
        return;
    // No button was clicked here, so all three are pressed in by code.
    SetPair(ToolBtn, ToolBtn2, true);
    ToolBtnX->setChecked(true);
    ToolsExecute(MainPanel);
}

void TForm1::TabSetupShow(QObject*)
{
    if (tbAlarmVolume->isVisible()) {
        tbAlarmVolume->setFocus();
        // The repaint is immediate, so the slider is drawn while it still has the focus, which
        // then passes to ToolDlg.
        tbAlarmVolume->repaint();
    }
    ToolDlg->setFocus();
}

// Works in screen coordinates and changes only x and the width. With the panel at 1000 and 250
// wide, a hint at 1100 moves to 1000 and may be 250 wide.
void TForm1::PlaceHint(QPoint& position, int& maxWidth) const
{
    const QPoint panel = MainPanel->mapToGlobal(QPoint(0, 0));
    if (MainPanel->isVisible() && position.x() > panel.x()) {
        position.setX(panel.x());
        maxWidth = MainPanel->width();
        return;
    }
    const QWidget* groups = FindToolWindow("ViewGroupsDlg");
    if (groups && groups->isVisible() && groups->frameGeometry().contains(position)) {
        position.setX(groups->frameGeometry().left());
        maxWidth = groups->frameGeometry().width();
    }
}

void TForm1::ToolBar2MouseMove(QObject*, Qt::KeyboardModifiers, int x, int y)
{
    // Only the strip at the left edge, x up to 4 and y below 390, brings up the route bar, and
    // only while the route button is pressed and no other bar is showing.
    if (x > 4 || y >= 390 || !RouteBtn->isChecked() || !(ToolBar1->isVisible() || ToolBar2->isVisible()))
        return;
    if ((SymbBar && SymbBar->isVisible()) || (LineBar && LineBar->isVisible()) || !RouteBar ||
        RouteBar->isVisible())
        return;
    routeBarController.RouteBarIdleCountdown = 20;
    RouteBar->show();
    RouteBar->raise();
    // Called after the bar is shown, so that the arrangement finds it visible.
    ArrangeToolWindows();
}

void TForm1::FormMouseMove(QObject*, Qt::KeyboardModifiers shift, int x, int y)
{
    // Converts to the chart's own coordinates: with the chart at 60, 40, the point 100, 100
    // becomes 40, 60. Left of or above the chart the results are negative.
    const QPoint chart = MapBox->mapTo(this, QPoint(0, 0));
    MapBoxMouseMove(this, shift, x - chart.x(), y - chart.y());
}
