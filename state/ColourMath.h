// Channel arithmetic on colour values, shared by the colour schemes, the glyph recolouring and the tool
// windows that shade their own pictures.
#pragma once

#include "common/Colours.h"

// Each channel times its factor, truncated toward zero and limited to 255.
TColor ScaleColor(TColor colour, float redFactor, float greenFactor, float blueFactor);
// All three channels times one factor.
inline TColor ScaleColor(TColor colour, float factor)
{
    return ScaleColor(colour, factor, factor, factor);
}

// Mix of two colours; `weight` (0..1) is the share of the first. With a = the low byte of
// trunc(255 x weight), each channel is ((a + 1) x first + (256 - a) x second) / 256, so the weights 1 and
// 0 give the first and the second colour exactly.
TColor BlendColors(TColor first, float weight, TColor second);
