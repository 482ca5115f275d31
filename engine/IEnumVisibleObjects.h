// The chart objects a presentation library would draw in an area, in drawing order.
#pragma once

#include "platform/com/Unknown.h"

extern const IID IID_IEnumVisibleObjects;

struct IGeoObject;

struct IEnumVisibleObjects : IUnknown {
    static constexpr const IID& iid = IID_IEnumVisibleObjects;

    // Starts (again) at the first object.
    virtual HRESULT Open() = 0;
    // The next object (one reference) and S_OK; S_FALSE with null at the end; E_UNEXPECTED before Open.
    virtual HRESULT Next(IGeoObject** object) = 0;
    virtual HRESULT Close() = 0;
};
