// Walks over dataset keys and over chart objects of an open database, and the relations enumerator.
#pragma once

#include "engine/IEnumGeoObjectRelations.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabaseQueryFilter.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoProperties.h"
#include "engine/core/DatabaseState.h"
#include "platform/com/ComObject.h"
#include "platform/geodesy/GeoCover.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace ce {

// Three enumerators walk lists of dataset keys, chart objects and related objects, each with a
// plain position into a list that it owns or shares. The two database walks also hold the database
// and one state snapshot, both fixed at construction, so a walk stays on the state it began with.
// The dataset walk keeps its full key list apart from the restricted one, which is rebuilt from
// the stored cover and layer. Nothing here takes a lock; only the stop flag of the object walk is
// atomic.
class GeoDatabase;

// Dataset keys of one database. Used by one thread at a time.
class DataSetIterator final : public ComObject<DataSetIterator, IGeoDataSetIterator, IGeoProperties> {
public:
    DataSetIterator(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state,
                    std::vector<GUID> keys);
    static RefPtr<IGeoDataSetIterator>
    Make(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state, std::vector<GUID> keys);

    HRESULT GetDatabase(IGeoDatabase** database) override;
    HRESULT RestrictToCover(const GeoCover* cover) override;
    HRESULT Next(ULONG count, GUID* keys, ULONG* fetched) override;
    HRESULT NextDataSets(ULONG count, IGeoDataSet** datasets, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IGeoDataSetIterator** clone) override;
    HRESULT GetCount(ULONG* count) override;

    HRESULT PutProperty(std::int32_t n, const Variant& value) override;
    HRESULT GetProperty(std::int32_t n, Variant* value) override;

private:
    void Select();

    // Declared const, so an iterator cannot move to another database or state; the shared state
    // lives at least as long as the iterator does.
    const RefPtr<GeoDatabase> database_;
    const std::shared_ptr<const DatabaseState> state_;
    // Never narrowed, so a later, wider restriction can bring back keys that an earlier one left
    // out.
    const std::vector<GUID> all_;
    std::vector<GUID> keys_; // all_ as restricted at the last Reset
    // An index into keys_, not into all_; it means nothing once keys_ is rebuilt.
    std::size_t position_ = 0;
    // Held by value, so the walk does not depend on the caller's cover staying alive. No value
    // means no restriction by area, which an empty cover could not express.
    std::optional<GeoCover> cover_;
    std::optional<std::int32_t> layer_;
};

// One object of a decoded cell.
struct ObjectRef {
    // Keeps the decoded cell alive as long as the reference, so the index stays valid even after
    // the database has dropped its own copy.
    std::shared_ptr<const CellData> cell;
    std::uint32_t index = 0;
};

// Chart objects, optionally asked one by one through a filter (a query's walk). Used by one thread at a
// time.
class ObjectIterator final : public ComObject<ObjectIterator, IGeoObjectIterator> {
public:
    ObjectIterator(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state,
                   std::shared_ptr<const std::vector<ObjectRef>> objects,
                   RefPtr<IGeoDatabaseQueryFilter> filter, std::shared_ptr<std::atomic<bool>> stop);
    static RefPtr<IGeoObjectIterator> Make(RefPtr<GeoDatabase> database,
                                           std::shared_ptr<const DatabaseState> state,
                                           std::vector<ObjectRef> objects,
                                           RefPtr<IGeoDatabaseQueryFilter> filter = nullptr,
                                           std::shared_ptr<std::atomic<bool>> stop = nullptr);

    HRESULT Reset() override;
    HRESULT Next(ULONG count, IGeoObject** objects, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Clone(IGeoObjectIterator** clone) override;

private:
    const RefPtr<GeoDatabase> database_;
    const std::shared_ptr<const DatabaseState> state_;
    // The list is const behind a shared pointer, so several iterators can walk it, each with a
    // position of its own, without copying it.
    const std::shared_ptr<const std::vector<ObjectRef>> objects_;
    const RefPtr<IGeoDatabaseQueryFilter> filter_;
    // Atomic because the flag may be set from outside while the walk runs on its own thread. It is
    // null when Make is called without one.
    const std::shared_ptr<std::atomic<bool>> stop_;
    std::size_t position_ = 0;
    bool stopped_ = false;
};

// Related objects of one object.
class ObjectRelations final : public ComObject<ObjectRelations, IEnumGeoObjectRelations> {
public:
    // Takes the list by value and moves it in; the counted references keep the related objects
    // alive until the enumerator goes.
    explicit ObjectRelations(std::vector<RefPtr<IGeoObject>> objects) : objects_(std::move(objects)) {}
    HRESULT Reset() override;
    HRESULT Next(ULONG count, IGeoObject** objects, ULONG* fetched) override;

private:
    const std::vector<RefPtr<IGeoObject>> objects_;
    std::size_t position_ = 0;
};

} // namespace ce
