// The chart legend window as the folders below it see it.
#include "state/ChartLegendLink.h"

namespace {
ChartLegendLink* registeredLegend = nullptr;
}

ChartLegendLink* ChartLegend()
{
    return registeredLegend;
}

void SetChartLegend(ChartLegendLink* legend)
{
    registeredLegend = legend;
}
