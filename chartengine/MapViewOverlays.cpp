// Overlays the drawing hooks in by priority: the radar picture at its stage (the AIO layers: MapViewAIO.cpp).
#include "chartengine/MapView.h"
#include "chartengine/Scene.h"
#include "platform/sys/CriticalSection.h"

#include <QPainter>

#include "targets/RadarManager3.h"

HRESULT MapView::OnDraw(QPainter* painter)
{
    const RadarManagerUse use;
    RadarManager3* radar = use.get();
    if (!radarOverlay_ || !radar || radar->View() != this || !painter)
        return S_OK;
    if (const auto* image = dynamic_cast<const QImage*>(painter->device()))
        radar->CaptureRadarStage(*image);
    return S_OK;
}

void MapView::SetRadarOverlay(bool on)
{
    radarOverlay_ = on ? 1 : 0;
    ShowAlarmObjects(false, false);
    if (on && g_radar && g_radar->View() == this)
        g_radar->UpdateEchoColour();
}

void MapView::CaptureRadarScene()
{
    const RadarManagerUse use;
    RadarManager3* radar = use.get();
    if (radarOverlay_ && radar && radar->View() == this && !published_->image.isNull())
        radar->CaptureScene(published_->image);
}

void MapView::NoteRadarViewChanged()
{
    const RadarManagerUse use;
    RadarManager3* radar = use.get();
    if (radarOverlay_ && radar && radar->View() == this)
        radar->NoteViewChanged();
}

void MapView::RenderRadarOverlay(RadarManager3* radar)
{
    if (!initialized_ || !publishLock_ || !running_ || !radar || !radarOverlay_)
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
        built = radar->RenderImage(&published_->image, frame);
    }
    // The owner shows the picture again: only the radar changed.
    if (built)
        RunOnGuiThread([this] {
            if (callback_)
                callback_(1, 0, this, 0, "");
        });
}
