// PackedGeoDataSetIterator: a snapshot of an engine dataset iterator, served through the engine's own
// iterator interface independently of the query that produced it.
#pragma once

#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "platform/com/ComObject.h"

#include <vector>

class PackedGeoDataSetIterator final : public ComObject<PackedGeoDataSetIterator, IGeoDataSetIterator> {
public:
    PackedGeoDataSetIterator() = default;
    PackedGeoDataSetIterator(RefPtr<IGeoDatabase> database, std::vector<GUID> keys, std::size_t position);

    HRESULT GetDatabase(IGeoDatabase** database) override;
    HRESULT RestrictToCover(const GeoCover* cover) override; // E_NOTIMPL
    HRESULT Next(ULONG count, GUID* keys, ULONG* fetched) override;
    HRESULT NextDataSets(ULONG count, IGeoDataSet** datasets, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IGeoDataSetIterator** clone) override;
    HRESULT GetCount(ULONG* count) override; // E_NOTIMPL

private:
    RefPtr<IGeoDatabase> database_;
    std::vector<GUID> keys_;
    std::size_t position_ = 0; // not locked: each thread uses its own clone
};

// Reads the remaining keys of the source one at a time (from its current position; the source ends
// exhausted) into a new packed iterator, returned with one reference; null for a null source.
RefPtr<IGeoDataSetIterator> CreatePackedGeoDataIterator(IGeoDataSetIterator* source);
