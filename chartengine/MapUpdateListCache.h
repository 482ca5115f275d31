// The cached list of a chart database's cells that received chart updates, emptied when the engine
// announces that the database is being updated.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/sys/CriticalSection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct IGeoDatabase;
struct INotifyManager;
class CNotifyManagerListener;
class TMapUpdateListCache;

// One entry of the list: the cell name (bytes 8 to 15 of its dataset key) and 4 unused bytes.
struct TMapUpdateListEntry {
    std::array<std::uint8_t, 8> dataset{};
    std::array<std::uint8_t, 4> unused{};
};
static_assert(sizeof(TMapUpdateListEntry) == 12);

// The registration that empties a cache when its database is updated. Destroying it unregisters the
// listener and cuts the listener's link to it, so a late notification reaches nothing.
class MapUpdateCacheInvalidator {
public:
    MapUpdateCacheInvalidator(const std::u16string& databaseName, TMapUpdateListCache* cache);
    ~MapUpdateCacheInvalidator();
    MapUpdateCacheInvalidator(const MapUpdateCacheInvalidator&) = delete;
    MapUpdateCacheInvalidator& operator=(const MapUpdateCacheInvalidator&) = delete;

    // Creates the notification manager and registers the listener; false when the manager is missing.
    bool Register();
    void Invalidate();
    const std::u16string& DatabaseName() const { return databaseName_; }

private:
    RefPtr<INotifyManager> manager_;
    RefPtr<CNotifyManagerListener> listener_;
    std::uint32_t cookie_ = 0;
    std::u16string databaseName_;
    TMapUpdateListCache* cache_; // not owned
};

class TMapUpdateListCache {
public:
    TMapUpdateListCache() = default;
    ~TMapUpdateListCache();
    TMapUpdateListCache(const TMapUpdateListCache&) = delete;
    TMapUpdateListCache& operator=(const TMapUpdateListCache&) = delete;

    // Builds the list from the engine's update-list component unless it is filled already or no database
    // is given. A failure leaves the cache unfilled.
    void Fill(IGeoDatabase* database);
    // Drops the list; the registration stays.
    void Empty();
    bool IsFilled() const;
    // A copy of the entries (whole 12-byte entries only), taken under the lock so a drawing thread reads
    // safely while a notification empties the cache.
    std::vector<TMapUpdateListEntry> Entries() const;
    // Whether a cell (8 name bytes) is in the list.
    bool Contains(const std::array<std::uint8_t, 8>& dataset) const;

private:
    mutable CriticalSection lock_;
    Variant list_;
    std::unique_ptr<MapUpdateCacheInvalidator> invalidator_;
    std::int32_t filled_ = 0;
};
