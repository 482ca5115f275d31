// The presentation set: loads presentation libraries by topic and name and hands out drawers.
#pragma once

#include "engine/IGeoDraw.h"
#include "engine/IGeoPresentationLibrary.h"
#include "platform/com/Unknown.h"

#include <cstdint>

extern const IID IID_IGeoPresentationSet;
extern const CLSID CLSID_GeoPresentationSet;
// Topic of the chart databases; a null topic means the same.
extern const GUID GUID_ChartTopic;

struct IGeoPresentationSet : IUnknown {
    static constexpr const IID& iid = IID_IGeoPresentationSet;

    // Loads library `name` ("S52", "C-Map") of the topic. symbolSize points to two values (width, height) in
    // screen pixels per metre, or is null for the default 4900. E_INVALIDARG for an unknown topic or name.
    virtual HRESULT LoadLibrary(const GUID* topic, const char* name, const std::int32_t* symbolSize,
                                IGeoPresentationLibrary** library) = 0;
    // A new drawer (one per view and drawing thread).
    virtual HRESULT GetDrawer(IGeoDraw** drawer) = 0;
};
