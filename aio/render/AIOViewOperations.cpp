#include "aio/render/AIOViewOperations.h"

#include "aio/render/AIOViewLayers.h"
#include "chartengine/MapView.h"

#include <QPoint>

sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> AIOLayerRenderer(const MapView* view)
{
    const AIOViewLayers* layers = AIOLayersOf(view);
    return layers ? layers->LayerRenderer() : sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer>();
}

const std::map<std::string, S57_VerifyData>& AIOVerifyData(const MapView* view)
{
    static const std::map<std::string, S57_VerifyData> none;
    const AIOViewLayers* layers = AIOLayersOf(view);
    return layers ? layers->Versions() : none;
}

bool GetAIOFeaturesAt(MapView* view, std::int32_t x, std::int32_t y,
                      std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>* features, sdk::gdb::ObjectID* id)
{
    if (features)
        features->clear();
    if (id)
        *id = ostrel::kNoObject;
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer(view);
    if (!renderer.Get() || !features)
        return false;
    if (renderer->GetDrawnFeatures(features) != 0)
        return false;
    std::vector<ostrel::FeatureRef> under;
    const SDKResult r = renderer->FeaturesAt(QPoint(x, y), &under);
    if (!under.empty() && id && under.front().Get()) {
        sdk::gdb::ObjectID first = ostrel::kNoObject;
        if (under.front()->GetObjectID(&first) == sdkr::kOk)
            *id = first;
    }
    return r == 0;
}

bool SetAIOVisibility(MapView* view, bool& t, bool& p, bool& ep, bool& ni, bool& areas, bool& areaFill,
                      bool& texts)
{
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer(view);
    if (!renderer.Get())
        return false;
    return renderer->SetVisibility(t, p, ep, ni, areas, areaFill, texts) == 0;
}

void AIOSelectFeature(MapView* view, const sdk::gdb::ObjectID* id)
{
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer(view);
    if (!renderer.Get() || !id)
        return;
    renderer->SelectObject(*id);
    view->Refresh();
}

void AIOClearSelection(MapView* view)
{
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer(view);
    if (!renderer.Get())
        return;
    renderer->ClearSelection();
    view->Refresh();
}
