// A chart object's attribute (code and value) and the enumerator over an object's attributes.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

extern const IID IID_IGeoAttribute;
extern const IID IID_IEnumGeoAttributes;

struct IGeoAttribute : IUnknown {
    static constexpr const IID& iid = IID_IGeoAttribute;

    // Attribute code (S-57 attribute number or an engine code).
    virtual HRESULT GetCode(std::int32_t* code) = 0;
    // Copies the value into *value (cleared first); fails when the value cannot be read.
    virtual HRESULT GetValue(Variant* value) = 0;
};

struct IEnumGeoAttributes : IUnknown {
    static constexpr const IID& iid = IID_IEnumGeoAttributes;

    // Hands out up to `count` attributes (one reference each); S_FALSE when fewer were left.
    // `fetched` may be null when count is 1.
    virtual HRESULT Next(ULONG count, IGeoAttribute** attributes, ULONG* fetched) = 0;
    virtual HRESULT Reset() = 0;
};
