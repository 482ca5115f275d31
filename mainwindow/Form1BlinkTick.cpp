// The main window's 200 ms thread timer: the blink of the alert panel and the alert list, the light
// phases, the harbour-mode banner's colours and the distance run.
#include "alerts/AlarmList.h"
#include "mainwindow/Form1.h"
#include "sensors/OwnShipSensorState.h"
#include "state/BlinkTick.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/StartupState.h"

#include <QCheckBox>

void TForm1::iThreadTimers1Timer2(QObject*)
{
    // Nothing moves before all windows exist or while the initials are loaded.
    if (!startupState.FormsCreated || !mainWindowState.InitialsLoaded)
        return;
    const BlinkTickStep step = StepBlinkTick(blinkTick, MainIniValues.DistanceOdometer,
                                             alertPanel.alertRefresh.AlertBlinkStopped, OwnShipState.sog);
    if (step.phase >= 0) {
        SetAlarmPanelColours(step.phase);
        if (AlarmList && AlarmList->isVisible())
            AlarmList->SetBlinkPhase(step.phase);
    }
    // In harbour mode the banner takes the scheme's colours again every two seconds.
    if (step.harbourLabels && ckNoAlarm && ckNoAlarm->isChecked())
        colourSchemes.ApplyHarbourLabelColours();
}
