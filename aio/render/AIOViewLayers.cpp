/*
 * Makes the two overlay renderers of a view through its layer manager and passes each drawing call
 * to one of them. Create stores the renderers under the lock; Draw and LayerRenderer copy a
 * reference under that same lock, so a replacement never disturbs a caller still using the old
 * one.
 */
#include "aio/render/AIOViewLayers.h"

#include "aio/render/OstrelAIOLayerManager.h"
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "aio/render/OstrelAIOTextLayerRenderer.h"
#include "chartengine/MapView.h"

#include <memory>

AIOViewLayers::AIOViewLayers() : manager_(new ostrel::OstrelAIOLayerManager()) {}

AIOViewLayers::~AIOViewLayers() = default;

ViewOverlayLayers::Made AIOViewLayers::Create()
{
    if (!manager_.Get())
        return Made::kNone;
    sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> layer;
    sdk::SDKRefPtr<ostrel::OstrelAIOTextLayerRenderer> texts;
    const SDKResult r = manager_->CreateRenderers(&layer, &texts);
    {
        // Stored before the result is checked, so a failed attempt also replaces the renderers of
        // an earlier one.
        std::lock_guard lock(lock_);
        layerRenderer_ = layer;
        textRenderer_ = texts;
    }
    if (SDKFailed(r) || !layer.Get() || !texts.Get())
        return Made::kNone;
    // With kNoVersions the renderers stay in place and Draw still uses them.
    return SDKFailed(layer->GetDatasetVersions(&versions_)) ? Made::kNoVersions : Made::kReady;
}

void AIOViewLayers::ClearVersions()
{
    versions_.clear();
}

void AIOViewLayers::Draw(const GeoDrawContext* parameters, QPainter* painter, int layer)
{
    sdk::SDKRefPtr<ostrel::IAIOLayerRenderer> renderer;
    {
        std::lock_guard lock(lock_);
        if (layer == 0)
            renderer = layerRenderer_.Get();
        else
            renderer = textRenderer_.Get();
    }
    if (renderer.Get())
        renderer->Render(parameters, painter);
}

sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> AIOViewLayers::LayerRenderer() const
{
    std::lock_guard lock(lock_);
    return layerRenderer_;
}

void GiveAIOLayers(MapView& view)
{
    view.SetOverlayLayers(std::make_unique<AIOViewLayers>());
}

AIOViewLayers* AIOLayersOf(const MapView* view)
{
    // The cast also gives null for a set of another type.
    return view ? dynamic_cast<AIOViewLayers*>(view->OverlayLayers()) : nullptr;
}
