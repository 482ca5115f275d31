// The chart manager's databases: opening, closing, installed databases, the chart-update service and the
// update-list caches.
#include "chartengine/MapManager.h"

#include "chartengine/ChartProducts.h"
#include "chartengine/DatasetInfo.h"
#include "chartengine/MapView.h"

#include "common/SystemUtils.h"
#include "engine/ChartEngineIds.h"
#include "engine/ICDAdmin.h"
#include "engine/IManualUpdate.h"
#include "engine/core/ManualUpdate.h"
#include "engine/store/ManualUpdateStore.h"
#include "platform/com/ClassRegistry.h"
#include "platform/win/Cp1252.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// The manager keeps database names as Windows-1252 bytes while the engine takes and gives UTF-16,
// so names pass through this pair of functions at that border.
std::u16string Wide(const std::string& text)
{
    return FromCp1252(text).toStdU16String();
}

std::string Narrow(const std::u16string& text)
{
    return ToCp1252(QString::fromStdU16String(text));
}

// RemoveBase looks for this view to switch its AIO display off.
constexpr int kMainViewId = 27;

// Runs `work` with every initialised view held in one update, so the views redraw once at the end;
// E_UNEXPECTED when it throws.
HRESULT InViewUpdate(const std::vector<MapView*>& views, const std::function<HRESULT()>& work)
{
    std::vector<MapView*> held;
    HRESULT result = S_OK;
    try {
        for (MapView* view : views) {
            if (view->IsInitialized()) {
                view->BeginUpdate();
                // A view is noted only once its BeginUpdate has returned, so EndUpdate below goes
                // to exactly the views that were held, also when a later one throws.
                held.push_back(view);
            }
        }
        result = work();
    } catch (...) {
        result = E_UNEXPECTED;
    }
    for (MapView* view : held)
        view->EndUpdate();
    return result;
}

// Lets go of everything an entry holds: the cache, the manual-update wrapper's hold on the database, and
// the interfaces.
void ReleaseDatabaseEntry(TMapGeoDatabase& entry)
{
    entry.updateListCache.reset();
    // The wrapper is reached through entry.database, so it must be detached before that reference
    // is dropped. An entry that holds the plain database has no IManualUpdate and skips this.
    // Empty members are tolerated, which lets AddBase pass an entry that was filled only in part.
    if (entry.database) {
        if (const RefPtr<IManualUpdate> wrapper = entry.database.As<IManualUpdate>())
            wrapper->Attach(nullptr, 0);
    }
    entry.database2 = nullptr;
    entry.database = nullptr;
    entry.ownDatabase = nullptr;
    entry.holder = nullptr;
}

// Turns a failure code into an exception, so that OpenDatabase can stop at any step and AddBase
// cleans up in one place. S_FALSE is no failure and passes.
void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        throw std::runtime_error("engine call failed");
}

} // namespace

// Fills the entry step by step and throws when a required part fails: the database, its topic, the
// second interface or the holder. What was set up to then stays in the entry, and the caller must
// release it. The manual-update wrapper is optional; without it the entry still works.
HRESULT MapManager::OpenDatabase(const std::string& name, TMapGeoDatabase& entry)
{
    RefPtr<IGeoDatabase> db;
    ThrowIfFailed(CoCreateInstance(CLSID_GeoDatabase, &db));
    if (name.empty()) {
        GetInstalledDatabaseName(-1, entry.name, nullptr);
        ThrowIfFailed(db->Open(nullptr));
        if (entry.name.empty()) {
            // Without the installed-database list, the database names itself.
            std::u16string own;
            if (SUCCEEDED(db->GetName(&own)))
                entry.name = Narrow(own);
        }
    } else {
        entry.name = name;
        ThrowIfFailed(db->Open(Wide(name).c_str()));
    }
    ReportSetAsideUpdates(db.Get(), entry.name);
    ThrowIfFailed(db->GetTopic(&entry.topic));
    entry.holdsEnc = HasChartDatasets(db.Get());
    entry.ownDatabase = db;
    entry.database2 = db.As<IGeoDatabase2>();
    if (!entry.database2)
        throw std::runtime_error("no second interface");
    ThrowIfFailed(CoCreateInstance(CLSID_GeoDatabaseHolder, &entry.holder));
    ThrowIfFailed(entry.holder->Attach(db.Get()));

    RefPtr<IManualUpdate> wrapper;
    if (CoCreateInstance(CLSID_ManualUpdate, &wrapper) != S_OK) {
        Log(kManagerLogDatabases,
            "<MapManager::AddBase> Failed to create ManualUpdates interface for (" + entry.name + ").");
    } else {
        std::uint32_t options = 0;
        // The flag is added to the options already set, and before the wrapper is attached to the
        // database.
        if (SUCCEEDED(wrapper->GetOptions(&options)))
            wrapper->SetOptions(options | kManualUpdateShowUpdates);
        if (SUCCEEDED(wrapper->Attach(db.Get(), 0))) {
            entry.database = wrapper.As<IGeoDatabase>();
            if (!entry.database)
                Log(kManagerLogDatabases,
                    "<MapManager::AddBase> IManualUpdate->QueryInterface(IID_IGeoDatabase...  failed for (" +
                        entry.name + ").");
        }
    }
    // After success entry.database is therefore not null: it is the wrapper, or the plain database
    // when the wrapper could not be made or attached. ownDatabase is the unwrapped one in both
    // cases.
    if (!entry.database)
        entry.database = db;
    return S_OK;
}

