// The names of the information-overlay notices on the chart: for each feature the layer drew in its last
// pass, the feature's object name at the middle of its drawn outline. With Texts off only the selected
// notice's name is written.
#pragma once

#include "aio/data/OstrelAIOManager.h"
#include "aio/render/AIOGraphics.h"
#include "aio/render/IAIOLayerRenderer.h"
#include "aio/render/OstrelAIOTypes.h"

#include <atomic>
#include <string>

namespace ostrel {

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

    // A texture holding a copy of the pixels (stride bytes a row) and a render target drawing into it.
    virtual SDKResult CreateRenderTarget(std::uint32_t width, std::uint32_t height,
                                         const std::uint32_t* stride, const unsigned char* pixels,
                                         sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>* target,
                                         sdk::SDKRefPtr<sdk::vis::scene::ITexture>* texture);
    // The graphic context, made on first use and kept.
    virtual SDKResult GetGraphicContext(sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext>* out);
    // Writes the chosen names on the target; the first name that fails ends the pass.
    virtual SDKResult RenderTexts(const RenderedFeatureMap& features,
                                  const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                  const DrawingParameters* parameters, const bool* texts,
                                  const ObjectID* selected);
    // One feature's name; 0 without drawing for a feature without a name or with an empty outline.
    virtual SDKResult RenderFeatureText(const RenderedFeature& feature,
                                        const sdk::SDKRefPtr<sdk::gfx::I2DRenderTarget>& target,
                                        const bool* selected);

    // Why the last failing call failed; empty after a success.
    const std::string& FailureText() const { return failureText_; }

protected:
    virtual ~OstrelAIOTextLayerRenderer() = default;

private:
    SDKResult Fail(SDKResult result, const char* text);

    // The symbol set whose registered name the names are drawn with.
    const OstrelAIOManager::SDLSymbolizations symbolizationKind = OstrelAIOManager::SymbolizationAIO;
    std::atomic<std::int32_t> refCount{0};
    sdk::SDKRefPtr<OstrelAIOManager> manager;
    sdk::SDKRefPtr<OstrelAIOLayerRenderer> layerRenderer;
    sdk::SDKRefPtr<sdk::vis::scene::IGraphicContext> graphicContext;
    std::string failureText_;
};

} // namespace ostrel
