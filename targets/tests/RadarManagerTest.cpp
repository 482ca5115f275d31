// The radar overlay manager without a chart view: echo intake and sweeps, corrections and sources, the
// blending tables and colour file, echo runs into the level map, and the segment tests.
#include "targets/RadarManager3.h"

#include "devtools/testsupport/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

TEST(RadarManagerTest, SweepsCompleteAtTheSecondBoundaryAfterConstruction)
{
    RadarManager3 m;
    const std::vector<std::uint8_t> s(8, 200);
    m.OnEcho(8, 0, 9, 8190, 0, s.data());
    m.OnEcho(8, 0, 9, 0, 0, s.data());
    EXPECT_EQ(m.SweepCount(), 0u) << "the first boundary only marks the first sweep seen";
    m.OnEcho(8, 0, 9, 2, 0, s.data());
    EXPECT_EQ(m.SweepCount(), 1u);
    for (int a = 4; a < 8192; a += 2)
        m.OnEcho(8, 0, 9, a, 0, s.data());
    m.OnEcho(8, 0, 9, 0, 0, s.data());
    EXPECT_EQ(m.SweepCount(), 2u);

    // Stored by angle / 2; out-of-turn angles and missing samples are dropped; at most 1024 samples kept.
    const std::vector<std::uint8_t> long_(1500, 77);
    m.OnEcho(1500, 496, 3, 101, 5, long_.data());
    const RadarSpoke kept = m.StoredSpoke(50);
    EXPECT_EQ(kept.count, 1024);
    EXPECT_EQ(kept.angle, 101);
    EXPECT_EQ(kept.angleOffset, 5);
    EXPECT_EQ(kept.rangeCode, 3);
    EXPECT_EQ(kept.samples[1023], 77);
    m.OnEcho(8, 0, 9, 8192, 0, s.data());
    m.OnEcho(8, 0, 9, 100, 0, nullptr);
    EXPECT_EQ(m.StoredSpoke(50).angle, 101);
    // Stopped: spokes are dropped.
    m.Stop();
    m.OnEcho(8, 0, 9, 300, 9, s.data());
    EXPECT_EQ(m.StoredSpoke(150).angleOffset, 0);
}

TEST(RadarManagerTest, CorrectionsAndSourcesApplyToTheFirstRadarOnly)
{
    RadarManager3 m;
    m.SetCorrection(0, 50, 1.5);
    EXPECT_NEAR(m.HeadingOffset(), 0.0261799, 1e-6);
    EXPECT_EQ(m.HeadingOffsetSteps(), 34);
    EXPECT_DOUBLE_EQ(m.RangeOffsetNm(), 50 / 1852.0);
    m.SetCorrection(1, 120, -3);
    EXPECT_EQ(m.HeadingOffsetSteps(), 34);
    EXPECT_DOUBLE_EQ(m.RangeOffsetNm(), 50 / 1852.0);

    struct Case {
        int radar, number;
        const char* name;
    } cases[] = {{0, 1, "RADAR"}, {0, 8, "RADAR7"}, {0, 9, "RADAR7"}, {0, 0, "RADAR7"}, {1, 3, "RADAR7"},
                 {0, 2, "RADAR1"}};
    for (const Case& c : cases) {
        m.SetRadarSource(c.radar, c.number);
        EXPECT_EQ(m.SourceName(), c.name) << c.radar << " " << c.number;
    }
    // Unbound, the display setters store nothing.
    m.SetTransparency(0.5f);
    m.SetHighlight(true);
    m.SetMultiColour(true);
    EXPECT_EQ(m.Transparency(), 1.0f);
    EXPECT_FALSE(m.Highlight());
    EXPECT_FALSE(m.MultiColour());
}

