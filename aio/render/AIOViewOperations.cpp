// The information overlay operations of a chart view, kept with the overlay.
#include "aio/render/AIOViewLayers.h"
#include "chartengine/MapView.h"

#include <QPoint>

sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> MapView::AIOLayerRenderer() const
{
    const AIOViewLayers* layers = AIOLayersOf(this);
    return layers ? layers->LayerRenderer() : sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer>();
}

const std::map<std::string, S57_VerifyData>& MapView::AIOVerifyData() const
{
    // Static, so the returned reference stays valid after the call when the view has no set.
    static const std::map<std::string, S57_VerifyData> none;
    const AIOViewLayers* layers = AIOLayersOf(this);
    return layers ? layers->Versions() : none;
}

bool MapView::GetAIOFeaturesAt(std::int32_t x, std::int32_t y,
                               std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>* features,
                               sdk::gdb::ObjectID* id)
{
    if (features)
        features->clear();
    // Both outputs are reset before the early returns, so a failed call leaves no earlier pick
    // behind.
    if (id)
        *id = ostrel::kNoObject;
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer();
    if (!renderer.Get() || !features)
        return false;
    // This list is not narrowed to the point; the hit test below only decides the id.
    if (renderer->GetDrawnFeatures(features) != 0)
        return false;
    std::vector<ostrel::FeatureRef> under;
    const SDKResult r = renderer->FeaturesAt(QPoint(x, y), &under);
    // The id stays kNoObject when nothing is hit, the first hit is null or its id cannot be read.
    if (!under.empty() && id && under.front().Get()) {
        sdk::gdb::ObjectID first = ostrel::kNoObject;
        if (under.front()->GetObjectID(&first) == sdkr::kOk)
            *id = first;
    }
    // Reports whether the hit test succeeded, not whether it found something; the caller tells
    // that from the id.
    return r == 0;
}

bool MapView::SetAIOVisibility(bool& t, bool& p, bool& ep, bool& ni, bool& areas, bool& areaFill, bool& texts)
{
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer();
    if (!renderer.Get())
        return false;
    return renderer->SetVisibility(t, p, ep, ni, areas, areaFill, texts) == 0;
}

void MapView::AIOSelectFeature(const sdk::gdb::ObjectID* id)
{
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer();
    // A null id leaves the selection as it is and causes no redraw; AIOClearSelection is the call
    // that drops it.
    if (!renderer.Get() || !id)
        return;
    renderer->SelectObject(*id);
    Refresh();
}

void MapView::AIOClearSelection()
{
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer();
    if (!renderer.Get())
        return;
    renderer->ClearSelection();
    Refresh();
}
