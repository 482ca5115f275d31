// The presentation set: loads presentation libraries by topic and name and hands out drawers.
#pragma once

#include "engine/ChartEngineIds.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoPresentationLibrary.h"
#include "platform/com/Unknown.h"

#include <cstdint>

inline constexpr IID IID_IGeoPresentationSet = MakeGuid(0x3FC20120, 0xB784, 0x11D1, kPresentationFamily);
inline constexpr CLSID CLSID_GeoPresentationSet =
    MakeGuid(0xBCE1A010, 0xC667, 0x11D2, {0x9B, 0x94, 0x00, 0x10, 0x5A, 0x1F, 0xEB, 0xD3});
// Topic of the chart databases; a null topic means the same.
inline constexpr GUID GUID_ChartTopic =
    MakeGuid(0x4C0D7C80, 0xBE95, 0x11D2, {0x8D, 0x71, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3});

struct IGeoPresentationSet : IUnknown {
    static constexpr const IID& iid = IID_IGeoPresentationSet;

    // Loads library `name` ("S52", "C-Map") of the topic. symbolSize points to two values (width, height) in
    // screen pixels per metre, or is null for the default 4900. E_INVALIDARG for an unknown topic or name.
    virtual HRESULT LoadLibrary(const GUID* topic, const char* name, const std::int32_t* symbolSize,
                                IGeoPresentationLibrary** library) = 0;
    // A new drawer (one per view and drawing thread).
    virtual HRESULT GetDrawer(IGeoDraw** drawer) = 0;
};
