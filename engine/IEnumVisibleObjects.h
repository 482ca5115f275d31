// The chart objects a presentation library would draw in an area, in drawing order.
#pragma once

#include "platform/com/Unknown.h"

inline constexpr IID IID_IEnumVisibleObjects =
    MakeGuid(0x2D4B7E31, 0x5C08, 0x4A9F, {0x8E, 0x13, 0x6B, 0x27, 0xD0, 0x94, 0xC5, 0x3A});

struct IGeoObject;

struct IEnumVisibleObjects : IUnknown {
    static constexpr const IID& iid = IID_IEnumVisibleObjects;

    // Starts (again) at the first object.
    virtual HRESULT Open() = 0;
    // The next object (one reference) and S_OK; S_FALSE with null at the end; E_UNEXPECTED before Open.
    virtual HRESULT Next(IGeoObject** object) = 0;
    virtual HRESULT Close() = 0;
};
