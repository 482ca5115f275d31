// The main window's alert panel; its refresh and colours are the alert panel controller's.
#include "mainwindow/Form1.h"

#include <QLabel>
#include <QStatusBar>

void TForm1::SetAlarmPanelColours(int blinkPhase)
{
    alertPanel.SetPanelColours(*this, blinkPhase);
}

void TForm1::UpdateAlarmState()
{
    alertPanel.UpdateAlarmState(*this);
}

void TForm1::CreateAlarmPanel()
{
    AlarmPanel = new QLabel(this);
    AlarmPanel->setObjectName(QStringLiteral("Notice"));
    AlarmPanel->setAlignment(Qt::AlignCenter);
    AlarmPanel->setMinimumWidth(240);
    statusBar()->addPermanentWidget(AlarmPanel);
    SetAlarmPanelColours(0);
}
