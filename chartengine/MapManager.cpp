// The chart manager: construction, Init and UnInit, the log lines and the attached views.
#include "chartengine/MapManager.h"

#include "chartengine/MapView.h"

#include "engine/ChartEngineIds.h"
#include "engine/ICMCLStreamCalculator.h"
#include "engine/ICMCLTidalHLW.h"
#include "engine/controls/AppearanceFonts.h"
#include "platform/com/ClassRegistry.h"
#include "platform/win/Cp1252.h"

#include <QDebug>

#include <stdexcept>

MapManager* g_MapManager = nullptr;

// The pointers are borrowed: the entry keeps its references, and this call adds none.
MapViewDatabaseSource MapManager::ViewSource(const TMapGeoDatabase& entry)
{
    return {entry.name, entry.database.Get(), entry.database2.Get(), entry.holder.Get(), entry.holdsEnc};
}

// The cast goes sideways from QObject to the font interface; a null control or one without the
// interface gives false. The fonts are passed in reverse order of storage, the 18-point bold one
// first.
bool MapManager::ApplyFonts(QObject* control) const
{
    auto* appearance = dynamic_cast<IAppearanceFonts*>(control);
    return appearance && appearance->SetFonts(fonts_[2], fonts_[1], fonts_[0]);
}

MapManager::MapManager(MapManagerEventCallback callback)
    : eventCallback_(callback), fonts_{QFont("Arial Narrow", 12, 400), QFont("Haettenschweiler", 16, 400),
                                       QFont("Haettenschweiler", 18, 700)}
{
}

MapManager::~MapManager()
{
    // The routes subsystem is released first, while the databases and views are still there, and
    // its link is emptied before UnInit takes them down.
    if (routeGeneration_.release)
        routeGeneration_.release();
    routeGeneration_ = {};
    UnInit();
}

void MapManager::Log(std::int32_t value, const std::string& text) const
{
    // The text is Windows-1252: it is converted for the debug output, but the callback gets the
    // raw bytes, through a pointer that is good only during the call.
    qDebug().noquote() << FromCp1252(text);
    if (eventCallback_)
        eventCallback_(kManagerEventLog, value, nullptr, 0, text.c_str());
}

// Each failed step throws so that one handler can undo everything through UnInit. An empty
// database name skips that step and is no failure.
int MapManager::Init(const std::string& defaultDatabase)
{
    Log(kManagerLogLifecycle, "<MapManager::Init> Starting");
    try {
        routeDatabaseName_ = routeGeneration_.configuredDatabase ? routeGeneration_.configuredDatabase() : "";
        if (!defaultDatabase.empty() && AddBase(defaultDatabase) == 0)
            throw std::runtime_error("default database");
        ReloadPresentations();
        // Both calculators are separate instances of the same class, reached through different
        // interfaces.
        if (FAILED(CoCreateInstance(CLSID_CMCLTides2, &tideCalculator_)))
            throw std::runtime_error("tide calculator");
        if (FAILED(CoCreateInstance(CLSID_CMCLTides2, &streamCalculator_)))
            throw std::runtime_error("stream calculator");
    } catch (...) {
        Log(kManagerLogLifecycle, "<MapManager::Init> Exception, starting Uninit.");
        UnInit();
        return 0;
    }
    // Set last, so IsInitialized stays false while the databases and libraries are loading.
    initialized_ = true;
    Log(kManagerLogLifecycle, "<MapManager::Init> Completed successfully");
    return 1;
}

// Also runs from a failed Init and from the destructor, so it must cope with members that are
// empty or already released. Views are not owned; only their pointers are dropped.
void MapManager::UnInit()
{
    Log(kManagerLogLifecycle, "<MapManager::UnInit> Starting");
    initialized_ = false;
    views_.clear();
    tidePorts_.clear();
    piracyOn_.clear();
    ReleaseEntries();
    presentations_.clear();
    presentationSet_ = nullptr;
    tideCalculator_ = nullptr;
    streamCalculator_ = nullptr;
    Log(kManagerLogLifecycle, "<MapManager::UnInit> Completed");
}

