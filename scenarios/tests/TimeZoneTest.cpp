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

TEST(TimeZoneCommand, ZoneTextTakesThePlaceholder)
{
    EXPECT_EQ(TimeZoneCommandArguments({"tzset-helper", "--zone=%1", "x"}, -90),
              (std::vector<std::string>{"--zone=<+0130>-01:30", "x"}));
    EXPECT_TRUE(TimeZoneCommandArguments({"tzset-helper"}, 0).empty());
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

} // namespace
