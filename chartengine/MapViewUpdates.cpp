// Update brackets, the hand-over of finished pictures from the drawing thread, and painting the published
// picture with its front decorations.
#include "chartengine/DangerObjects.h"
#include "chartengine/MapManagerLink.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewWeather.h"
#include "chartengine/Scene.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/PictureMemory.h"

#include <QMetaObject>
#include <QObject>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <cmath>

// Carries a change of the view to the screen. Changes sit in brackets counted by updateCount_;
// closing one can raise updateGeneration_, and closing the outermost can signal a draw. A finished
// picture arrives in PublishPicture, which swaps it into published_ under publishLock_, then has
// the GUI thread re-aim the projection and tell the owner. Painting compares the published scene
// with the view and its generation, signals another draw when they differ, and lays the front
// decorations over a copy of the picture. An opened bracket must be closed, or no later close
// reaches the zero that starts a draw.
int MapView::BeginUpdate()
{
    ++updateCount_;
    return 0;
}

// Returns 1 when no bracket is open. With noRedraw, or when the manager's state holds the redraw
// back, the bracket still closes but updateGeneration_ stays, so the published picture goes on
// counting as current.
int MapView::EndUpdate(bool noRedraw)
{
    // Both the GUI thread and the anti-grounding worker close brackets; the counter never goes below 0.
    int count = updateCount_.load();
    // A failed exchange loads the counter's present value into count, so the zero test runs again
    // before each new try.
    do {
        if (count == 0)
            return 1;
    } while (!updateCount_.compare_exchange_weak(count, count - 1));
    // Taken from this call's own exchange and not read again: with two threads closing, one from 2
    // to 1 and one from 1 to 0, exactly one of them sees 0.
    const int now = count - 1;
    if (noRedraw)
        return 0;
    if (manager_) {
        const int state = manager_->UpdateState();
        if (state == 3)
            return 0;
        if (state == 2) {
            if (ownShipKnown_ && IsPointVisible(ownShip_.lon, ownShip_.lat))
                return 0;
            if (viewId_ == 27)
                manager_->SetUpdateState(1);
        }
    }
    ++updateGeneration_;
    if (now == 0)
        NoteRadarViewChanged();
    if (now == 0) {
        TRect client;
        ClientRect(&client); // on the GUI thread: the drawing thread then sees the window's current size
        shownIncidents_ = 0;
        SignalDraw();
    }
    return 0;
}

void MapView::Refresh()
{
    if (!IsReady())
        return;
    // The empty bracket raises the generation, so a draw can be signalled although nothing in the
    // view changed; inside an outer bracket it waits for that one to close.
    BeginUpdate();
    EndUpdate(false);
}

bool MapView::SceneMatchesView(const Scene& scene, const TRect& client) const
{
    return scene.IsValid(client, centre, scale, rotation_, pixelsPerMetreX, palette_.get(),
                         static_cast<std::int32_t>(databases_.size()));
}

// Callers hold publishLock_, since published_ may be swapped by the publishing thread. The
// generation catches changes that leave position, scale and number of databases alike.
bool MapView::PublishedShowsView(const TRect& client) const
{
    return SceneMatchesView(*published_, client) && published_->generation == updateGeneration_.load();
}

bool MapView::PictureIsCurrent()
{
    TRect client;
    if (!publishLock_ || !ClientRect(&client) || IsDrawing() || DrawPending())
        return false;
    // A picture is swapped in before the GUI thread has re-aimed the projection; until the counts
    // agree, conversions would still follow the picture before it.
    if (announcedCount_.load() != publishedCount_.load())
        return false;
    ScopedLock lock(*publishLock_);
    return PublishedShowsView(client);
}

bool MapView::PictureMatchesView()
{
    TRect client;
    if (!publishLock_ || !ClientRect(&client))
        return false;
    ScopedLock lock(*publishLock_);
    return SceneMatchesView(*published_, client);
}

bool MapView::PictureFitsWindow()
{
    TRect client;
    if (!publishLock_ || !ClientRect(&client))
        return false;
    ScopedLock lock(*publishLock_);
    const QImage& image = published_->image;
    return !image.isNull() && image.width() == client.right && image.height() == client.bottom;
}

