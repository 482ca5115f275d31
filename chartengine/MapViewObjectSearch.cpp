// What the chart shows around a position: the objects the presentation library would draw in a small
// square, through the same queries as the drawing; the stations and piracy incidents of a chart click; the
// compilation scale at a position.
#include "chartengine/CMDispParams.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewQueries.h"
#include "chartengine/Scene.h"
#include "engine/IEnumVisibleObjects.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoProjection.h"
#include "engine/TideCalculators.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kClassCompilationScale = 301; // M_CSCL
constexpr std::int32_t kAttributeCompilationScale = 80;
constexpr std::int32_t kClassPiracyIncident = 58600;
// Stations are recognised by a closed range of four codes, 53360 to 53363.
constexpr std::int32_t kClassFirstStation = 53360;
constexpr std::int32_t kClassLastStation = 53363;

} // namespace

// The radius is in projected units, not in degrees or miles: a position projected to (1000, 2000)
// with radius 5 gives the square from (995, 1995) to (1005, 2005). The callback returns true to
// continue and false to end the search.
HRESULT MapView::VisibleObjectsAround(const GeoPoint& position, int radius, int kind, const char* caller,
                                      const std::function<bool(IGeoObject*)>& take)
{
    if (!window_)
        return E_FAIL;
    // Without a library or projection, or when the conversion fails, the square stays all zero and
    // the search still runs with it.
    TMSRect square{};
    if (library_ && pictureProjection_) {
        TMSPoint p;
        if (SUCCEEDED(pictureProjection_->GeoToProj(&position, &p, 1)))
            square = {p.x - radius, p.y - radius, p.x + radius, p.y + radius};
    }
    return VisibleObjectsIn(square, kind, caller, take);
}

// The two positions may be any opposite corners, since the smaller and larger coordinates are
// sorted out after projection: (300, 50) and (100, 80) give the area from (100, 50) to (300, 80).
HRESULT MapView::VisibleObjectsBetween(const GeoPoint& a, const GeoPoint& b, int kind, const char* caller,
                                       const std::function<bool(IGeoObject*)>& take)
{
    if (!window_)
        return E_FAIL;
    TMSRect area{};
    if (library_ && pictureProjection_) {
        const GeoPoint corners[2] = {a, b};
        TMSPoint p[2];
        if (SUCCEEDED(pictureProjection_->GeoToProj(corners, p, 2)))
            area = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                    std::max(p[0].y, p[1].y)};
    }
    return VisibleObjectsIn(area, kind, caller, take);
}

