// Brightening the vendor's colours to make up for a dimmed monitor back light.
#pragma once

#include <cstdint>

// Hue in degrees 0..359 (999 for a grey), saturation and value 0..255.
void RgbToHsv(std::int16_t r, std::int16_t g, std::int16_t b, int* hue, int* saturation, int* value);
void HsvToRgb(int hue, int saturation, int value, std::int16_t* r, std::int16_t* g, std::int16_t* b);

// The factor of a back light level 1..255: 255 / level (1 for 255); 1 for a level outside that range.
double BacklightFactor(int level);
// The colour 0x??BBGGRR with its value multiplied by `factor` (rounded half to even, at most 255); the
// fourth byte is kept.
std::uint32_t BrightenColour(std::uint32_t colour, double factor);
