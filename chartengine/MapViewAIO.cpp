// The main view's information overlay: its layers made when the overlay database is open and drawn by the
// drawing thread at their priorities.
#include "chartengine/MapView.h"
#include "state/SdkVersionValues.h"

namespace {

constexpr int kMainChartViewId = 27;

} // namespace

void MapView::CreateAIOLayer()
{
    try {
        if (sdkVersions.SdkVersionCode <= 0 || !overlay_ || viewId_ != kMainChartViewId) {
            aioAvailable_ = 0;
            aioShown_ = 0;
            return;
        }
        const ViewOverlayLayers::Made made = overlay_->Create();
        if (made == ViewOverlayLayers::Made::kNone) {
            aioAvailable_ = 0;
            aioShown_ = 0;
            return;
        }
        aioAvailable_ = made == ViewOverlayLayers::Made::kReady ? 1 : 0;
    } catch (...) {
    }
}

void MapView::ClearVerifyData()
{
    if (overlay_)
        overlay_->ClearVersions();
    aioAvailable_ = 0;
    aioShown_ = 0;
}

void MapView::DrawAIOLayer(QPainter* painter, int layer)
{
    const GeoDrawContext* parameters = threadContext_;
    if (!aioAvailable_ || !parameters || (layer != 0 && layer != 1) || !overlay_)
        return;
    overlay_->Draw(parameters, painter, layer);
}