// The operator must learn that the manual updates of a database were lost to a damaged file.
void MapManager::ReportSetAsideUpdates(IGeoDatabase* db, const std::string& name) const
{
    const auto state = ce::EngineStateOf(db);
    const QString aside = state && state->manualUpdates ? state->manualUpdates->TakeSetAside() : QString();
    if (aside.isEmpty())
        return;
    const std::string path = aside.toStdString();
    // A path that still ends in the store's own file name means the damaged file was not moved.
    // The event then carries 1 instead of 0.
    const bool moved = !aside.endsWith(QLatin1String(ce::ManualUpdateStore::kFileName));
    Log(kManagerLogDatabases, "<MapManager::AddBase> Damaged manual updates of (" + name + ") " +
                                  (moved ? "set aside as " : "could not be set aside: ") + path);
    // The text belongs to a local string, so a receiver that needs it after the call must copy it.
    if (eventCallback_)
        eventCallback_(kManagerEventUpdatesSetAside, moved ? 0 : 1, nullptr, 0, path.c_str());
}

// Returns 1 when the database was added or queued, 0 when it is already loaded or could not be
// added.
int MapManager::AddBase(const std::string& name)
{
    // Between DetachDatabases and ReattachDatabases nothing is opened. The name is queued once and
    // ReattachDatabases opens it, so 1 here does not mean the database is loaded yet.
    if (updateState_ > 0) {
        if (std::find(detachedNames_.begin(), detachedNames_.end(), name) == detachedNames_.end())
            detachedNames_.push_back(name);
        return 1;
    }
    if (IsDatabaseLoaded(name))
        return 0;
    Log(kManagerLogDatabases, name.empty() ? std::string("<MapManager::AddBase> Adding database (default)")
                                           : "<MapManager::AddBase> Adding database (" + name + ")");
    TMapGeoDatabase entry;
    std::string entryName;
    bool inserted = false;
    try {
        OpenDatabase(name, entry);
        AddTopicPresentations(entry.topic, false);
        // The palette files are written again only when the topic changes. The topic is recorded
        // after the writing, so an exception there leaves the old one and the next database tries
        // again.
        if (!(entry.topic == paletteTopic_)) {
            WritePaletteFiles();
            paletteTopic_ = entry.topic;
        }
        entry.updateListCache = std::make_unique<TMapUpdateListCache>();
        entry.updateListCache->Fill(entry.ownDatabase.Get());

        // The entry is moved into the list below and its name cannot be relied on afterwards. The
        // lookups, and the clean-up in the catch block, use this copy.
        entryName = entry.name;
        {
            std::lock_guard lock(databasesLock_);
            // A known chart product goes to the front, others to the end: with A and B loaded, a
            // product P gives P, A, B and another database X gives A, B, X. The position matters
            // because GetDatabase with an empty name takes the first entry.
            if (!databases_.empty() && IsKnownChartProduct(entryName))
                databases_.insert(databases_.begin(), std::move(entry));
            else
                databases_.push_back(std::move(entry));
            inserted = true;
        }

        const auto it = std::find_if(databases_.begin(), databases_.end(),
                                     [&](const TMapGeoDatabase& e) { return e.name == entryName; });
        // The layers' stored choices come first: the overview layer's sets the flag the views take below.
        OpenSupplementaryLayers(*it);
        // Route generation works on the configured database, or without one on a detailed database.
        if (entryName == routeDatabaseName_ ||
            (routeDatabaseName_.empty() && IsVendorDetailedDatabase(entryName) && it->ownDatabase)) {
            if (eventCallback_)
                eventCallback_(kManagerEventProgress, 0, nullptr, 0, "C-Routes Info");
            if (routeGeneration_.databaseAdded)
                routeGeneration_.databaseAdded(entryName, it->database.Get());
        }
        SetColorScheme(colorScheme_, true);
        for (MapView* view : views_) {
            view->BeginUpdate();
            view->SetOverviewLayer(overviewFlag_);
            view->AddDatabase(ViewSource(*it));
            Symbs2View(view, nullptr);
            view->EndUpdate();
        }
        Log(kManagerLogDatabases, "<MapManager::AddBase> Database (" + entryName + ") successfully added");
        return 1;
    } catch (...) {
        // Before the insertion the local entry still holds everything and is simply released.
        // After it, the entry must first be taken out of the views and moved back here.
        if (inserted) {
            // Nothing of the failed database stays: out of the views and the list again.
            const auto it = std::find_if(databases_.begin(), databases_.end(),
                                         [&](const TMapGeoDatabase& e) { return e.name == entryName; });
            if (it != databases_.end()) {
                for (MapView* view : views_) {
                    // An exception from one view must not keep the others from dropping the
                    // database.
                    try {
                        view->RemoveDatabase(ViewSource(*it));
                    } catch (...) {
                    }
                }
                std::lock_guard lock(databasesLock_);
                entry = std::move(*it);
                databases_.erase(it);
            }
        }
        ReleaseDatabaseEntry(entry);
        Log(kManagerLogDatabases, "<MapManager::AddBase> Error adding database (" + name + ")");
        return 0;
    }
}

