// The update-list cache of a chart database and the notification listener that empties it.
#include "chartengine/MapUpdateListCache.h"

#include "engine/ChartEngineIds.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoUpdateList.h"
#include "engine/INotify.h"
#include "engine/INotifyManager.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"

#include <cstring>
#include <mutex>

namespace {

// Keeps a database's update list as the raw byte array the engine returned and decodes it on each
// read. Fill stores the list together with an invalidator that registers a listener for that
// database's name. A notification then runs from the listener through the invalidator to Empty,
// taking linkLock_ first and the cache's lock_ second. Code that destroys an invalidator must
// therefore not hold lock_, or the two threads could wait for each other.
constexpr IID IID_IMarshal = MakeGuid(0x00000003, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46});
constexpr std::uint32_t kRegistrationFlags = 0x80000003u;

} // namespace

// The engine's view of an invalidator. Its link to the invalidator is cut before the invalidator goes.
class CNotifyManagerListener final : public ComObject<CNotifyManagerListener, INotify> {
public:
    explicit CNotifyManagerListener(MapUpdateCacheInvalidator* invalidator, IUnknown* inner = nullptr)
        : invalidator_(invalidator), inner_(inner)
    {
    }

    HRESULT Notify(std::int32_t code, std::int32_t /*argument*/) override
    {
        if (code != kNotifyUpdating && (code & kNotifyChangedBit) == 0)
            return S_OK;
        // Held through the call, so Cut cannot return while a notification is still using the
        // invalidator.
        std::lock_guard lock(linkLock_);
        if (invalidator_)
            invalidator_->Invalidate();
        return S_OK;
    }
    HRESULT NotifyData(std::int32_t /*code*/, const Variant& /*data*/) override { return S_OK; }

    void Cut()
    {
        std::lock_guard lock(linkLock_);
        invalidator_ = nullptr;
    }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override
    {
        // Marshalling is passed to the inner object when one was given; Register gives none, so
        // there the answer is E_NOINTERFACE.
        if (iid == IID_IMarshal && inner_)
            return inner_->QueryInterface(iid, out);
        return E_NOINTERFACE;
    }

private:
    std::mutex linkLock_;
    MapUpdateCacheInvalidator* invalidator_;
    RefPtr<IUnknown> inner_;
};

MapUpdateCacheInvalidator::MapUpdateCacheInvalidator(const std::u16string& databaseName,
                                                     TMapUpdateListCache* cache)
    : databaseName_(databaseName), cache_(cache)
{
}

MapUpdateCacheInvalidator::~MapUpdateCacheInvalidator()
{
    // Unregistering comes before the cut; a notification already on its way then finds a null link
    // and does nothing.
    if (manager_ && cookie_)
        manager_->Unregister(cookie_);
    if (listener_)
        listener_->Cut();
}

bool MapUpdateCacheInvalidator::Register()
{
    if (FAILED(CoCreateInstance(CLSID_NotifyManager, &manager_)))
        return false;
    listener_ = MakeComObject<CNotifyManagerListener>(this);
    const std::u16string name = std::u16string(kDatabaseUpdatingNotification) + databaseName_;
    // A cookie of 0 means not registered, and the destructor then skips Unregister.
    if (FAILED(manager_->Register(name, kRegistrationFlags, listener_.Get(), &cookie_)))
        cookie_ = 0;
    return true;
}

void MapUpdateCacheInvalidator::Invalidate()
{
    if (cache_)
        cache_->Empty();
}

TMapUpdateListCache::~TMapUpdateListCache()
{
    // The registration goes first: a notification in flight finishes before the cache is taken apart.
    std::unique_ptr<MapUpdateCacheInvalidator> gone;
    {
        ScopedLock lock(lock_);
        // Only the pointer is moved under the lock; the destruction waits until the lock is free,
        // since cutting the link may have to wait for a notification that itself needs this lock.
        gone = std::move(invalidator_);
    }
    gone.reset();
    Empty();
}

void TMapUpdateListCache::Fill(IGeoDatabase* database)
{
    if (!database || IsFilled())
        return;
    // An old registration is destroyed outside the lock: its listener takes its own lock before this one.
    std::unique_ptr<MapUpdateCacheInvalidator> old;
    try {
        ScopedLock lock(lock_);
        list_.Clear();
        old = std::move(invalidator_);
        // Stays 0 until the last step, so each early return or exception below leaves the cache
        // unfilled and a later Fill tries again.
        filled_ = 0;

        RefPtr<IGeoUpdateList> component;
        if (FAILED(CoCreateInstance(CLSID_GeoUpdateList, &component)))
            return;
        std::u16string name;
        if (FAILED(database->GetName(&name)) || FAILED(component->SetDatabase(database)))
            return;
        // Only a byte array is accepted, as Entries reads the data as plain bytes.
        if (FAILED(component->GetUpdateList(&list_)) || list_.vt != (VT_ARRAY | VT_UI1) || !list_.parray) {
            list_.Clear();
            return;
        }
        auto invalidator = std::make_unique<MapUpdateCacheInvalidator>(name, this);
        invalidator->Register();
        invalidator_ = std::move(invalidator);
        filled_ = 1;
    } catch (...) {
    }
}

void TMapUpdateListCache::Empty()
{
    ScopedLock lock(lock_);
    list_.Clear();
    // The next Fill sees this, builds a new list and replaces the registration.
    filled_ = 0;
}

bool TMapUpdateListCache::IsFilled() const
{
    ScopedLock lock(lock_);
    return filled_ != 0;
}

std::vector<TMapUpdateListEntry> TMapUpdateListCache::Entries() const
{
    std::vector<TMapUpdateListEntry> out;
    ScopedLock lock(lock_);
    if (list_.vt != (VT_ARRAY | VT_UI1) || !list_.parray)
        return out;
    const std::vector<std::uint8_t>& bytes = list_.parray->data;
    // The smaller of the two sizes is used and a trailing part is dropped: 30 bytes give 30 / 12 =
    // 2 entries, and the last 6 bytes are ignored.
    const std::size_t count =
        std::min<std::size_t>(list_.parray->ElementCount(), bytes.size()) / sizeof(TMapUpdateListEntry);
    out.resize(count);
    if (count)
        std::memcpy(out.data(), bytes.data(), count * sizeof(TMapUpdateListEntry));
    return out;
}

bool TMapUpdateListCache::Contains(const std::array<std::uint8_t, 8>& dataset) const
{
    // Searches a copy from start to end, so the lock is not held while comparing; an emptied cache
    // contains nothing.
    for (const TMapUpdateListEntry& e : Entries()) {
        if (e.dataset == dataset)
            return true;
    }
    return false;
}
