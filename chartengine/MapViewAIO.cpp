// The main view's information overlay: its renderers made when the overlay database is open, drawn by the
// drawing thread at their priorities, and the window thread's picking, selection and display flags.
#include "aio/render/OstrelAIOLayerManager.h"
#include "aio/render/OstrelAIOLayerRenderer.h"
#include "aio/render/OstrelAIOTextLayerRenderer.h"
#include "chartengine/MapView.h"
#include "exchangeset/S57Contents.h"
#include "state/SdkVersionValues.h"

#include <QPoint>

namespace {

constexpr int kMainChartViewId = 27;

} // namespace

void MapView::CreateAIOLayer()
{
    try {
        if (SdkVersionCode <= 0 || !aioManager_.Get() || viewId_ != kMainChartViewId) {
            aioAvailable_ = 0;
            aioShown_ = 0;
            return;
        }
        sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> layer;
        sdk::SDKRefPtr<ostrel::OstrelAIOTextLayerRenderer> texts;
        const SDKResult r = aioManager_->CreateRenderers(&layer, &texts);
        {
            std::lock_guard lock(aioLock_);
            aioLayerRenderer_ = layer;
            aioTextRenderer_ = texts;
        }
        if (SDKFailed(r) || !layer.Get() || !texts.Get()) {
            aioAvailable_ = 0;
            aioShown_ = 0;
            return;
        }
        aioAvailable_ = 1;
        if (SDKFailed(layer->GetDatasetVersions(aioVerifyData_.get())))
            aioAvailable_ = 0;
    } catch (...) {
    }
}

void MapView::ClearVerifyData()
{
    aioVerifyData_->clear();
    aioAvailable_ = 0;
    aioShown_ = 0;
}

const std::map<std::string, S57_VerifyData>& MapView::AIOVerifyData() const { return *aioVerifyData_; }

sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> MapView::AIOLayerRenderer() const
{
    std::lock_guard lock(aioLock_);
    return aioLayerRenderer_;
}

void MapView::DrawAIOLayer(QPainter* painter, int layer)
{
    const DrawingParameters* parameters = threadContext_;
    if (!aioAvailable_ || !parameters || (layer != 0 && layer != 1))
        return;
    sdk::SDKRefPtr<ostrel::IAIOLayerRenderer> renderer;
    {
        std::lock_guard lock(aioLock_);
        if (layer == 0)
            renderer = aioLayerRenderer_.Get();
        else
            renderer = aioTextRenderer_.Get();
    }
    if (renderer.Get())
        renderer->Render(parameters, painter);
}

bool MapView::GetAIOFeaturesAt(std::int32_t x, std::int32_t y,
                               std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>* features, sdk::gdb::ObjectID* id)
{
    if (features)
        features->clear();
    if (id)
        *id = ostrel::kNoObject;
    const sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> renderer = AIOLayerRenderer();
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
