// Automatic chart following: the edge band, the plain and look-ahead decisions and their new centres.
#include "overlays/ChartFollowing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr TPoint kCentre{500, 400}; // of a 1000 x 800 chart window

TEST(ShipBeyondEdgeBand, TrueUnlessTheMarginBehindTheCentre)
{
    const struct {
        double course, rotation;
        TPoint ship;
        int axis, diagonal;
        bool beyond;
    } cases[] = {
        {0, 0, {500, 415}, 10, 10, false},   // up: 15 px behind
        {0, 0, {500, 405}, 10, 10, true},    // only 5 px behind
        {180, 0, {500, 385}, 10, 10, false}, // down
        {180, 0, {500, 395}, 10, 10, true},
        {90, 0, {485, 400}, 10, 10, false}, // right
        {90, 0, {495, 400}, 10, 10, true},
        {270, 0, {515, 400}, 10, 10, false}, // left
        {270, 0, {505, 400}, 10, 10, true},
        {135, 90, {485, 400}, 10, 10, false}, // 45 on screen: rotation taken off
        {45, 0, {486, 414}, 10, 10, false},   // about 20 px behind along the motion
        {45, 0, {496, 404}, 10, 10, true},    // about 6 px behind
        {225, 0, {514, 386}, 10, 10, false},
        {225, 0, {504, 396}, 10, 10, true},
        // 10 degrees is a diagonal sector: its own margin decides, not the axis margin.
        {10, 0, {491, 449}, 100, 1, false},
        {9.9, 0, {491, 449}, 100, 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShipBeyondEdgeBand(c.ship, kCentre, c.course, c.rotation, c.axis, c.diagonal), c.beyond)
            << "course " << c.course << " ship " << c.ship.x << "," << c.ship.y;
}

FollowView View(TPoint ship, double sog, double cog = 0.0, int step = 10)
{
    FollowView v;
    v.ship = ship;
    v.width = 1000;
    v.height = 800;
    v.sog = sog;
    v.cog = cog;
    v.scaleStepIndex = step;
    return v;
}

TEST(DecideFollowMove, ModeFollowsSpeedScaleAndOrientation)
{
    ChartFollowState s;
    s.boatOffset = 2;
    s.boatSensitivity = 5;
    TPoint c;
    // A ship near the centre, moving up, at 1 knot: plain (stays) unless head-up.
    EXPECT_FALSE(DecideFollowMove(s, View({500, 400}, 1.0), false, &c));
    ASSERT_TRUE(DecideFollowMove(s, View({500, 400}, 1.0), true, &c));
    EXPECT_EQ(c.x, 500);
    EXPECT_EQ(c.y, 400 - 96) << "head-up: the ship (2 + 1) x 4 % of the height below the centre";
    // 1.2 knots below step 14: look-ahead, and the ship at the centre is not behind it yet.
    ASSERT_TRUE(DecideFollowMove(s, View({500, 400}, 1.2), false, &c));
    EXPECT_EQ(c.y, 400 - 96);
    EXPECT_EQ(c.x, 500);
    // The same at step 14: plain.
    EXPECT_FALSE(DecideFollowMove(s, View({500, 400}, 1.2, 0.0, 14), false, &c));
    // 0.8 knots: plain even head-up, where the head-up term moves the centre onto the ship.
    ASSERT_TRUE(DecideFollowMove(s, View({500, 400}, 0.8), true, &c));
    EXPECT_EQ(c.y, 400);
}

TEST(DecideFollowMove, LookAheadPutsMoreChartAheadOfTheCourse)
{
    ChartFollowState s;
    s.boatOffset = 0;
    s.boatSensitivity = 10;
    TPoint c;
    // East on a north-up chart: dx from the width.
    ASSERT_TRUE(DecideFollowMove(s, View({500, 400}, 12.0, 90.0), false, &c));
    EXPECT_EQ(c.x, 540);
    EXPECT_EQ(c.y, 400);
    EXPECT_EQ(s.edgeMargin, 1) << "an offset of 0 gives the smallest margin";
    // Well behind the centre on its course: stays.
    EXPECT_FALSE(DecideFollowMove(s, View({460, 400}, 12.0, 90.0), false, &c));
    // Out of the 45 % box: moves whatever the course.
    EXPECT_TRUE(DecideFollowMove(s, View({40, 400}, 12.0, 90.0), false, &c));
    // Rotated charts take dx from the height as well.
    s.dispMode = 1;
    ASSERT_TRUE(DecideFollowMove(s, View({500, 400}, 12.0, 90.0), false, &c));
    EXPECT_EQ(c.x, 532);
}

TEST(DecideFollowMove, PlainBoxFollowsTheSensitivity)
{
    const struct {
        int sensitivity;
        int stay, move; // ship x offsets from the centre
    } cases[] = {{10, 20, 21}, {0, 220, 221}};
    for (const auto& c : cases) {
        ChartFollowState s;
        s.boatSensitivity = c.sensitivity;
        TPoint centre;
        EXPECT_FALSE(DecideFollowMove(s, View({500 + c.stay, 400}, 0.0), false, &centre)) << c.sensitivity;
        ASSERT_TRUE(DecideFollowMove(s, View({500 + c.move, 400}, 0.0), false, &centre)) << c.sensitivity;
        EXPECT_EQ(centre.x, 500 + c.move) << "the new centre is the ship";
    }
}

TEST(DecideFollowMove, EdgeMarginFromOffsetAndSensitivity)
{
    ChartFollowState s;
    s.boatOffset = 5;
    s.boatSensitivity = 5;
    TPoint c;
    DecideFollowMove(s, View({500, 400}, 12.0), false, &c);
    EXPECT_EQ(s.edgeMargin, 80) << "5 x 800 x 5 x 0.004";
    s.boatSensitivity = 0;
    DecideFollowMove(s, View({500, 400}, 12.0), false, &c);
    EXPECT_EQ(s.edgeMargin, 1);
}

TEST(DecideMoveForPoint, NoSpeedTestAndTheCourseGiven)
{
    ChartFollowState s;
    s.boatOffset = 1;
    s.boatSensitivity = 1;
    TPoint c;
    // At rest, below step 14: still the look-ahead decision along the given course (west).
    ASSERT_TRUE(DecideMoveForPoint(s, View({500, 400}, 0.0), 270.0, &c));
    EXPECT_EQ(c.x, 500 - 80);
    EXPECT_EQ(c.y, 400);
    EXPECT_FALSE(DecideMoveForPoint(s, View({600, 400}, 0.0), 270.0, &c)) << "well behind, moving west";
    EXPECT_EQ(s.edgeMargin, 1) << "the stored margin is left alone";
}

TEST(FollowHeadUp, FromTheOrientation)
{
    ChartFollowState s;
    EXPECT_FALSE(FollowHeadUp(s));
    s.dispMode = 2;
    EXPECT_TRUE(FollowHeadUp(s));
    s.dispMode = 3;
    s.relativeReference = 'C';
    EXPECT_FALSE(FollowHeadUp(s));
    s.relativeReference = 'H';
    EXPECT_TRUE(FollowHeadUp(s));
}

} // namespace
