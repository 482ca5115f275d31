// The drawer: collects symbolised chart features of a picture and plays them in priority order.
#pragma once

#include "engine/GeoDispParams.h"
#include "engine/GeoDrawContext.h"
#include "engine/IGeoDrawEvents.h"
#include "platform/com/Unknown.h"

#include <cstdint>

inline constexpr IID IID_IGeoDraw =
    MakeGuid(0x776DB628, 0x49D9, 0x408E, {0x97, 0x78, 0x67, 0xAD, 0xCC, 0x4B, 0xBA, 0x66});

// Layer events come at every hundred from 0 to 9900, in ascending order, in every picture.
constexpr std::int32_t kGeoDrawLayerStep = 100;
constexpr std::int32_t kGeoDrawLayerLast = 9900;

// Properties (IGeoProperties of the drawer).
enum : std::int32_t {
    kGeoDrawPatternOriginX = 1,     // VT_I4 client pixels
    kGeoDrawPatternOriginY = 2,     // VT_I4 client pixels
    kGeoDrawClearanceRegion = 3,    // VT_BYREF pointing to a QRegion in device pixels (copied), or 0 = none
    kGeoDrawPatternOriginValid = 4, // VT_I4 1
};

struct IGeoDraw : IUnknown {
    static constexpr const IID& iid = IID_IGeoDraw;

    // Paints what was collected into context->device, lowest priority first, and reports the layers to the
    // connected sinks. Can be called again for the same collection.
    virtual HRESULT Play(GeoDrawContext* context, const GeoDispParams* params) = 0;
    // Ends the drawing: forgets what was collected.
    virtual HRESULT End() = 0;
    // Connects a sink (one reference kept) and gives its cookie; Unadvise with an unknown cookie fails.
    virtual HRESULT Advise(IGeoDrawEvents* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
};
