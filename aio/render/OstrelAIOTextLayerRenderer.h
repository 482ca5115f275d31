// The names of the information-overlay notices on the chart: for each feature the layer drew in its last
// pass, the feature's object name at the middle of its drawn outline. With Texts off only the selected
// notice's name is written.
#pragma once

#include "aio/render/IAIOLayerRenderer.h"
#include "aio/render/OstrelAIOTypes.h"

#include <atomic>

namespace ostrel {

class OstrelAIOManager;
class OstrelAIOLayerRenderer;

class OstrelAIOTextLayerRenderer : public IAIOLayerRenderer {
public:
    // Symbol size factors of the selected notice's name and of the others'.
    static constexpr float kSelectedFactor = 1.0f;
    static constexpr float kOtherFactor = 0.75f;

    OstrelAIOTextLayerRenderer(const sdk::SDKRefPtr<OstrelAIOManager>& manager,
                               const sdk::SDKRefPtr<OstrelAIOLayerRenderer>& layer);
    OstrelAIOTextLayerRenderer(const OstrelAIOTextLayerRenderer&) = delete;
    OstrelAIOTextLayerRenderer& operator=(const OstrelAIOTextLayerRenderer&) = delete;

    std::int32_t AddRef() override;
    std::int32_t Release() override;
    // "IAIOLayerRenderer" and "ISDKComponent"; kWrongArgument when *out is already set.
    SDKResult QueryInterface(const SDKInterfaceID& id, void** out) override;
    SDKResult Render(const DrawingParameters* parameters, QPainter* device) override;

    // Writes the chosen names on the target; the first name that fails ends the pass.
    SDKResult RenderTexts(const RenderedFeatureMap& features, const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                          const DrawingParameters* parameters, QPainter* device, bool texts,
                          const ObjectID& selected);
    // One feature's name; 0 without drawing for a feature without a name or with an empty outline.
    SDKResult RenderFeatureText(const RenderedFeature& feature, const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                bool selected);

protected:
    virtual ~OstrelAIOTextLayerRenderer() = default;

private:
    std::atomic<std::int32_t> refCount_{0};
    sdk::SDKRefPtr<OstrelAIOManager> manager_;
    sdk::SDKRefPtr<OstrelAIOLayerRenderer> layerRenderer_;
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> graphicContext_;
};

} // namespace ostrel
