// Route generation joins the chart manager it works with: made with the manager, started on the
// configured or first detailed database the manager opens, and ended with the manager.
#pragma once

class MapManager;

// Makes the one route-generation manager (RoutesManager) when there is none and links it to `manager`.
void LinkRouteGeneration(MapManager& manager);
