/*
 * Keeps display parameters as two parallel heap arrays, ids and values, that are replaced
 * together. Adding, assigning and merging fill new arrays held by unique_ptr and hand them over
 * through TakeArrays, which frees nothing, so the old arrays must be released first. Every lookup
 * goes through FindGeoDispParam. The results tell a bad argument (E_INVALIDARG) from nothing found
 * or nothing to free (S_FALSE).
 */
#include "chartengine/CMDispParams.h"

#include <memory>
#include <new>
#include <utility>

namespace {

bool HasValues(const CMDispParams* store)
{
    return store && store->values && store->valueCount != 0;
}

// The number of ids a store reports: its value count when the id count was never set.
std::uint32_t IdCountOf(const CMDispParams* store)
{
    // With 3 values, an id count of 0 reports 3, while an id count of 2 reports 2 and leaves the
    // third value without an id of its own.
    return store->idCount != 0 ? store->idCount : store->valueCount;
}

// Appends copies of the entries of `source` at `at` of the arrays; the failure of the last copy that failed.
HRESULT CopyEntries(const CMDispParams* source, Variant* values, std::int32_t* ids, std::uint32_t at)
{
    HRESULT result = S_OK;
    const std::uint32_t idCount = IdCountOf(source);
    for (std::uint32_t i = 0; i < source->valueCount; ++i) {
        // A value beyond the id count, or in a store with no id array, gets id 0.
        ids[at + i] = i < idCount && source->ids ? source->ids[i] : 0;
        // A failed copy does not end the loop, so the entries after it are still copied.
        const HRESULT hr = VariantCopy(&values[at + i], &source->values[i]);
        if (FAILED(hr))
            result = hr;
    }
    return result;
}

// Takes ownership without freeing what the store held. Both counts are set, so a store filled here
// no longer depends on the fallback in IdCountOf.
void TakeArrays(CMDispParams* store, Variant* values, std::int32_t* ids, std::uint32_t count)
{
    store->values = values;
    store->ids = ids;
    store->valueCount = count;
    store->idCount = count;
}

} // namespace

CMDispParams::~CMDispParams()
{
    DispParamsFree(this);
}

void DispParamsClear(CMDispParams* store)
{
    if (!store)
        return;
    store->values = nullptr;
    store->ids = nullptr;
    store->valueCount = 0;
    store->idCount = 0;
}

HRESULT DispParamsFree(CMDispParams* store)
{
    if (!store)
        return S_FALSE;
    if (!HasValues(store)) {
        // A store may hold an id array without values; it is still ours to free.
        delete[] store->ids;
        delete[] store->values;
        DispParamsClear(store);
        return S_FALSE;
    }
    HRESULT result = S_OK;
    // Cleared one by one before the arrays go, so that a failure can be returned; the values after
    // a failed one are cleared all the same.
    for (std::uint32_t i = 0; i < store->valueCount; ++i) {
        const HRESULT hr = VariantClear(&store->values[i]);
        if (FAILED(hr))
            result = hr;
    }
    delete[] store->values;
    delete[] store->ids;
    DispParamsClear(store);
    return result;
}

const Variant* DispParamsFind(const CMDispParams* store, std::int32_t id)
{
    return FindGeoDispParam(store, id);
}

Variant* DispParamsFind(CMDispParams* store, std::int32_t id)
{
    // The cast only gives back the write access the caller already had, since the store came in as
    // non-const.
    return const_cast<Variant*>(FindGeoDispParam(store, id));
}

HRESULT DispParamsGet(const CMDispParams* store, std::int32_t id, Variant* out)
{
    if (!out)
        return E_INVALIDARG;
    const Variant* value = DispParamsFind(store, id);
    if (!value)
        return S_FALSE;
    return VariantCopy(out, value);
}

HRESULT DispParamsPut(CMDispParams* store, std::int32_t id, const Variant* value)
{
    if (!store)
        return E_INVALIDARG;
    Variant* slot = DispParamsFind(store, id);
    // An absent id grows the arrays by one: 2 entries become 3, the old values move to 0 and 1,
    // and the new id takes 2. Both arrays are allocated before anything moves, so a failed
    // allocation leaves the store as it was.
    if (!slot) {
        const std::uint32_t count = store->valueCount + 1;
        auto values = std::make_unique<Variant[]>(count);
        auto ids = std::make_unique<std::int32_t[]>(count);
        const std::uint32_t idCount = IdCountOf(store);
        for (std::uint32_t i = 0; i < store->valueCount; ++i) {
            values[i] = std::move(store->values[i]);
            ids[i] = i < idCount && store->ids ? store->ids[i] : 0;
        }
        ids[count - 1] = id;
        delete[] store->values;
        delete[] store->ids;
        TakeArrays(store, values.release(), ids.release(), count);
        slot = &store->values[count - 1];
    }
    // A null value leaves an id that is already present unchanged; a new id keeps its empty value.
    if (!value)
        return S_OK;
    return VariantCopy(slot, value);
}

HRESULT DispParamsSetExisting(CMDispParams* store, std::int32_t id, const Variant* value)
{
    if (!value)
        return E_INVALIDARG;
    Variant* slot = DispParamsFind(store, id);
    if (!slot)
        return S_FALSE;
    return VariantCopy(slot, value);
}

HRESULT DispParamsAssign(CMDispParams* destination, const CMDispParams* source)
{
    if (!destination || !source)
        return E_INVALIDARG;
    // Must come before the free below, which would otherwise empty the source as well.
    if (destination == source)
        return S_OK;
    DispParamsFree(destination);
    if (!HasValues(source))
        return S_OK;
    const std::uint32_t count = source->valueCount;
    auto values = std::make_unique<Variant[]>(count);
    auto ids = std::make_unique<std::int32_t[]>(count);
    // Even when a copy fails, the destination takes over the new arrays, and the failure is
    // returned with them.
    const HRESULT result = CopyEntries(source, values.get(), ids.get(), 0);
    TakeArrays(destination, values.release(), ids.release(), count);
    return result;
}

HRESULT DispParamsMerge(CMDispParams* destination, const CMDispParams* first, const CMDispParams* second)
{
    if (!destination)
        return E_INVALIDARG;
    if (HasValues(first) && HasValues(second)) {
        // With 2 and 3 entries the result has 5, the second's starting at index 2. An id present
        // in both is kept twice.
        const std::uint32_t count = first->valueCount + second->valueCount;
        auto values = std::make_unique<Variant[]>(count);
        auto ids = std::make_unique<std::int32_t[]>(count);
        HRESULT hr = CopyEntries(first, values.get(), ids.get(), 0);
        if (SUCCEEDED(hr))
            hr = CopyEntries(second, values.get(), ids.get(), first->valueCount);
        if (FAILED(hr))
            return hr;
        // Freed only after both copies have succeeded, so the destination may itself be the first
        // or the second store.
        DispParamsFree(destination);
        TakeArrays(destination, values.release(), ids.release(), count);
        return S_OK;
    }
    // At most one side has values here. The first is taken when it has them; otherwise the second,
    // which empties the destination if it is present but holds nothing.
    return DispParamsAssign(destination, HasValues(first) ? first : second);
}
