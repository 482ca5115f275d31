// The texts and the look of the scale status panels: the displayed scale, whether the chart on screen is
// shown at its compilation scale or overscaled, and, while the pointer rests on a panel, the offer to go to
// the compilation scale.
#pragma once

#include "common/Colours.h"

#include <string>

// "1:%d", or "1:%dM" with whole millions from 1,000,000 on.
std::string ScaleCaption(int scale);

// The hint of the button presentation: displayed scale `current`, reference (compilation) scale `reference`,
// `where` "at own ship" or "at centre". Empty without a reference.
std::string ScaleButtonHint(int current, int reference, const std::string& where);

// How the status presentation looks for a chart known or not and the view's overscale state (1 overscaled,
// 0 compilation scale, -1 otherwise).
enum class ScaleLook { Plain, Overscale, Compilation, Unchanged };
struct ScaleStatusLook {
    ScaleLook look = ScaleLook::Unchanged;
    std::string hintFormat; // with one %s for `where`; empty when unchanged
};
ScaleStatusLook ScaleStatusOf(bool chartKnown, int state);

// The colours of the panels in a colour scheme (0 day, 1 dusk, 2 night).
struct ScaleStatusColours {
    TColor overscaleBack, overscaleText;
    TColor compilationBack, compilationText;
    TColor buttonText;
};
ScaleStatusColours ScaleStatusColoursOf(int scheme);
