// Numbered properties of an engine object (drawer, presentation library, query, ...), put and read as
// VARIANTs.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

inline constexpr IID IID_IGeoProperties = MakeGuid(0x253F130F, 0x4BA6, 0x11D1, kGeoFamily);

struct IGeoProperties : IUnknown {
    static constexpr const IID& iid = IID_IGeoProperties;

    // Stores a copy of the value; E_INVALIDARG for a number or value type the object does not take.
    virtual HRESULT PutProperty(std::int32_t n, const Variant& value) = 0;
    // Copies the value into *value (cleared first); S_FALSE with VT_EMPTY when the property is not set.
    virtual HRESULT GetProperty(std::int32_t n, Variant* value) = 0;
};