// Shared by both searches above. E_FAIL means the queries could not be made; a library that fails
// is logged and its entry passed over, so S_OK does not promise that anything was found or that
// each library answered.
HRESULT MapView::VisibleObjectsIn(TMSRect square, int kind, const char* caller,
                                  const std::function<bool(IGeoObject*)>& take)
{
    TMapViewQueries queries;
    if (FAILED(createQueries(&queries, &square, &drawContext_, kind, nullptr)))
        return E_FAIL;
    // Works on a copy so that the drawing's own context keeps its rectangle and device.
    GeoDrawContext context = drawContext_;
    context.left = square.left;
    context.top = square.top;
    context.right = square.right;
    context.bottom = square.bottom;
    context.device = nullptr;
    // Copied under the picture lock, which is then released, so the drawing is not held up while
    // the libraries are queried.
    std::vector<TMapViewSymb> libraries;
    {
        auto lock = LockPicture();
        libraries = libraries_;
    }
    bool more = true;
    for (TMapViewQueryEntry* entry : queries.entries) {
        if (!entry || !more)
            continue;
        // An entry is answered by the first library with its topic. Once one has been asked, each
        // path below leaves this loop, whether it succeeded or not.
        for (const TMapViewSymb& symb : libraries) {
            if (!(symb.topic == entry->topic) || !symb.library || entry->queries.empty() ||
                !entry->queries.front())
                continue;
            // The library wants a plain array of pointers. These are borrowed from the entry,
            // which must outlive the call; the queries are cleared only at the end.
            std::vector<IGeoDatabaseQuery*> array;
            for (auto& q : entry->queries)
                array.push_back(q.Get());
            const int size = static_cast<int>(array.size());
            const auto fail = [&](const char* call, HRESULT hr) {
                char text[160];
                std::snprintf(text, sizeof text, "%s %s FAILED (Array size=%d Result=0x%8x", caller, call,
                              size, static_cast<unsigned>(hr));
                Log(0, text);
            };
            RefPtr<IEnumVisibleObjects> objects;
            HRESULT hr = E_FAIL;
            {
                // The drawing thread hands the viewing groups over under this lock: the search sees them
                // whole.
                ScopedLock groups(*viewingGroupLock_);
                hr = symb.library->GetVisibleObjectsExt(array.data(), size, &context, dispParams_.get(),
                                                        objects.Put());
            }
            if (FAILED(hr) || !objects) {
                fail("GetVisibleObjectsExt", FAILED(hr) ? hr : E_POINTER);
                break;
            }
            hr = objects->Open();
            if (FAILED(hr)) {
                fail("pIEnumVisibleObjects->Open", hr);
                break;
            }
            RefPtr<IGeoObject> object;
            // When the callback asks to stop, the enumeration is still closed, the remaining
            // entries are skipped and the queries are cleared as usual.
            while (more && objects->Next(object.Put()) == S_OK && object)
                more = take(object.Get());
            objects->Close();
            break;
        }
    }
    // The lights' queries were registered with the lights' viewing-group object.
    IGeoViewingGroups* groups =
        kind == 3 && ViewingGroupObject(1) ? ViewingGroupObject(1) : ViewingGroupObject(0);
    ClearQueries(&queries, true, groups);
    return S_OK;
}

// Works in one of two modes. With pick or incidents given it collects stations and piracy
// incidents and leaves found alone; otherwise it lists the objects in found, limited to
// compilation scale areas if asked. With pick given the result tells only whether a station was
// found, so incidents may have been added even when it is E_FAIL.
HRESULT MapView::SearchObjects(const GeoPoint& position, int radius, std::vector<goGUID>* found,
                               TMapStationPick* pick, std::vector<GUID>* incidents, IUnknown** symbolDrawing,
                               bool compilationScaleOnly)
{
    if (symbolDrawing) {
        *symbolDrawing = nullptr;
        // The reference is added while the publish lock is held, so the scene cannot be exchanged
        // between reading the pointer and securing it. The caller has to release it.
        if (publishLock_) {
            std::lock_guard lock(*publishLock_);
            if (published_ && published_->symbolDrawing) {
                *symbolDrawing = published_->symbolDrawing.Get();
                (*symbolDrawing)->AddRef();
            }
        }
    }
    const bool pickMode = pick || incidents;
    bool stationFound = false;
    const HRESULT hr =
        VisibleObjectsAround(position, radius, 1, "<MapView->SearchObjects>", [&](IGeoObject* object) {
            std::int32_t code = 0;
            if (pickMode) {
                if (FAILED(object->GetClassCode(&code)))
                    return true;
                // The search goes on after a hit, so with several stations in the square the last
                // one enumerated is kept.
                if (code >= kClassFirstStation && code <= kClassLastStation && pick) {
                    object->GetGuid(&pick->station);
                    // The stream is 0 for a tide station and 1 for the other classes of the range.
                    pick->stream = code != kClassTideStation ? 1 : 0;
                    stationFound = true;
                } else if (code == kClassPiracyIncident && incidents) {
                    GUID id{};
                    if (SUCCEEDED(object->GetGuid(&id)))
                        incidents->push_back(id);
                }
                return true;
            }
            if (compilationScaleOnly &&
                (FAILED(object->GetClassCode(&code)) || code != kClassCompilationScale))
                return true;
            goGUID g;
            object->GetGuid(&g.objectId);
            // An object whose dataset or database cannot be had is still listed, with a null
            // database; users of the list must check for that.
            RefPtr<IGeoDataSet> dataset;
            if (SUCCEEDED(object->GetDataSet(dataset.Put())) && dataset)
                dataset->GetDatabase(g.database.Put());
            if (found)
                found->push_back(std::move(g));
            return true;
        });
    if (pick)
        return stationFound ? S_OK : E_FAIL;
    return hr;
}

