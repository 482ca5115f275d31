// Construction, Init, UnInit and destruction of a chart view; its COM identity and its events.
#include "chartengine/CMDispParams.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewUpdateReview.h"
#include "chartengine/Scene.h"
#include "chartengine/ThreadData.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/IMapViewport.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"
#include "platform/com/ClassRegistry.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cmath>
#include <numeric>

namespace {

// Today at midnight as an OLE date.
double Today()
{
    const QDate d = QDate::currentDate();
    // OLE dates count days from 30 December 1899, so 1 January 1900 is day 2. The whole number
    // stands for midnight.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(d));
}

} // namespace

// Works without a window by asking the primary screen, and without any screen falls back to the
// default width, so the density computed in Init has a width to start from.
int MapView::ScreenWidthPixels() const
{
    const QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : TMapViewInitialValues().screenWidth;
}

int MapView::ScreenHeightPixels() const
{
    const QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size().height() : TMapViewInitialValues().screenHeight;
}

// Prepares what must exist before Init: the scenes, parameter records, workers and viewing-group
// lock. Engine objects and the remaining locks come with Init, and UnInit takes them away again.
MapView::MapView(MapViewEventCallback callback)
    : callback_(std::move(callback)), guiContext_(std::make_unique<QObject>()), published_(std::make_unique<Scene>()),
      work_(std::make_unique<Scene>()), backdrop_(std::make_unique<Scene>()),
      dispParams_(std::make_unique<CMDispParams>()), drawParams_(std::make_unique<CMDispParams>()),
      viewingGroupLock_(std::make_unique<CriticalSection>())
{
    // Square pixels of the exact density until Init measures the screen.
    pixelsPerMetreX = pixelsPerMetreY = 5000;
    // Starts as the identity mapping, entry i holding i for 0 to 1023, so indices pass through
    // unchanged until an entry is altered.
    paletteIndexMap_.resize(1024);
    std::iota(paletteIndexMap_.begin(), paletteIndexMap_.end(), std::uint16_t{0});
    reviewFrom_ = reviewEnd_ = Today();
    agWorker_ = RefPtr<CThreadData>(new CThreadData());
    rcWorker_ = RefPtr<CThreadData>(new CThreadData());
    piracyTo_ = Today();
    // The default piracy period is the twelve weeks up to today.
    piracyFrom_ = piracyTo_ - 84.0;
    backgroundColours_[0] = qRgb(171, 192, 177);
    backgroundColours_[1] = qRgb(136, 152, 139);
    backgroundColours_[2] = qRgb(149, 166, 153);
    backgroundColours_[3] = qRgb(56, 61, 55);
    backgroundColours_[4] = qRgb(0, 0, 0);
    objectFilter_.Clear();
    viewingTree_.BuildDefaultTree();
    // Fallback for a tree that is still empty after the default build: two groups are switched on
    // and one off.
    if (viewingTree_.number == 0) {
        viewingTree_.SwitchOn(10000, true, false);
        viewingTree_.SwitchOn(20000, true, false);
        viewingTree_.SwitchOff(30000, true, false);
    }
}

MapView::~MapView()
{
    // Must run first: it stops the drawing thread and the workers, which read this object, before
    // any member is destroyed.
    UnInit();
    viewingTree_.Clear();
    updatereview::Forget(this);
}

// The text goes to the debug output, read there as Latin-1, and to the owner as event code 3 with
// the level as its value. The owner receives the original bytes.
void MapView::Log(int level, const std::string& text)
{
    qDebug().noquote() << QString::fromLatin1(text.c_str());
    RaiseEvent(3, level, 0, text);
}

// The lambda captures the text by value because it may run after the caller's string is gone. The
// pointer handed to the callback is valid during that call only, so an owner that keeps the text
// must copy it. Event code 3, used for log lines, passes null in place of the view.
void MapView::RaiseEvent(int code, int value, int value2, const std::string& text)
{
    if (!callback_)
        return;
    // From the drawing thread the owner hears it on its own thread, as a posted window message.
    RunOnGuiThread([this, code, value, value2, text] {
        // Tested again because the callback may have been cleared between posting and delivery.
        if (callback_)
            callback_(code, value, code == 3 ? nullptr : this, value2, text.c_str());
    });
}

