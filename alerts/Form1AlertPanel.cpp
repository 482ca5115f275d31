// The main window's alert panel and its refresh after every change of the alerts.
#include "alerts/AlarmList.h"
#include "alerts/AlertColours.h"
#include "alerts/AlertDisplayText.h"
#include "alerts/AlertStep.h"
#include "app/AlertRefresh.h"
#include "app/Form1.h"
#include "mainwindow/RouteCommandState.h"

#include <QLabel>
#include <QStatusBar>

namespace {

// The panel's colours of the current state; the blink tick alternates them while the blink runs.
AlertColourPair PanelColours(const AlarmPanelResult& panel, int blinkPhase)
{
    // A panel shown without text takes the caution colours; a hidden one is black on light grey.
    if (!panel.shown || panel.text.empty())
        return panel.shown ? CautionColours() : AlertColourPair{RgbColour(0, 0, 0), RgbColour(240, 240, 240)};
    TAlarm shown;
    shown.Priority = panel.AlarmShown     ? kPriorityAlarm
                     : panel.CautionShown ? kPriorityCaution
                                          : kPriorityWarning;
    shown.Acknowledged = panel.ShownAcknowledged;
    return AlertRowColours(shown, blinkPhase);
}

} // namespace

void TForm1::SetAlarmPanelColours(int blinkPhase)
{
    if (!AlarmPanel)
        return;
    const AlertColourPair pair = PanelColours(AlertStep.panel, blinkPhase);
    const QString style = QString("color: %1; background-color: %2")
                              .arg(ToQColor(pair.text).name(), ToQColor(pair.background).name());
    // Only a change restyles the label.
    if (AlarmPanel->styleSheet() != style)
        AlarmPanel->setStyleSheet(style);
}

void TForm1::UpdateAlarmState()
{
    // This comes first because the outputs, the panel and the test for an empty list below all
    // read AlertStep.
    RefreshAlertStep();
    const AlarmPanelResult& panel = AlertStep.panel;
    RefreshAlertOutputs(AlertStep, StandbyModeTicked);
    if (AlarmPanel) {
        // Each refresh restarts the colours at phase 0.
        SetAlarmPanelColours(0);
        QFont font = AlarmPanel->font();
        // A size of 0 or less keeps the present font, since Qt accepts only positive point sizes.
        if (panel.fontSize > 0)
            font.setPointSize(panel.fontSize);
        AlarmPanel->setFont(font);
        AlarmPanel->setText(AlertDisplayText(panel.shown ? panel.text : std::string()));
    }
    if (!AlarmList)
        return;
    AlarmList->UpdateList();
    // The list hides only when all three counts are zero; nothing here opens it again.
    if (AlertStep.alarms + AlertStep.warnings + AlertStep.cautions == 0)
        AlarmList->hide();
}

void TForm1::CreateAlarmPanel()
{
    AlarmPanel = new QLabel(this);
    AlarmPanel->setObjectName(QStringLiteral("Notice"));
    AlarmPanel->setAlignment(Qt::AlignCenter);
    AlarmPanel->setMinimumWidth(240);
    statusBar()->addPermanentWidget(AlarmPanel);
    // Colours the new label from the current step, without waiting for a change of the alerts.
    SetAlarmPanelColours(0);
}
