// The record that places a chart picture: scale, centre and pixel density handed to a map projection.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>

// The value the system puts in both extent words; the projection keeps them but draws no meaning from them.
constexpr std::int32_t kProjectionExtent = 2000;
// Pixel densities above this many pixels per metre are refused.
constexpr std::int32_t kMaxPixelsPerMetre = 10'000'000;

// Seven signed 32-bit words in this order: scale, centre longitude, centre latitude, two extent words,
// horizontal and vertical pixels per metre.
struct TGeoProjectionInit {
    std::int32_t scale = 0; // display scale denominator (1:N)
    GeoPoint centre;        // engine units; shown at the middle of the window
    std::int32_t extent1 = kProjectionExtent;
    std::int32_t extent2 = kProjectionExtent;
    std::int32_t pixelsPerMetreX = 0; // horizontal screen pixels per metre
    std::int32_t pixelsPerMetreY = 0; // vertical screen pixels per metre
    friend bool operator==(const TGeoProjectionInit&, const TGeoProjectionInit&) = default;
};
static_assert(sizeof(TGeoProjectionInit) == 28);
