// Positions and rectangles in engine units (signed 32-bit; 90 degrees = 0x40000000).
#pragma once

#include <cstdint>

// Longitude first, then latitude. Longitudes wrap at 0x80000000 (180 E == 180 W).
struct GeoPoint {
    std::int32_t lon = 0;
    std::int32_t lat = 0;
    friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

// West, south, east, north. A rectangle not yet computed holds the whole world.
struct GeoRect {
    std::int32_t west = static_cast<std::int32_t>(0x80000001u);
    std::int32_t south = static_cast<std::int32_t>(0xC0000000u);
    std::int32_t east = 0x7FFFFFFF;
    std::int32_t north = 0x40000000;
    friend bool operator==(const GeoRect&, const GeoRect&) = default;
};

constexpr std::int32_t kEngineUnitsPer90Degrees = 0x40000000;
