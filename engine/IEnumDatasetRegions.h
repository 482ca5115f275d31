// The dataset regions a calculation produced, one per dataset.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

struct IDatasetRegion;

struct IEnumDatasetRegions : IUnknown {
    static constexpr const IID& iid = IID_IEnumDatasetRegions;

    // The next region (one reference); S_FALSE with null at the end. Callers stop at anything but S_OK.
    virtual HRESULT Next(IDatasetRegion** region) = 0;
    virtual HRESULT Reset() = 0;
};
