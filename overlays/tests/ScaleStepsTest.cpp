// The scale-step and usage-band rules: the overview's step beside the main view's, the band scale handed
// with a step, the automatic scale's step, which bands are offered and which band a scale belongs to.
#include "overlays/ScaleSteps.h"
#include "state/StartupSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ScaleSteps, OverviewStepFollowsTheMainStep)
{
    const int expected[21] = {8,  9,  10, 11, 12, 13, 14, 14, 15, 16, 16,
                              16, 17, 17, 17, 18, 20, 20, 20, 20, 20};
    for (int step = 0; step <= 20; ++step)
        EXPECT_EQ(MiniMapStepOfMainStep(step), expected[step]) << step;
    EXPECT_EQ(ScaleSteps[MiniMapStepOfMainStep(7)], 500000) << "step 7 shows the overview at 1:500,000";
}

TEST(ScaleSteps, OverviewStepIsClampedByItsMode)
{
    struct Case {
        int step;
        bool linked;
        int expected;
    };
    const Case cases[] = {{-1, false, 0},  {-1, true, 0},  {17, false, 17}, {18, false, 17},
                          {19, false, 17}, {19, true, 19}, {20, true, 20},  {21, true, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(ClampMiniMapStep(c.step, c.linked), c.expected) << c.step << " linked " << c.linked;
}

TEST(ScaleSteps, BandScaleIsHandedOnlyBelowStep14AndWhenItDiffers)
{
    struct Case {
        bool withBand;
        int step;
        double scale;
        int bandStep;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {false, 5, 15000, 4, 0},        // a plain step
        {true, 5, 15000, 4, 10000},     // the band's scale picks the charts
        {true, 4, 10000, 4, 0},         // the step is the band's own scale
        {true, 13, 300000, 10, 100000}, // the last step that passes it
        {true, 14, 500000, 10, 0},      // from step 14 on never
        {true, 20, 100000000, 1, 0},    // whatever the caller asks
        {true, 3, 7500, 30, 100000000}, // a band step beyond the table reads its last entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(SecondScaleValue(c.withBand, c.step, c.scale, c.bandStep), c.expected)
            << c.step << " " << c.bandStep;
}

TEST(ScaleSteps, ChartScaleHintWantsTheStepNearTheBandsChartsAndACoarserViewThan1500)
{
    struct Case {
        int stepScale;
        int bandScale;
        bool bestBand;
        int viewScale;
        bool expected;
    };
    const Case cases[] = {
        {50000, 22000, false, 50000, true}, // coarser than the band's charts
        {5000, 22000, false, 5000, true},   // a little finer
        {4400, 22000, false, 4400, false},  // a fifth exactly is too fine
        {4400, 22000, true, 4400, true},    // unless no band has finer charts
        {3000, 0, false, 3000, true},       // an unknown chart scale counts as the step's own
        {1500, 0, true, 1500, false},       // never at the finest scale
        {50000, 22000, false, 1500, false}, // the view's scale counts, not the step's
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChartScaleHintOf(c.stepScale, c.bandScale, c.bestBand, c.viewScale), c.expected)
            << c.stepScale << " " << c.bandScale << " " << c.bestBand << " " << c.viewScale;
}

TEST(ScaleSteps, AutomaticScaleTakesTheFirstStepAtLeastItButNoFurtherThan18)
{
    // Half a chart 10 miles high at 1:50,000 shows 25 miles: 2 x 50,000 x 25 / 10 = 250,000.
    EXPECT_DOUBLE_EQ(AutoScaleOf(50000, 25.0f, 10.0), 250000.0);
    EXPECT_DOUBLE_EQ(AutoScaleOf(50000, 0.0f, 10.0), 10000.0) << "no range counts as one mile";
    EXPECT_DOUBLE_EQ(AutoScaleOf(50000, -3.0f, 10.0), 10000.0);
    EXPECT_EQ(ScaleStepIndexFor(250000), 13);
    EXPECT_EQ(ScaleStepIndexFor(25000000), 18) << "never 19 or 20";
    EXPECT_EQ(ScaleStepIndexFor(1000), 0);
}

TEST(ScaleSteps, BandStepsAndPictures)
{
    const int selection[8] = {17, 16, 15, 13, 10, 7, 4, 1};
    const int click[8] = {18, 16, 15, 13, 10, 7, 4, 1};
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(BandSelectionStep(b), selection[b]) << b;
        EXPECT_EQ(BandClickStep(b), click[b]) << b;
        EXPECT_EQ(BandImageIndex(b, false), 8 + b) << b;
    }
    EXPECT_EQ(BandImageIndex(0, true), 8) << "Global keeps its picture";
    EXPECT_EQ(BandImageIndex(1, true), 27);
    EXPECT_EQ(BandImageIndex(7, true), 33);
    EXPECT_EQ(BandImageIndex(8, true), -1);
}

BandLevel Charts(int band, int scale)
{
    return {band, scale, true, false, false};
}
BandLevel WorldBase(int band, int scale)
{
    return {band, scale, true, true, false};
}

TEST(BandEvaluation, BandsWithOnlyTheWorldBaseBetweenChartedBandsAreNotOffered)
{
    struct Case {
        const char* name;
        std::vector<BandLevel> levels;
        bool available[8];
        int first;
        int lastAvailable;
    };
    const Case cases[] = {
        {"nothing reported", {}, {}, 9, -1},
        {"world base between charted bands",
         {Charts(2, 1000000), WorldBase(3, 350000), Charts(5, 22000)},
         {false, false, true, false, false, true, false, false},
         2,
         5},
        {"world base outside the charted range stays",
         {WorldBase(1, 3000000), Charts(2, 1000000), Charts(5, 22000), WorldBase(6, 12000)},
         {false, true, true, false, false, true, true, false},
         2,
         6},
        {"an ENC band between stays even from the world base",
         {Charts(2, 1000000), {3, 350000, true, true, true}, Charts(5, 22000)},
         {false, false, true, true, false, true, false, false},
         2,
         5},
        {"only the world base", {WorldBase(0, 20000000), WorldBase(1, 3000000)}, {true, true}, 9, 1},
        {"a band number out of range is ignored",
         {Charts(9, 1000), Charts(4, 90000)},
         {false, false, false, false, true},
         4,
         4},
    };
    for (const Case& c : cases) {
        const BandEvaluation e = EvaluateBandLevels(c.levels);
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(e.available[b], c.available[b]) << c.name << " band " << b;
        EXPECT_EQ(e.first, c.first) << c.name;
        EXPECT_EQ(e.lastAvailable, c.lastAvailable) << c.name;
    }
    const BandEvaluation e = EvaluateBandLevels({Charts(2, 1000000), WorldBase(3, 350000)});
    EXPECT_TRUE(e.hasCharts[2]);
    EXPECT_FALSE(e.hasCharts[3]) << "world-base charts are not the band's own charts";
    EXPECT_EQ(e.scale[3], 350000);
}

TEST(BandEvaluation, HintsNameTheChartKindAndScaleAndAGivingWayBand)
{
    const BandLevel enc4{4, 90000, true, false, true};
    const BandEvaluation e = EvaluateBandLevels(
        {Charts(1, 3000000), {3, 350000, true, false, true}, enc4, Charts(5, 45000), Charts(6, 10000)});
    struct Case {
        int band;
        const char* hint;
    } cases[] = {
        {0, "---"},
        {1, "CM93 1:3000000"},
        {3, "ENC 1:350000"},
        {4, "ENC 1:90000"},
        {5, "CM93 1:45000 supressed by ENC!"}, // at least half the scale of the ENC band before it
        {6, "CM93 1:10000"},                   // the band before is no ENC
        {7, "---"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BandHint(e, c.band), c.hint) << c.band;
    // Below half the ENC band's scale the band shows more and keeps its hint.
    EXPECT_EQ(BandHint(EvaluateBandLevels({enc4, Charts(5, 22000)}), 5), "CM93 1:22000");
}

TEST(BandSelection, TheDisplayedScaleBelongsToTheFirstBandShownBelowTwoAndAHalfTimes)
{
    const bool enabled[8] = {true, true, true, true, true, false, true, true};
    const int scales[8] = {20000000, 3000000, 1000000, 350000, 90000, 22000, 10000, 4000};
    struct Case {
        int start;
        double view;
        int expected;
    };
    const Case cases[] = {
        {6, 24999, 6},   // Harbour at 1:10,000
        {6, 25000, 4},   // 2.5 excluded; Approach is disabled, so Coastal
        {7, 9999, 7},    // Plan at 1:4,000
        {7, 1000, 7},    // far overscaled still belongs to the first band tried
        {3, 874999, 3},  // General
        {3, 875000, 2},  //
        {1, 8000000, 0}, // beyond every band: Global
        {8, 1000, 0},    // a starting band beyond the table goes to the default
        {0, 1000, 0},    // band 0 is never tried
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectBandForScale(c.start, enabled, scales, c.view), c.expected)
            << c.start << " " << c.view;

    const int noScale[8] = {};
    EXPECT_EQ(SelectBandForScale(7, enabled, noScale, 1000), 0) << "a band without a scale is never chosen";
}

} // namespace
