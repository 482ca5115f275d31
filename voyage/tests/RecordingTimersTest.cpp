// The recorders on the main window's timers: the one-second tick writes the minute's replay records once
// an own position is established and never while replaying.
#include "voyage/RecordingTimers.h"
#include "devtools/testsupport/ByValue.h"
#include "sensors/PositionSensorRecord.h"

#include "common/SystemValues.h"
#include "devtools/testsupport/TestSupport.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SelectedPositionSource.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "targets/TargetTable.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class RecordingTimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SystemValues.ProgramFolder = home.path().toStdString();
        std::filesystem::create_directories(SystemValues.ProgramFolder + "/Replay");
        ResetTargetTable();
        SetTickClock(1'781'000'000); // the tick's clock step has run
        OwnShipState = OwnShipSensorState{};
        OwnShipState.latitude = 54.5;
        OwnShipState.longitude = 10.25;
        replayRecording.ReplayMainWindowSource = nullptr;
        mainWindowState.ReplayActive = false;
        mainWindowState.PositioningRunning = false;
        ResetSelectedPositionSource();
    }

    void TearDown() override
    {
        replayRecording.ReplayMainWindowSource = nullptr;
        mainWindowState.ReplayActive = false;
    }

    // The day's file as the clock of the last tick names it.
    std::vector<ReplayRecord> Written() const
    {
        return ReadReplayFile(ReplayFileName(SystemValues.ProgramFolder, tickClock.TickLocalTime));
    }

    testsupport::TempProgramFolder home;
    ReplayRecording replayRecording; // as the main window keeps it
};

TEST_F(RecordingTimersTest, OneSecondTickRecordsOnlyWithAnOwnPositionAndOutOfReplay)
{
    replayRecording.ReplayLastMinute = -1; // any minute is a new one
    RecordingSecondTick(replayRecording);
    EXPECT_TRUE(Written().empty()) << "no position source yet";

    OwnShipState.talkerIndex = 1; // a sensor delivers the position
    mainWindowState.ReplayActive = true;
    RecordingSecondTick(replayRecording);
    EXPECT_TRUE(Written().empty()) << "replaying";

    mainWindowState.ReplayActive = false;
    RecordingSecondTick(replayRecording);
    const std::vector<ReplayRecord> records = Written();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(testsupport::ByValue(records[0].kind), ReplayKindOwnShip);
    EXPECT_EQ(testsupport::ByValue(records[1].kind), ReplayKindChart);
    EXPECT_EQ(testsupport::ByValue(records[0].minuteOfDay),
              tickClock.TickLocalTime.tm_hour * 60 + tickClock.TickLocalTime.tm_min);
    ASSERT_TRUE(replayRecording.ReplayMainWindowSource);
    EXPECT_NE(replayRecording.ReplayMainWindowSource.target<ReplayMainWindowState (*)()>(), nullptr);

    // The same minute again writes nothing more; the next minute writes its records.
    RecordingSecondTick(replayRecording);
    EXPECT_EQ(Written().size(), 2u);
    SetTickClock(1'781'000'000 + 60);
    RecordingSecondTick(replayRecording);
    EXPECT_EQ(Written().size(), 4u);
}

TEST_F(RecordingTimersTest, MainWindowFlagsFollowPresentationAndPositionSource)
{
    struct Case {
        int presMode;
        int sensor;
        std::uint16_t flags;
    } cases[] = {
        {0, 0, kReplayS52 | kReplayGps | kReplayPrimary},
        {1, 1, kReplayGps},
        {0, 2, kReplayS52},
    };
    for (const Case& c : cases) {
        SetupParameters.pres_mode = static_cast<std::uint8_t>(c.presMode);
        PositionSensors.SelectedPositionSource.SelectedPositionSensor = c.sensor;
        EXPECT_EQ(MainWindowReplayState().flags, c.flags) << c.presMode << " " << c.sensor;
    }
}

} // namespace
