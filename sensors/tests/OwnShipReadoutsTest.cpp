// The own-ship read-out texts, the read-out view of a sensor state, and set and drift.
#include "sensors/OwnShipReadouts.h"
#include "sensors/SensorDataAge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks the functions that turn own-ship sensor values into display texts, and the calculation of
// set and drift. The text functions are called directly with values on both sides of their format
// limits. OwnShipReadouts then combines a sensor state with the table of data ages into one view,
// where the ages decide what is enabled and which sensor is named. StepSetAndDrift is different in
// that it keeps a history in the state passed to it, so its result depends on the steps before.
TEST(OwnShipReadoutsTest, NumberTexts)
{
    // The format is chosen by the value before rounding: a depth of 99.96 is below 100, keeps its
    // decimal and reads 100.0, while 100.0 itself reads 100. Wind does the same at 20, after
    // conversion to knots: 5.0 m/s is 9.72 kn and reads 9.7.
    const struct {
        // Position minutes are cut after the third decimal, not rounded: 0.9064286 degrees is
        // 54.3857 minutes and reads 54.385. Course 7.25 is an exact tie in binary and goes to the
        // even digit, 007.2.
        std::string got, want;
    } cases[] = {
        {CourseText(0.0), "000.0 \xB0"},
        {CourseText(315.04), "315.0 \xB0"},
        {CourseText(7.25), "007.2 \xB0"},
        {SpeedText(12.06), "12.1"},
        {HeadingText(1, false, 318.0), "318.0 \xB0"},
        {HeadingText(0, false, 318.0), "---    "},
        {HeadingText(0, true, 318.0), "318.0 \xB0"}, // a replayed heading
        {HeadingText(0, true, 0.0), "---    "},
        {StwText(1, 11.54), "11.5"},
        {StwText(0, 11.54), "---"},
        {DepthText(true, 99.96), "100.0"},
        {DepthText(true, 100.0), "100"},
        {DepthText(true, 23.44), "23.4"},
        {DepthText(false, 23.4), "---"},
        {WindSpeedText(19.96, false), "20.0"},
        {WindSpeedText(20.0, false), "20"},
        {WindSpeedText(10.3, true), "20"}, // 20.02 kn
        {WindSpeedText(5.0, true), "9.7"},
        {WindDirectionText(5.4), "005\xB0"},
        {SetDirectionText(359.4), "359\xB0"},
        {DriftSpeedText(0.96), "1.0"},
        {LatLonText(false, 58.9, false), "---    "},
        {LatLonText(true, 58.9064286, false), " 58\xB0 54.385' N"},
        {LatLonText(true, -10.5, true), "010\xB0 30.000' W"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(OwnShipReadoutsTest, ReferenceTexts)
{
    const struct {
        char cog, sog;
        // Ages of the two course sensors. -1 means never delivered, while 0 still counts as
        // delivered, so with 0 and 5 the second sensor is not named.
        int c1, c2;
        // The X texts follow the plain ones except when the second sensor is named: then cogX
        // shows 2 but sogX stays empty.
        const char *cogText, *cogX, *sogText, *sogX;
    } cases[] = {
        {'B', 'B', 10, 0, "(btm)", "(btm)", "(btm)", "(btm)"},
        {'D', 'D', 10, 0, "(HDG)", "(HDG)", "(STW)", "(STW)"},
        {'M', 'M', 10, 0, "(man)", "(man)", "(man)", "(man)"},
        {'R', 'W', 10, 0, "(rdr)", "(rdr)", "(wtr)", "(wtr)"},
        {'X', 'X', 10, 0, "(D.R.)", "(D.R.)", "(D.R.)", "(D.R.)"},
        {'P', 'P', 10, 10, "", "", "", ""},
        // Sensor 1 never delivered, sensor 2 does: the second sensor is named.
        {'P', 'P', -1, 0, "2", "2", "2", ""},
        {'P', 'P', 0, 5, "", "", "", ""},
        {'Q', 0, 10, 0, "---", "---", "---", "---"},
    };
    for (const auto& c : cases) {
        const ReferenceTexts t = ReferenceTextsFor(c.cog, c.sog, c.c1, c.c2);
        EXPECT_EQ(t.cog, c.cogText) << c.cog;
        EXPECT_EQ(t.cogX, c.cogX) << c.cog;
        EXPECT_EQ(t.sog, c.sogText) << c.sog;
        EXPECT_EQ(t.sogX, c.sogX) << c.sog;
    }
}

TEST(OwnShipReadoutsTest, SourceTypeTexts)
{
    const struct {
        // For type 1 the quality picks the text, and a quality without a text of its own, such as
        // 0 or 6, gives dashes. So does a type above 12.
        int type, quality;
        const char* text;
    } cases[] = {
        {0, 1, "none"},     {1, 1, "GPS"},    {1, 2, "DGPS"},     {1, 3, "PPS"},   {1, 4, "RTK"},
        {1, 5, "FRTK"},     {1, 9, "AIS"},    {1, 0, "---"},      {1, 6, "---"},   {2, 0, "Loran C:"},
        {3, 0, "Ecs:"},     {4, 0, "Ecdis:"}, {5, 0, "Glonass:"}, {6, 0, "GNSS:"}, {7, 0, "I. Nav:"},
        {8, 0, "I. Inst:"}, {9, 0, "Pos:"},   {10, 0, "AIS"},     {11, 0, "D.R."}, {12, 0, "Replay:"},
        {13, 1, "---"},     {99, 1, "---"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceTypeText(c.type, c.quality), c.text) << c.type << " " << c.quality;
    EXPECT_FALSE(ContinuousSource(11));
    EXPECT_TRUE(ContinuousSource(1));
    EXPECT_TRUE(SourceClearsSatellites(11));
    EXPECT_TRUE(SourceClearsSatellites(12));
    EXPECT_FALSE(SourceClearsSatellites(1));
}

TEST(OwnShipReadoutsTest, ViewOfAState)
{
    OwnShipSensorState s;
    s.talkerIndex = 1;
    s.fixQuality = 2;
    s.latitude = 58.9;
    s.longitude = -0.5;
    s.cog = 360.5f; // outside the circle: shown as 0
    s.sog = 0.1f;
    s.courseSource = 'P';
    s.speedSource = 'P';
    s.heading = 12.0f;
    s.headingAge = 0;
    // Elements not set below are 0, which means delivered; a sensor that never delivered has to be
    // set to -1 explicitly.
    int ages[kSensorDataAgeCount] = {};
    ages[kAgePosition1] = -1;
    ages[kAgePosition2] = -1;
    ages[kAgeCogSog1] = -1;
    ages[kAgeCogSog2] = 3;
    ages[kAgeHeading1] = -1;
    ages[kAgeHeading2] = 0;
    const OwnShipReadoutView v = OwnShipReadouts(s, ages, false);
    EXPECT_TRUE(v.autoEnabled);
    EXPECT_FALSE(v.positionEnabled);
    // One delivering sensor is enough: course sensor 2 has age 3 although sensor 1 is at -1. For
    // the position both are at -1, so it stays disabled.
    EXPECT_TRUE(v.courseEnabled);
    EXPECT_FALSE(v.headingEnabled);
    EXPECT_EQ(v.cog, "000.0 \xB0");
    EXPECT_EQ(v.references.cog, "2");
    EXPECT_EQ(v.source, "DGPS");
    // The second heading shows because sensor 1 has never delivered and sensor 2 has; further
    // down, age 5 for sensor 1 hides it again.
    EXPECT_TRUE(v.heading2Visible);
    EXPECT_EQ(v.heading, "---    ");
    // -0.5 has 0 whole degrees, so the sign has to travel in a flag of its own.
    EXPECT_TRUE(v.longitudeNegative);
    EXPECT_FALSE(v.eventMarkEnabled);

    // Without a talker the position and source texts go blank, although the latitude and the fix
    // quality are still in the state.
    s.talkerIndex = 0;
    ages[kAgeHeading1] = 5;
    const OwnShipReadoutView none = OwnShipReadouts(s, ages, false);
    EXPECT_FALSE(none.autoEnabled);
    EXPECT_EQ(none.latitude, "---    ");
    EXPECT_EQ(none.source, "none");
    EXPECT_FALSE(none.heading2Visible);
}

TEST(OwnShipReadoutsTest, SetAndDrift)
{
    // Drift is the ground vector minus the water vector. In the first row the ship makes 10 kn
    // north through the water and 10 north with 1 east over ground, a speed of 10.05 on course
    // 5.7; the difference is 1 kn towards 90 degrees.
    const struct {
        double stw, sog, heading, cog;
        double drift, set;
    } cases[] = {
        // Heading north through the water at 10 kn, a current of 1 kn setting east.
        {10.0, std::hypot(10.0, 1.0), 0.0, std::atan2(1.0, 10.0) * 180.0 / M_PI, 1.0, 90.0},
        // The same current setting west.
        {10.0, std::hypot(10.0, 1.0), 0.0, 360.0 - std::atan2(1.0, 10.0) * 180.0 / M_PI, 1.0, 270.0},
        // Heading east, pushed south.
        {8.0, std::hypot(8.0, 2.0), 90.0, 90.0 + std::atan2(2.0, 8.0) * 180.0 / M_PI, 2.0, 180.0},
        // Heading equal to the course: no drift, no set.
        {10.0, 11.0, 45.0, 45.0, 0.0, 0.0},
        // No speed over ground.
        {10.0, 0.0, 45.0, 90.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SetDriftState state;
        // Fills the whole history, because the drift speed is a mean over it and would be too
        // small after fewer steps.
        for (int i = 0; i < SetDriftState::kHistory; ++i)
            StepSetAndDrift(state, c.stw, c.sog, c.heading, c.cog);
        EXPECT_NEAR(state.driftSpeed, c.drift, 1e-6) << c.heading << " " << c.cog;
        EXPECT_NEAR(state.set, c.set, 1e-6) << c.heading << " " << c.cog;
    }
}

TEST(OwnShipReadoutsTest, DriftSpeedIsTheMeanOfFifteen)
{
    SetDriftState state;
    const double sog = std::hypot(10.0, 1.5);
    const double cog = std::atan2(1.5, 10.0) * 180.0 / M_PI;
    StepSetAndDrift(state, 10.0, sog, 0.0, cog);
    // The other fourteen places still hold 0, so a drift of 1.5 shows as 0.1.
    EXPECT_NEAR(state.driftSpeed, 1.5 / 15.0, 1e-9) << "one drift value among fifteen";
    // Makes 20 steps in all, more than the fifteen places, so the mean can only be 1.5 if the
    // oldest values were replaced.
    for (int i = 1; i < 20; ++i)
        StepSetAndDrift(state, 10.0, sog, 0.0, cog);
    EXPECT_NEAR(state.driftSpeed, 1.5, 1e-9) << "older values leave the history";
    // A step without drift shows 0 but keeps the history.
    StepSetAndDrift(state, 10.0, 10.0, 30.0, 30.0);
    EXPECT_EQ(state.driftSpeed, 0.0);
    StepSetAndDrift(state, 10.0, sog, 0.0, cog);
    // Had the step without drift been stored as 0, the mean would now be 14 * 1.5 / 15 = 1.4.
    EXPECT_NEAR(state.driftSpeed, 1.5, 1e-9);
}

} // namespace
