// The pending redraw rectangle of the chart window, and the COLORREF/RGB-quad byte swap.
#include "common/ScreenRedraw.h"

#include "common/SystemValues.h"

#include <algorithm>

PendingRedraw PendingRedrawRect;

void AddToInvalidRect(const TRect& r)
{
    PendingRedraw& p = PendingRedrawRect;
    if (!p.isSet) {
        p.isSet = true;
        p.rect = r;
        return;
    }
    // The clamp applies to the union: on a screen 800 wide, a pending right edge of 700 joined
    // with 900 gives min(900, 800) = 800.
    p.rect.left = std::max(std::min(p.rect.left, r.left), 0);
    p.rect.top = std::max(std::min(p.rect.top, r.top), 0);
    p.rect.right = std::min(std::max(p.rect.right, r.right), SystemValues.ScreenWidth);
    p.rect.bottom = std::min(std::max(p.rect.bottom, r.bottom), SystemValues.ScreenHeight);
}

std::uint32_t SwapRedBlue(std::uint32_t colour)
{
    // 0x00112233 becomes 0x00332211; the middle byte stays put.
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
