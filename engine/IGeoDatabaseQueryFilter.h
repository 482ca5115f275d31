// The per-object test a query asks while it hands out objects: draw, skip, or stop the whole query.
// Chart views, viewing-group objects and safety searches implement it; the engine calls it.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstdint>

struct IGeoObject;

// Verdicts of FilterObject.
enum : std::int32_t {
    kFilterDraw = 0, // the object takes part
    kFilterSkip = 1, // the object is left out
    kFilterStop = 2, // the object is left out and the query stops (a drawing being aborted)
};

struct IGeoDatabaseQueryFilter : IUnknown {
    static constexpr const IID& iid = IID_IGeoDatabaseQueryFilter;

    // S_OK with a verdict; E_INVALIDARG for a null object, E_POINTER for a null verdict. Called on the thread
    // that walks the query, once per candidate object; any other verdict value counts as kFilterDraw.
    virtual HRESULT FilterObject(IGeoObject* object, std::int32_t* verdict) = 0;
};