// Callable from the drawing thread: a widget's size is read on its own thread alone, and other
// threads get the last size stored there. Without a window the result is false and the rectangle
// is left untouched.
bool MapView::ClientRect(TRect* rect) const
{
    if (!window_)
        return false;
    if (QThread::currentThread() == window_->thread()) {
        const QSize s = window_->size();
        // Width and height share one 64-bit value so that a reader cannot pair a new width with an
        // old height. 1920 by 1080 is stored as 1920 in the upper half and 1080 in the lower. The
        // unsigned cast keeps a negative height from spreading its sign bits over the width.
        clientSize_.store((static_cast<std::int64_t>(s.width()) << 32) |
                          static_cast<std::uint32_t>(s.height()));
    }
    const std::int64_t packed = clientSize_.load();
    *rect = {0, 0, static_cast<std::int32_t>(packed >> 32), static_cast<std::int32_t>(packed & 0xFFFFFFFF)};
    return true;
}

HRESULT MapView::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // Both identifiers get the same pointer, as COM requires one stable IUnknown per object. The
    // reference added here is the caller's to release.
    if (iid == IID_IUnknown || iid == IID_IGeoDatabaseQueryFilter) {
        *out = static_cast<IGeoDatabaseQueryFilter*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG MapView::AddRef()
{
    return static_cast<ULONG>(++refCount_);
}

// The view belongs to the main window; the engine's references never delete it.
ULONG MapView::Release()
{
    return static_cast<ULONG>(--refCount_);
}

// On failure this has already logged and run UnInit, so the caller needs only to return. Classes
// are registered first because CoCreateInstance looks them up.
template <class I> bool MapView::CreateEngineObject(REFCLSID clsid, RefPtr<I>* out, const char* logName)
{
    RegisterChartEngineClasses();
    if (SUCCEEDED(CoCreateInstance(clsid, out)) && *out)
        return true;
    Log(0, std::string("<MapView::Init> Exception (") + logName + "), starting UnInit");
    UnInit();
    return false;
}

// These locks live from Init to UnInit, so code that can run outside that span has to test the
// pointer first, as SearchObjects does with publishLock_. The viewing-group lock is made in the
// constructor and outlasts them.
void MapView::CreateLocks()
{
    pictureLock_ = std::make_unique<CriticalSection>();
    publishLock_ = std::make_unique<CriticalSection>();
    routeLegLock_ = std::make_unique<CriticalSection>();
    dangerListLock_ = std::make_unique<CriticalSection>();
    routeLock2_ = std::make_unique<CriticalSection>();
    routeResultsLock_ = std::make_unique<CriticalSection>();
}

// Returns 1 when the view is ready and 0 after a failure, in which case UnInit has already undone
// the partial work. Calling it again on a ready view takes over the new window and identifier but
// leaves the engine objects alone.
int MapView::Init(QWidget* window, int viewId, const TMapViewInitialValues* values, const char* /*name*/)
{
    Log(0, "<MapView::Init> Starting");
    viewId_ = viewId;
    window_ = window;
    // Qt lets an object be moved only from the thread it currently lives on, so Init has to be
    // called there.
    if (window)
        guiContext_->moveToThread(window->thread());
    TRect client;
    // Called for its side effect: on the window's thread it stores the size that other threads
    // will read.
    ClientRect(&client);
    if (initialized_) {
        Log(0, "<MapView::Init> Already Initialized, completed");
        return 1;
    }
    // The chain stops at the first object that cannot be created, so UnInit is not followed by
    // further creations.
    if (!CreateEngineObject(CLSID_GeoProjection, &pictureProjection_, "GeoCanvas.GeoProjection") ||
        !CreateEngineObject(CLSID_GeoProjection, &convProjection_, "GeoProjection") ||
        !CreateEngineObject(CLSID_GeoProjection, &limitProjection_, "GeoProjection2") ||
        !CreateEngineObject(CLSID_MapViewport, &pictureViewport_, "Canvas.MapViewport") ||
        !CreateEngineObject(CLSID_MapViewport, &convViewport_, "MapViewport"))
        return 0;
    drawContext_.projection = pictureProjection_.Get();
    drawContext_.viewport = pictureViewport_.Get();
    try {
        // State and display settings come from the defaults even when the caller passes values;
        // those supply just the screen geometry further down.
        const TMapViewInitialValues defaults;
        PutInitialState(defaults);
        ApplyDisplaySettingsRecord(defaults.displaySettings);
        pictureProjection_->GetInit(this);
        // A screen 0.3238 m wide.
        const std::int32_t density = static_cast<std::int32_t>(
            std::llround(static_cast<double>(ScreenWidthPixels()) * 10000.0 / 3238.0));
        pixelsPerMetreX = pixelsPerMetreY = density;
        if (values) {
            // Scales the aspect ratio to the real screen, the diagonal being in inches. For 24
            // inches at 16 to 9, k is about 1.307 and the width 0.531 m; 1920 pixels then give a
            // density of 3613 pixels per metre after rounding down.
            const double k = std::sqrt(
                values->monitorDiagonal * values->monitorDiagonal /
                (values->aspectWidth * values->aspectWidth + values->aspectHeight * values->aspectHeight));
            const double widthM = values->aspectWidth * k * 0.0254;
            // Written as a negation so that NaN, for instance from an aspect ratio of 0 to 0, is
            // refused as well. The exception leads to the handler below, which runs UnInit.
            if (!(widthM > 0.0) || values->screenWidth <= 0)
                throw std::runtime_error("screen geometry");
            densityX_ = values->screenWidth / widthM;
            densityY_ = values->screenHeight / (values->aspectHeight * k * 0.0254);
            // Both axes take the horizontal density, keeping pixels square; the separate unrounded
            // values stay in densityX_ and densityY_.
            pixelsPerMetreX = pixelsPerMetreY = static_cast<std::int32_t>(std::floor(densityX_));
        }
        CreateLocks();
        aioShown_ = 0;
        CreateAIOLayer();
        if (viewId == 28) {
            blink_ = 1;
            alarmObjects_ = 0;
            zoneHighlight_ = 0;
        }
    } catch (...) {
        Log(0, "<MapView::Init> Exception (other), starting UnInit");
        UnInit();
        return 0;
    }
    initialized_ = 1;
    Log(0, "<MapView::Init> Completed successfully");
    return 1;
}

// The count is taken under the same lock as the clearing, so it matches what was removed. The
// update pair runs after the lock is released, and only if there was something to remove.
void MapView::EmptyAntiGroundingResults(bool redraw)
{
    std::size_t count = 0;
    try {
        ScopedLock lock(danger_cs);
        count = MapAGNDData.EntryCount();
        MapAGNDData.Clear();
    } catch (...) {
        return;
    }
    if (redraw && count > 0) {
        BeginUpdate();
        EndUpdate();
    }
}

void MapView::DeleteLocks()
{
    routeResultsLock_.reset();
    pictureLock_.reset();
    publishLock_.reset();
    dangerListLock_.reset();
    routeLegLock_.reset();
    routeLock2_.reset();
}

// Runs after a failed Init, on request and from the destructor, so it must cope with members that
// were never created or are already released. Threads are stopped before the data they use is let
// go, and the locks go near the end because earlier steps still take them.
void MapView::UnInit()
{
    Log(0, "<MapView::UnInit> Starting");
    screenCopy_ = QImage();
    {
        // A pass holds its own reference to the palette it draws with.
        auto lock = LockPicture();
        palette_.reset();
    }
    StopBKDraw();
    AwaitStoppedDrawThread();
    // The workers read this view: a late one is waited for, as the drawing thread is.
    if (agWorker_) {
        agWorker_->StopAndAwait();
        agWorker_.Reset();
    }
    if (rcWorker_) {
        rcWorker_->StopAndAwait();
        rcWorker_.Reset();
    }
    // Absent when Init failed before CreateLocks or when UnInit has already run.
    if (routeResultsLock_) {
        ScopedLock lock(*routeResultsLock_);
        try {
            routeResults_.route1.clear();
            routeResults_.route2.clear();
        } catch (...) {
        }
    }
    for (TMapViewDatabase& db : databases_) {
        db.database.Reset();
        db.secondary.Reset();
        db.perDatabase.Reset();
        db.names.clear();
    }
    databases_.clear();
    libraries_.clear();
    {
        ScopedLock lock(danger_cs);
        MapAGNDData.Clear();
    }
    routeResults_.dangers1.clear();
    DispParamsFree(dispParams_.get());
    DispParamsFree(drawParams_.get());
    // A plain pointer holding one reference; setting it to null keeps a second UnInit from
    // releasing it twice.
    if (catalogue_) {
        catalogue_->Release();
        catalogue_ = nullptr;
    }
    for (auto& g : viewingGroups_)
        g.Reset();
    pictureViewport_.Reset();
    pictureProjection_.Reset();
    drawer_.Reset();
    library_.Reset();
    library2_.Reset();
    convProjection_.Reset();
    limitProjection_.Reset();
    convViewport_.Reset();
    presentationSet_.Reset();
    // Emptied along with the objects it refers to, so that nothing reaches a released projection
    // or viewport through it.
    drawContext_ = GeoDrawContext{};
    DeleteLocks();
    initialized_ = 0;
    Log(0, "<MapView::UnInit> Completed");
}

// The caller gets a borrowed pointer, which is null once UnInit has reset the worker.
CThreadData* MapView::AntiGroundingRecord() const
{
    return agWorker_.Get();
}
