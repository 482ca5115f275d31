// The bearing and range tool on or off: the bearing panel shows while it runs, with the ETA (or CPA) panel
// at the chart's edge when the ship makes way.
#include "mainwindow/Form1.h"
#include "mainwindow/NavigationMarks.h"
#include "sensors/OwnShipSensorState.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/ToolWindowLookup.h"

#include <QAbstractButton>
#include <QPushButton>

void TForm1::BearingExecute(QObject* sender)
{
    // The two buttons are one command: the one pressed sets the other.
    if (sender == BearingBtn2)
        BearingBtn->setChecked(BearingBtn2->isChecked());
    else
        BearingBtn2->setChecked(BearingBtn->isChecked());
    const bool on = BearingBtn->isChecked();
    // Switched by its button, the tool ends re-anchoring in the bearing list.
    if (QWidget* list = FindToolWindow("BrgList"); sender && list && list->isVisible())
        if (auto* reAnchor = list->findChild<QAbstractButton*>(QStringLiteral("btnReAnchor"))) {
            reAnchor->setChecked(false);
            cursorModes.ChartTools.bearingListReAnchor = false;
        }
    cursorModes.ChartTools.bearingToolOn = on;
    cursorModes.ChartTools.bearingEndFrozen = false;
    // The route index tool gives way to the bearing tool.
    if (btnRtIndex)
        btnRtIndex->setChecked(false);
    cursorModes.ChartTools.routeIndexTool = false;
    BearingToolSwitched(*this, on);

    if (on) {
        if (OwnShipState.sog > 1.0f) {
            QWidget* shown = MainIniValues.ShowBearingCpa ? CpaPanel : EtaPanel;
            shown->show();
            shown->raise();
        }
    } else {
        EtaPanel->hide();
        CpaPanel->hide();
        RefreshChartScreen(false);
    }
    BrgPanel->setVisible(on);
    BrgPanelX->hide();
    BrgPanelY->hide();
    ArrangeInfoPanels();
    // From a button, the bearing list's "ReAnchor" goes up.
    if (sender)
        if (QWidget* list = FindToolWindow("BrgList"); list && !list->isHidden())
            if (auto* reAnchor = list->findChild<QAbstractButton*>(QStringLiteral("btnReAnchor")))
                reAnchor->setChecked(false);
    ArrangeToolWindows();
}
