// The pending redraw rectangle of the chart window, and the COLORREF/RGB-quad byte swap.
#pragma once

#include "common/ScreenTypes.h"

#include <cstdint>

// Screen area waiting for a repaint. The chart window's repaint consumes it and clears isSet.
struct PendingRedraw {
    TRect rect;
    bool isSet = false;
};

extern PendingRedraw PendingRedrawRect;

// Adds r to the pending rectangle. The first rectangle after the flag was cleared is stored as it
// is; later ones widen it, clamped to the screen (SystemValues.ScreenWidth x ScreenHeight).
void AddToInvalidRect(const TRect& r);

// Swaps bytes 0 and 2 and clears byte 3 (COLORREF order to RGB-quad order and back).
std::uint32_t SwapRedBlue(std::uint32_t colour);
