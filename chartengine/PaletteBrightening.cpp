// HSV conversions in the integer and single-precision arithmetic the palette files were made with.
#include "chartengine/PaletteBrightening.h"

#include <algorithm>
#include <array>
#include <cmath>

void RgbToHsv(std::int16_t r, std::int16_t g, std::int16_t b, int* hue, int* saturation, int* value)
{
    const int largest = std::max({r, g, b});
    const int smallest = std::min({r, g, b});
    // The spread of the channels; the hue divides by it, so the grey case has to return before
    // that.
    const int d = largest - smallest;
    *value = largest;
    *saturation = largest == 0 ? 0 : d * 255 / largest;
    // For channels 0..255 a spread of 1 still gives at least 1 * 255 / 255 = 1, so zero saturation
    // means three equal channels.
    if (*saturation == 0) {
        *hue = 999;
        return;
    }
    float h = 0.0f;
    // The largest channel picks a third of the colour circle, centred on 0, 120 or 240 degrees.
    // (255, 128, 0) gives 128 / 255 * 60 = 30.1, cut to 30.
    if (r == largest)
        h = static_cast<float>(g - b) / static_cast<float>(d);
    else if (g == largest)
        h = static_cast<float>(b - r) / static_cast<float>(d) + 2.0f;
    else
        h = static_cast<float>(r - g) / static_cast<float>(d) + 4.0f;
    h *= 60.0f;
    // Red largest with more blue than green falls below zero: (255, 0, 128) gives -30.1, which
    // becomes 329.
    if (h < 0.0f)
        h += 360.0f;
    *hue = static_cast<int>(h);
}

void HsvToRgb(int hue, int saturation, int value, std::int16_t* r, std::int16_t* g, std::int16_t* b)
{
    if (saturation == 0) {
        *r = *g = *b = static_cast<std::int16_t>(value);
        return;
    }
    // 360 would land in sector 6, which has no case below.
    if (hue == 360)
        hue = 0;
    const float x = static_cast<float>(hue) / 60.0f;
    const int sector = static_cast<int>(x);
    const float f = x - static_cast<float>(sector);
    const float V = static_cast<float>(value) / 255.0f;
    const float S = static_cast<float>(saturation) / 255.0f;
    // p is the smallest channel; q falls and t rises as the hue moves through its sector.
    const float p = V * (1.0f - S);
    const float q = V * (1.0f - S * f);
    const float t = V * (1.0f - S * (1.0f - f));
    std::array<float, 3> rgb{};
    switch (sector) {
    case 0:
        rgb = {V, t, p};
        break;
    case 1:
        rgb = {q, V, p};
        break;
    case 2:
        rgb = {p, V, t};
        break;
    case 3:
        rgb = {p, q, V};
        break;
    case 4:
        rgb = {t, p, V};
        break;
    case 5:
        rgb = {V, p, q};
        break;
    // The outputs stay as the caller set them. The grey hue 999 (sector 16) doesn't get here from
    // RgbToHsv, which pairs it with saturation 0.
    default:
        return;
    }
    *r = static_cast<std::int16_t>(rgb[0] * 255.0f);
    *g = static_cast<std::int16_t>(rgb[1] * 255.0f);
    *b = static_cast<std::int16_t>(rgb[2] * 255.0f);
}

double BacklightFactor(int level)
{
    if (level < 1 || level > 255)
        return 1.0;
    // From the table of quotients i/255, as the palette files always were.
    return 1.0 / (static_cast<double>(level) / 255.0);
}

std::uint32_t BrightenColour(std::uint32_t colour, double factor)
{
    int h = 0, s = 0, v = 0;
    RgbToHsv(static_cast<std::int16_t>(colour & 0xFF), static_cast<std::int16_t>((colour >> 8) & 0xFF),
             static_cast<std::int16_t>((colour >> 16) & 0xFF), &h, &s, &v);
    // Only the value is scaled. At level 128 the factor is about 1.992, so a value of 100 becomes
    // 199 and one of 200 is held at 255.
    const double brighter = std::nearbyint(v * factor);
    v = brighter > 255.0 ? 255 : static_cast<int>(brighter);
    std::int16_t r = 0, g = 0, b = 0;
    // Both conversions cut fractions, so even a factor of 1 may shift a channel: (255, 128, 0) has
    // hue 30 and comes back as (255, 127, 0).
    HsvToRgb(h, s, v, &r, &g, &b);
    return (colour & 0xFF000000u) | static_cast<std::uint32_t>(r & 0xFF) |
           (static_cast<std::uint32_t>(g & 0xFF) << 8) | (static_cast<std::uint32_t>(b & 0xFF) << 16);
}
