// The update review's state per view, the collection of the objects chart updates changed, and their
// highlighted drawing.
#include "chartengine/MapViewUpdateReview.h"

#include "chartengine/CMDispParams.h"
#include "chartengine/DatasetFields.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapUpdateListCache.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewDangers.h"
#include "chartengine/ViewGeometry.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase2.h"
#include "engine/IGeoDatabaseDictionary.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoProperties.h"
#include "engine/core/ManualUpdate.h"
#include "engine/core/ManualUpdateReview.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace updatereview {

namespace {

constexpr std::int32_t kDatasetStateProperty = 258;
constexpr std::int32_t kDatasetIssueDateProperty = 260;

struct ViewReview {
    bool on = false;
    Period period;
    std::vector<GUID> reviewed;
    std::vector<GUID> previous;
};

// Read by the views' drawing threads, written by the GUI thread.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::map<const MapView*, ViewReview>& Reviews()
{
    static std::map<const MapView*, ViewReview> reviews;
    return reviews;
}

} // namespace

void SetUpdateReview(MapView* view, bool on, const double* from, bool openEnd, const double* to)
{
    if (!view || (on && !from) || (!openEnd && !to))
        return;
    // The dates as the engine's calendar holds them.
    const double start = from ? NormaliseVariantDate(*from) : 0.0;
    const double end = to ? NormaliseVariantDate(*to + 1.0) : 0.0;
    Period stored;
    {
        std::lock_guard lock(Lock());
        ViewReview& r = Reviews()[view];
        bool changes = false;
        if (!on)
            changes = r.on;
        else if (!r.on || r.period.from != start)
            changes = true;
        else if (openEnd)
            changes = r.period.hasEnd;
        else
            changes = !r.period.hasEnd || r.period.end != end;
        if (!changes)
            return;
        r.on = on;
        if (from)
            r.period.from = start;
        r.period.hasEnd = !openEnd;
        if (to)
            r.period.end = end;
        if (!on) {
            r.reviewed.clear();
            r.previous.clear();
        }
        stored = r.period;
    }
    view->BeginUpdate();
    if (g_MapManager)
        g_MapManager->SetUpdateReviewDate(stored.hasEnd, stored.end);
    view->EndUpdate();
}

bool IsOn(const MapView* view)
{
    std::lock_guard lock(Lock());
    const auto it = Reviews().find(view);
    return it != Reviews().end() && it->second.on;
}

std::optional<Period> PeriodOf(const MapView* view)
{
    std::lock_guard lock(Lock());
    const auto it = Reviews().find(view);
    if (it == Reviews().end() || !it->second.on)
        return std::nullopt;
    return it->second.period;
}

namespace {

// An object of an update within the review: its identifier and the update's number, ordered by the
// identifier's bytes, then the number.
using dravn_guid_pair = std::pair<GUID, std::int32_t>;
// Where the list of updated objects holds each.
using UpdateIndex = std::map<dravn_guid_pair, std::size_t>;

// The objects one stored version of a listed cell inserted, changed or deleted. A changed or deleted object
// marks the entry of its previous change within the review superseded, or else brings its previous version
// from the cell as it stood before; `before` is that earlier cell, opened the first time one is needed.
void CollectVersion(IGeoDatabase* db, IGeoDatabaseDictionary* dictionary, IGeoDataSet* version,
                    const GUID& versionKey, RefPtr<IGeoDataSet>& before, UpdateIndex& index,
                    Collected& collected)
{
    // The version key's first word is its update number.
    const std::int32_t update = static_cast<std::int32_t>(versionKey.Data1);
    RefPtr<IGeoObjectIterator> objects;
    if (FAILED(version->GetObjectIterator(0, 0, objects.Put())) || !objects)
        return;
    RefPtr<IGeoObject> object;
    while (objects->Next(1, object.Put(), nullptr) == S_OK && object) {
        std::int32_t kind = 0, code = 0;
        char acronym[255] = {};
        if (FAILED(object->GetGeometryType(&kind)) || kind == 0 || FAILED(object->GetClassCode(&code)) ||
            FAILED(dictionary->GetClassAcronym(code, sizeof acronym, acronym)) || acronym[0] == '$')
            continue;
        Variant status;
        if (FAILED(object->GetProperty(kObjectPropertyStatus, &status)) || status.vt != VT_UI4)
            continue;
        GUID id;
        if (object->GetGuid(&id) != S_OK)
            continue;
        const std::uint32_t flags = status.ulVal;
        Variant previous;
        if ((flags & (kObjectStatusChanged | kObjectStatusDeleted)) &&
            SUCCEEDED(object->GetProperty(kObjectPropertyPreviousUpdate, &previous)) &&
            previous.vt == VT_UI4) {
            const auto earlier =
                previous.ulVal != 0
                    ? index.find(dravn_guid_pair{id, static_cast<std::int32_t>(previous.ulVal)})
                    : index.end();
            if (earlier != index.end()) {
                collected.updated[earlier->second].superseded = true;
            } else {
                if (!before) {
                    GUID key = versionKey;
                    key.Data1 = static_cast<std::uint32_t>(update == 1 ? -1 : update - 1);
                    db->OpenDataSet(key, before.Put());
                }
                RefPtr<IGeoObject> was;
                if (before && before->GetObject(id, was.Put()) == S_OK && was)
                    collected.previous.push_back(std::move(was));
            }
        }
        if (!(flags & kObjectStatusDeleted)) {
            index.emplace(dravn_guid_pair{id, update}, collected.updated.size());
            collected.updated.push_back({object, false});
        }
    }
}

} // namespace

