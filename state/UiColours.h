// The user-interface colour set of the current colour scheme and presentation: derived from the chart
// palette's colours, it is the one source of colours for every window, panel, list and glyph.
#pragma once

#include "common/Colours.h"
#include "state/ColourMath.h"
#include "state/SystemColours.h"

#include <cstdint>

constexpr int kUserColourCount = 32;
// The object colours are the first seven entries of the user colour table.
constexpr int kObjectColourCount = 7;
constexpr int kGlyphColourCount = 11;

struct ColourPair {
    TColor text = 0;
    TColor background = 0;
};

struct UiColourSet {
    // 0 day, 1 dusk, 2 night: the item index of the main window's Daylight box.
    std::int8_t CurrentColourScheme = 0;

    // The user colour table: entries 0 white, 1 red, 2 blue, 3 green, 4 yellow (the NINFO orange in S-52),
    // 5 magenta, 6 black are the object colours of the mariner's marks, lines and search patterns; entry 7
    // holds the UINFO orange, entry 20 the glyph blue (the own-ship colour of INT-1 at dusk and night). The
    // palette step writes 1, 2, 3, 5 and 7 in the S-52 presentation and 6 always.
    TColor UserColours[kUserColourCount] = {};

    // Colours tool-bar glyphs are recoloured into: 0 red, 1 dark red, 2 yellow, 3 dark yellow, 4 green,
    // 5 dark green, 6 black, 7 grey, 8 silver, 9 white, 10 blue.
    TColor GlyphColours[kGlyphColourCount] = {};

    // Signal text colours, for text on the window background.
    TColor AlarmText = 0, WarningText = 0, CautionText = 0, GreenText = 0, BlueText = 0;
    TColor CaptionBlue = 0; // GlyphColours[10]
    TColor WindArrowColour = 0;

    // Text and background pairs.
    ColourPair AlarmPair, AlarmPairDim, WarningPair, WarningPairDim, CautionPair, GreenPair, BluePair;
    ColourPair PlainYellowPair, PlainGreenPair;
    ColourPair AlarmOnNeutral, WarningOnNeutral, CautionOnNeutral;

    // The drift instrument's pointer and scale, and its face.
    TColor DriftForeground = 0, DriftBackground = 0;
};
// The set of the current scheme and presentation.
extern UiColourSet UiColours;

inline TColor* const ObjectColours = UiColours.UserColours;

// The chart colours the set is derived from, as the palette step stored them.
struct UiChartColours {
    TColor CHBLK = 0, CHWHT = 0, CHRED = 0, CHGRN = 0, CHYLW = 0, CHGRD = 0, CHGRF = 0, CHMGD = 0;
    TColor NODTA = 0, OUTLW = 0, RESBL = 0, DEPVS = 0, DEPDW = 0, DEPMS = 0, UINFD = 0, NINFO = 0;
    TColor ARPAT = 0; // the palette step's scheme-adjusted value
};

// The colours every rule starts from, computed anew on each call.
struct UiIntermediateColours {
    TColor brightRed, brightYellow, brightGreen, brightBlue, orange, brightOrange;
    TColor dimRed, dimYellow, dimGreen, dimBlue, dimOrange, paletteBlue;
    TColor chmgd;
    // Red 0, green from CHMGD's blue channel, blue from its red channel, each times f.
    TColor DriftTeal(float f) const;
};
UiIntermediateColours IntermediateColoursOf(const UiChartColours& chart);

// Steps of ApplyUiColours without windows: the colour set from `chart`, and in INT-1 the fixed drawing
// colours. `int1` is the INT-1 presentation.
void DeriveUiColours(int scheme, bool int1, const UiChartColours& chart);
// The 23 system colours of the scheme and presentation.
SystemColourValues SchemeSystemColours(int scheme, bool int1, const UiChartColours& chart);
