// Walks over dataset keys and chart objects.
#include "engine/core/Iterators.h"

#include "engine/EnumSkip.h"
#include "engine/HandOut.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/GeoObject.h"

#include <cstring>

namespace ce {

// ---- dataset keys ----

DataSetIterator::DataSetIterator(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state,
                                 std::vector<GUID> keys)
    : database_(std::move(database)), state_(std::move(state)), all_(std::move(keys))
{
    // No layer or cover is set yet, so the first selection holds the keys of layer 0 and those the
    // catalogue does not know.
    Select();
}

RefPtr<IGeoDataSetIterator> DataSetIterator::Make(RefPtr<GeoDatabase> database,
                                                  std::shared_ptr<const DatabaseState> state,
                                                  std::vector<GUID> keys)
{
    return RefPtr<IGeoDataSetIterator>(
        MakeComObject<DataSetIterator>(std::move(database), std::move(state), std::move(keys)));
}

// Rebuilds keys_ from all_, keeping its order, and goes back to the start. all_ itself stays
// whole, so a restriction can later be loosened or lifted.
void DataSetIterator::Select()
{
    keys_.clear();
    for (const GUID& key : all_) {
        {
            // The layer and cover read the current dataset of a key (stored versions share their cell's).
            const CatalogueEntry* entry = state_->catalogue->Find(key);
            if (!entry) {
                // Clearing the first eight bytes (Data1 to Data3) leaves the name bytes in Data4,
                // which gives the key of the cell's current dataset. This copy serves the lookup
                // only; the key as passed in is what gets listed.
                GUID current = key;
                std::memset(reinterpret_cast<std::uint8_t*>(&current), 0, 8);
                entry = state_->catalogue->Find(current);
            }
            if (!entry) {
                // A key without a catalogue entry has no layer or cover to test, so it is kept
                // only while neither restriction is set. Choosing layer 0 explicitly therefore
                // drops such keys, although layer 0 is also what applies without a choice.
                if (!cover_ && !layer_)
                    keys_.push_back(key);
                continue;
            }
            // Without a chosen layer the iterator walks the chart data; the tide stations are a layer of
            // their own.
            if (entry->row.layer != layer_.value_or(0))
                continue;
            if (cover_ && !entry->CoverageMeets(*cover_))
                continue;
        }
        keys_.push_back(key);
    }
    position_ = 0;
}

HRESULT DataSetIterator::GetDatabase(IGeoDatabase** database)
{
    if (!database)
        return E_POINTER;
    *database = static_cast<IGeoDatabase2*>(database_.Get());
    (*database)->AddRef();
    return S_OK;
}

// Only stores the cover, or lifts it for null. The current walk goes on unchanged; Reset applies
// the new cover.
HRESULT DataSetIterator::RestrictToCover(const GeoCover* cover)
{
    try {
        if (cover)
            cover_ = *cover;
        else
            cover_.reset();
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT DataSetIterator::Next(ULONG count, GUID* keys, ULONG* fetched)
{
    if (!keys && count > 0)
        return E_POINTER;
    ULONG n = 0;
    for (; n < count && position_ < keys_.size(); ++n)
        keys[n] = keys_[position_++];
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT DataSetIterator::NextDataSets(ULONG count, IGeoDataSet** datasets, ULONG* fetched)
{
    if (!datasets && count > 0)
        return E_POINTER;
    ULONG n = 0;
    try {
        while (n < count && position_ < keys_.size()) {
            // The position moves on before the dataset is opened, so a key that fails to open is
            // passed over and not tried again. The loop then takes further keys to fill the
            // request; S_FALSE means that the keys ran out or an exception ended the call.
            const GUID key = keys_[position_++];
            IGeoDataSet* ds = nullptr;
            if (SUCCEEDED(database_->OpenDataSet(key, &ds)) && ds)
                datasets[n++] = ds;
        }
    } catch (...) {
    }
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT DataSetIterator::Skip(ULONG count)
{
    return SkipWithin(keys_.size(), position_, count);
}

// Selects anew, which is the point at which changes made by RestrictToCover and PutProperty take
// effect.
HRESULT DataSetIterator::Reset()
{
    try {
        Select();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT DataSetIterator::Clone(IGeoDataSetIterator** clone)
{
    return HandOut(clone, [&] {
        RefPtr<DataSetIterator> c = MakeComObject<DataSetIterator>(database_, state_, all_);
        if (!c)
            return E_OUTOFMEMORY;
        // The constructor has just made an unrestricted selection, which is replaced here. The
        // keys are copied rather than selected again because the cover or layer may have changed
        // since the last Reset, and the clone has to continue the walk as it stands.
        c->keys_ = keys_;
        c->position_ = position_;
        c->cover_ = cover_;
        c->layer_ = layer_;
        *clone = c.Detach();
        return S_OK;
    });
}

// Counts the whole current selection, including keys already walked past.
HRESULT DataSetIterator::GetCount(ULONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<ULONG>(keys_.size());
    return S_OK;
}

// Sets the layer for the next Reset; an empty value removes the choice. Layers run from 0 to
// 0xFFFF.
HRESULT DataSetIterator::PutProperty(std::int32_t n, const Variant& value)
{
    if (n != kDataSetIteratorLayer)
        return E_INVALIDARG;
    // The fallback of -1 makes a value that cannot be converted fail the range check below. An
    // empty value must be handled before that check.
    const std::int64_t layer = value.ToInt64(-1);
    if (value.vt == VT_EMPTY) {
        layer_.reset();
        return S_OK;
    }
    if (layer < 0 || layer > 0xFFFF)
        return E_INVALIDARG;
    layer_ = static_cast<std::int32_t>(layer);
    return S_OK;
}

HRESULT DataSetIterator::GetProperty(std::int32_t n, Variant* value)
{
    if (!value)
        return E_POINTER;
    value->Clear();
    if (n != kDataSetIteratorLayer)
        return E_INVALIDARG;
    // S_FALSE with an empty value means no layer was chosen, in which case Select uses layer 0.
    if (!layer_)
        return S_FALSE;
    *value = Variant::I4(*layer_);
    return S_OK;
}

// ---- objects ----

ObjectIterator::ObjectIterator(RefPtr<GeoDatabase> database, std::shared_ptr<const DatabaseState> state,
                               std::shared_ptr<const std::vector<ObjectRef>> objects,
                               RefPtr<IGeoDatabaseQueryFilter> filter,
                               std::shared_ptr<std::atomic<bool>> stop)
    : database_(std::move(database)), state_(std::move(state)), objects_(std::move(objects)),
      filter_(std::move(filter)), stop_(std::move(stop))
{
}

RefPtr<IGeoObjectIterator> ObjectIterator::Make(RefPtr<GeoDatabase> database,
                                                std::shared_ptr<const DatabaseState> state,
                                                std::vector<ObjectRef> objects,
                                                RefPtr<IGeoDatabaseQueryFilter> filter,
                                                std::shared_ptr<std::atomic<bool>> stop)
{
    // The list is moved into a shared constant vector, so that clones can walk it without copying
    // it.
    auto list = std::make_shared<const std::vector<ObjectRef>>(std::move(objects));
    return RefPtr<IGeoObjectIterator>(MakeComObject<ObjectIterator>(
        std::move(database), std::move(state), std::move(list), std::move(filter), std::move(stop)));
}

// Clears only this iterator's own mark. If the shared stop flag is still set, the following Next
// aborts again.
HRESULT ObjectIterator::Reset()
{
    position_ = 0;
    stopped_ = false;
    return S_OK;
}

// Makes the objects one by one and puts each through the filter, going on past rejected ones until
// count are delivered or the list ends. Of five objects with the second rejected, Next(3) gives
// the first, third and fourth; the next call gives the fifth and S_FALSE. When a call aborts, the
// objects counted in *fetched have already been handed over and are the caller's to release.
HRESULT ObjectIterator::Next(ULONG count, IGeoObject** objects, ULONG* fetched)
{
    if (!objects && count > 0)
        return E_POINTER;
    ULONG n = 0;
    HRESULT result = S_OK;
    try {
        while (n < count && position_ < objects_->size()) {
            // Tested before the position moves, so the object at hand is not lost to a stop.
            // stopped_ keeps the iterator aborted until Reset, even if the shared flag is cleared
            // in the meantime.
            if (stopped_ || (stop_ && stop_->load())) {
                stopped_ = true;
                result = E_ABORT;
                break;
            }
            const ObjectRef& ref = (*objects_)[position_++];
            RefPtr<IGeoObject> o = GeoObject::Make(database_, state_, ref.cell, ref.index);
            if (!o)
                continue;
            if (filter_) {
                std::int32_t verdict = kFilterDraw;
                // A filter call that fails does not hide the object; it is delivered as if the
                // verdict were to draw it.
                if (SUCCEEDED(filter_->FilterObject(o.Get(), &verdict))) {
                    if (verdict == kFilterStop) {
                        stopped_ = true;
                        result = E_ABORT;
                        break;
                    }
                    if (verdict == kFilterSkip)
                        continue;
                }
            }
            objects[n++] = o.Detach();
        }
    } catch (...) {
        result = E_UNEXPECTED;
    }
    if (fetched)
        *fetched = n;
    if (FAILED(result))
        return result;
    return n == count ? S_OK : S_FALSE;
}

// Counts entries of the list, not delivered objects: the filter is not asked about the entries
// passed over.
HRESULT ObjectIterator::Skip(ULONG count)
{
    return SkipWithin(objects_->size(), position_, count);
}

HRESULT ObjectIterator::Clone(IGeoObjectIterator** clone)
{
    if (!clone)
        return E_POINTER;
    *clone = nullptr;
    // The clone shares the list, the filter and the stop flag, so raising that flag stops both,
    // but each keeps its own position.
    RefPtr<ObjectIterator> c = MakeComObject<ObjectIterator>(database_, state_, objects_, filter_, stop_);
    if (!c)
        return E_OUTOFMEMORY;
    c->position_ = position_;
    c->stopped_ = stopped_;
    *clone = c.Detach();
    return S_OK;
}

// ---- relations ----

HRESULT ObjectRelations::Reset()
{
    position_ = 0;
    return S_OK;
}

HRESULT ObjectRelations::Next(ULONG count, IGeoObject** objects, ULONG* fetched)
{
    if (!objects && count > 0)
        return E_POINTER;
    ULONG n = 0;
    for (; n < count && position_ < objects_.size(); ++n) {
        // The list keeps its own reference and the caller gets another, so the same objects can be
        // handed out again after Reset.
        objects[n] = objects_[position_++].Get();
        objects[n]->AddRef();
    }
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

} // namespace ce
