// Whether the chart views created at start can be drawn and asked yet.
#include "chartengine/MapView.h"
#include "state/ChartViews.h"

bool MainViewReady()
{
    return g_map != nullptr && g_map->IsInitialized();
}

bool ChartViewsReady()
{
    return MainViewReady() && g_mini != nullptr && g_mini->IsInitialized();
}
