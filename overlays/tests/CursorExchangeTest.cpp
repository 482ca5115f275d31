// The cursor-exchange link without its library: off, and the chart redraw's step shows no shared cursor.
#include "overlays/CursorExchange.h"

#include <gtest/gtest.h>

namespace {

TEST(CursorExchangeTest, WithoutTheLibraryTheLinkIsOffAndNoCursorIsShown)
{
    EXPECT_FALSE(CursorExchange().Active());
    CursorExchange().cursor = ExchangedCursorState{};
    CursorExchange().cursor.shown = true;
    CursorExchange().cursor.at = {5, 5};
    OverlayContext view;
    view.geoToPoint = [](const GeoPoint&) { return TPoint{100, 100}; };
    UpdateExchangedCursor(view);
    EXPECT_FALSE(CursorExchange().cursor.shown);
}

} // namespace
