// The engine objects, databases and presentation libraries a view is given, its commands, start values,
// display-settings record, view limits, palette and own ship.
#include "chartengine/IntersectObject.h"
#include "chartengine/MapView.h"
#include "chartengine/Scene.h"
#include "chartengine/ThreadData.h"
#include "chartengine/ViewGeometry.h"
#include "engine/IGeoColorTable.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoProjection.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/IMapViewport.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/cmgbase.h"
#include "state/SdkVersionValues.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Supplies a map view with what it draws from and keeps its state within limits: engine
// interfaces, the ordered database list, presentation libraries, numbered display parameters,
// scale, centre and own ship. Setters that alter the picture mostly bracket the change with
// BeginUpdate and EndUpdate, and take the picture lock where the drawing thread reads the same
// data. Scale and centre pass through ClampState before they reach the picture projection.
// Anti-grounding commands steer agWorker_, while its results are read and cleared under danger_cs.
constexpr double kEquatorMetres = 40075016.68557849;

// Gives an empty reference both for a null object and for one without the interface; callers tell
// the two apart by testing the object itself.
template <class I> RefPtr<I> Ask(IUnknown* object)
{
    RefPtr<I> p;
    if (object)
        object->QueryInterface(I::iid, p.PutVoid());
    return p;
}

std::string Utf8(const std::u16string& s)
{
    return QString::fromStdU16String(s).toStdString();
}

} // namespace

