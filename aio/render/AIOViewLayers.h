// The information overlay's layers of a chart view: the layer manager made with the view, the two renderers
// it makes for the main view, and the versions of the overlay's cells they draw.
#pragma once

#include "chartengine/ViewOverlayLayers.h"
#include "engine/sdk/SdkRefPtr.h"
#include "exchangeset/S57Contents.h"

#include <map>
#include <mutex>
#include <string>

class MapView;

namespace ostrel {
class OstrelAIOLayerManager;
class OstrelAIOLayerRenderer;
class OstrelAIOTextLayerRenderer;
} // namespace ostrel

class AIOViewLayers final : public ViewOverlayLayers {
public:
    AIOViewLayers();
    ~AIOViewLayers() override;
    AIOViewLayers(const AIOViewLayers&) = delete;
    AIOViewLayers& operator=(const AIOViewLayers&) = delete;

    Made Create() override;
    void ClearVersions() override;
    void Draw(const GeoDrawContext* parameters, QPainter* painter, int layer) override;

    // The layer renderer; null before it is made.
    sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> LayerRenderer() const;
    const std::map<std::string, S57_VerifyData>& Versions() const { return versions_; }

private:
    sdk::SDKRefPtr<ostrel::OstrelAIOLayerManager> manager_;
    // The renderers are replaced on the window thread while the drawing thread may use them.
    mutable std::mutex lock_;
    sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> layerRenderer_;
    sdk::SDKRefPtr<ostrel::OstrelAIOTextLayerRenderer> textRenderer_;
    std::map<std::string, S57_VerifyData> versions_;
};

// Every view the program makes gets its set.
void GiveAIOLayers(MapView& view);
// The view's set; null for a view given none.
AIOViewLayers* AIOLayersOf(const MapView* view);
