// The main window's alert panel and its refresh after every change of the alerts.
#include "alerts/AlarmList.h"
#include "alerts/AlertColours.h"
#include "alerts/AlertStep.h"
#include "app/Form1.h"

#include <QLabel>

void TForm1::UpdateAlarmState()
{
    RefreshAlertStep();
    const AlarmPanelResult& panel = AlertStep.panel;
    if (AlarmPanel) {
        TAlarm shown;
        shown.Priority = panel.AlarmShown     ? kPriorityAlarm
                         : panel.CautionShown ? kPriorityCaution
                                              : kPriorityWarning;
        shown.Acknowledged = panel.ShownAcknowledged;
        const AlertColourPair pair = panel.shown ? AlertRowColours(shown, 0) : CautionColours();
        AlarmPanel->setStyleSheet(QString("color: %1; background-color: %2")
                                      .arg(ToQColor(pair.text).name(), ToQColor(pair.background).name()));
        QFont font = AlarmPanel->font();
        if (panel.fontSize > 0)
            font.setPointSize(panel.fontSize);
        AlarmPanel->setFont(font);
        AlarmPanel->setText(QString::fromStdString(panel.text));
    }
    if (!AlarmList)
        return;
    AlarmList->UpdateList();
    if (AlertStep.alarms + AlertStep.warnings + AlertStep.cautions == 0)
        AlarmList->hide();
}
