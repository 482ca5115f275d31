// Whether the chart manager can give tides: the tide ports of a database's tide layer, or, while a chart
// database is open, the stations of the installed harmonics set (MapManagerTides.cpp).
#pragma once

class MapManager;

bool TideDataAvailable(const MapManager& manager);
