// The bearing and range tool on or off: the bearing panel shows while it runs, with the ETA (or CPA) panel
// at the chart's edge when the ship makes way.
#include "app/Form1.h"
#include "app/MainIniValues.h"
#include "mainwindow/BearingToolState.h"
#include "mainwindow/CursorModes.h"
#include "mainwindow/ScaleControls.h"
#include "mainwindow/ToolBarButtons.h"
#include "mainwindow/ToolWindowLookup.h"
#include "sensors/OwnShipSensorState.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void TForm1::BearingExecute(QObject* sender)
{
    // The two buttons are one command: the one pressed sets the other.
    if (sender == BearingBtn2)
        BearingBtn->setChecked(BearingBtn2->isChecked());
    else
        BearingBtn2->setChecked(BearingBtn->isChecked());
    const bool on = BearingBtn->isChecked();
    ChartTools.bearingToolOn = on;
    ChartTools.bearingEndFrozen = false;
    ChartTools.routeIndexTool = false;
    if (ChartTools.bearingFixedOrigin) {
        ChartTools.bearingFixedOrigin = false;
        SetPair(EventMarkBtn, EventMarkBtn2, false);
        EventMarkCountdown = -1;
    }
    // The origin goes back to the own ship.
    BearingFromPoint = false;

    if (on) {
        if (OwnShipState.sog > 1.0f) {
            QWidget* shown = ShowBearingCpa ? CpaPanel : EtaPanel;
            shown->show();
            shown->raise();
        }
        txBrgHintC->setText(QStringLiteral("Save"));
        txBrgHintR->setText(QStringLiteral("Target"));
        if (ckHints && ckHints->isChecked()) {
            pnBrgHint->show();
            pnBrgHint->raise();
        }
    } else {
        edCross->clear();
        CrossPanel->hide();
        EtaPanel->hide();
        CpaPanel->hide();
        pnBrgHint->hide();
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
