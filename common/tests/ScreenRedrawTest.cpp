// The pending redraw rectangle and the red/blue byte swap.
#include "common/ScreenRedraw.h"

#include "common/SystemValues.h"

#include <gtest/gtest.h>

namespace {

// Checks how AddToInvalidRect gathers rectangles in the global PendingRedrawRect, and how
// SwapRedBlue exchanges two colour bytes. With isSet false the rectangle is stored as given, even
// beyond the screen. The next one is joined to it and the union is clamped to the size in
// SystemValues, which therefore has to be set first.
TEST(AddToInvalidRect, FirstStoresLaterOnesWidenWithinTheScreen)
{
    SystemValues.ScreenWidth = 1280;
    SystemValues.ScreenHeight = 1024;
    struct Case {
        const char* name;
        TRect first, second, result;
    } cases[] = {
        {"off screen first, then clamped", {-10, -10, 2000, 2000}, {100, 100, 200, 200}, {0, 0, 1280, 1024}},
        {"union on screen", {100, 100, 200, 200}, {50, 150, 150, 300}, {50, 100, 200, 300}},
        {"inside adds nothing", {100, 100, 400, 400}, {150, 150, 200, 200}, {100, 100, 400, 400}},
        {"second off screen", {100, 100, 200, 200}, {-5, 90, 1300, 1100}, {0, 90, 1280, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendingRedrawRect.isSet = false; // as the chart window's repaint leaves it
        AddToInvalidRect(c.first);
        EXPECT_TRUE(PendingRedrawRect.isSet);
        EXPECT_EQ(PendingRedrawRect.rect, c.first);
        AddToInvalidRect(c.second);
        EXPECT_EQ(PendingRedrawRect.rect, c.result);
    }
}

TEST(SwapRedBlue, Table)
{
    struct Case {
        std::uint32_t in, out;
    } cases[] = {
        {0x00112233u, 0x00332211u}, {0xFF112233u, 0x00332211u}, {0x00000000u, 0x00000000u},
        {0x01000005u, 0x00050000u}, {0x00FFFFFFu, 0x00FFFFFFu}, {0x000000FFu, 0x00FF0000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwapRedBlue(c.in), c.out);
        // The top byte is not restored: 0xFF112233 becomes 0x00332211 and then 0x00112233, hence
        // the mask.
        EXPECT_EQ(SwapRedBlue(SwapRedBlue(c.in)), c.in & 0x00FFFFFFu);
    }
}

} // namespace
