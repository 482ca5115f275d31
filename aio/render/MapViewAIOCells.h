// What the overlay's notices window asks of the main view beyond drawing: the view centred on a notice.
#pragma once

#include "engine/sdk/GdbObjectID.h"
#include "engine/sdk/SdkTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <string>
#include <vector>

class MapView;

// Centres the view on a notice of the overlay database: 0, or the layer renderer's failure code
// (kNotInitialized without a layer).
SDKResult AIOOverviewFeature(MapView* view, const sdk::gdb::ObjectID& id);
