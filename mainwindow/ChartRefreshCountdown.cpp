// The deferred refresh of the main chart view.
#include "mainwindow/ChartRefreshCountdown.h"

int ChartRefreshCountdown = 0;

bool StepChartRefreshCountdown()
{
    if (ChartRefreshCountdown <= 0)
        return false;
    return --ChartRefreshCountdown == 0;
}