// Takes the database apart from the outside in: first the route generation and the data derived
// from it, then the views, last the entry itself. An empty name stands for the current installed
// database. Returns 1 when removed and 0 when no entry has the name.
int MapManager::RemoveBase(const std::string& given)
{
    std::string name = given;
    if (name.empty())
        GetInstalledDatabaseName(-1, name, nullptr);
    Log(kManagerLogDatabases, given.empty()
                                  ? std::string("<MapManager::RemoveBase> Removing database (default)")
                                  : "<MapManager::RemoveBase> Removing database (" + name + ")");
    const auto it = std::find_if(databases_.begin(), databases_.end(),
                                 [&](const TMapGeoDatabase& e) { return e.name == name; });
    if (it == databases_.end()) {
        Log(kManagerLogDatabases,
            "<MapManager::RemoveBase> Database (" + name + ") not found. No bases removed.");
        return 0;
    }
    // What a professional database leaves in the manager goes with it, also when no view is attached.
    const bool professional = IsVendorDetailedDatabase(given);
    // Told while the entry is still complete, so the database is not yet released when the route
    // generation lets go of it.
    if (routeGeneration_.databaseClosing)
        routeGeneration_.databaseClosing(name);
    // The tide ports go with the database that gave them.
    if (!tidePorts_.empty() && tideDatabaseName_ == name) {
        tideDataFlag_ = false;
        tidePorts_.clear();
        tideDatabaseName_.clear();
    }
    if (professional) {
        overviewFlag_ = false;
        if (piracyDatabaseName_ == given) {
            piracyDatabaseName_.clear();
            piracyNote_.clear();
        }
        piracyOn_.erase(std::remove(piracyOn_.begin(), piracyOn_.end(), given), piracyOn_.end());
    }
    for (MapView* view : views_) {
        view->BeginUpdate();
        if (professional) {
            // The piracy display stays on as long as another database is still listed in
            // piracyOn_.
            if (piracyOn_.empty())
                view->SetPiracyDisplay(false);
            view->SetOverviewLayer(false);
        }
        // The view source is built from the entry, so this has to come before ReleaseDatabaseEntry
        // empties it.
        view->RemoveDatabase(ViewSource(*it));
        Symbs2View(view, nullptr);
        view->EndUpdate();
    }
    if (it->database2)
        it->database2->Refresh();
    {
        // Releasing and erasing happen under one lock, so GetUpdateListCache finds either a whole
        // entry or none.
        std::lock_guard lock(databasesLock_);
        ReleaseDatabaseEntry(*it);
        databases_.erase(it);
    }
    // The erase has made the iterator invalid; from here on only the local copy of the name may be
    // used.
    if (IsAioDatabase(name)) {
        for (MapView* view : views_) {
            if (view->ViewId() == kMainViewId) {
                view->SetAIOShown(false);
                break;
            }
        }
    }
    Log(kManagerLogDatabases, "<MapManager::RemoveBase> Database (" + name + ") successfully removed");
    for (TMapGeoDatabase& entry : databases_) {
        if (entry.database2)
            entry.database2->Refresh();
    }
    return 1;
}

