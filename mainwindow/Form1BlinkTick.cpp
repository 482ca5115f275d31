// The main window's 200 ms thread timer: the blink of the alert panel and the alert list, the light
// phases and the distance run.
#include "alerts/AlarmList.h"
#include "mainwindow/Form1.h"
#include "sensors/OwnShipSensorState.h"
#include "state/BlinkTick.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/StartupState.h"

void TForm1::iThreadTimers1Timer2(QObject*)
{
    // Nothing moves before all windows exist or while the initials are loaded.
    if (!startupState.FormsCreated || !mainWindowState.InitialsLoaded)
        return;
    const int phase = StepBlinkTick(blinkTick, MainIniValues.DistanceOdometer,
                                    alertPanel.alertRefresh.AlertBlinkStopped, OwnShipState.sog);
    if (phase < 0)
        return;
    SetAlarmPanelColours(phase);
    if (AlarmList && AlarmList->isVisible())
        AlarmList->SetBlinkPhase(phase);
}
