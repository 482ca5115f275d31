// Display parameters as a view hands them to the engine: parallel arrays of parameter ids and values.
#pragma once

#include "platform/com/Variant.h"

#include <cstdint>

// The shape of an automation parameter block: ids[i] names values[i].
struct GeoDispParams {
    Variant* values = nullptr;
    std::int32_t* ids = nullptr;
    std::uint32_t valueCount = 0;
    std::uint32_t idCount = 0;
};

// Parameter ids the engine reads.
enum : std::int32_t {
    kDispShallowContour = 0,    // R4 metres
    kDispSafetyContour = 1,     // R4 metres
    kDispDeepContour = 2,       // R4 metres
    kDispDepthShades = 3,       // I4, 1 = two shades, 0 = four shades
    kDispShallowPattern = 4,    // I4
    kDispSimplifiedSymbols = 5, // I4
    kDispPlainBoundaries = 6,   // I4
    kDispSafetyDepth = 7,       // R4 metres
    kDispImportantText = 8,     // I4
    kDispOtherText = 9,         // I4
    kDispLightDescription = 11, // I4
    kDispShowUnknownObjects = 54,
    kDispNationalText = 60,
    kDispIsolatedDangersInShallowWater = 75,
    kDispColourScheme = 85, // UI4 0..4
    kDispPictureWidthMinus1 = 90,
    kDispPictureHeightMinus1 = 91,
    kDispRadarOverlay = 118,
    kDispReviewUpdated = 120, // I4, 1: drawn as an object an update changed (update review)
    kDispReviewEarlier = 121, // I4, 1: drawn as an earlier state (a previous version, or changed again)
    kDispTextGroupMask = 131,
    kDispFullLengthSectors = 140, // I4, light sector legs as long as the light's nominal range
};

// The value of parameter `id`, or null (also for a null block). The search runs over the id count, or over
// the value count when the id count is 0, and never past the values.
const Variant* FindGeoDispParam(const GeoDispParams* params, std::int32_t id);
