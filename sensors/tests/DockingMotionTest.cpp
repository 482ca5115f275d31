// The docking display's figures: speeds along and across the hull, direction flags and status bits, the
// rate of turn from the heading, the smoothed rate of turn and the wind.
#include "sensors/DockingMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DockingMotionTest, SpeedsFromCourseSpeedAndTurn)
{
    struct Case {
        const char* what;
        double cog, sog, previous, heading, length;
        double along, bow, stern;
    };
    const Case cases[] = {
        {"still", 0, 0, 90, 90, 100, 0, 0, 0},
        {"drift 10 degrees", 10, 10, 0, 0, 100, 9.848, 1.736, 1.736},
        {"turning 1 degree a second", 0, 0, 0, 1, 100, 0, 3.393, -3.393},
        {"359 to 1 is +2", 0, 0, 359, 1, 100, 0, 6.786, -6.786},
    };
    for (const Case& c : cases) {
        const DockingSpeeds s = ComputeDockingSpeeds(c.cog, c.sog, c.previous, c.heading, c.length);
        EXPECT_NEAR(s.longitudinal, c.along, 0.001) << c.what;
        EXPECT_NEAR(s.bowTransverse, c.bow, 0.001) << c.what;
        EXPECT_NEAR(s.sternTransverse, c.stern, 0.001) << c.what;
    }
}

TEST(DockingMotionTest, FlagsAndStatusBits)
{
    EXPECT_FALSE(DirectionOf(0.05).positive);
    EXPECT_FALSE(DirectionOf(0.05).negative);
    EXPECT_TRUE(DirectionOf(0.1).positive);
    EXPECT_TRUE(DirectionOf(-0.2).negative);
    const int bits = ConningStatusBits(0x3 | 0x8 | 0x400, DirectionOf(1.0), DirectionOf(-1.0),
                                       DirectionOf(0.0), false, true);
    // Other bits stay; each of the kept bits is set or cleared anew.
    EXPECT_EQ(bits, 0x3 | 0x400 | 0x4 | 0x20 | 0x200);
}

TEST(DockingMotionTest, RateOfTurnFromTheHeading)
{
    DockingHeadingHistory h;
    double rot = 0;
    for (int i = 1; i <= 9; ++i)
        rot = h.RotFallback(i);
    EXPECT_DOUBLE_EQ(rot, 54.0); // 1 degree a second over 9 changes
    DockingHeadingHistory wrap;
    wrap.RotFallback(359.0);
    EXPECT_DOUBLE_EQ(wrap.RotFallback(1.0), 6.0 * (-1.0 + 2.0)); // first change from 0 is -1, then +2
}

TEST(DockingMotionTest, SmoothedRateOfTurn)
{
    // A steady heading settles at 0 once the start is out of the history.
    DockingHeadingHistory steady;
    double last = 1.0;
    for (int i = 0; i < 30; ++i)
        last = steady.Smoothed(100.0);
    EXPECT_EQ(last, 0.0);
    // A steady turn of 1 degree a second gives 60 degrees a minute once the history is full.
    DockingHeadingHistory turning;
    double rot = 0;
    for (int i = 0; i < 40; ++i)
        rot = turning.Smoothed(200.0 + i);
    EXPECT_NEAR(rot, 60.0, 1e-9);
    // Across north the same.
    DockingHeadingHistory north;
    for (int i = 0; i < 40; ++i)
        rot = north.Smoothed(std::fmod(340.0 + i, 360.0));
    EXPECT_NEAR(rot, 60.0, 1e-9);
    // Below 0.15 degrees a second on average it is 0.
    DockingHeadingHistory slow;
    for (int i = 0; i < 40; ++i)
        rot = slow.Smoothed(10.0 + 0.1 * i);
    EXPECT_EQ(rot, 0.0);
}

TEST(DockingMotionTest, WindFigures)
{
    EXPECT_EQ(WindRange(4.99), 0);
    EXPECT_EQ(WindRange(9.5), 2);
    EXPECT_EQ(WindRange(14.5), 3);
    EXPECT_EQ(WindRange(-1.0), 0);
    EXPECT_NEAR(WindInUnit(9.5, 1), 18.466537, 1e-6);
    EXPECT_EQ(WindInUnit(9.5, 2), 5.0);
    EXPECT_EQ(WindInUnit(0.2, 2), 0.0);
    EXPECT_EQ(WindInUnit(40.0, 2), 12.0);
    EXPECT_EQ(WindInUnit(-1.0, 0), 0.0);
}

} // namespace
