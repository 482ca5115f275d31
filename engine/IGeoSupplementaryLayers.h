// Supplementary layers of a database (tide stations, piracy incidents, overview data ...), each a small type
// number switched on or off per database. A database without such layers lists none.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <string>

// Layer types, also the layer codes at offset 56 of the dataset record (0 = chart data).
enum : std::int32_t {
    kLayerChart = 0,
    kLayerInformationOverlay = 80, // not an engine layer: the program's own overlay
    kLayerTide = 183,
    kLayerExtra185 = 185,
    kLayerOverview = 189,
    kLayerHidden = 190, // kept off and never listed
    kLayerExtra193 = 193,
    kLayerExtra198 = 198,
    kLayerPiracy = 229,
};

constexpr std::int32_t kMaxSupplementaryLayers = 256;

// Bits of GetStateFlags.
enum : std::uint32_t {
    kLayerOn = 0x1,
};

struct IGeoSupplementaryLayers : IUnknown {
    static constexpr const IID& iid = IID_IGeoSupplementaryLayers;

    // Writes up to `capacity` layer types into types[] and their number into *count (0 is valid).
    virtual HRESULT ListTypes(std::int32_t* types, std::int32_t capacity, std::int32_t* count) = 0;
    // Title and description of a type; E_INVALIDARG for a type the database does not have.
    virtual HRESULT GetTitle(std::int32_t type, std::u16string* title) = 0;
    virtual HRESULT GetDescription(std::int32_t type, std::u16string* description) = 0;
    // Switches a type on (on != 0) or off; mode is 1 (apply now). E_INVALIDARG for an unknown type.
    virtual HRESULT SetState(std::int32_t type, std::int32_t on, std::int32_t mode) = 0;
    // kLayerOn when the type is on.
    virtual HRESULT GetStateFlags(std::int32_t type, std::uint32_t* flags) = 0;
};