// Empties the list without telling the views or the route generation, unlike RemoveBase.
void MapManager::ReleaseEntries()
{
    std::lock_guard lock(databasesLock_);
    for (TMapGeoDatabase& entry : databases_)
        ReleaseDatabaseEntry(entry);
    databases_.clear();
}

bool MapManager::IsDatabaseLoaded(const std::string& name) const
{
    return std::any_of(databases_.begin(), databases_.end(),
                       [&](const TMapGeoDatabase& e) { return e.name == name; });
}

// A name counts as S63 when it starts with "(S63" and has at least one more character: "(S63)"
// does, "(S63" alone does not. An empty list gives false.
bool MapManager::HasNonS63Database() const
{
    return std::any_of(databases_.begin(), databases_.end(), [](const TMapGeoDatabase& e) {
        return e.name.size() < 5 || e.name.compare(0, 4, "(S63") != 0;
    });
}

// Gives 0 also when the administration object cannot be created or asked, so 0 does not prove that
// nothing is installed.
int MapManager::GetInstalledDatabaseCount() const
{
    RefPtr<ICDAdmin> admin;
    std::int32_t count = 0;
    if (FAILED(CoCreateInstance(CLSID_CDAdmin, &admin)) || FAILED(admin->GetCount(&count)))
        return 0;
    return count;
}

// Index -1 asks for the current database. On failure the strings keep what they held, so callers
// test for an empty name, as OpenDatabase does.
void MapManager::GetInstalledDatabaseName(int index, std::string& name, std::string* displayName) const
{
    RefPtr<ICDAdmin> admin;
    if (FAILED(CoCreateInstance(CLSID_CDAdmin, &admin)))
        return;
    std::int32_t at = index;
    if (index == -1 && FAILED(admin->GetCurrent(&at)))
        return;
    std::u16string wide;
    if (FAILED(admin->GetName(at, &wide)))
        return;
    name = Narrow(wide);
    if (!displayName)
        return;
    // Editions below 2 show the bare name; edition 3 of a database ABC shows as "ABC [3]".
    std::int32_t number = 0;
    if (FAILED(admin->GetEdition(index, &number)))
        return;
    *displayName = number < 2 ? name : name + " [" + std::to_string(number) + "]";
}

// The pointers are lent without an added reference, unlike in GetDatabaseAt: the caller must not
// release them, and they are good only while the entry holds them. S_OK means at least one was
// found; with both requested, the other can still be null.
HRESULT MapManager::GetDatabase(const std::string& given, IGeoDatabase** database,
                                IGeoDatabaseHolder** holder) const
{
    if (!database && !holder)
        return E_POINTER;
    if (database)
        *database = nullptr;
    if (holder)
        *holder = nullptr;
    std::string name = given;
    if (name.empty()) {
        if (!databases_.empty())
            name = databases_.front().name;
        else
            ReadRegistryString(name, "SOFTWARE\\C-Map\\CM93v3\\Enum", "");
    }
    const auto it = std::find_if(databases_.begin(), databases_.end(),
                                 [&](const TMapGeoDatabase& e) { return e.name == name; });
    if (it == databases_.end())
        return E_INVALIDARG;
    bool given_ = false;
    if (database && it->database) {
        *database = it->database.Get();
        given_ = true;
    }
    if (holder && it->holder) {
        *holder = it->holder.Get();
        given_ = true;
    }
    return given_ ? S_OK : E_INVALIDARG;
}