QRgb MapView::BackgroundColour() const
{
    return databases_.empty() ? backgroundColours_[0] : backgroundColours_[std::clamp(paletteType_, 0, 4)];
}

QRgb MapView::FillBackground(QPainter* painter, const TRect* rect)
{
    const QRgb colour = BackgroundColour();
    if (!painter)
        return colour;
    QRect r;
    if (rect) {
        // TRect's right and bottom lie outside the area while QRect's corner points lie inside it:
        // 0 to 100 becomes pixels 0 to 99.
        r = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    } else {
        const int w = ScreenWidthPixels();
        r = QRect(0, 0, w, ScreenHeightPixels());
    }
    painter->save();
    painter->resetTransform();
    painter->fillRect(r.normalized(), QColor(colour));
    painter->restore();
    return colour;
}

// Puts the origin at (x, y) with y growing upwards: with 400 and 300, the logical point (10, 20)
// lands on pixel (410, 280).
void MapView::SetCentredMapping(QPainter* painter, int x, int y)
{
    if (!painter)
        return;
    painter->setTransform(QTransform().translate(x, y).scale(1, -1));
}

int MapView::Paint(QPainter* painter)
{
    TRect client;
    if (!painter || !ClientRect(&client))
        return 1;
    if (initialized_ && library_ && pictureProjection_) {
        bool current = true;
        if (publishLock_) {
            ScopedLock lock(*publishLock_);
            current = PublishedShowsView(client);
        }
        if (!busy_ && !current)
            SignalDraw();
        const QImage* image = published_->image.isNull() ? nullptr : &published_->image;
        // A window whose size differs from the published picture waits for the next picture.
        if (image && image->width() == client.right && image->height() == client.bottom)
            ComposeFront(painter);
        return 0;
    }
    // Not ready to draw: the background colour over a picture of the window's size, else the button face.
    QImage* image = nullptr;
    if (publishLock_) {
        ScopedLock lock(*publishLock_);
        bool redraw = true;
        image = published_->Prepare(QSize(ScreenWidthPixels(), ScreenHeightPixels()), client, centre, scale,
                                    rotation_, pixelsPerMetreX, palette_.get(), 0, &redraw);
        if (image) {
            QPainter fill(image);
            FillBackground(&fill, &client);
            // A plain fill, not a drawing: the first real picture replaces it.
            published_->MarkStale();
        }
    }
    if (image) {
        ComposeFront(painter);
    } else {
        painter->save();
        painter->resetTransform();
        painter->fillRect(QRect(0, 0, client.right, client.bottom),
                          window_ ? window_->palette().button() : QBrush(Qt::lightGray));
        painter->restore();
    }
    return 0;
}

void MapView::ComposeFront(QPainter* painter)
{
    if (!painter || !pictureLock_ || !publishLock_)
        return;
    // pictureLock_ is taken before publishLock_; code that needs both has to keep this order or
    // the threads can block each other.
    ScopedLock lock(*pictureLock_);
    ScopedLock publish(*publishLock_);
    const QImage* image = &published_->image;
    if (image->isNull())
        return;
    const QRect r(0, 0, image->width(), image->height());
    painter->save();
    painter->resetTransform();
    if (fillBackground_)
        painter->fillRect(r, QColor(BackgroundColour()));
    // The screen copy carries the front decorations over the picture.
    if (screenCopy_.size() != image->size())
        screenCopy_ = MakeRecycledImage(image->size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter copy(&screenCopy_);
        // Source mode replaces the pixels with their alpha, which wipes the decorations left in
        // the reused copy from the last paint.
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, *image);
        copy.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // For an 801 by 600 picture w is 401 and h is 300, so logical runs from -401 to 400 across
        // and from -300 to 300 upwards, matching the centred mapping.
        const int w = (r.width() + 1) / 2, h = r.height() / 2;
        const TRect logical{r.left() - w, h - (r.bottom() + 1), r.right() + 1 - w, h - r.top()};
        SetCentredMapping(&copy, w, h);
        ComposeLookAheadDangers(&copy, logical);
        DrawSelectedObject(&copy, logical, &drawContext_);
        DrawWeatherOver(this, &copy, image->size());
    }
    painter->drawImage(0, 0, screenCopy_);
    painter->restore();
}