TEST(RadarManagerTest, SingleColourTablesRampFromTheLowerToTheUpperThreshold)
{
    RadarManager3 m;
    EXPECT_EQ(m.LowerThreshold(), 134);
    EXPECT_EQ(m.UpperThreshold(), 246);
    // Echo colour green 235.
    for (int b : {0, 100, 255}) {
        EXPECT_EQ(m.Blend(1, b, 134), b) << "level 134 leaves the background";
        EXPECT_EQ(m.Blend(1, b, 190), static_cast<int>(std::floor(235 * 0.5 + b * 0.5))) << b;
        EXPECT_EQ(m.Blend(0, b, 190), static_cast<int>(std::floor(b * 0.5))) << b;
        EXPECT_EQ(m.Blend(1, b, 246), 235);
        EXPECT_EQ(m.Blend(1, b, 255), 235);
    }
}

TEST(RadarManagerTest, ColourFileNeedsAllThreeSectionsAndReadsFixedPositions)
{
    testsupport::TempProgramFolder dir;
    const QString path = dir.file(QStringLiteral("default.rcl"));
    const auto write = [&](const char* text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    RadarManager3 m;
    write("[DAY Radar Colors]\n255=  255,  0,  0,255\n[NIGHT Radar Colors]\n255=  255,  0,  0,255\n");
    EXPECT_FALSE(m.LoadColourFile(path.toStdString(), 0));
    EXPECT_EQ(m.Blend(1, 0, 255), 235) << "the tables are left as they were";

    // Fields at 1-based positions 3, 7, 11 and 15 of the value.
    write("[DAY Radar Colors]\n200=1,200, 10, 20,255\n255=1,255,  0,  0,255\n"
          "[DUSK Radar Colors]\n1=1\n[NIGHT Radar Colors]\n1=1\n");
    ASSERT_TRUE(m.LoadColourFile(path.toStdString(), 0));
    EXPECT_EQ(m.EchoColour(), 0x0000FFu) << "level 255's entry, red in the low byte";
    EXPECT_EQ(m.Blend(0, 50, 200), 200);
    EXPECT_EQ(m.Blend(2, 50, 200), 20);
    // A missing key reads "0,0,0,0,255": blue 5, alpha 0, so the background stays.
    EXPECT_EQ(m.Blend(0, 50, 100), 50);
    EXPECT_EQ(m.Blend(2, 50, 100), 50);
    EXPECT_EQ(m.LowerThreshold(), 199);
    EXPECT_EQ(m.UpperThreshold(), 255);
    // Scheme 5 reads no section: every level is the missing-key entry.
    ASSERT_TRUE(m.LoadColourFile(path.toStdString(), 5));
    EXPECT_EQ(m.Blend(0, 50, 200), 50);
}

// A manager with one spoke due north (angle 0) in its render copy, walked over a 200 x 200 level map at one
// pixel per 0.01 NM.
class RadarRunsTest : public testing::Test {
protected:
    std::set<int> LevelsOfColumn(const std::vector<int>& levels, int samplesPerRange, double rangeOffsetM = 0)
    {
        m.SetCorrection(0, rangeOffsetM, 0);
        m.SetPictureSize(200, 200);
        auto& copy = m.RenderCopy();
        // A whole sweep of one geometry, echoes only on the spoke due north.
        RadarSpoke empty;
        empty.count = static_cast<std::uint16_t>(levels.size());
        empty.samplesPerRange = static_cast<std::uint16_t>(samplesPerRange);
        empty.rangeCode = 4; // 1 NM
        copy.assign(kRadarSpokeSlots, empty);
        for (int slot = 0; slot < kRadarSpokeSlots; ++slot)
            copy[static_cast<std::size_t>(slot)].angle = static_cast<std::uint16_t>(2 * slot);
        RadarSpoke& s = copy[0];
        for (std::size_t i = 0; i < levels.size(); ++i)
            s.samples[i] = static_cast<std::uint8_t>(levels[i]);
        RadarManager3::Geometry g;
        g.kx = g.kyUp = g.kyDown = 100.0;
        m.WalkSpokes(g);
        std::set<int> seen;
        const auto& map = m.LevelMap();
        for (int y = 0; y < 200; ++y)
            for (int x = 95; x <= 105; ++x)
                if (int v = map[static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)])
                    seen.insert(v);
        return seen;
    }
    // Rows (upwards from the origin, in pixels) holding any echo.
    std::pair<int, int> Reach()
    {
        int lo = 1000, hi = -1;
        const auto& map = m.LevelMap();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (map[static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)]) {
                    lo = std::min(lo, 100 - y);
                    hi = std::max(hi, 100 - y);
                }
        return {lo, hi};
    }
    RadarManager3 m;
};

