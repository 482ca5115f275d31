// The background drawing thread of a view: woken by the draw event, it draws the newest view state into the
// work picture and publishes it when it still fits.
#include "chartengine/MapBGDrawThread.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewDrawSink.h"
#include "chartengine/Scene.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"
#include "platform/com/ClassRegistry.h"
#include "platform/sys/Thread.h"

#include <QPainter>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr std::uint32_t kStopWaitMs = 5000;

// Joins the thread once its body has returned within timeoutMs; false while it still runs.
bool JoinWhenEnded(MapBGDrawThread& thread, std::uint32_t timeoutMs)
{
    if (thread.done.Wait(timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (thread.thread.joinable())
        thread.thread.join();
    return true;
}

// The stop drops the event under the lock: it is taken under the lock and set outside it.
void SetHeldEvent(std::mutex& mutex, const std::shared_ptr<Event>& held)
{
    std::shared_ptr<Event> e;
    {
        std::lock_guard lock(mutex);
        e = held;
    }
    if (e)
        e->Set();
}

} // namespace

void MapBGDrawThread::Execute(const std::shared_ptr<MapBGDrawThread>& self)
{
    MapView* view = self->view;
    if (!view)
        return;
    try {
        do {
            view->restart_ = 0;
            MapView::BK_Execute(view, *self);
        } while (view->restart_ && view->attached_ && view->running_);
    } catch (...) {
        // A fault escaping the body ends the thread quietly.
    }
}

bool MapView::StartBKDraw()
{
    if (drawThread_)
        return false;
    // A thread stopped late still writes the view's thread members as it ends: no second one beside it.
    if (stoppedThread_) {
        if (!JoinWhenEnded(*stoppedThread_, kStopWaitMs))
            return false;
        stoppedThread_.reset();
    }
    {
        std::lock_guard lock(eventsMutex_);
        drawEvent_ = std::make_shared<Event>(true, false);
        startEvent_ = std::make_shared<Event>(true, false);
    }
    auto thread = std::make_shared<MapBGDrawThread>();
    thread->view = this;
    thread->drawEvent = drawEvent_;
    thread->startEvent = startEvent_;
    abort_ = 0;
    // Running is set before the thread starts, so a stop that comes first still ends it.
    running_ = 1;
    try {
        thread->thread = StartThread("MapBGDraw", ThreadPriority::Lowest, [thread] {
            MapBGDrawThread::Execute(thread);
            thread->done.Set();
        });
    } catch (...) {
        running_ = 0;
        std::lock_guard lock(eventsMutex_);
        drawEvent_.reset();
        startEvent_.reset();
        return false;
    }
    drawThread_ = std::move(thread);
    return true;
}

bool MapView::DrawingHeld()
{
    std::lock_guard lock(holdMutex_);
    return drawingHeld_;
}

void MapView::HoldDrawing(bool hold)
{
    {
        std::lock_guard lock(holdMutex_);
        holdDrawing_ = hold;
    }
    holdChanged_.notify_all();
}

bool MapView::StopBKDraw()
{
    if (!drawThread_)
        return false;
    {
        std::lock_guard lock(holdMutex_);
        running_ = 0;
    }
    holdChanged_.notify_all();
    SignalStart();
    SignalDraw();
    abort_ = 1;
    // A thread still inside a pass after the wait is kept, not let go: it draws into the view's pictures
    // until the pass ends, so UnInit waits for it before releasing them. It holds its own references to the
    // thread record and the events.
    if (!JoinWhenEnded(*drawThread_, kStopWaitMs))
        stoppedThread_ = std::move(drawThread_);
    drawThread_.reset();
    std::lock_guard lock(eventsMutex_);
    drawEvent_.reset();
    startEvent_.reset();
    return true;
}

void MapView::AwaitStoppedDrawThread()
{
    if (!stoppedThread_)
        return;
    do {
        Log(0, "<MapView::UnInit> Waiting for the drawing thread to end");
    } while (!JoinWhenEnded(*stoppedThread_, kStopWaitMs));
    stoppedThread_.reset();
}

bool MapView::DrawPending()
{
    std::lock_guard lock(eventsMutex_);
    return drawEvent_ && drawEvent_->IsSignalled();
}

void MapView::SignalDraw()
{
    SetHeldEvent(eventsMutex_, drawEvent_);
}

void MapView::SignalStart()
{
    SetHeldEvent(eventsMutex_, startEvent_);
}

void MapView::BK_Execute(MapView* view, MapBGDrawThread& self)
{
    GeoDrawContext context;
    RefPtr<IGeoDraw> drawer;
    RefPtr<IGeoProjection> projection;
    RefPtr<IMapViewport> viewport;
    view->Log(0, "<MapView::BK_Execute> BK_Execute started");
    self.startEvent->Wait(INFINITE);
    try {
        RegisterChartEngineClasses();
        TGeoProjectionInit record;
        if (FAILED(CoCreateInstance(CLSID_GeoProjection, &projection)) || !projection ||
            FAILED(projection->GetInit(&record)))
            throw std::runtime_error("projection");
        CoCreateInstance(CLSID_MapViewport, &viewport);
        view->threadProjection_ = projection;
        view->threadViewport_ = viewport;
        view->threadContext_ = &context;
        context.projection = projection.Get();
        context.viewport = viewport.Get();
        view->Log(1, "<MapView::BK_Execute> Entering main loop");
        while (view->running_) {
            view->busy_ = 0;
            self.drawEvent->Wait(INFINITE);
            if (!view->running_)
                break;
            if (!drawer && view->presentationSet_) {
                if (SUCCEEDED(view->presentationSet_->GetDrawer(drawer.Put())) && drawer) {
                    context.drawer = drawer.Get();
                    view->threadDrawer_ = drawer;
                    view->DeleteDrawSink();
                }
            }
            if (view->drawSink_ && !view->radarOverlay_)
                view->DeleteDrawSink();
            if (!view->drawSink_ && (view->radarOverlay_ || (view->aioAvailable_ && view->aioShown_)))
                view->CreateDrawSink(drawer.Get());
            view->busy_ = 1;
            self.drawEvent->Reset();
            view->DrawPass(&context, projection.Get(), viewport.Get());
            view->ServeRouteCheckRequest();
            if (!view->running_)
                break;
        }
    } catch (...) {
        view->Log(1, "<MapView::BK_Execute> CRASHED!!");
        view->restart_ = 1;
    }
    view->busy_ = 0;
    view->Log(1, "<MapView::BK_Execute> Exited main loop");
    view->DeleteDrawSink();
    view->threadContext_ = nullptr;
    view->threadDrawer_.Reset();
    view->threadProjection_.Reset();
    view->threadViewport_.Reset();
    drawer.Reset();
    projection.Reset();
    viewport.Reset();
    view->Log(0, "<MapView::BK_Execute> Terminated");
}

void MapView::DrawPass(GeoDrawContext* context, IGeoProjection* projection, IMapViewport* viewport)
{
    // Taken before the state: an update closed while the pass reads it makes the picture count as older.
    const std::uint32_t generation = updateGeneration_.load();
    // Snapshot of the view state, read back as the projection keeps it.
    TGeoProjectionInit record;
    record.scale = scale;
    record.centre = centre;
    record.pixelsPerMetreX = pixelsPerMetreX;
    record.pixelsPerMetreY = pixelsPerMetreY;
    const double rotation = rotation_;
    projection->PutInit(&record);
    projection->GetInit(&record);
    if (viewport)
        viewport->SetRotation(rotation);
    if (const int delay = drawDelayMs_.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    {
        std::unique_lock lock(holdMutex_);
        drawingHeld_ = holdDrawing_;
        holdChanged_.wait(lock, [this] { return !holdDrawing_ || !running_; });
        drawingHeld_ = false;
    }

    TRect client;
    if (!ClientRect(&client))
        return;
    const void* palette = nullptr;
    int databaseCount = 0;
    {
        auto lock = LockPicture();
        palette = palette_.get();
        databaseCount = static_cast<int>(databases_.size());
    }
    bool redraw = true;
    QImage* image = work_->Prepare(QSize(ScreenWidthPixels(), ScreenHeightPixels()), client, record.centre,
                                   record.scale, rotation, pixelsPerMetreX, palette, databaseCount, &redraw);
    if (image) {
        work_->generation = generation;
        TRect centred;
        int hw = 0, hh = 0;
        CentredClientRect(this, client, &centred, &hw, &hh);
        {
            QPainter painter(image);
            painter.save();
            FillBackground(&painter, nullptr);
            SetCentredMapping(&painter, hw, hh);
            context->info = work_->info.Get();
            context->image = image;
            try {
                BackgroundDraw(&painter, centred, context, work_.get());
            } catch (...) {
                // The picture drawn so far is still considered for publishing.
            }
            painter.restore();
        }
        if (!running_)
            return;
        // A picture of the current geometry is published even when an update came during the pass, so that
        // steady updates cannot hold every picture back; it then counts as older and is drawn again.
        if (SceneMatchesView(*work_, client))
            PublishPicture(true);
        TRect again;
        if (publishLock_ && ClientRect(&again)) {
            bool current = false;
            {
                ScopedLock lock(*publishLock_);
                current = PublishedShowsView(again);
            }
            if (!current)
                SignalDraw();
        }
    }
}
