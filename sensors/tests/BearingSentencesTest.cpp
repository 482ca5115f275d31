// The bearing sentences: the $POLOP observed bearing (reference, time base, the day fraction of its time),
// direction-finder bearings and the radar's RSD point, and what each refuses.
#include "sensors/BearingSentences.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipSensorState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(BearingSentencesTest, PolopGivesTheTrueBearingAndTheLocalDayFraction)
{
    constexpr float kHeading = 350.0f;
    constexpr int kOffset = 3600; // local time one hour ahead of UTC
    struct Case {
        const char* line; // fields as the dispatcher hands them
        bool taken;
        int number;
        char marker;
        const char* text;
        float bearing;
        double day;
    } cases[] = {
        {"$POLOP 3 A B OBS1 0 0 0 X 123.4 T 0 101530.5 U", true, 3, 'B', "OBS1", 123.4f,
         (11 * 3600 + 15 * 60 + 30.5) / 86400.0},
        {"$POLOP 4 A C VTS 0 0 0 X 45.0 R 0 060000 L", true, 4, 'C', "VTS", 35.0f, 0.25},
        {"$POLOP 5 A ? QRY 0 0 0 X 10 R 0 233000 U", true, 5, '?', "QRY", 0.0f, 0.5 / 24.0},
        {"$POLOP 6 A D X 0 0 0 X 370 T 0 120000 L", true, 6, 'D', "X", 10.0f, 0.5},
        {"$POLOP 7 A D X 0 0 0 X 45 T 0 120000 V", false, 0, 0, "", 0.0f, 0.0},
        {"$POLOP 8 A D X 0 0 0 X 45 M 0 120000 L", false, 0, 0, "", 0.0f, 0.0},
        {"$POLOP 9 A D X 0 0 0 X nan T 0 120000 L", false, 0, 0, "", 0.0f, 0.0},
        {"$POLOP", false, 0, 0, "", 0.0f, 0.0},
    };
    for (const Case& c : cases) {
        const std::optional<ObservedBearing> b = ParsePolop(c.line, kHeading, kOffset);
        ASSERT_EQ(b.has_value(), c.taken) << c.line;
        if (!b)
            continue;
        EXPECT_EQ(b->lineNumber, c.number) << c.line;
        EXPECT_EQ(b->marker, c.marker) << c.line;
        EXPECT_EQ(b->text, c.text) << c.line;
        EXPECT_NEAR(b->bearing, c.bearing, 1e-3) << c.line;
        EXPECT_NEAR(b->timeOfDay, c.day, 1e-9) << c.line;
    }
}

// The label is read into a bounded field; what is left of it spoils the fields after it.
TEST(BearingSentencesTest, AnOverlongLabelIsRefusedWithoutOverrunningItsField)
{
    const std::string line = "$POLOP 1 A B " + std::string(500, 'W') + " 0 0 0 X 45 T 0 120000 L";
    EXPECT_FALSE(ParsePolop(line.c_str(), 0.0f, 0).has_value());
    const std::string longest = "$POLOP 1 A B " + std::string(63, 'W') + " 0 0 0 X 45 T 0 120000 L";
    const std::optional<ObservedBearing> b = ParsePolop(longest.c_str(), 0.0f, 0);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->text, std::string(63, 'W'));
}

// The radar's point: its cursor when set, else VRM 1 on EBL 1; head-up bearings made true; no range while the
// radar's targets are not shown, and none from a range that is no number or out of reach.
TEST(BearingSentencesTest, RsdGivesTheCursorOrTheFirstVrmOnTheFirstEbl)
{
    struct Case {
        const char* line;
        bool targetsShown, trueRadar;
        float bearing;
        std::int32_t range;
    } cases[] = {
        {"$RARSD 0 0 1.5 45.0 0 0 0 0 0 0 6 N N", true, false, 45.0f, 150},
        {"$RARSD 0 0 1.5 45.0 0 0 0 0 2.25 300 6 N N", true, false, 300.0f, 225},
        {"$RARSD 0 0 1.5 45.0 0 0 0 0 2.25 300 6 N H", true, false, 300.0f + 100.0001f - 360.0f, 225},
        {"$RARSD 0 0 1.5 45.0 0 0 0 0 2.25 300 6 N H", true, true, 300.0f, 225},
        {"$RARSD 0 0 1.5 45.0 0 0 0 0 0 0 6 N N", false, false, 45.0f, 0},
        {"$RARSD 0 0 1e30 45.0 0 0 0 0 0 0 6 N N", true, false, 45.0f, 0},
        {"$RARSD 0 0 -3 45.0 0 0 0 0 0 0 6 N N", true, false, 45.0f, 0},
        {"$RARSD", true, false, 0.0f, 0},
    };
    for (const Case& c : cases) {
        const RadarCursorReading r = ParseRsd(c.line);
        const RadarCursorPoint p =
            RadarPointOf(r, c.targetsShown, RsdBearingRelative(false, c.trueRadar, r.rotation), 100.0f);
        EXPECT_NEAR(p.bearing, c.bearing, 1e-3) << c.line;
        EXPECT_EQ(p.range, c.range) << c.line;
    }
}

