// Glyph recolouring: design colours of master pictures replaced pixel by pixel with the colour set's.
#pragma once

#include "common/Colours.h"

#include <vector>

class TImageList;

// Glyph groups: 1 main tool bar, 2 symbol bar, 3 line bar, 4 route bar, 5 waypoint dialog, 6 logo.
constexpr int kGlyphGroupCount = 6;

// Copies image `sourceIndex` of `source`, replaces each pixel equal to sourceColours[k] with
// targetColours[k] (pairs in order, the pixel read again for each pair) and stores it as image
// `targetIndex` of `target`, white becoming transparent. A null target means the source list, a negative
// target index the source index. Nothing happens with an index outside its list, a missing source or
// colour lists that are empty or of unequal length.
void RecolorImage(TImageList* source, int sourceIndex, const std::vector<TColor>& sourceColours,
                  int targetIndex, TImageList* target, const std::vector<TColor>& targetColours);

// The design colours of a group's master pictures and the colours of the current set they become
// (empty for a group without a list).
std::vector<TColor> GlyphSourceColours(int group);
std::vector<TColor> GlyphTargetColours(int group);

// The cyan accent of the tool-bar glyphs in the current scheme and presentation.
TColor GlyphAccentColour();

// The chart cursor's colour for a scheme: the palette's CURSR value, raised at dusk and night.
TColor SchemeCursorColour(TColor cursr, int scheme);
