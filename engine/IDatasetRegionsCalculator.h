// Computes, for the datasets of an iterator, the region each covers in a picture (used to clip highlighted
// dangers to the chart they belong to).
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

struct GeoDrawContext;
struct IEnumDatasetRegions;
struct IGeoDataSetIterator;

struct IDatasetRegionsCalculator : IUnknown {
    static constexpr const IID& iid = IID_IDatasetRegionsCalculator;

    // Walks the iterator from its current position (callers reset it first) and gives one region per dataset,
    // in the draw context's logical coordinates, from its projection and viewport. The iterator may be the
    // program's own (a snapshot). E_INVALIDARG for a null context or iterator.
    virtual HRESULT Calc(const GeoDrawContext* context, IGeoDataSetIterator* datasets,
                         IEnumDatasetRegions** regions) = 0;
};