void MapView::PublishPicture(bool swapAllowed)
{
    if (!publishLock_)
        return;
    bool published = false;
    {
        ScopedLock lock(*publishLock_);
        publishing_ = 0;
        TRect client;
        if (swapAllowed && ClientRect(&client) && !PublishedShowsView(client)) {
            published_->Swap(*work_);
            publishing_ = 1;
            published = true;
            CaptureRadarScene();
        }
    }
    if (published) {
        ++publishedCount_;
        // Copied by value, so a later swap cannot alter what the queued call aims the projection
        // at.
        const PublishedState state = {published_->centre, published_->scale, published_->pixelDensity,
                                      published_->rotation, published_->info};
        // The picture projection and viewport serve the GUI thread's conversions, so they are re-aimed there,
        // just before the owner hears of the picture.
        RunOnGuiThread([this, state] {
            AimPictureProjection(state);
            // Counted after the aiming and before the callback, so an owner that asks
            // PictureIsCurrent from the callback is not refused because of this picture's count.
            ++announcedCount_;
            if (callback_)
                callback_(1, 1, this, 0, "");
            publishing_ = 0;
        });
    }
    SignalStart();
}

void MapView::AimPictureProjection(const PublishedState& state)
{
    if (!pictureProjection_)
        return;
    TGeoProjectionInit init;
    pictureProjection_->GetInit(&init);
    init.centre = state.centre;
    init.scale = state.scale;
    init.pixelsPerMetreX = init.pixelsPerMetreY = state.density;
    pictureProjection_->PutInit(&init);
    pictureProjection_->GetInit(&init);
    publishedInfo_ = state.info;
    drawContext_.info = publishedInfo_.Get();
    if (pictureViewport_)
        pictureViewport_->SetRotation(state.rotation);
}

// On the GUI thread the call has run on return; from another thread it is queued and runs later,
// or not at all if guiContext_ is destroyed first.
void MapView::RunOnGuiThread(std::function<void()> call)
{
    if (QThread::currentThread() == guiContext_->thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(guiContext_.get(), std::move(call), Qt::QueuedConnection);
}

// Compares how long the same ground distance, a tenth of the north-south extent, comes out on the
// picture at the north and south edges, as a percentage: 150 against 100 gives 50. A result of 0
// also stands for failure.
double MapView::GetScaleDistortion()
{
    try {
        GeoRect r;
        if (!GetVisibleRect(&r))
            return 0.0;
        std::int32_t north = std::max(r.north, r.south);
        std::int32_t south = std::min(r.north, r.south);
        const std::int32_t lat70 = deg2nrm(70.0);
        if (north > lat70 || south < -lat70)
            return 6.0;
        // Across the equator the edge nearer to it is replaced by the equator itself: 40 north and
        // 10 south are compared as 40 and 0. Equal latitudes stay as they are.
        if (north > 0 && south < 0) {
            if (std::abs(south) < std::abs(north))
                south = 0;
            else if (std::abs(north) < std::abs(south))
                north = 0;
        }
        const GeoPoint n{r.east, north}, s{r.east, south};
        double distance = 0.0;
        InvPosComputation(&n, &s, &distance, nullptr, 0);
        GeoPoint n2, s2;
        DirPosComputation(&n, &n2, M_PI, distance * 0.1, 0);
        DirPosComputation(&s, &s2, 0.0, distance * 0.1, 0);
        TPoint pn, pn2, ps, ps2;
        if (!GeoToPoint(&n, &pn) || !GeoToPoint(&n2, &pn2) || !GeoToPoint(&s, &ps) || !GeoToPoint(&s2, &ps2))
            return 0.0;
        const double l1 = std::hypot(pn2.x - pn.x, pn2.y - pn.y);
        const double l2 = std::hypot(ps2.x - ps.x, ps2.y - ps.y);
        if (std::min(l1, l2) <= 0.0)
            return 0.0;
        return (std::max(l1, l2) / std::min(l1, l2) - 1.0) * 100.0;
    } catch (...) {
        return 0.0;
    }
}
