// The objects related to one chart object: its parts, master and the members of its collections.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

struct IGeoObject;

struct IEnumGeoObjectRelations : IUnknown {
    static constexpr const IID& iid = IID_IEnumGeoObjectRelations;

    // Back to the first related object; S_OK.
    virtual HRESULT Reset() = 0;
    // Hands out up to `count` related objects (one reference each); S_FALSE when fewer were left; *fetched
    // may be null. Relations are followed one level; callers recurse through the related objects' own lists.
    virtual HRESULT Next(ULONG count, IGeoObject** objects, ULONG* fetched) = 0;
};
