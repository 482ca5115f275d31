// The ship's time zone as the program's local time, set from the main window's time-zone up-down.
#include "state/TimeZone.h"

#include "devtools/testsupport/TestSupport.h"
#include "mainwindow/TimeZoneEdit.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/SetupParameters.h"

#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <string>

namespace {

// Puts the process's zone back as it was.
class TimeZoneTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
    }
    void TearDown() override
    {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved_;
    testsupport::TempProgramFolder home;
};

TEST(TimeZoneText, FixedOffsetZones)
{
    struct Case {
        int bias;
        const char* text;
    } cases[] = {
        {0, "<+0000>+00:00"},  {-60, "<+0100>-01:00"}, {-90, "<+0130>-01:30"},
        {60, "<-0100>+01:00"}, {710, "<-1150>+11:50"}, {-710, "<+1150>-11:50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeZoneText(c.bias), c.text) << c.bias;
}

// A zone with summer time keeps its summer part: the hour's distance and the change dates.
TEST(TimeZoneText, SummerTimeFollowsTheNewBias)
{
    struct Case {
        const char* zone;
        int bias;
        const char* text;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", -120, "<+0200>-02:00<+0300>-03:00,M3.5.0,M10.5.0/3"},
        {"<+1000>-10:00<+1100>-11:00,M10.1.0,M4.1.0/3", -590, "<+0950>-09:50<+1050>-10:50,M10.1.0,M4.1.0/3"},
        {"EST5EDT4,M3.2.0/2:00:00,M11.1.0", 240, "<-0400>+04:00<-0300>+03:00,M3.2.0/2:00:00,M11.1.0"},
        {"SHP-2", -60, "<+0100>-01:00"},
        {"UTC0", 30, "<-0030>+00:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeZoneText(c.bias, c.zone), c.text) << c.zone;
}

TEST(TimeZoneCommand, ZoneTextTakesThePlaceholder)
{
    EXPECT_EQ(TimeZoneCommandArguments({"tzset-helper", "--zone=%1", "x"}, "<+0130>-01:30"),
              (std::vector<std::string>{"--zone=<+0130>-01:30", "x"}));
    EXPECT_TRUE(TimeZoneCommandArguments({"tzset-helper"}, "UTC0").empty());
}

TEST_F(TimeZoneTest, ProgramLocalTimeFollowsTheBiasExactly)
{
    setenv("TZ", "UTC", 1);
    tzset();
    for (int bias : {-90, 330, -710, 0}) {
        EXPECT_TRUE(SetTimeZoneBias(bias)) << bias;
        EXPECT_EQ(CurrentTimeZoneBias(), bias);
        const std::time_t noon = 12 * 3600;
        std::tm local{};
        localtime_r(&noon, &local);
        EXPECT_EQ(local.tm_hour * 60 + local.tm_min, 12 * 60 - bias) << bias;
    }
}

TEST_F(TimeZoneTest, BiasInForceWritesNothing)
{
    // A zone of its own name with that offset stays as it is.
    setenv("TZ", "SHP-2", 1);
    tzset();
    EXPECT_TRUE(SetTimeZoneBias(-120));
    EXPECT_STREQ(std::getenv("TZ"), "SHP-2");
}

TEST_F(TimeZoneTest, OffsetsBeyondADayAreRefused)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_FALSE(SetTimeZoneBias(25 * 60));
    EXPECT_EQ(CurrentTimeZoneBias(), 0);
}

} // namespace

TEST(TimeZoneEditText, Positions)
{
    EXPECT_EQ(TimeZoneEditText(15), "+02:30");
    EXPECT_EQ(TimeZoneEditText(0), "+00:00");
    EXPECT_EQ(TimeZoneEditText(-3), " -00:30");
    EXPECT_EQ(TimeZoneEditText(-6), " -01:00");
    EXPECT_EQ(TimeZoneEditText(-71), " -11:50");
    EXPECT_EQ(TimeZoneEditText(71), "+11:50");
}

namespace {

class TimeZoneControlTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        StartupFixture::TearDown();
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved_;
};

TEST_F(TimeZoneControlTest, StepsOfTheUpDownSetTheProgramsZone)
{
    Form1 = new TForm1();
    Form1->udTimeZone->setValue(-9);
    EXPECT_EQ(SetupParameters.time_zone, -9);
    EXPECT_EQ(CurrentTimeZoneBias(), -90);
    EXPECT_EQ(Form1->edTimeZone->text(), QStringLiteral(" -01:30"));
    Form1->udTimeZone->setValue(15);
    EXPECT_EQ(CurrentTimeZoneBias(), 150);
    EXPECT_EQ(Form1->edTimeZone->text(), QStringLiteral("+02:30"));
    SetupParameters.time_zone = 0;
}

// The local offset now, in minutes east of Greenwich, and whether summer time is in force.
std::pair<int, bool> LocalOffsetNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {static_cast<int>(local.tm_gmtoff / 60), local.tm_isdst > 0};
}

// In summer time a step of the up-down moves the program's local time by the step alone: the zone's summer
// hour stays.
TEST_F(TimeZoneControlTest, AStepInSummerTimeMovesTheClockByTheStepOnly)
{
    // One of the two is in summer time whatever the date.
    for (const char* zone : {"<+1000>-10:00<+1100>-11:00,M10.1.0,M4.1.0/3", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        setenv("TZ", zone, 1);
        tzset();
        if (LocalOffsetNow().second)
            break;
    }
    const auto [before, summer] = LocalOffsetNow();
    ASSERT_TRUE(summer);
    Form1 = new TForm1();
    const int standard = before - 60;
    Form1->udTimeZone->setValue(-standard / 10 + 1);
    EXPECT_EQ(CurrentTimeZoneBias(), -standard + 10);
    const auto [after, stillSummer] = LocalOffsetNow();
    EXPECT_TRUE(stillSummer);
    EXPECT_EQ(after, before - 10) << "ten minutes west, the summer hour kept";
    SetupParameters.time_zone = 0;
}

} // namespace