TEST(BearingSentencesTest, RsdBearingIsRelativeWhenForcedOrHeadUpFromARelativeRadar)
{
    EXPECT_TRUE(RsdBearingRelative(true, true, 'N'));
    EXPECT_TRUE(RsdBearingRelative(false, false, 'H'));
    EXPECT_FALSE(RsdBearingRelative(false, true, 'H'));
    EXPECT_FALSE(RsdBearingRelative(false, false, 'C'));
}

// Direction-finder bearings: true as sent, relative ones with the heading added, others refused.
TEST(BearingSentencesTest, FinderBearingsOfTheThreeSentences)
{
    constexpr float kHeading = 350.0f;
    struct Case {
        int code;
        const char* line;
        std::optional<float> bearing;
        const char* raw = ""; // $POBLN reads its bearings by their commas
    } cases[] = {
        {26, "$DFBRG 0 0 0 45 T", 45.0f},
        {26, "$DFBRG 0 0 0 45 R", 35.0f}, // relative at heading 350
        {26, "$DFBRG 0 0 0 405 T", 45.0f},
        {26, "$DFBRG", std::nullopt},
        {87, "$PRHO 0 DFSTD 1 2 X 0 0 0 20", 10.0f},
        {87, "$PRHO 0 OTHER 1 2 X 0 0 0 20", std::nullopt},
        {87, "$PRHO 0 DFSTD 1 2 X 0 0 0 0", std::nullopt},
        {87, "$PRHO 0 DFSTD 1 2 X 0 0 0 360", std::nullopt},
        {93, "$POBLN E A 0 X 120 X 0", 120.0f, "$POBLN,E,A,0,X,120,X,0"},
        {93, "$POBLN E A 0 X 0 X 20", 10.0f, "$POBLN,E,A,0,X,0,X,20"},
        {93, "$POBLN E B 0 X 120 X 0", std::nullopt, "$POBLN,E,B,0,X,120,X,0"},
        {93, "$POBLN E A 0 X nan X 0", std::nullopt, "$POBLN,E,A,0,X,nan,X,0"},
    };
    for (const Case& c : cases) {
        const std::optional<float> b = ParseFinderBearing(c.code, c.line, c.raw, kHeading);
        ASSERT_EQ(b.has_value(), c.bearing.has_value()) << c.line;
        if (b) {
            EXPECT_NEAR(*b, *c.bearing, 1e-3) << c.line;
        }
    }
}

// A direction-finder bearing of $POBLN is drawn at once: the chart is told; a refused one only ages out.
TEST(BearingSentencesTest, APoblnBearingHasTheChartRecomposed)
{
    int recomposed = 0;
    DispatcherHandlers.InputHooks.finderBearingShown = [&] { ++recomposed; };
    SentenceContext c;
    c.code = 93;
    c.line = "$POBLN E A 0 X 120 X 0";
    c.raw = "$POBLN,E,A,0,X,120,X,0";
    HandleFinderBearingSentence(c);
    EXPECT_EQ(recomposed, 1);
    EXPECT_EQ(OwnShipState.finderBearingAge, 10);
    c.line = "$POBLN E B 0 X 120 X 0";
    HandleFinderBearingSentence(c);
    EXPECT_EQ(recomposed, 1);
    EXPECT_EQ(OwnShipState.finderBearingAge, -1);
    c.code = 26;
    c.line = "$DFBRG 0 0 0 45 T";
    HandleFinderBearingSentence(c);
    EXPECT_EQ(recomposed, 1) << "other finder bearings wait for the next picture";
    DispatcherHandlers.InputHooks.finderBearingShown = nullptr;
}

} // namespace
