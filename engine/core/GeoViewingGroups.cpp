// The viewing-group object.
#include "engine/core/GeoViewingGroups.h"

#include "engine/core/GeoObject.h"
#include "engine/present/TablePortrayal.h"
#include "platform/com/QuerySelf.h"

#include <algorithm>

namespace ce {

namespace {

// Viewing groups and text groups are numbered 1 .. 99999.
constexpr std::int32_t kLastGroup = 99999;

} // namespace

// A single switch for the group decides first; otherwise the group's category does. Group 21060
// without a switch of its own follows categoryOn[2]. The range check keeps the index within the
// ten categories, since 99999 / 10000 is 9; numbers outside it count as not shown.
bool ViewingGroupSelection::Shown(std::int32_t group) const
{
    if (const auto it = single.find(group); it != single.end())
        return it->second;
    if (group < 0 || group > kLastGroup)
        return false;
    return categoryOn[static_cast<std::size_t>(group / 10000)];
}

HRESULT CreateGeoViewingGroups(REFIID iid, void** out)
{
    return GeoViewingGroups::CreateInstance(iid, out);
}

// A new object shows every group, even before Bind and Init.
GeoViewingGroups::GeoViewingGroups()
{
    groups_.categoryOn.fill(true);
}

HRESULT GeoViewingGroups::QueryOtherInterface(REFIID iid, void** out)
{
    return QuerySelf(this, iid, IID_GeoViewingGroupsImplementation, out);
}

HRESULT GeoViewingGroups::Bind(IGeoDatabase* database)
{
    if (!database)
        return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    database_ = RefPtr<IGeoDatabase>(database);
    return S_OK;
}

// Needs a database from Bind first. Drops the single switches and turns all categories on, whereas
// Reset turns them all off and needs no database.
HRESULT GeoViewingGroups::Init()
{
    std::lock_guard lock(mutex_);
    if (!database_)
        return E_UNEXPECTED;
    groups_.single.clear();
    groups_.categoryOn.fill(true);
    return S_OK;
}

// With kViewingGroupCategory, any group number stands for its whole category: 23010 switches 20000
// to 29999. Any other option switches that one group. Order matters: a single switch made after
// the category switch is kept as an exception, while one made before it is dropped.
HRESULT GeoViewingGroups::Switch(std::int32_t state, std::int32_t group, std::int32_t option)
{
    if (group < 1 || group > kLastGroup)
        return E_INVALIDARG;
    try {
        std::lock_guard lock(mutex_);
        const bool on = state != 0;
        if (option == kViewingGroupCategory) {
            // The category's own default, and every single switch inside it follows.
            const std::int32_t category = group / 10000;
            groups_.categoryOn[static_cast<std::size_t>(category)] = on;
            for (auto it = groups_.single.begin(); it != groups_.single.end();)
                it = it->first / 10000 == category ? groups_.single.erase(it) : std::next(it);
            return S_OK;
        }
        groups_.single[group] = on;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT GeoViewingGroups::Reset()
{
    std::lock_guard lock(mutex_);
    groups_.single.clear();
    groups_.categoryOn.fill(false);
    return S_OK;
}

HRESULT GeoViewingGroups::GetState(std::int32_t group, std::int32_t* state)
{
    if (!state)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    *state = groups_.Shown(group) ? 1 : 0;
    return S_OK;
}

HRESULT GeoViewingGroups::GetDisplayParams(SAFEARRAY** values, SAFEARRAY** ids, std::int32_t* valueCount,
                                           std::int32_t* idCount)
{
    if (!values || !ids || !valueCount || !idCount)
        return E_POINTER;
    // The groups act through the queries; they add no display parameters of their own.
    *values = nullptr;
    *ids = nullptr;
    *valueCount = 0;
    *idCount = 0;
    return S_OK;
}

HRESULT GeoViewingGroups::Register(IGeoDatabaseQuery* query)
{
    if (!query)
        return E_INVALIDARG;
    try {
        std::lock_guard lock(mutex_);
        // A query is listed once however often it registers, so a single Unregister removes it.
        // The pointer takes no reference, so the query must be unregistered before it is
        // destroyed.
        if (std::find(queries_.begin(), queries_.end(), query) == queries_.end())
            queries_.push_back(query);
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// Only compares pointers and never calls the query, so a query may call this while it is being
// destroyed. S_FALSE means that it was not in the list.
HRESULT GeoViewingGroups::Unregister(IGeoDatabaseQuery* query)
{
    std::lock_guard lock(mutex_);
    const auto it = std::find(queries_.begin(), queries_.end(), query);
    if (it == queries_.end())
        return S_FALSE;
    queries_.erase(it);
    return S_OK;
}

// Copies the selection under the lock. The copy can then be asked without locking and does not
// change when another thread calls Switch.
ViewingGroupSelection GeoViewingGroups::Snapshot() const
{
    std::lock_guard lock(mutex_);
    return groups_;
}

// Portrays the object with the built-in library and default settings, then draws it if at least
// one instruction belongs to a group that is shown. With one instruction in a group that is off
// and another in a group that is on, the object is drawn. ObjectIterator::Next calls this for each
// object when it has this filter.
HRESULT GeoViewingGroups::FilterObject(IGeoObject* object, std::int32_t* verdict)
{
    if (!object)
        return E_INVALIDARG;
    if (!verdict)
        return E_POINTER;
    try {
        RefPtr<GeoObject> ours = RefPtr<IGeoObject>(object).As<GeoObject>(IID_GeoObjectImplementation);
        if (!ours) {
            *verdict = kFilterDraw; // an object of another engine: its groups are unknown
            return S_OK;
        }
        // Taken once, so that all instructions are judged by the same selection and the mutex is
        // not held during the portrayal.
        const ViewingGroupSelection groups = Snapshot();
        const std::vector<present::Instruction> instructions =
            present::PortrayByTables(present::PortrayalLibrary::Builtin(), ours->Feature(),
                                     present::DisplaySettings{}, {})
                .instructions;
        // An object that yields no instructions has no group to be switched off by, so it is
        // passed as drawn.
        const bool shown = instructions.empty() || std::any_of(instructions.begin(), instructions.end(),
                                                               [&](const present::Instruction& in) {
                                                                   return groups.Shown(in.viewingGroup);
                                                               });
        *verdict = shown ? kFilterDraw : kFilterSkip;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

std::function<bool(std::int32_t)> ViewingGroupTest(IGeoViewingGroups* groups)
{
    if (!groups)
        return [](std::int32_t) { return true; };
    if (RefPtr<GeoViewingGroups> ours =
            RefPtr<IGeoViewingGroups>(groups).As<GeoViewingGroups>(IID_GeoViewingGroupsImplementation)) {
        // The selection is frozen here: later switches do not reach a test already made. Copies of
        // the returned function share this one snapshot.
        auto snapshot = std::make_shared<const ViewingGroupSelection>(ours->Snapshot());
        return [snapshot](std::int32_t group) { return snapshot->Shown(group); };
    }
    RefPtr<IGeoViewingGroups> held(groups);
    // A foreign object is asked live on each call, and the captured reference keeps it alive as
    // long as the function exists. A failing GetState counts as shown.
    return [held](std::int32_t group) {
        std::int32_t state = 1;
        return FAILED(held->GetState(group, &state)) || state != 0;
    };
}

} // namespace ce
