// A chart object's attribute (code and value) and the enumerator over an object's attributes.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

inline constexpr IID IID_IGeoAttribute =
    MakeGuid(0xA9079A27, 0x9742, 0x427E, {0x87, 0x14, 0xF4, 0xB3, 0x31, 0x5D, 0x1B, 0x28});
inline constexpr IID IID_IEnumGeoAttributes =
    MakeGuid(0xB17D3237, 0xC867, 0x4387, {0x82, 0x3E, 0x77, 0x96, 0xC3, 0x95, 0x20, 0xD4});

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
