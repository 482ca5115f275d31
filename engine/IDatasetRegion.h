// Where one dataset shows in a picture: its region in the drawing's logical coordinates.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

class QRegion;

struct IDatasetRegion : IUnknown {
    static constexpr const IID& iid = IID_IDatasetRegion;

    // A copy of the region (logical coordinates of the draw context: origin at the picture centre, y up).
    // S_FALSE with an empty region when the dataset shows nowhere.
    virtual HRESULT GetRegion(QRegion* region) = 0;
    // The key of the dataset.
    virtual HRESULT GetDataSetId(GUID* key) = 0;
};
