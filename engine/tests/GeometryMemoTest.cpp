// Projected geometry kept from picture to picture: given back only in the same frame for the same cell,
// several views' frames at once, and within a bound on the points kept.
#include "engine/present/GeometryMemo.h"

#include <gtest/gtest.h>

using namespace present;

namespace {

// Checks a memo that hands back projected geometry only for the frame, cell and number it was kept
// under. Frame builds a complete baseline and Line a path of known length, and the tests vary one
// thing at a time from there. Cells are passed as shared pointers, which lets the memo tell a live
// cell from a dropped one at the same address. The later tests cover its limits: how many frames
// it holds and how many points in total.
GeometryFrame Frame(std::int32_t scale = 20000)
{
    GeometryFrame f;
    f.projection.scale = scale;
    f.projection.centre = {1000, 2000};
    f.projection.pixelsPerMetreX = f.projection.pixelsPerMetreY = 3780;
    f.clip = QRectF(-1000, -600, 2000, 1200);
    f.picture = QRectF(-980, -580, 1960, 1160);
    f.device = QSize(1920, 1080);
    return f;
}

// The moveTo counts as the first point, so the path has as many points as asked for, with at least
// one. The remainder by 7 bends it: Line(5) runs from (0,0) to (4,4), which gives the 4 by 4
// bounding box checked below.
ProjectedGeometry Line(int points)
{
    ProjectedGeometry g;
    g.path.moveTo(0, 0);
    for (int i = 1; i < points; ++i)
        g.path.lineTo(i, i % 7);
    return g;
}

TEST(GeometryMemo, GivesBackOnlyWhatWasKeptInTheSameFrame)
{
    GeometryMemo memo;
    const auto cell = std::make_shared<int>(1);
    const GeometryMemo::Kept kept = memo.Keep(Frame(), cell, 7, Line(5));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->path.boundingRect(), QRectF(0, 0, 4, 4));
    EXPECT_EQ(memo.Find(Frame(), cell, 7), kept);
    EXPECT_EQ(memo.Find(Frame(), cell, 6), nullptr);
    EXPECT_EQ(memo.Find(Frame(), cell, 70), nullptr);
    EXPECT_EQ(memo.Find(Frame(), std::make_shared<int>(2), 7), nullptr);

    struct Change {
        const char* what;
        void (*apply)(GeometryFrame&);
    };
    const Change changes[] = {
        {"scale", [](GeometryFrame& f) { f.projection.scale = 20001; }},
        {"centre longitude", [](GeometryFrame& f) { f.projection.centre.lon += 1; }},
        {"centre latitude", [](GeometryFrame& f) { f.projection.centre.lat -= 1; }},
        {"pixel density", [](GeometryFrame& f) { f.projection.pixelsPerMetreY = 4000; }},
        {"clip", [](GeometryFrame& f) { f.clip.adjust(0, 0, 1, 0); }},
        {"picture", [](GeometryFrame& f) { f.picture.adjust(0, -1, 0, 0); }},
        {"turned", [](GeometryFrame& f) { f.turn = projmath::Rotation::Make(30.0, 1.0); }},
        {"picture size", [](GeometryFrame& f) { f.device = QSize(800, 600); }},
        {"drawer", [](GeometryFrame& f) { f.drawer = &f; }},
    };
    for (const Change& change : changes) {
        // A new baseline for each row, so exactly one field differs from the frame the geometry
        // was kept in.
        GeometryFrame f = Frame();
        change.apply(f);
        EXPECT_EQ(memo.Find(f, cell, 7), nullptr) << change.what;
    }
}

TEST(GeometryMemo, KeepsTheFramesOfAFewViewsDrawingInTurn)
{
    GeometryMemo memo;
    const auto cell = std::make_shared<int>(1);
    for (std::int32_t scale = 1; scale <= 4; ++scale)
        memo.Keep(Frame(scale), cell, 0, Line(3));
    for (std::int32_t scale = 1; scale <= 4; ++scale)
        EXPECT_NE(memo.Find(Frame(scale), cell, 0), nullptr) << scale;
    // A fifth view's frame takes the place of the one asked for longest ago.
    EXPECT_NE(memo.Find(Frame(1), cell, 0), nullptr);
    // The lookups ran 1 to 4 and then 1 again, so scale 2 is now the oldest and must go. Without
    // the extra lookup of scale 1, that frame would be the one dropped.
    memo.Keep(Frame(5), cell, 0, Line(3));
    EXPECT_EQ(memo.Find(Frame(2), cell, 0), nullptr);
    for (std::int32_t scale : {1, 3, 4, 5})
        EXPECT_NE(memo.Find(Frame(scale), cell, 0), nullptr) << scale;
}

TEST(GeometryMemo, ANewCellAtTheAddressOfADroppedOneFindsNothing)
{
    GeometryMemo memo;
    auto storage = std::make_shared<int>(1);
    const void* address = storage.get();
    {
        // Shares ownership of a separate char but points at the address of storage. When the block
        // ends the owner is gone while the address stays valid, so address reuse is tested without
        // depending on the allocator.
        std::shared_ptr<const void> dropped(std::make_shared<char>('a'), address);
        memo.Keep(Frame(), dropped, 0, Line(10));
        ASSERT_NE(memo.Find(Frame(), dropped, 0), nullptr);
    }
    const std::shared_ptr<const void> fresh(storage, address);
    EXPECT_EQ(memo.Find(Frame(), fresh, 0), nullptr);
    memo.Keep(Frame(), fresh, 1, Line(4));
    EXPECT_EQ(memo.Find(Frame(), fresh, 0), nullptr);
    // The ten points of the dropped cell no longer count. What remains is the Line(4) entry,
    // counted as its four points and one more.
    EXPECT_EQ(memo.KeptPoints(), 4u + 1u);
}

TEST(GeometryMemo, KeptPointsStayBounded)
{
    GeometryMemo memo;
    const auto cell = std::make_shared<int>(1);
    const ProjectedGeometry big = Line(200'000);
    std::size_t most = 0;
    for (std::uint32_t i = 0; i < 30; ++i) {
        // Thirty paths of 200,000 points make 6,000,000, three times the bound, so older ones must
        // be dropped on the way. The scale alternates between 1 and 2, so the bound has to hold
        // across frames; the last path, number 29, lands in scale 2.
        memo.Keep(Frame(static_cast<std::int32_t>(1 + i % 2)), cell, i, big);
        most = std::max(most, memo.KeptPoints());
    }
    EXPECT_LE(most, 2'000'000u);
    // The latest is still kept.
    EXPECT_NE(memo.Find(Frame(2), cell, 29), nullptr);
}

} // namespace
