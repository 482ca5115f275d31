// The overlay context of a chart view: its conversions and metrics as the overlay drawing reads them.
#pragma once

#include "overlays/OverlayContext.h"
#include "overlays/OwnShipLayer.h"

class MapView;

// client is the chart window's client rectangle. Pixels per mile are measured on the view along one
// minute of latitude at the view's centre.
OverlayContext MakeOverlayContext(MapView* view, const TRect& client);

// The own ship as the last own-ship update left it, at the ship's clock of the current second.
OwnShipLayerInput CurrentOwnShip();
