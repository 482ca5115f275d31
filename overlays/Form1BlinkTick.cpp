// The main window's 200 ms thread timer: the blink of the alert panel and the alert list, the light
// phases and the distance run.
#include "alerts/AlarmList.h"
#include "app/AlertRefresh.h"
#include "app/Form1.h"
#include "app/MainWindowState.h"
#include "app/StartupState.h"
#include "overlays/BlinkTick.h"
#include "sensors/OwnShipSensorState.h"

void TForm1::iThreadTimers1Timer2(QObject*)
{
    // Nothing moves before all windows exist or while the initials are loaded.
    if (!FormsCreated || !InitialsLoaded)
        return;
    const int phase = StepBlinkTick(AlertBlinkStopped, OwnShipState.sog);
    if (phase < 0)
        return;
    SetAlarmPanelColours(phase);
    if (AlarmList && AlarmList->isVisible())
        AlarmList->SetBlinkPhase(phase);
}
