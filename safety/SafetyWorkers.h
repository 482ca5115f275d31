// The safety subsystem's two worker bodies, given to a chart view: the look-ahead check and the route check.
#pragma once

class MapView;

void GiveSafetyWorkers(MapView& view);
