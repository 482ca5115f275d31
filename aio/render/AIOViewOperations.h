// What the overlay's windows ask of the main view's overlay layers: picking, the display flags, the
// selection, the layer renderer and the versions of the overlay's cells.
#pragma once

#include "aio/render/OstrelAIOLayerRenderer.h"
#include "exchangeset/S57Contents.h"
#include "platform/chartsdk/GdbObjectID.h"
#include "platform/chartsdk/SdkRefPtr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MapView;
namespace sdk::gdb {
class IFeature;
} // namespace sdk::gdb

// Every feature the last pass drew into `features`, and in *id the first under the point (pixels from the
// centre of the chart, y upwards) or (0xFFFFFFFF, 0). False without a layer.
bool GetAIOFeaturesAt(MapView* view, std::int32_t x, std::int32_t y,
                      std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>* features, sdk::gdb::ObjectID* id);
// The AIO window's option boxes: T, P, EP, N.I., Areas, Area fill, Texts. The caller redraws.
bool SetAIOVisibility(MapView* view, bool& t, bool& p, bool& ep, bool& ni, bool& areas, bool& areaFill,
                      bool& texts);
// Selects one feature, or none, and redraws the view.
void AIOSelectFeature(MapView* view, const sdk::gdb::ObjectID* id);
void AIOClearSelection(MapView* view);
// The versions of the overlay's cells the view read when it made its layers; empty for a view without them.
const std::map<std::string, S57_VerifyData>& AIOVerifyData(const MapView* view);
// The layer renderer, for the overlay's window; null without a layer.
sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> AIOLayerRenderer(const MapView* view);
