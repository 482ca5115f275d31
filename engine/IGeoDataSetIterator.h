// A walk over dataset keys of one database (all datasets, those meeting a cover, those a query selected).
// The system implements it too (a snapshot of another iterator), so every method has a defined fallback.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

#include <cstdint>

struct GeoCover;
struct IGeoDatabase;
struct IGeoDataSet;

// Properties of a database's dataset iterator (through IGeoProperties).
enum : std::int32_t {
    // VT_I4 layer code: the iterator then walks only datasets of that layer (183 tides, 229 piracy; see the
    // layer codes of IGeoSupplementaryLayers.h). Takes effect at the next Reset.
    kDataSetIteratorLayer = 4,
};

struct IGeoDataSetIterator : IUnknown {
    static constexpr const IID& iid = IID_IGeoDataSetIterator;

    // The database the keys belong to, with a new reference. E_POINTER for a null out.
    virtual HRESULT GetDatabase(IGeoDatabase** database) = 0;
    // Restricts the walk to datasets whose coverage touches the cover (the cover is copied); takes effect at
    // the next Reset. E_NOTIMPL from iterators that cannot restrict (snapshots).
    virtual HRESULT RestrictToCover(const GeoCover* cover) = 0;
    // Copies up to `count` keys from the current position and advances. S_OK when `count` keys were given,
    // S_FALSE when the walk ran out first; *fetched (may be null) = keys given.
    virtual HRESULT Next(ULONG count, GUID* keys, ULONG* fetched) = 0;
    // Opens up to `count` datasets from the current position (one reference each in datasets[]); a dataset
    // that cannot be opened is passed over but still advances the position. S_FALSE when the walk ran out
    // before `count` datasets were given; *fetched (may be null) = datasets given.
    virtual HRESULT NextDataSets(ULONG count, IGeoDataSet** datasets, ULONG* fetched) = 0;
    // Advances by `count`; S_FALSE (position at the end) when fewer were left.
    virtual HRESULT Skip(ULONG count) = 0;
    // Back to the first key; S_OK.
    virtual HRESULT Reset() = 0;
    // An independent iterator over the same keys at the same position (one reference).
    virtual HRESULT Clone(IGeoDataSetIterator** clone) = 0;
    // Number of keys of the whole walk; E_NOTIMPL where unknown (snapshots answer so).
    virtual HRESULT GetCount(ULONG* count) = 0;
};
