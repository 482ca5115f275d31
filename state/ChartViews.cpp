// The three chart views.
#include "state/ChartViews.h"

MapView* g_map = nullptr;
MapView* g_mini = nullptr;
MapView* g_serv = nullptr;
