// Overlays the drawing hooks in by priority: the radar picture at its stage (the AIO layers: MapViewAIO.cpp).
#include "chartengine/MapView.h"
#include "chartengine/Scene.h"
#include "platform/sys/CriticalSection.h"

#include <QPainter>

HRESULT MapView::OnDraw(QPainter* painter)
{
    ViewRadarLink* radar = radarLink_;
    if (!radarOverlay_ || !radar || !painter)
        return S_OK;
    if (const auto* image = dynamic_cast<const QImage*>(painter->device()))
        radar->CaptureStage(this, *image);
    return S_OK;
}

void MapView::SetRadarOverlay(bool on)
{
    radarOverlay_ = on ? 1 : 0;
    ShowAlarmObjects(false, false);
    if (ViewRadarLink* radar = radarLink_; on && radar)
        radar->OverlaySwitchedOn(this);
}

void MapView::CaptureRadarScene()
{
    ViewRadarLink* radar = radarLink_;
    if (radarOverlay_ && radar && !published_->image.isNull())
        radar->CaptureScene(this, published_->image);
}

void MapView::NoteRadarViewChanged()
{
    ViewRadarLink* radar = radarLink_;
    if (radarOverlay_ && radar)
        radar->ViewChanged(this);
}

void MapView::RenderRadarOverlay(
    const std::function<bool(QImage* scene, const RadarViewFrame& frame)>& render)
{
    if (!initialized_ || !publishLock_ || !running_ || !render || !radarOverlay_)
        return;
    bool built = false;
    {
        ScopedLock lock(*publishLock_);
        RadarViewFrame frame;
        // The projection state the picture was drawn with: the view's own record, at the picture's centre.
        frame.init = static_cast<const TGeoProjectionInit&>(*this);
        frame.init.centre = published_->centre;
        frame.init.scale = published_->scale;
        frame.rotation = published_->rotation;
        frame.centre = published_->centre;
        frame.ownShip = ownShip_;
        frame.ownShipKnown = ownShipKnown_ != 0;
        built = render(&published_->image, frame);
    }
    // The owner shows the picture again: only the radar changed.
    if (built)
        RunOnGuiThread([this] {
            if (callback_)
                callback_(1, 0, this, 0, "");
        });
}
