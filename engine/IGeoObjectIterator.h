// A walk over chart objects (of a dataset, a query's selection, manual-update records).
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

struct IGeoObject;

struct IGeoObjectIterator : IUnknown {
    static constexpr const IID& iid = IID_IGeoObjectIterator;

    // Back to the first object; S_OK.
    virtual HRESULT Reset() = 0;
    // Hands out up to `count` objects (one reference each). S_OK when `count` were given, S_FALSE when the
    // walk ran out first; *fetched (may be null) = objects given. A query's walk that its filter stopped
    // answers E_ABORT.
    virtual HRESULT Next(ULONG count, IGeoObject** objects, ULONG* fetched) = 0;
    // Advances by `count`; S_FALSE (position at the end) when fewer were left.
    virtual HRESULT Skip(ULONG count) = 0;
    // An independent iterator at the same position (one reference).
    virtual HRESULT Clone(IGeoObjectIterator** clone) = 0;
};