// Packs the objects into a byte array in the Variant. False covers bad arguments, a failed search
// and an empty result. A drawing pointer may have been handed out even then, and the caller owns
// that reference; the early returns do not write it, so it should be null beforehand.
bool MapView::GetObjectsAt(const GeoPoint& position, int radius, Variant* out, IUnknown** symbolDrawing)
{
    if (!out || radius <= 0)
        return false;
    out->Clear();
    try {
        if (!library_ || !pictureProjection_)
            return false;
        std::vector<goGUID> found;
        if (FAILED(SearchObjects(position, radius, &found, nullptr, nullptr, symbolDrawing, false)) ||
            found.empty())
            return false;
        // One record per object: the database pointer, holding one reference, then the identifier.
        constexpr std::size_t kRecord = sizeof(IGeoDatabase*) + sizeof(GUID);
        // With 8-byte pointers a record takes 8 + 16 = 24 bytes, so three objects need 72 bytes
        // and the last record starts at offset 48.
        SAFEARRAY* array =
            SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(found.size() * kRecord));
        if (!array)
            return false;
        for (std::size_t i = 0; i < found.size(); ++i) {
            IGeoDatabase* database = found[i].database.Get();
            // To the array these are mere bytes, so destroying it does not release the databases.
            // The reader of the records must release each pointer that is not null.
            if (database)
                database->AddRef();
            std::memcpy(array->data.data() + i * kRecord, &database, sizeof database);
            std::memcpy(array->data.data() + i * kRecord + sizeof database, &found[i].objectId, sizeof(GUID));
        }
        out->vt = VT_ARRAY | VT_UI1;
        out->parray = array;
        return true;
    } catch (...) {
        out->Clear();
        return false;
    }
}

// A pick record is required while incidents may be null. True means that a station was found;
// incidents alone give false.
bool MapView::PickObjects(const GeoPoint& position, int radius, TMapStationPick* pick,
                          std::vector<GUID>* incidents)
{
    if (radius <= 0 || !pick || !library_ || !pictureProjection_)
        return false;
    return SearchObjects(position, radius, nullptr, pick, incidents, nullptr, false) == S_OK;
}

// Searches the smallest square, radius 1, for compilation scale areas and reads the attribute of
// the first one found. Zero stands for no scale, which is how FillLegendRow takes it.
std::uint32_t MapView::GetCompilationScaleAt(const GeoPoint* position)
{
    const GeoPoint at = position ? *position : centre;
    std::vector<goGUID> found;
    if (FAILED(SearchObjects(at, 1, &found, nullptr, nullptr, nullptr, true)) || found.empty() ||
        !found.front().database)
        return 0;
    RefPtr<IGeoObject> object;
    if (FAILED(found.front().database->GetObject(found.front().objectId, object.Put())) || !object)
        return 0;
    RefPtr<IGeoAttribute> attribute;
    Variant value;
    if (FAILED(object->GetAttribute(kAttributeCompilationScale, attribute.Put())) || !attribute ||
        FAILED(attribute->GetValue(&value)))
        return 0;
    // Read as 64 bits so that the full unsigned 32-bit range can be checked before narrowing. A
    // value that cannot be converted becomes -1, fails the test and yields 0.
    const std::int64_t scale = value.ToInt64(-1);
    return scale >= 0 && scale <= 0xFFFFFFFFll ? static_cast<std::uint32_t>(scale) : 0;
}
