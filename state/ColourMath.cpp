// Channel arithmetic on colour values.
#include "state/ColourMath.h"

#include <algorithm>
#include <cmath>

namespace {

// The product is taken at full precision of the single factor: 200 x 0.9f is 179.99..., truncated to 179.
int ScaleChannel(int channel, float factor)
{
    const double product = channel * static_cast<double>(factor);
    if (!(product > 0.0)) // negative factors and NaN give 0
        return 0;
    return static_cast<int>(std::min(product, 255.0));
}

} // namespace

TColor ScaleColor(TColor colour, float redFactor, float greenFactor, float blueFactor)
{
    return RgbColour(ScaleChannel(RedOf(colour), redFactor), ScaleChannel(GreenOf(colour), greenFactor),
                     ScaleChannel(BlueOf(colour), blueFactor));
}

TColor BlendColors(TColor first, float weight, TColor second)
{
    const double scaled = 255.0 * static_cast<double>(weight);
    // Out-of-range weights wrap as the byte does; NaN counts as 0.
    const long whole = std::isfinite(scaled) ? static_cast<long>(std::trunc(scaled)) : 0;
    const int a = static_cast<int>(static_cast<unsigned long>(whole) & 0xFFu);
    auto mix = [a](int f, int s) { return ((a + 1) * f + (256 - a) * s) / 256; };
    return RgbColour(mix(RedOf(first), RedOf(second)), mix(GreenOf(first), GreenOf(second)),
                     mix(BlueOf(first), BlueOf(second)));
}
