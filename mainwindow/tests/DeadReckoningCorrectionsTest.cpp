// The dead-reckoning course and speed steps and the navigation position offset edits.
#include "mainwindow/DeadReckoningCorrections.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of input through the functions behind the dead-reckoning and position offset edits,
// and compares the step result, the changed value and the text. With source 'X' the position is
// the value itself; with 'D' it is a correction added to the heading or to the speed through the
// water. Course positions count degrees and speed positions tenths of a knot.
TEST(DeadReckoningCorrectionsTest, CourseSteps)
{
    const struct {
        char source;
        int p;
        double heading;
        bool accepted;
        int position;
        float course;
    } cases[] = {
        {'X', 360, 0.0, false, 0, 0.0f},    // up from 359
        {'X', -1, 0.0, false, 359, 359.0f}, // down from 0
        {'X', 123, 0.0, true, 123, 123.0f},  {'D', 31, 100.0, true, 30, 130.0f},
        {'D', -45, 100.0, true, -30, 70.0f}, {'D', 5, 100.0, true, 5, 105.0f},
        {'P', 5, 100.0, true, 5, 42.0f}, // any other source changes nothing
    };
    for (const auto& c : cases) {
        // A starting value that no accepted row produces, so the 'P' row shows that the course was
        // left alone.
        float course = 42.0f;
        const UpDownStep step = DeadReckoningCourseStep(c.source, c.p, c.heading, course);
        EXPECT_EQ(step.accepted, c.accepted) << c.source << c.p;
        EXPECT_EQ(step.position, c.position) << c.source << c.p;
        EXPECT_FLOAT_EQ(course, c.course) << c.source << c.p;
    }
    EXPECT_EQ(DeadReckoningCourseText('D', 0), "+0");
    EXPECT_EQ(DeadReckoningCourseText('D', -5), "-5");
    EXPECT_EQ(DeadReckoningCourseText('X', 12), "12");
}

TEST(DeadReckoningCorrectionsTest, SpeedSteps)
{
    // Positions are limited before they are applied: 'D' 150 becomes 100, so 10 + 10 gives 20
    // knots, and 'X' 1200 becomes 999, or 99.9 knots.
    const struct {
        char source;
        int p;
        int position;
        float speed;
    } cases[] = {
        {'D', 150, 100, 20.0f}, // the largest correction over 10 kn through the water
        {'D', -150, -100, 0.0f}, {'D', 5, 5, 10.5f},     {'X', 1200, 999, 99.9f},
        {'X', -3, 0, 0.0f},      {'X', 125, 125, 12.5f},
    };
    for (const auto& c : cases) {
        float speed = -1.0f;
        const UpDownStep step = DeadReckoningSpeedStep(c.source, c.p, 10.0, speed);
        EXPECT_EQ(step.position, c.position) << c.source << c.p;
        EXPECT_FLOAT_EQ(speed, c.speed) << c.source << c.p;
    }
    EXPECT_EQ(DeadReckoningSpeedText('D', 15), "+1.5");
    EXPECT_EQ(DeadReckoningSpeedText('D', -15), "-1.5");
    EXPECT_EQ(DeadReckoningSpeedText('X', 125), "12.5");
}

TEST(DeadReckoningCorrectionsTest, KeyedNumbers)
{
    // A comma is read as the decimal sign and blanks around the number are ignored, but a lone
    // sign or a trailing letter is refused.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"+5", true, 5.0}, {"-2.5", true, -2.5}, {"1,5", true, 1.5}, {" 12 ", true, 12.0},
                 {"", false, 0.0},  {"+", false, 0.0},    {"5x", false, 0.0}};
    for (const auto& c : cases) {
        double v = 0.0;
        EXPECT_EQ(ReadKeyedNumber(c.text, v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(DeadReckoningCorrectionsTest, PositionOffsetEdits)
{
    PositionOffsetState offset;
    EXPECT_EQ(StepPositionOffset(offset, true, -1), "0.001' S");
    // The offset is kept in degrees and edited in minutes, hence the factor of 60.
    EXPECT_NEAR(offset.latitude * 60.0, -0.001, 1e-6);
    EXPECT_EQ(StepPositionOffset(offset, true, 1), "0.000' S") << "back at zero";
    EXPECT_EQ(StepPositionOffset(offset, false, 1), "0.001' E");

    const struct {
        const char* text;
        bool ok;
        float latMinutes, lonMinutes;
    } cases[] = {
        {"2.500' W", true, 0.0f, -2.5f},   {"1.250' N", true, 1.25f, -2.5f},
        {"0.750' S", true, -0.75f, -2.5f}, {"3.000' E", true, -0.75f, 3.0f},
        {"3.000' X", true, -0.75f, 3.0f}, // no hemisphere: nothing changes
        {" .   ' N", false, -0.75f, 3.0f}, {"1.0", false, -0.75f, 3.0f},
    };
    // One state runs through all rows, so each row also checks that the other coordinate keeps its
    // value: after "2.500' W", the edit "1.250' N" leaves the longitude at -2.5 minutes.
    PositionOffsetState o;
    for (const auto& c : cases) {
        EXPECT_EQ(ReadPositionOffsetEdit(c.text, o), c.ok) << c.text;
        EXPECT_NEAR(o.latitude * 60.0, c.latMinutes, 1e-4) << c.text;
        EXPECT_NEAR(o.longitude * 60.0, c.lonMinutes, 1e-4) << c.text;
    }
    EXPECT_EQ(PositionOffsetText(-2.5f / 60.0f, false), "2.500' W");
    EXPECT_EQ(PositionOffsetText(1.25f / 60.0f, true), "1.250' N");
}

} // namespace
