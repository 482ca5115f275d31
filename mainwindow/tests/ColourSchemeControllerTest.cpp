// The glyph cache's slots: one for each presentation, glyph group and scheme, all inside the cache.
#include "mainwindow/ColourSchemeController.h"
#include "overlays/UiPalette.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Walks through two presentations, the glyph groups from 1 to kGlyphGroupCount and three schemes,
// and checks that CacheSlot gives each combination an index inside UiPaletteCache that no other
// one shares.
TEST(ColourSchemeControllerTest, EachPresentationGroupAndSchemeHasItsOwnCacheSlot)
{
    constexpr int kSlots = sizeof(ColourSchemeController::UiPaletteCache) / sizeof(TImageList*);
    std::set<int> seen;
    for (int presentation = 0; presentation < 2; ++presentation)
        for (int group = 1; group <= kGlyphGroupCount; ++group)
            for (int scheme = 0; scheme < 3; ++scheme) {
                const int slot = ColourSchemeController::CacheSlot(presentation, group, scheme);
                EXPECT_GE(slot, 0);
                EXPECT_LT(slot, kSlots);
                // The set's insert reports false for a slot it already holds, which exposes a
                // collision.
                EXPECT_TRUE(seen.insert(slot).second)
                    << "presentation " << presentation << " group " << group << " scheme " << scheme;
            }
}

} // namespace
