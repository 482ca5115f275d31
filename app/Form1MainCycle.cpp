// The main window's 100 ms timer: the main cycle with this window's views and panels.
#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/MainCycle.h"

void TForm1::iTimers1Timer1(QObject*)
{
    MainCycleTargets targets;
    targets.mainView = g_map;
    targets.miniView = g_mini;
    targets.redrawMainChart = [this] { RefreshChartScreen(true); };
    targets.repaintMiniChart = [this] {
        if (MiniPanel)
            MiniPanel->update();
    };
    targets.refreshLiveLayer = [this] { RefreshChartScreen(false); };
    targets.afterOwnShipUpdate = [this] { AfterOwnShipUpdate(); };
    RunMainCycle(targets);
}