// The caller receives a reference of its own and must release it. A bad index or an entry without
// a database gives 1, which is S_FALSE and passes SUCCEEDED, so compare with S_OK or test the
// pointer.
HRESULT MapManager::GetDatabaseAt(int index, IGeoDatabase** database) const
{
    if (!database)
        return E_POINTER;
    *database = nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= databases_.size())
        return 1;
    const TMapGeoDatabase& entry = databases_[static_cast<std::size_t>(index)];
    if (!entry.database)
        return 1;
    *database = entry.database.Get();
    (*database)->AddRef();
    return S_OK;
}

HRESULT MapManager::DetachDatabases(int& mode)
{
    if (mode < 1 || mode > 3)
        return E_INVALIDARG;
    // Set even when no database is loaded, because AddBase looks at it to decide whether to queue.
    updateState_ = mode;
    if (databases_.empty())
        return S_OK;
    return InViewUpdate(views_, [&] {
        // All names are noted before the first removal, since RemoveBase erases the entries they
        // come from. Names already queued are not added twice.
        for (const TMapGeoDatabase& entry : databases_) {
            if (std::find(detachedNames_.begin(), detachedNames_.end(), entry.name) == detachedNames_.end())
                detachedNames_.push_back(entry.name);
        }
        HRESULT result = S_OK;
        for (const std::string& name : std::vector<std::string>(detachedNames_)) {
            // A name that was only queued is not loaded, so RemoveBase returns 0 for it and the
            // result becomes 1; the remaining names are still handled.
            if (RemoveBase(name) == 0)
                result = 1;
        }
        return result;
    });
}

HRESULT MapManager::ReattachDatabases()
{
    return InViewUpdate(views_, [&] {
        // Must come before the loop: with the state still set AddBase would only queue the names
        // again, and the clear below would then lose them.
        updateState_ = 0;
        HRESULT result = S_OK;
        // Databases come back in the order of their names in the queue, including those added
        // meanwhile: with A and B detached and C requested later, A, B, C. The loop runs on a
        // copy, so it does not depend on the member staying unchanged.
        for (const std::string& name : std::vector<std::string>(detachedNames_)) {
            if (AddBase(name) == 0)
                result = 1;
        }
        // Names that failed to open are forgotten too; the result of 1 is the only trace of them
        // here.
        detachedNames_.clear();
        return result;
    });
}

// The lock covers just the lookup, and the possibly longer filling runs outside it. The shared
// pointer keeps the cache alive for the caller even if the database is removed meanwhile. An
// unknown name or an exception gives null.
std::shared_ptr<TMapUpdateListCache> MapManager::GetUpdateListCache(const std::string& name)
{
    try {
        std::shared_ptr<TMapUpdateListCache> cache;
        IGeoDatabase* own = nullptr;
        {
            std::lock_guard lock(databasesLock_);
            const auto it = std::find_if(databases_.begin(), databases_.end(),
                                         [&](const TMapGeoDatabase& e) { return e.name == name; });
            if (it == databases_.end())
                return nullptr;
            cache = it->updateListCache;
            own = it->ownDatabase.Get();
            // Taken under the lock, so a removal on another thread cannot destroy the database
            // before Fill has used it.
            if (own)
                own->AddRef();
        }
        // Takes over the reference added above, which is then released on every way out, also when
        // Fill throws.
        const RefPtr<IGeoDatabase> database = RefPtr<IGeoDatabase>::Attach(own);
        if (cache && !cache->IsFilled())
            cache->Fill(database.Get());
        return cache;
    } catch (...) {
        return nullptr;
    }
}

// Only stores the two values; no view is told from here.
void MapManager::SetUpdateReviewDate(const bool& on, const double& date)
{
    updateReviewOn_ = on;
    updateReviewDate_ = date;
}
