// The drawing event sink: overlays between chart layers.
#include "chartengine/MapViewDrawSink.h"

// Places overlays during a chart drawing run: the drawer calls OnLayer with a priority, and flags
// stop an overlay from being drawn twice in one picture. The radar flag lives in the sink and the
// two AIO flags in the view, so CreateDrawSink resets both places together. Connect holds the
// drawer until Disconnect releases it.
bool MapView::GeoDrawSink::Connect(IGeoDraw* drawer)
{
    if (!drawer)
        return false;
    drawer_ = RefPtr<IGeoDraw>(drawer);
    if (FAILED(drawer->Advise(this, &cookie_))) {
        drawer_.Reset();
        return false;
    }
    return true;
}

void MapView::GeoDrawSink::Disconnect()
{
    view_ = nullptr;
    if (drawer_) {
        drawer_->Unadvise(cookie_);
        drawer_.Reset();
    }
}

void MapView::GeoDrawSink::ClearPass()
{
    lastPriority_ = 0;
    radarDrawn_ = 0;
}

HRESULT MapView::GeoDrawSink::OnLayer(QPainter* painter, std::int32_t p)
{
    MapView* view = view_;
    if (!view)
        return S_OK;
    // lastPriority_ is set when the radar is drawn: after a radar draw at 5100, a call with 4100
    // clears the flags and draws the AIO layer again.
    if (radarDrawn_ && p < lastPriority_) {
        // A lower priority after the radar picture: the engine has started a new picture.
        radarDrawn_ = 0;
        view->aioLayerDrawn_ = 0;
        view->aioTextDrawn_ = 0;
        lastPriority_ = 0;
    }
    if (view->aioShown_) {
        // One call draws at most one AIO part, the layer before the texts.
        if (!view->aioLayerDrawn_ && p >= kAIOLayerPriority) {
            view->aioLayerDrawn_ = 1;
            view->DrawAIOLayer(painter, 0);
        } else if (!view->aioTextDrawn_ && p >= kAIOTextPriority) {
            view->aioTextDrawn_ = 1;
            view->DrawAIOLayer(painter, 1);
        }
    }
    if (!radarDrawn_ && p >= kRadarPriority) {
        const HRESULT hr = view->OnDraw(painter);
        radarDrawn_ = 1;
        lastPriority_ = p;
        return hr;
    }
    return S_OK;
}

void MapView::CreateDrawSink(IGeoDraw* drawer)
{
    auto* sink = new GeoDrawSink(this);
    sink->ClearPass();
    aioLayerDrawn_ = 0;
    aioTextDrawn_ = 0;
    if (!drawer || !sink->Connect(drawer)) {
        delete sink;
        drawSink_ = nullptr;
        return;
    }
    drawSink_ = sink;
}

void MapView::DeleteDrawSink()
{
    if (!drawSink_)
        return;
    drawSink_->Disconnect();
    delete drawSink_;
    drawSink_ = nullptr;
}
