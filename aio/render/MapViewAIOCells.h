// What the overlay's notices window asks of the main view beyond drawing: the scale of the cells a notice
// lies in, and the view centred on a notice.
#pragma once

#include "platform/chartsdk/GdbObjectID.h"
#include "platform/chartsdk/SdkTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <string>
#include <vector>

class MapView;

// The scale of a cell of an overlay-carrying database covering the point whose name holds one of `cells`
// (letter case aside; the last such cell found); 0 for none, no names or a view not ready.
double GetAIOCellScaleByName(MapView* view, const GeoPoint& position, const std::vector<std::string>& cells);
// Centres the view on a notice of the overlay database: 0, or the layer renderer's failure code
// (kNotInitialized without a layer).
SDKResult AIOOverviewFeature(MapView* view, const sdk::gdb::ObjectID& id);