TEST_F(RadarRunsTest, SamplesOfOneBandMakeOneRunAndAnotherBandANewOne)
{
    struct Case {
        std::vector<int> levels;
        std::set<int> drawn;
    } cases[] = {
        {{200, 205, 200, 205}, {200}},      // one band: one run at the first sample's level
        {{200, 200, 200, 200, 180, 180, 180, 180}, {200, 180}}, // bands 12 and 11: two runs
        {{140, 130, 140}, {140}},           // the sample below the threshold neither opens nor closes
        {{200, 100, 200}, {200}},           // two runs of the same level
        {{100, 120, 134}, {}},              // nothing above the lower threshold
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelsOfColumn(c.levels, 100), c.drawn);
}

TEST_F(RadarRunsTest, SpacingAndRangeOffsetPlaceTheEchoes)
{
    // 1 NM over 100 samples: sample 50 lies 0.5 NM (50 pixels) north, less half a spacing.
    std::vector<int> levels(100, 0);
    levels[50] = 250;
    LevelsOfColumn(levels, 100);
    EXPECT_DOUBLE_EQ(m.SampleSpacing(), 0.01);
    EXPECT_EQ(Reach(), std::make_pair(49, 50));
    // A range offset of 0.1 NM moves it 10 pixels out.
    LevelsOfColumn(levels, 100, 185.2);
    EXPECT_EQ(Reach(), std::make_pair(59, 60));
    // A negative one brings the first samples to distance 0.
    LevelsOfColumn(levels, 100, -185.2);
    EXPECT_DOUBLE_EQ(m.DistanceTable()[3], 0.0);
    // Samples per range 0 stands for 496.
    LevelsOfColumn(levels, 0);
    EXPECT_DOUBLE_EQ(m.SampleSpacing(), 1.0 / 496);
}

TEST(RadarSegmentsTest, SegmentAgainstRectangle)
{
    struct Case {
        TPoint a, b;
        bool touches;
        int test;
    } cases[] = {
        {{0, 10}, {20, 10}, true, 1},  // across both diagonals
        {{0, 0}, {4, 20}, false, 0},   // beside it
        {{6, 6}, {30, 30}, true, 1},   // one end inside
        {{8, 8}, {8, 8}, true, 2},     // a point inside
        {{0, 40}, {40, 0}, false, 0},  // past the corner
        {{0, 20}, {20, 0}, true, 1},   // across a corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentIntersectsRect(c.a, c.b, {15, 15}, {5, 5}), c.touches) << c.a.x << "," << c.a.y;
        EXPECT_EQ(SegmentRectTest(c.a, c.b, {5, 5}, {15, 15}), c.test) << c.a.x << "," << c.a.y;
    }
}

TEST(RadarSegmentsTest, ThickLinesCoverTheirWidthAndStayInTheMap)
{
    std::vector<std::uint8_t> map(40 * 40, 0);
    DrawThickLine({5, 20}, {34, 20}, 200, map.data(), 40, 40, 1);
    int count = 0;
    for (std::uint8_t v : map)
        count += v == 200;
    EXPECT_EQ(count, 30) << "a one-pixel line includes both ends";
    std::fill(map.begin(), map.end(), 0);
    DrawThickLine({5, 20}, {34, 20}, 200, map.data(), 40, 40, 5);
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(map[static_cast<std::size_t>(y) * 40 + 20] != 0, y >= 18 && y <= 22) << y;
    // Off the map: nothing written outside, no fault.
    DrawThickLine({-50, -50}, {100, 100}, 90, map.data(), 40, 40, 7);
    EXPECT_EQ(map[0], 90);
}

} // namespace