Collected CollectUpdatedObjects(const std::vector<ReviewDatabase>& databases, const Period& period,
                                IGeoInfo* picture)
{
    Collected collected;
    UpdateIndex index;
    for (const ReviewDatabase& rd : databases) {
        const RefPtr<IGeoDatabase>& db = rd.database;
        const auto state = ce::EngineStateOf(db.Get());
        const RefPtr<IGeoDatabaseDictionary> dictionary = db.As<IGeoDatabaseDictionary>();
        if (!state || !state->store || !dictionary)
            continue;
        // Only the cells the picture drew, among those the database's update list names.
        std::set<std::string> drawn;
        for (const GUID& id : DrawnDatasetIds(picture, db.Get()))
            drawn.insert(CellNameOf(id));
        const std::shared_ptr<TMapUpdateListCache> cache =
            drawn.empty() || !g_MapManager ? nullptr : g_MapManager->GetUpdateListCache(rd.name);
        const RefPtr<IGeoDatabase2> database2 = db.As<IGeoDatabase2>();
        try {
            for (const TMapUpdateListEntry& listed :
                 cache ? cache->Entries() : std::vector<TMapUpdateListEntry>{}) {
                GUID key{};
                std::memcpy(key.Data4, listed.dataset.data(), sizeof key.Data4);
                const std::string cell = CellNameOf(key);
                if (!drawn.count(cell))
                    continue;
                // Only a cell in one of the states that take updates.
                if (database2) {
                    Variant state;
                    if (FAILED(database2->GetDataSetProperty(key, kDatasetStateProperty, &state)) ||
                        state.vt != VT_I4 || state.lVal < 0 || state.lVal > 2)
                        continue;
                }
                // The cell's stored versions issued within the period, in update order.
                RefPtr<IGeoDataSet> before;
                for (const ce::DatasetVersionRow& v : state->store->VersionsOfCell(cell)) {
                    RefPtr<IGeoDataSet> version;
                    if (db->OpenDataSet(v.key, version.Put()) != S_OK || !version)
                        break;
                    Variant issued;
                    if (FAILED(version->GetProperty(kDatasetIssueDateProperty, &issued)) ||
                        issued.vt != VT_DATE || issued.date < period.from ||
                        (period.hasEnd && issued.date >= period.end))
                        continue;
                    CollectVersion(db.Get(), dictionary.Get(), version.Get(), v.key, before, index,
                                   collected);
                }
            }
        } catch (...) {
            // What was collected stands.
        }
        ce::ManualUpdateReview manual = ce::ReviewManualUpdates(
            db.Get(), period.from, period.hasEnd ? std::optional(period.end) : std::nullopt);
        for (ce::ManualUpdateReview::Updated& u : manual.updated)
            collected.updated.push_back({std::move(u.object), u.superseded});
        for (RefPtr<IGeoObject>& o : manual.previous)
            collected.previous.push_back(std::move(o));
    }
    return collected;
}

void DrawUpdatedObjects(const MapView* view, IGeoPresentationLibrary* library, GeoDrawContext* context,
                        const CMDispParams* params, const Collected& objects)
{
    std::vector<GUID> drawn, drawnBefore;
    if (library && context && (!objects.updated.empty() || !objects.previous.empty())) {
        try {
            // A: highlighted; B: an updated object; C: one a later update changed again; a previous
            // version: A in the highlight of an earlier state.
            CMDispParams a, b, c, before;
            DispParamsMerge(&a, &HighlightDisplayParams(), params);
            const Variant on = Variant::I4(1);
            DispParamsMerge(&b, &a, nullptr);
            DispParamsPut(&b, kDispReviewUpdated, &on);
            DispParamsMerge(&c, &b, nullptr);
            DispParamsPut(&c, kDispReviewEarlier, &on);
            DispParamsMerge(&before, &a, nullptr);
            DispParamsPut(&before, kDispReviewEarlier, &on);
            RefPtr<IGeoProperties> props;
            library->QueryInterface(IID_IGeoProperties, props.PutVoid());
            if (props)
                props->PutProperty(kLibraryHighlight, Variant::I4(1));
            const auto draw = [&](IGeoObject* object, const CMDispParams& with, std::vector<GUID>* done) {
                GUID id;
                if (object && SUCCEEDED(library->DrawObject(object, context, &with)) &&
                    object->GetGuid(&id) == S_OK)
                    done->push_back(id);
            };
            for (const UpdatedObject& u : objects.updated)
                draw(u.object.Get(), u.superseded ? c : b, &drawn);
            for (const RefPtr<IGeoObject>& o : objects.previous)
                draw(o.Get(), before, &drawnBefore);
            // What the library recorded is played onto the picture.
            if (context->drawer) {
                context->drawer->Play(context, &b);
                context->drawer->End();
            }
            if (props)
                props->PutProperty(kLibraryHighlight, Variant::I4(0));
        } catch (...) {
            // The highlight is left unfinished; the chart itself is drawn.
        }
    }
    std::lock_guard lock(Lock());
    const auto it = Reviews().find(view);
    if (it != Reviews().end()) {
        it->second.reviewed = std::move(drawn);
        it->second.previous = std::move(drawnBefore);
    }
}

std::vector<GUID> ReviewedObjects(const MapView* view)
{
    std::lock_guard lock(Lock());
    const auto it = Reviews().find(view);
    return it == Reviews().end() ? std::vector<GUID>{} : it->second.reviewed;
}

std::vector<GUID> ReviewedPreviousVersions(const MapView* view)
{
    std::lock_guard lock(Lock());
    const auto it = Reviews().find(view);
    return it == Reviews().end() ? std::vector<GUID>{} : it->second.previous;
}

void Forget(const MapView* view)
{
    std::lock_guard lock(Lock());
    Reviews().erase(view);
}

} // namespace updatereview
