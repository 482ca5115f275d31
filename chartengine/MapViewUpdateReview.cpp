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
#include "engine/IGeoDatabase2.h"
#include "engine/IGeoDraw.h"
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

constexpr std::int32_t kInstructionDelete = 2;
constexpr std::int32_t kDatasetStateProperty = 258;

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

Collected CollectUpdatedObjects(const std::vector<ReviewDatabase>& databases, const Period& period,
                                IGeoInfo* picture)
{
    Collected collected;
    std::vector<UpdatedObject>& out = collected.updated;
    for (const ReviewDatabase& rd : databases) {
        const RefPtr<IGeoDatabase>& db = rd.database;
        const auto state = ce::EngineStateOf(db.Get());
        if (!state || !state->store)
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
                // The updates of the cell issued within the period.
                std::set<std::int32_t> updates;
                for (const ce::DatasetVersionRow& v : state->store->VersionsOfCell(cell))
                    if (v.updateNumber > 0 && v.issueOleDate >= period.from &&
                        (!period.hasEnd || v.issueOleDate < period.end))
                        updates.insert(v.updateNumber);
                if (updates.empty())
                    continue;
                // What they inserted or changed, as it stands now, once each; a later change of the same
                // object within the period supersedes the earlier one.
                std::map<GUID, std::size_t> listedObjects;
                for (const ce::FeatureVersionRow& f : state->store->FeatureVersionsOfCell(cell)) {
                    if (!updates.count(f.updateNumber) || f.operation == kInstructionDelete)
                        continue;
                    if (const auto it = listedObjects.find(f.guid); it != listedObjects.end()) {
                        out[it->second].superseded = true;
                        continue;
                    }
                    RefPtr<IGeoObject> object;
                    if (db->GetObject(f.guid, object.Put()) != S_OK || !object)
                        continue;
                    listedObjects.emplace(f.guid, out.size());
                    out.push_back({object, false});
                }
            }
        } catch (...) {
            // What was collected stands.
        }
        ce::ManualUpdateReview manual = ce::ReviewManualUpdates(
            db.Get(), period.from, period.hasEnd ? std::optional(period.end) : std::nullopt);
        for (ce::ManualUpdateReview::Updated& u : manual.updated)
            out.push_back({std::move(u.object), u.superseded});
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
