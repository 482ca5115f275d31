// Depths around hazards kept from picture to picture: given back only for the same cell among the same
// depth areas.
#include "engine/present/HazardDepthMemo.h"

#include <gtest/gtest.h>

using namespace present;

namespace {

TEST(HazardDepthMemo, GivesBackOnlyAmongTheSameDepthAreas)
{
    HazardDepthMemo memo;
    const auto cell = std::make_shared<int>(1);
    const std::vector<std::uint32_t> areas = {3, 8, 9};
    const auto depths = memo.For(cell, areas);
    EXPECT_EQ(depths->Find(5), std::nullopt);
    depths->Keep(5, 12.5);
    depths->Keep(6, std::nullopt); // in no depth area: kept as such
    const auto again = memo.For(cell, areas);
    EXPECT_EQ(again->Find(5), std::optional<std::optional<double>>(12.5));
    ASSERT_TRUE(again->Find(6).has_value());
    EXPECT_FALSE(again->Find(6)->has_value());
    EXPECT_EQ(again->Find(7), std::nullopt);

    // Other depth areas in the picture, or another cell: found again.
    EXPECT_EQ(memo.For(cell, {3, 8})->Find(5), std::nullopt);
    EXPECT_EQ(memo.For(std::make_shared<int>(2), areas)->Find(5), std::nullopt);
}

TEST(HazardDepthMemo, ANewCellAtTheAddressOfADroppedOneFindsNothing)
{
    HazardDepthMemo memo;
    auto storage = std::make_shared<int>(1);
    const void* address = storage.get();
    {
        std::shared_ptr<const void> dropped(std::make_shared<char>('a'), address);
        memo.For(dropped, {1})->Keep(0, 3.0);
        ASSERT_TRUE(memo.For(dropped, {1})->Find(0).has_value());
    }
    const std::shared_ptr<const void> fresh(storage, address);
    EXPECT_EQ(memo.For(fresh, {1})->Find(0), std::nullopt);
}

} // namespace
