// The chart object inspector as the folders below it see it.
#include "state/ChartInspectorLink.h"

namespace {
ChartInspectorLink* registeredInspector = nullptr;
}

ChartInspectorLink* ChartInspector()
{
    return registeredInspector;
}

void SetChartInspector(ChartInspectorLink* inspector)
{
    registeredInspector = inspector;
}
