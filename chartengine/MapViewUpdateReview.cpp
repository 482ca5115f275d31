// The update review's state per view, the collection of the objects chart updates changed, and their
// highlighted drawing.
#include "chartengine/MapViewUpdateReview.h"

#include "chartengine/CMDispParams.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewDangers.h"
#include "platform/chartengine/IGeoDraw.h"
#include "platform/chartengine/IGeoPresentationLibrary.h"
#include "platform/chartengine/IGeoProperties.h"
#include "platform/chartengine/core/ManualUpdate.h"

#include <map>
#include <mutex>
#include <set>

namespace updatereview {

namespace {

constexpr std::int32_t kInstructionDelete = 2;

struct ViewReview {
    bool on = false;
    Period period;
    std::vector<GUID> reviewed;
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
    const double end = to ? *to + 1.0 : 0.0;
    Period stored;
    {
        std::lock_guard lock(Lock());
        ViewReview& r = Reviews()[view];
        bool changes = false;
        if (!on)
            changes = r.on;
        else if (!r.on || r.period.from != *from)
            changes = true;
        else if (openEnd)
            changes = r.period.hasEnd;
        else
            changes = !r.period.hasEnd || r.period.end != end;
        if (!changes)
            return;
        r.on = on;
        if (from)
            r.period.from = *from;
        r.period.hasEnd = !openEnd;
        if (to)
            r.period.end = end;
        if (!on)
            r.reviewed.clear();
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

std::vector<UpdatedObject> CollectUpdatedObjects(const std::vector<RefPtr<IGeoDatabase>>& databases,
                                                 const Period& period)
{
    std::vector<UpdatedObject> out;
    for (const RefPtr<IGeoDatabase>& db : databases) {
        const auto state = ce::EngineStateOf(db.Get());
        if (!state || !state->store || !state->catalogue)
            continue;
        try {
            for (const ce::CatalogueEntry& entry : state->catalogue->entries) {
                // The updates of the cell issued within the period.
                std::set<std::int32_t> updates;
                for (const ce::DatasetVersionRow& v : state->store->VersionsOfCell(entry.row.cell))
                    if (v.updateNumber > 0 && v.issueOleDate >= period.from &&
                        (!period.hasEnd || v.issueOleDate < period.end))
                        updates.insert(v.updateNumber);
                if (updates.empty())
                    continue;
                // What they inserted or changed, as it stands now, once each; a later change of the same
                // object within the period supersedes the earlier one.
                std::map<GUID, std::size_t> listed;
                for (const ce::FeatureVersionRow& f : state->store->FeatureVersionsOfCell(entry.row.cell)) {
                    if (!updates.count(f.updateNumber) || f.operation == kInstructionDelete)
                        continue;
                    if (const auto it = listed.find(f.guid); it != listed.end()) {
                        out[it->second].superseded = true;
                        continue;
                    }
                    RefPtr<IGeoObject> object;
                    if (db->GetObject(f.guid, object.Put()) != S_OK || !object)
                        continue;
                    listed.emplace(f.guid, out.size());
                    out.push_back({object, false});
                }
            }
        } catch (...) {
            // What was collected stands.
        }
    }
    return out;
}

void DrawUpdatedObjects(const MapView* view, IGeoPresentationLibrary* library, GeoDrawContext* context,
                        const CMDispParams* params, const std::vector<UpdatedObject>& objects)
{
    std::vector<GUID> drawn;
    if (library && context && !objects.empty()) {
        try {
            CMDispParams merged;
            DispParamsMerge(&merged, &HighlightDisplayParams(), params);
            const Variant on = Variant::I4(1);
            DispParamsPut(&merged, 120, &on);
            RefPtr<IGeoProperties> props;
            library->QueryInterface(IID_IGeoProperties, props.PutVoid());
            if (props)
                props->PutProperty(kLibraryHighlight, Variant::I4(1));
            for (const UpdatedObject& u : objects) {
                if (!u.object || FAILED(library->DrawObject(u.object.Get(), context, &merged)))
                    continue;
                GUID id;
                if (u.object->GetGuid(&id) == S_OK)
                    drawn.push_back(id);
            }
            // What the library recorded is played onto the picture.
            if (context->drawer) {
                context->drawer->Play(context, &merged);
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
    if (it != Reviews().end())
        it->second.reviewed = std::move(drawn);
}

std::vector<GUID> ReviewedObjects(const MapView* view)
{
    std::lock_guard lock(Lock());
    const auto it = Reviews().find(view);
    return it == Reviews().end() ? std::vector<GUID>{} : it->second.reviewed;
}

void Forget(const MapView* view)
{
    std::lock_guard lock(Lock());
    Reviews().erase(view);
}

} // namespace updatereview
