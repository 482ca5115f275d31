// The weather manager as the chart manager and the chart views reach it.
#pragma once

class MapManager;
class MapView;

void GiveChartWeather(MapManager& manager);
void GiveChartWeather(MapView& view);
