// The main window's 200 ms and 5 s timers: the operator keyboards' lamps, the depth samples and the
// six-minute depth history, and the tool windows pulled back into the chart area.
#include "alerts/AlarmList.h"
#include "app/Form1.h"
#include "app/StartupState.h"
#include "chartloader/TCIMainWin.h"
#include "sensors/OwnShipSensorState.h"

#include <algorithm>

void TForm1::iTimers1Timer2(QObject*)
{
    if (!FormsCreated)
        return;
    KeyboardLedStep();
    DepthSampleSum += OwnShipState.depth;
    ++DepthSampleCount;
}

void TForm1::iTimers1Timer5(QObject*)
{
    // The tool windows that exist, in their order.
    for (QWidget* window : {static_cast<QWidget*>(AlarmList), static_cast<QWidget*>(CIMainWin)})
        KeepFormInChartArea(window);
    if (DepthSampleCount < 1)
        return;
    std::copy(DepthHistory + 1, DepthHistory + kDepthHistorySize, DepthHistory);
    DepthHistory[kDepthHistorySize - 1] = DepthSampleSum / DepthSampleCount;
    DepthSampleSum = 0.0;
    DepthSampleCount = 0;
    if (DepthPanelX && DepthPanelX->isVisible())
        DepthPanelX->update(); // the depth graph
}