int MapManager::AddView(MapView* view, const TMapViewInitialValues* start)
{
    Log(kManagerLogLifecycle, "<MapManager::AddView> Attaching MapView to MapManager");
    // InitializeView returns 0 for success, the reverse of this method. The view joins the list
    // only afterwards, so calls that go through all views do not reach one that is half set up.
    if (!view || InitializeView(view, start) != 0) {
        Log(kManagerLogLifecycle, "<MapManager::AddView> InitializeView failed, view not attached.");
        return 0;
    }
    views_.push_back(view);
    Log(kManagerLogLifecycle, "<MapManager::AddView> Completed successfully");
    return 1;
}

int MapManager::InitializeView(MapView* view, const TMapViewInitialValues* start)
{
    if (!view)
        return 1;
    // Names the stage in progress, so that the handler can log where an exception came from.
    const char* step = "Lock or owner";
    try {
        view->BeginUpdate();
        view->SetManager(this);

        step = "Put Presentation";
        view->PutInterface(MapView::kPresentationSet, presentationSet_.Get());

        step = "addDatabases";
        addDatabases(view);

        step = "Symbs2View";
        Symbs2View(view, start);

        step = "StartBKDraw";
        view->Command(MapView::kBackgroundDraw, 1);

        step = "putstate";
        // A view without start values still gets a full set of defaults, but PutDisplay is left
        // out for it.
        const TMapViewInitialValues defaults; // for views given no start values
        view->PutInitialValues(start ? start : &defaults);

        if (start) {
            step = "PutDisplay";
            view->PutDisplay(start->displayCategory);
        }
    } catch (...) {
        Log(kManagerLogLifecycle, std::string("<MapManager::InitializeView> Exception (") + step + ")");
        return 1;
    }
    view->SetOverviewLayer(overviewFlag_);
    view->SetPiracyDisplay(!piracyOn_.empty());
    // Reached only when every step above succeeded; a failed view is not marked as attached.
    view->SetAttached(true);
    view->EndUpdate();
    return 0;
}

HRESULT MapManager::addDatabases(MapView* view)
{
    if (!view)
        return E_INVALIDARG;
    for (const TMapGeoDatabase& entry : databases_)
        view->AddDatabase(ViewSource(entry));
    view->SetOverviewLayer(overviewFlag_);
    return S_OK;
}

int MapManager::RemoveView(int viewId)
{
    Log(kManagerLogLifecycle, "<MapManager::RemoveView> Detaching MapView from MapManager");
    for (auto it = views_.begin(); it != views_.end(); ++it) {
        MapView* view = *it;
        if (view->ViewId() != viewId)
            continue;
        // Background drawing and the anti-grounding work are switched off before the manager
        // forgets the view.
        view->Command(MapView::kBackgroundDraw, 0);
        view->Command(MapView::kAntiGrounding, 0);
        // Erasing invalidates the iterator, so the loop must end here; only the first view with
        // the id is removed.
        views_.erase(it);
        Log(kManagerLogLifecycle, "<MapManager::RemoveView> Completed successfully");
        return 1;
    }
    Log(kManagerLogLifecycle,
        "<MapManager::RemoveView> MapView with specified ID not found, no views detached.");
    return 0;
}

void MapManager::RedrawViews()
{
    for (MapView* view : views_) {
        if (!view->IsInitialized())
            continue;
        // The empty update pair has no changes between its calls; it is there for the redraw that
        // closing an update brings.
        view->BeginUpdate();
        view->EndUpdate();
    }
}

int MapManager::SelectObjectInViews(int viewId, const char16_t* text, bool redraw)
{
    int result = 0;
    for (MapView* view : views_) {
        // Id 0 matches every view. Each match overwrites the result, so an earlier view's outcome
        // is lost.
        if ((viewId == 0 || view->ViewId() == viewId) && view->IsInitialized())
            result = view->SelectObject(text, redraw);
    }
    return result;
}

HRESULT MapManager::CentreViewsOnDataset(int viewId, const std::string& database, const GUID& dataset)
{
    // 1 is S_FALSE, a success code, so FAILED() does not reveal that no view took part; compare
    // with S_OK for that.
    HRESULT result = 1;
    for (MapView* view : views_) {
        if ((viewId == 0 || view->ViewId() == viewId) && view->IsInitialized())
            result = view->CentreOnDataset(database, &dataset);
    }
    return result;
}