// A null object empties the chosen slot. An object that lacks the wanted interface is refused with
// E_INVALIDARG before anything in the view has changed.
HRESULT MapView::PutInterface(int type, IUnknown* object)
{
    switch (type) {
    case kPresentationSet: {
        RefPtr<IGeoPresentationSet> set = Ask<IGeoPresentationSet>(object);
        if (object && !set)
            return E_INVALIDARG;
        BeginUpdate();
        auto lock = LockPicture();
        presentationSet_.Reset();
        drawer_.Reset();
        presentationSet_ = set;
        if (set) {
            RefPtr<IGeoDraw> drawer;
            // When the set gives no drawer, drawer_ stays empty from the reset above, so no drawer
            // of the previous set is left in use.
            if (SUCCEEDED(set->GetDrawer(drawer.Put())))
                drawer_ = drawer;
        }
        // The context has to follow drawer_ on every change, including to null, or it would still
        // name the drawer just released.
        drawContext_.drawer = drawer_.Get();
        EndUpdate();
        return S_OK;
    }
    case kPresentationLibrary: {
        RefPtr<IGeoPresentationLibrary> library = Ask<IGeoPresentationLibrary>(object);
        if (object && !library)
            return E_INVALIDARG;
        BeginUpdate();
        auto lock = LockPicture();
        library_ = library;
        // AddPresentationLibrary takes the picture lock again on this thread, so the call relies
        // on that lock being re-entrant.
        if (library)
            AddPresentationLibrary(library.Get());
        EndUpdate();
        return S_OK;
    }
    case kSecondaryLibrary: {
        RefPtr<IGeoPresentationLibrary> library = Ask<IGeoPresentationLibrary>(object);
        if (object && !library)
            return E_INVALIDARG;
        auto lock = LockPicture();
        library2_ = library;
        // The index map belongs to the secondary library, so it is rebuilt with it; a null library
        // brings back the one-to-one map.
        BuildPaletteIndexMap(library2_.Get());
        return S_OK;
    }
    case kPictureProjection: {
        RefPtr<IGeoProjection> projection = Ask<IGeoProjection>(object);
        if (object && !projection)
            return E_INVALIDARG;
        pictureProjection_ = projection;
        drawContext_.projection = projection.Get();
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}

// The pointer handed out carries its own reference, which the caller must release. An unknown type
// and an empty slot both end in E_NOINTERFACE with *out null.
HRESULT MapView::GetInterface(int type, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    IUnknown* p = nullptr;
    switch (type) {
    case kPresentationSet:
        p = presentationSet_.Get();
        break;
    case kPresentationLibrary:
        p = library_.Get();
        break;
    case kSecondaryLibrary:
        p = library2_.Get();
        break;
    case kPictureProjection:
        p = pictureProjection_.Get();
        break;
    case kDrawInfo:
        p = drawContext_.info;
        break;
    case kChartCatalogue:
        // The catalogue is made on the first request and then kept. This AddRef is the view's own
        // reference; the one further down is the caller's.
        if (!catalogue_ && catalogueMaker_) {
            catalogue_ = catalogueMaker_();
            if (catalogue_)
                catalogue_->AddRef();
        }
        p = catalogue_;
        break;
    case kDrawer:
        // While the background thread has a drawer of its own, that one is given out; BK_Execute
        // resets it at its end, and the view's drawer is used again.
        p = threadDrawer_ ? threadDrawer_.Get() : drawer_.Get();
        break;
    case kPictureViewport:
        p = pictureViewport_.Get();
        break;
    case kThreadProjection:
        p = threadProjection_.Get();
        break;
    case kThreadViewport:
        p = threadViewport_.Get();
        break;
    default:
        break;
    }
    if (!p)
        return E_NOINTERFACE;
    p->AddRef();
    *out = p;
    return S_OK;
}

// Both anti-grounding commands run on to the clearing of results at the end, while an interval of
// 0 and the background drawing switch return before it.
HRESULT MapView::Command(int code, int value)
{
    switch (code) {
    case kAntiGrounding:
        if (value != 0) {
            if (workers_.antiGrounding)
                StartWorkerThread(agWorker_.Get(), this, workers_.antiGrounding);
        } else if (agWorker_) {
            agWorker_->Stop();
        }
        break;
    case kAntiGroundingInterval:
        if (value == 0)
            return S_OK;
        // An unchanged interval does not wake the worker. SuspendAntiGrounding comes through here
        // with -1, so negative values must stay accepted.
        if (agWorker_ && agWorker_->waitInterval != value) {
            agWorker_->waitInterval = value;
            if (agWorker_->IsRunning())
                agWorker_->Wake();
        }
        break;
    case kBackgroundDraw:
        if (value != 0)
            StartBKDraw();
        else
            StopBKDraw();
        return S_OK;
    default:
        return E_INVALIDARG;
    }
    // Results found under the earlier setting are dropped, even when the interval turned out to be
    // the same.
    if (agWorker_)
        EmptyAntiGroundingResults(true);
    return S_OK;
}

// Adding a name that is already listed replaces that entry, and the new one is placed afresh by
// the order rule below. An entry needs a database or a secondary object.
HRESULT MapView::AddDatabase(const MapViewDatabaseSource& entry)
{
    if (!entry.database && !entry.secondary)
        return E_INVALIDARG;
    BeginUpdate();
    auto lock = LockPicture();
    selectedObject_ = GUID{};
    RemoveDatabaseEntry(entry.name);

    const auto has = [this](const char* name) {
        return std::any_of(databases_.begin(), databases_.end(),
                           [&](const auto& d) { return d.name == name; })
                   ? 1
                   : 0;
    };
    // Counted after the old entry of the same name is gone, so an entry does not shift its own
    // position.
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(databases_.size());
    const int c = has("CAES"), e = has("ENC+"), j = has("JeppesenPRIMAR"), p = has("Professional+");
    // The list ends in the order World, Professional+, JeppesenPRIMAR, ENC+, CAES, and other names
    // go to the front. With World, Professional+, ENC+ and CAES present, n is 4, so JeppesenPRIMAR
    // goes in at 4 - 1 - 1 = 2, just before ENC+.
    std::ptrdiff_t at = 0;
    if (entry.name == "CAES")
        at = n;
    else if (entry.name == "ENC+")
        at = n - c;
    else if (entry.name == "JeppesenPRIMAR")
        at = n - c - e;
    else if (entry.name == "Professional+")
        at = n - c - e - j;
    else if (entry.name == "World")
        at = n - c - e - j - p;
    at = std::clamp<std::ptrdiff_t>(at, 0, n);

    TMapViewDatabase d;
    d.name = entry.name;
    d.database = RefPtr<IGeoDatabase>(entry.database);
    d.secondary = RefPtr<IUnknown>(entry.secondary);
    d.perDatabase = RefPtr<IUnknown>(entry.perDatabase);
    d.holdsEnc = entry.holdsEnc ? 1 : 0;
    databases_.insert(databases_.begin() + at, std::move(d));

    // The viewing-group objects: the operator's groups, the lights' groups and a fixed set.
    if (!viewingGroups_[0]) {
        // Slot 0 decides whether the groups are made: while it is empty, the next database added
        // tries again, and slots already filled are kept. Once it is set, later databases do not
        // bind the groups anew.
        for (int i = 0; i < 3; ++i) {
            if (viewingGroups_[i])
                continue;
            RefPtr<IGeoViewingGroups> g;
            if (FAILED(CoCreateInstance(CLSID_GeoViewingGroups, &g)) || !g)
                continue;
            // A group object that cannot bind to this database is dropped, so a filled slot is one
            // that was bound and initialised.
            if (FAILED(g->Bind(entry.database))) {
                g.Reset();
                continue;
            }
            g->Init();
            if (i == 1) {
                g->Switch(0, 10000, 4);
                g->Switch(1, 27070, 0);
            } else if (i == 2) {
                g->Switch(0, 10000, 4);
                for (std::int32_t group : {12410, 14010, 14050, 24020, 34050, 34051, 33020})
                    g->Switch(1, group, 0);
            }
            viewingGroups_[i] = g;
        }
    }
    UpdateMixedDatabases();
    // Let go before the update is closed, so that the closing work does not keep the drawing
    // thread waiting for the picture lock in DrawPass.
    lock.unlock();
    EndUpdate();
    return S_OK;
}

// Takes no lock itself; AddDatabase and RemoveDatabase call it with the picture lock held. A false
// result means the name was not listed, which is normal when AddDatabase brings in a new one.
bool MapView::RemoveDatabaseEntry(const std::string& name)
{
    auto it =
        std::find_if(databases_.begin(), databases_.end(), [&](const auto& d) { return d.name == name; });
    if (it == databases_.end())
        return false;
    it->database.Reset();
    it->secondary.Reset();
    it->perDatabase.Reset();
    it->names.clear();
    databases_.erase(it);
    return true;
}

// Comparing with the first entry is enough, since a mixed list must hold one that differs from it:
// flags 1, 1, 0 give 1, while 1, 1 or a single database give 0. It must run after each insertion
// or removal.
void MapView::UpdateMixedDatabases()
{
    mixedDatabases_ =
        databases_.size() >= 2 &&
                std::any_of(databases_.begin(), databases_.end(),
                            [&](const auto& d) { return d.holdsEnc != databases_.front().holdsEnc; })
            ? 1
            : 0;
}

// Goes by the entry's name alone. The result stays E_FAIL when no such database is listed.
HRESULT MapView::RemoveDatabase(const MapViewDatabaseSource& entry)
{
    HRESULT hr = E_FAIL;
    BeginUpdate();
    try {
        auto lock = LockPicture();
        if (RemoveDatabaseEntry(entry.name))
            hr = S_OK;
        // The exception is caught here rather than passed on, so EndUpdate below still closes the
        // update that was opened.
        UpdateMixedDatabases();
    } catch (...) {
        hr = E_UNEXPECTED;
    }
    EndUpdate();
    return hr;
}

// Keeps at most one library per topic: a new one pushes out the earlier one of the same topic and
// goes to the end of the list. A library that cannot tell its name or a readable topic is refused
// before the list is touched.
HRESULT MapView::AddPresentationLibrary(IGeoPresentationLibrary* library)
{
    RefPtr<IGeoPresentationLibraryInfo> info = Ask<IGeoPresentationLibraryInfo>(library);
    if (!info)
        return E_INVALIDARG;
    std::u16string name, topicText;
    if (FAILED(info->GetName(&name)) || FAILED(info->GetTopicId(&topicText)))
        return E_INVALIDARG;
    std::optional<GUID> topic = GUID::Parse(Utf8(topicText));
    if (!topic)
        return E_INVALIDARG;
    // The null topic is the engine's name for the chart topic, which chart databases report.
    if (topic->IsNull())
        topic = GUID_ChartTopic;
    {
        auto lock = LockPicture();
        auto it = std::find_if(libraries_.begin(), libraries_.end(),
                               [&](const auto& l) { return l.topic == *topic; });
        if (it != libraries_.end())
            libraries_.erase(it);
        libraries_.push_back({RefPtr<IGeoPresentationLibrary>(library), Utf8(name), *topic});
    }
    // Nothing changes between the two calls; closing an update is what makes the picture already
    // drawn count as older.
    BeginUpdate();
    EndUpdate();
    return S_OK;
}

// Drops the libraries only; the presentation set and its drawer stay, and the palette index map
// keeps its contents.
int MapView::ReleasePresentation()
{
    auto lock = LockPicture();
    libraries_.clear();
    library_.Reset();
    library2_.Reset();
    return 0;
}

void MapView::BuildPaletteIndexMap(IGeoPresentationLibrary* library)
{
    // The one-to-one map is put in place first, so each early return below leaves a usable table
    // of 1024 entries, the largest palette SetPalette takes.
    paletteIndexMap_.assign(1024, 0);
    std::iota(paletteIndexMap_.begin(), paletteIndexMap_.end(), std::uint16_t{0});
    RefPtr<IGeoColorTable> table = Ask<IGeoColorTable>(library);
    if (!table)
        return;
    std::int32_t count = 0;
    // The first call, without a buffer, asks for the number of entries; the second fills a buffer
    // of that size.
    if (FAILED(table->GetPaletteIndexMap(&count, nullptr, 0)) || count <= 0)
        return;
    std::vector<std::uint16_t> map(static_cast<std::size_t>(count));
    // Swapped in only when the second call succeeds. The map then has the table's own length,
    // which need not be 1024, so code that indexes it must check its size.
    if (SUCCEEDED(table->GetPaletteIndexMap(&count, map.data(), count)))
        paletteIndexMap_ = std::move(map);
}

HRESULT MapView::SetPalette(const MapPalette* palette, int type)
{
    if (!palette || palette->empty() || palette->size() > 1024)
        return E_INVALIDARG;
    // Copied before the update opens and the lock is taken, so running out of memory here leaves
    // the view as it was.
    auto copy = std::make_shared<const MapPalette>(*palette);
    BeginUpdate();
    auto lock = LockPicture();
    palette_ = std::move(copy);
    paletteType_ = std::clamp(type, 0, 4);
    // Type 0 gives scheme 0, types 1 and 3 give 3, types 2 and 4 give 4. The palette index map is
    // rebuilt below along with the scheme.
    colourScheme_ = type == 0 ? 0 : (type == 1 || type == 3) ? 3 : 4;
    PutDisplayParam(85, Variant::I4(colourScheme_));
    BuildPaletteIndexMap(library2_.Get());
    lock.unlock();
    EndUpdate();
    return S_OK;
}

// A view without a lock object gets a unique_lock that owns nothing, and the caller's scope then
// runs unlocked.
std::unique_lock<CriticalSection> MapView::LockPicture() const
{
    return pictureLock_ ? std::unique_lock<CriticalSection>(*pictureLock_)
                        : std::unique_lock<CriticalSection>();
}

HRESULT MapView::GetDisplayParamChecked(int id, Variant* value)
{
    if (!value)
        return E_INVALIDARG;
    return GetDisplayParam(id, value);
}

// Returns 1 for a null record and 0 otherwise. The whole start state goes in under one update
// instead of one for every setting.
int MapView::PutInitialValues(const TMapViewInitialValues* values)
{
    if (!values)
        return 1;
    BeginUpdate();
    ApplyDisplaySettingsRecord(values->displaySettings);
    SetScreenGeometry(values->monitorDiagonal, values->aspectWidth, values->aspectHeight, values->screenWidth,
                      values->screenHeight);
    SetSymbolSize(values->symbolSize, values->symbolSize);
    PutInitialState(*values);
    displayOptions_[3] = values->displayOptionA;
    displayOptions_[4] = values->displayOptionB;
    displayOptions_[1] = values->northArrow;
    displayOptions_[2] = values->backdrop;
    highlightMode_ = values->dangerHighlightMode;
    dangerCategories_ = values->dangerHighlightCategories;
    agLateral_ = values->agLateralDistance;
    agDepth_ = values->agDepthValue;
    agHoldMinutes_ = values->agHoldTime;
    // BK_Execute waits for this event before it creates its engine objects, so it is set after the
    // start values are in place.
    SignalStart();
    EndUpdate();
    return 0;
}

// Without a picture projection nothing is taken over, so that projection has to be put in before
// the initial values.
void MapView::PutInitialState(const TMapViewInitialValues& values)
{
    if (!pictureProjection_)
        return;
    centre = {values.centreLon, values.centreLat};
    double s = values.scale;
    // Written as a negated test so that a NaN, for which every comparison is false, also ends up
    // as 1.
    if (!(s >= 1.0))
        s = 1.0;
    else if (s > 500000000.0)
        s = 500000000.0;
    scaleD_ = s;
    // A scale of 22000.7 gives 22000 here; ApplyState below then copies the whole, clamped value
    // back into scaleD_, so the fraction does not last.
    scale = static_cast<std::int32_t>(std::floor(s));
    selScale_ = values.selectionScale;
    extent1 = values.extent1;
    extent2 = values.extent2;
    rotation_ = values.rotation;
    SetScreenGeometry(values.monitorDiagonal, values.aspectWidth, values.aspectHeight, values.screenWidth,
                      values.screenHeight);
    // Clamps the members without touching the engine; the next line hands the clamped state to the
    // projection.
    ApplyState(false);
    pictureProjection_->PutInit(this);
}

// Writes the record's fields in the fixed order of the list, then a set of values that do not come
// from it. A parameter written twice keeps the later value.
void MapView::ApplyDisplaySettingsRecord(const TMapDisplaySettings& settings)
{
    static const int kOrder[] = {0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 14, 16, 17, 18, 19,
                                 20, 21, 22, 23, 24, 26, 27, 37, 39, 40, 31, 34, 41, 49, 60, 5,  54,
                                 55, 64, 43, 62, 66, 74, 75, 44, 46, 50, 51, 52, 57, 58, 65, 76, 77,
                                 78, 79, 42, 72, 81, 82, 83, 84, 86, 88, 87, 92, 99, 100};
    for (int id : kOrder) {
        // These two are put to 0 whatever the record holds.
        if (id == 77 || id == 79) {
            PutDisplayParam(id, Variant::I4(0));
            continue;
        }
        TMapDisplaySettings::Kind kind;
        const void* p = settings.Field(TMapDisplaySettings::FieldOfParam(id), &kind);
        // A parameter without a field in the record is passed over, and its present value stays.
        if (!p)
            continue;
        switch (kind) {
        case TMapDisplaySettings::Kind::Real:
            PutDisplayParam(id, Variant::R4(*static_cast<const float*>(p)));
            break;
        case TMapDisplaySettings::Kind::Double:
            PutDisplayParam(id, Variant::R8(*static_cast<const double*>(p)));
            break;
        case TMapDisplaySettings::Kind::Int:
            PutDisplayParam(id, Variant::I4(*static_cast<const std::int32_t*>(p)));
            break;
        }
    }
    // Strictly above 500: with a version value of 500 neither parameter is written.
    if (sdkVersions.ChartKitVersion > 500) {
        PutDisplayParam(101, Variant::I4(1));
        PutDisplayParam(102, Variant::I4(settings.ints[12 - 7]));
    }
    // Parameter 81 is in the list above as well, so the 0 given here replaces the record's value.
    for (auto [id, v] : {std::pair{108, 1},
                         {110, 0},
                         {111, 1},
                         {112, 1},
                         {113, 1},
                         {114, 1},
                         {115, 1},
                         {116, 1},
                         {81, 0},
                         {124, 1},
                         {125, 0},
                         {130, 1}})
        PutDisplayParam(id, Variant::I4(v));
    PutDisplayParam(123, Variant::I4(presentationName_ == "S52" ? 1 : 0));
    // The dates come from the view and not from the record, so a range given to SetDateRange
    // outlives a new settings record.
    PutDisplayParam(13, Variant::R8(displayDateFrom_));
    PutDisplayParam(63, Variant::R8(displayDateTo_));
    PutDisplayParam(69, Variant::I4(displayOptions_[3]));
    PutDisplayParam(70, Variant::I4(0));
    PutDisplayParam(85, Variant::UI4(static_cast<std::uint32_t>(colourScheme_)));
    PutDisplayParam(80, Variant::Unknown(reservedInterface_));
    PutDisplayParam(25, Variant::I4(0));
    PutDisplayParam(32, Variant::I4(2147483647));
    PutDisplayParam(33, Variant::I4(2147483647));
}

// The view is its own projection record, hence both arguments of ClampState. With updateEngine the
// state is pushed and read back, so the members hold what the projection made of it.
void MapView::ApplyState(bool updateEngine)
{
    ClampState(this, this);
    scaleD_ = scale;
    if (updateEngine && pictureProjection_) {
        pictureProjection_->PutInit(this);
        pictureProjection_->GetInit(this);
        if (pictureViewport_)
            pictureViewport_->SetRotation(rotation_);
    }
}

// Limits the record in three steps: latitude and scale bounds, then a centre that keeps the view
// inside the latitude limits, then a scale that does not show more than the world's width. A
// latitude limit of 0 switches off the first bound.
void MapView::ClampState(MapView* view, TGeoProjectionInit* r)
{
    if (!view || !r)
        return;
    const std::int32_t limit = view->latitudeLimit_;
    if (limit != 0)
        r->centre.lat = std::clamp(r->centre.lat, -limit, limit);
    // Compared as unsigned, so a negative scale counts as a huge one: -1 becomes 4294967295 and is
    // cut to maxScale_.
    if (static_cast<std::uint32_t>(r->scale) < view->minScale_)
        r->scale = static_cast<std::int32_t>(view->minScale_);
    else if (static_cast<std::uint32_t>(r->scale) > view->maxScale_)
        r->scale = static_cast<std::int32_t>(view->maxScale_);

    TRect client;
    // Without world fitting, a limit projection or a client size, the simple bounds above are all
    // that applies.
    if (!view->worldFit_ || !view->limitProjection_ || !view->ClientRect(&client))
        return;
    // A separate projection serves for the trials, so the one used for the picture does not see
    // the centres tried here.
    IGeoProjection* lp = view->limitProjection_.Get();
    if (FAILED(lp->PutInit(r)))
        return;
    TGeoProjectionInit w;
    lp->GetInit(&w);
    TRect c;
    int hw = 0, hh = 0;
    CentredClientRect(view, client, &c, &hw, &hh);
    const std::int32_t lim = kMapViewLatitudeLimit;
    // Shifts the centre by the overshoot and measures again, since the edges need not move by the
    // same amount. With a north edge 500 units past the limit, the centre goes 500 south and is
    // tried once more. The absolute value is taken in 64 bits because the smallest 32-bit number
    // has no positive counterpart. If 256 rounds bring no fit, the record keeps its centre.
    for (int guard = 0; guard < 256 && std::abs(static_cast<std::int64_t>(w.centre.lat)) <= lim; ++guard) {
        if (FAILED(lp->PutInit(&w)))
            break;
        lp->GetInit(&w);
        GeoRect g;
        const TMSRect device{c.left, c.top, c.right, c.bottom};
        lp->ProjRectToGeo(&device, &g, 1);
        if (w.centre.lat >= 0 && g.north > lim) {
            w.centre.lat -= g.north - lim;
            // Reaching the equator means the view is too tall to fit on this side; going on would
            // only push the other edge out, so this centre is accepted.
            if (w.centre.lat <= 0) {
                r->centre = w.centre;
                break;
            }
        } else if (g.south < -lim) {
            w.centre.lat += -lim - g.south;
            if (w.centre.lat >= 0) {
                r->centre = w.centre;
                break;
            }
        } else {
            r->centre = w.centre;
            break;
        }
    }
    // The shorter side in metres on screen, times the scale, is the ground it covers. With 1000
    // pixels at 4000 per metre, s is 0.25; a scale of 200000000 covers 50000000 m, more than the
    // equator's 40075016, so it is cut to 160300066 unless maxScale_ is lower.
    if (r->scale > 10000000 && view->pixelsPerMetreX > 0) {
        const int m = std::min(client.right - client.left, client.bottom - client.top);
        const double s = static_cast<double>(m) / view->pixelsPerMetreX;
        const double latRad = nrm2deg(r->centre.lat) * M_PI / 180.0;
        if (s > 0.0 && static_cast<double>(r->scale) * s > std::cos(latRad) * kEquatorMetres) {
            // The test uses the length of the parallel at the centre, but the fit uses the
            // equator, because the centre is moved to latitude 0 with it.
            const double fitted = std::floor(kEquatorMetres / s);
            r->scale = static_cast<std::int32_t>(std::min(fitted, static_cast<double>(view->maxScale_)));
            r->centre.lat = 0;
        }
    }
}

// Shifts the client rectangle so that its middle is the origin, and turns the vertical axis over.
// Half the width is rounded up and half the height down: 801 by 601 from the origin gives halves
// 401 and 300 and the rectangle -401, -301, 400, 300. Outputs passed as null are skipped.
void MapView::CentredClientRect(const MapView* /*view*/, const TRect& client, TRect* out, int* hw, int* hh)
{
    const int w = (client.right - client.left + 1) / 2;
    const int h = (client.bottom - client.top) / 2;
    if (out)
        *out = {client.left - w, h - client.bottom, client.right - w, h - client.top};
    if (hw)
        *hw = w;
    if (hh)
        *hh = h;
}

int MapView::SetPixelDensity(int horizontal, int vertical)
{
    BeginUpdate();
    pixelsPerMetreX = horizontal;
    pixelsPerMetreY = vertical;
    // The horizontal density enters the world-width limit in ClampState, so the scale is checked
    // again. The projection is not updated here; DrawPass passes the new densities to its own.
    ApplyState(false);
    EndUpdate();
    return 0;
}

// The bounds lie one above the round number: 50000 is still band 4 and 50001 is band 3. From the
// largest scale number down the codes run 7, 8, 1, 2, 3, 4, 5, 6, so they cannot be compared as an
// order.
int MapView::ScaleBandForScale(std::uint32_t s)
{
    if (s >= 5000001u)
        return 7;
    if (s >= 1500001u)
        return 8;
    if (s >= 500001u)
        return 1;
    if (s >= 150001u)
        return 2;
    if (s >= 50001u)
        return 3;
    if (s >= 15001u)
        return 4;
    if (s >= 5001u)
        return 5;
    return 6;
}

// Returns 1, storing nothing, while the view is not set up or its drawing has been told to abort.
int MapView::SetOwnShip(std::int32_t lon, std::int32_t lat, double course, double speed, std::uint8_t state,
                        double turn)
{
    if (!initialized_ || !attached_ || !pictureProjection_ || abort_)
        return 1;
    ownLonDeg_ = nrm2deg(lon);
    ownLatDeg_ = nrm2deg(lat);
    // At or below the minimum speed the last course is kept: with a minimum of 0.5, a report of
    // 0.3 updates speed and position but not the course.
    if (speed > agMinSpeed_)
        ownCourse_ = course;
    ownSpeed_ = speed;
    ownShip_ = {lon, lat};
    ownShipState_ = state;
    ownTurn_ = turn;
    const bool was = ownShipKnown_ != 0;
    ownShipKnown_ = 1;
    // Only the first position after an unknown one opens an update here; later ones just change
    // the members.
    if (!was) {
        BeginUpdate();
        EndUpdate();
    }
    return 0;
}

void MapView::ClearOwnShip()
{
    const bool was = ownShipKnown_ != 0;
    // The old position and course stay in the members, so readers must go by ownShipKnown_, as
    // LookAheadState does for its valid flag.
    ownShipKnown_ = 0;
    ownShipDistance_ = 99999.0;
    if (was) {
        BeginUpdate();
        EndUpdate();
    }
}

// The interval goes in before the worker is started, so it is already there for the first round.
// An interval of 0 leaves the present one, and the lateral distance is set back to 0.
int MapView::StartAntiGrounding(int intervalMs)
{
    if (!IsReady())
        return 1;
    agLateral_ = 0.0;
    HRESULT hr = Command(kAntiGroundingInterval, intervalMs);
    if (hr == 0)
        hr = Command(kAntiGrounding, 1);
    return hr;
}

// Leaves the worker in place with interval -1 instead of stopping it; going through Command also
// clears the results.
int MapView::SuspendAntiGrounding()
{
    if (!IsReady())
        return 1;
    return Command(kAntiGroundingInterval, -1);
}

HRESULT MapView::SetAntiGroundingSettings(int depth, int lookAhead, double lateral, int holdMinutes,
                                          double minSpeed, std::uint8_t option)
{
    // The value 1 passes the SUCCEEDED test, so a caller that must know about a view that is not
    // ready has to compare with S_OK.
    if (!IsReady())
        return 1;
    agHoldMinutes_ = std::clamp(holdMinutes, 0, 60);
    agMinSpeed_ = minSpeed;
    agOption_ = option;
    std::size_t count = 0;
    try {
        ScopedLock lock(danger_cs);
        agDepth_ = depth;
        // A lateral distance outside the range keeps the earlier one; 10.0 is already outside. In
        // the same way a look-ahead of 0 means no change.
        if (lateral >= 0.0 && lateral < 10.0)
            agLateral_ = lateral;
        if (agWorker_ && lookAhead != 0)
            agWorker_->lookAhead = lookAhead;
        // Counted before the clearing, as it decides whether there was something to take off the
        // picture.
        count = MapAGNDData.EntryCount();
        MapAGNDData.Clear();
    } catch (...) {
        return E_UNEXPECTED;
    }
    // The lock has been given back by now, so the update does not run under danger_cs.
    if (count > 0) {
        BeginUpdate();
        EndUpdate();
    }
    return S_OK;
}

double MapView::AntiGroundingLookAhead() const
{
    return agWorker_ ? agWorker_->lookAhead.load() : 0.0;
}

// Gives a new array with a copy of the check area, which the caller owns and must free with
// delete[]. A view that is not ready, an empty area or an exception gives null with a count of 0.
GeoPoint* MapView::GetAntiGroundingResults(int* count)
{
    if (count)
        *count = 0;
    if (!IsReady() || !count)
        return nullptr;
    try {
        ScopedLock lock(danger_cs);
        const auto& area = MapAGNDData.sharedZone.checkArea.points;
        if (area.empty())
            return nullptr;
        auto* points = new GeoPoint[area.size()];
        std::copy(area.begin(), area.end(), points);
        *count = static_cast<int>(area.size());
        return points;
    } catch (...) {
        return nullptr;
    }
}

void MapView::SetDangerHighlight(int mode, int categories)
{
    // A change of mode alone is stored without a refresh. Both values are also kept before the
    // view is ready.
    const bool changed = categories != dangerCategories_;
    dangerCategories_ = categories;
    highlightMode_ = mode;
    if (IsReady() && changed)
        Refresh();
}

// Result sets 1 and 2 look up a route zone by leg and zone key; other values use the shared
// anti-grounding zone and ignore both keys.
bool MapView::CentreOnDangerObject(const GUID& id, std::uint8_t firstList, int resultSet, int leg,
                                   int zoneKey)
{
    if (!IsReady())
        return false;
    try {
        // The zone's outline, depth limit and the object's entries, copied under the zone's lock.
        TGeoPolygone polygon;
        double depthLimit = 0.0;
        std::vector<goGUID> entries;
        const auto take = [&](const ZoneDangerObjects& zone) {
            polygon = zone.checkArea;
            depthLimit = zone.safetyContour;
            for (const goGUID& g : firstList ? zone.contourObjects : zone.dangerClassObjects)
                if (g.objectId == id)
                    entries.push_back(g);
        };
        // A missing leg or zone, or an empty zone pointer, ends in false with the centre unmoved.
        if (resultSet == 1 || resultSet == 2) {
            if (!routeResultsLock_)
                return false;
            ScopedLock lock(*routeResultsLock_);
            const RouteZoneMap& map = resultSet == 1 ? routeResults_.route1 : routeResults_.route2;
            auto l = map.find(leg);
            if (l == map.end())
                return false;
            auto z = l->second.find(zoneKey);
            if (z == l->second.end() || !z->second)
                return false;
            take(*z->second);
        } else {
            ScopedLock lock(danger_cs);
            take(MapAGNDData.sharedZone);
        }
        RefPtr<IGeoObject> object;
        // Several entries may carry the same id, so the first database that can deliver the object
        // is used. The locks are released by now and the engine calls work on the copies.
        for (const goGUID& g : entries)
            if (g.database && SUCCEEDED(g.database->GetObject(id, object.Put())) && object)
                break;
        if (!object)
            return false;
        GeoPoint p;
        if (!IntersectObjectWithPolygon(&polygon, object.Get(), depthLimit, &p))
            return false;
        // The view already stands on the point, which counts as success without another SetCentre.
        if (p == centre)
            return true;
        return SetCentre(&p);
    } catch (...) {
        return false;
    }
}

// The other fields are filled even when no position is known, so a reader has to look at valid
// first.
MapView::LookAheadInputs MapView::LookAheadState() const
{
    LookAheadInputs in;
    in.position = ownShip_;
    in.course = ownCourse_;
    in.speed = ownSpeed_;
    in.valid = ownShipKnown_ != 0;
    in.shipHeight = agDepth_;
    in.halfWidth = agLateral_;
    in.holdSeconds = agHoldMinutes_;
    in.minimumSpeed = agMinSpeed_;
    in.skipNonEnc = agOption_ != 0;
    return in;
}

HRESULT MapView::TakeDangerLists(std::vector<TDangerObject>* contour, std::vector<TDangerObject>* classes)
{
    // A missing first vector still lets the second list be taken.
    HRESULT hr = S_OK;
    if (contour)
        hr = TakeDangerList(contour);
    // When the first list cannot be taken, the second is left alone and stays available for a
    // later call.
    if (SUCCEEDED(hr) && classes)
        hr = TakeDangerList2(classes);
    return hr;
}

HRESULT MapView::TakeDangerList(std::vector<TDangerObject>* list)
{
    if (!list)
        return E_FAIL;
    if (!dangerListLock_)
        return E_FAIL;
    ScopedLock lock(*dangerListLock_);
    // The caller's old contents are cleared before the swap, so the view is left with an empty
    // list and a result is handed out once. Swapping also keeps the time under the lock short.
    list->clear();
    list->swap(dangerLists_[0]);
    return S_OK;
}

void MapView::SetDateRange(double from, double to)
{
    // As the platform's calendar conversion gives them, without the milliseconds.
    const auto wholeSeconds = [](double date) {
        const double d = NormaliseVariantDate(date);
        const double day = std::floor(d);
        // Cuts to whole seconds: a day fraction worth 43200.5 seconds becomes 43200, which is 0.5.
        // The small addition keeps a product such as 43199.9999999 from losing a full second to
        // rounding.
        return day + std::floor((d - day) * 86400.0 + 1e-6) / 86400.0;
    };
    displayDateFrom_ = wholeSeconds(from);
    displayDateTo_ = wholeSeconds(to);
    BeginUpdate();
    PutDisplayParam(13, Variant::R8(displayDateFrom_));
    PutDisplayParam(63, Variant::R8(displayDateTo_));
    EndUpdate();
}
