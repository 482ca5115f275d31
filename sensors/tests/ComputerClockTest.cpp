// The computer clock follows the selected position sensor only through the configured command; the
// tests read and set a recorded clock, never the machine's.
#include "sensors/ComputerClock.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSentences.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorLog.h"
#include "sensors/SensorSlot.h"
#include "sensors/tests/SensorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace sensortest;

namespace {

// Builds GGA and RMC fixes with chosen times, feeds them in as received and compares the requests
// recorded in clockSet with the pretended present time in clockNow. The fixture puts a GGA sensor
// on position slot 1 and marks the ZDA time as absent, so that the fixes supply the time; tests
// that need a date switch the slot to RMC. The last two tests skip the sentences and call the
// clock command code directly.
std::string Gga(const char* time)
{
    return Sentence(std::string("GPGGA,") + time + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
}

// The date is day, month and two-digit year: "010124" is 1 January 2024. GGA carries no date, so
// the date tests need this sentence.
std::string Rmc(const char* time, const char* date)
{
    return Sentence(std::string("GPRMC,") + time + ",A,4807.038,N,01131.000,E,0.0,0.0," + date + ",,,A");
}

class ComputerClockTest : public ::testing::Test {
protected:
    // The member `state` is constructed before this body runs, so the slot and the age set here
    // are not undone by it.
    ComputerClockTest()
    {
        ConfigureSlot(kSlotPosition1, 1, kIdGga);
        SensorData.SensorDataAge[kAgeTime] = -1; // no ZDA: the fixes carry the time
    }
    InputState state;
};

TEST_F(ComputerClockTest, WholeHoursCorrectAClockMoreThanFiveSecondsOff)
{
    struct Case {
        const char* fixTime;
        ClockTimeUtc now;
        bool set;
    } cases[] = {
        {"120000", {2020, 6, 15, 12, 0, 3, 250}, false}, // 3 s fast
        {"120000", {2020, 6, 15, 12, 0, 6, 250}, true},  // 6 s fast
        {"120000", {2020, 6, 15, 11, 59, 57, 0}, false}, // 3 s slow, across the minute
        {"120000", {2020, 6, 15, 11, 59, 54, 0}, true},
        {"120001", {2020, 6, 15, 9, 0, 0, 0}, false}, // not a whole hour
        {"010000", {2020, 6, 15, 9, 0, 0, 0}, false}, // before 02:00
        {"230000", {2020, 6, 15, 9, 0, 0, 0}, false}, // after 22:00
        {"020000", {2020, 6, 15, 9, 0, 0, 0}, true},
        {"220000", {2020, 6, 15, 9, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // Requests pile up in clockSet; without clearing it a row would count those of the rows
        // before.
        state.clockSet.clear();
        state.clockNow = c.now;
        Feed(0, Gga(c.fixTime));
        ASSERT_EQ(state.clockSet.size(), c.set ? 1u : 0u) << c.fixTime;
        if (c.set) {
            const ClockTimeUtc& t = state.clockSet.front();
            // The time is packed as the digits of the fix: 02:00:00 gives 20000, which is also
            // what stoi makes of "020000".
            EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, std::stoi(c.fixTime)) << c.fixTime;
            // Only the time of day comes from the GGA; the date and the milliseconds stay those of
            // the running clock, 250 in the second row.
            EXPECT_EQ(t.year, c.now.year);
            EXPECT_EQ(t.day, c.now.day);
            EXPECT_EQ(t.millisecond, c.now.millisecond);
        }
    }
}

TEST_F(ComputerClockTest, OnlyFixesOfTheSelectedSensorTouchTheClock)
{
    ConfigureSlot(kSlotPosition2, 2, kIdGga);
    state.clockNow = {2020, 6, 15, 9, 0, 0, 0};
    // The same fix, three hours off the clock, goes to both sources, so only the choice of sensor
    // can explain the different outcome.
    Feed(1, Gga("120000"));
    EXPECT_TRUE(state.clockSet.empty());
    Feed(0, Gga("120000"));
    EXPECT_EQ(state.clockSet.size(), 1u);
}

TEST_F(ComputerClockTest, ReceivedDateIsAppliedOnce)
{
    ConfigureSlot(kSlotPosition1, 1, kIdRmc);
    // The time equals that of the fix and is no whole hour, so the request can only come from the
    // date.
    state.clockNow = {2020, 6, 15, 12, 34, 56, 0};
    Feed(0, Rmc("123456", "010124"));
    ASSERT_EQ(state.clockSet.size(), 1u);
    EXPECT_EQ(state.clockSet[0].year, 2024);
    EXPECT_EQ(state.clockSet[0].month, 1);
    EXPECT_EQ(state.clockSet[0].day, 1);
    EXPECT_TRUE(DispatcherHandlers.PositionSentences.ComputerClockDateApplied);

    // The date differs again, but ComputerClockDateApplied is already set and blocks a second
    // request.
    Feed(0, Rmc("123457", "020124"));
    EXPECT_EQ(state.clockSet.size(), 1u);
}

TEST_F(ComputerClockTest, DateOfTheSameDayAndTimeWithinFiveSecondsSetsNothing)
{
    ConfigureSlot(kSlotPosition1, 1, kIdRmc);
    // Two seconds ahead of the fix on the same day: nothing to correct, yet the date counts as
    // applied.
    state.clockNow = {2024, 1, 1, 12, 34, 58, 0};
    Feed(0, Rmc("123456", "010124"));
    EXPECT_TRUE(state.clockSet.empty());
    EXPECT_TRUE(DispatcherHandlers.PositionSentences.ComputerClockDateApplied);
}

TEST_F(ComputerClockTest, ImpossibleDateIsNotAppliedAndAValidOneStillIs)
{
    ConfigureSlot(kSlotPosition1, 1, kIdRmc);
    state.clockNow = {2020, 6, 15, 12, 34, 56, 0};
    // A refused date must leave the flag unset, or the valid one after it would be ignored.
    Feed(0, Rmc("123456", "310224")); // 31 February
    EXPECT_TRUE(state.clockSet.empty());
    EXPECT_FALSE(DispatcherHandlers.PositionSentences.ComputerClockDateApplied);
    Feed(0, Rmc("123456", "290224")); // a leap day
    ASSERT_EQ(state.clockSet.size(), 1u);
    EXPECT_EQ(state.clockSet[0].month, 2);
    EXPECT_EQ(state.clockSet[0].day, 29);
}

TEST(ClockCommandTest, WithoutACommandTheClockIsOnlyLogged)
{
    InputState state;
    ClearSensorLogHistory();
    // With an empty command no program is started; the request only leaves a log line.
    SensorInputSettings.clock_command.clear();
    RunClockCommand({2024, 3, 1, 4, 5, 6, 0});
    ASSERT_FALSE(SensorLogHistory().empty());
    EXPECT_NE(SensorLogHistory().back().find("no clock command configured"), std::string::npos);
    EXPECT_NE(SensorLogHistory().back().find("2024-03-01 04:05:06"), std::string::npos);
}

TEST(ClockCommandTest, ArgumentsTakeTheTimeText)
{
    const std::vector<std::string> command = {"/usr/local/bin/set-clock", "--utc", "%1", "at=%1"};
    const std::vector<std::string> args = ClockCommandArguments(command, {2031, 12, 24, 23, 59, 9, 0});
    // The first entry is the program itself and is no argument, so four entries give three; %1 is
    // replaced inside a longer argument too.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "--utc");
    EXPECT_EQ(args[1], "2031-12-24 23:59:09");
    EXPECT_EQ(args[2], "at=2031-12-24 23:59:09");
    EXPECT_TRUE(ClockCommandArguments({}, {}).empty());
}

} // namespace
