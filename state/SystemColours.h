// The system colours of the scheme: the 23 elements the standard controls of every window are drawn in,
// held in the application palette, and the desktop's own colours saved at start for the exit.
#pragma once

#include "common/Colours.h"

#include <array>

// The elements in the order they are filled and saved.
enum SystemColourElement : int {
    kColorInfoBk,
    kColorWindow,
    kColorWindowText,
    kColorCaptionText,
    kColorBtnText,
    kColorWindowFrame,
    kColor3DLight,
    kColorBtnHighlight,
    kColorBtnShadow,
    kColorBtnFace,
    kColorGrayText,
    kColorHighlight,
    kColorHighlightText,
    kColorActiveCaption,
    kColorGradientActiveCaption,
    kColorInactiveCaption,
    kColorGradientInactiveCaption,
    kColorActiveBorder,
    kColorInactiveBorder,
    kColorInactiveCaptionText,
    kColorAppWorkspace,
    kColorInfoText,
    kColorHotLight,
    kSystemColourCount
};
using SystemColourValues = std::array<TColor, kSystemColourCount>;

// The values last set; all zero before the first scheme.
extern SystemColourValues SystemColours;

// Sets all elements at once: the application palette takes them, so every window follows.
void SetSystemColours(const SystemColourValues& values);

// The desktop's colours found at start (the application palette before the first scheme).
void SaveSystemColours();
// Gives the application its start palette back; nothing when none was saved.
void RestoreSystemColours();
