// The replay recorder: one minute of records a minute, in the day's file, read back the same.
#include "voyage/ReplayRecorder.h"
#include "devtools/testsupport/ByValue.h"

#include "common/SystemValues.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/win/AtomicFile.h"
#include "sensors/OwnShipSensorState.h"
#include "state/TickClock.h"
#include "targets/TargetTable.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the replay recorder minute by minute under a clock the tests set, then reads the day's
// file back and checks its size, order and values. The fixture lays out the recorder's inputs: own
// ship, target table, tick clock, program folder and WindowState, which reaches the recorder
// through the ReplayMainWindowSource callback. A test changes these, calls SetTickClock and then
// RecordReplay, in that order, because the clock decides both the minute and the file. The
// temporary folder and the ReplayRecording belong to one test, so neither files nor the last
// minute carry over.
ReplayMainWindowState WindowState;

// Returns the global as it stands at the call, so a test can alter WindowState between two minutes
// without installing the source again.
ReplayMainWindowState CurrentWindowState()
{
    return WindowState;
}

// 2026-12-13 UTC at the given hour and minute.
std::time_t At(int hour, int minute, int dayOffset = 0)
{
    // The constant is midnight of that day: At(14, 7) adds 50,820 seconds, and dayOffset 1 gives
    // the same time on 14 December.
    return 1'797'120'000 + dayOffset * 86400 + hour * 3600 + minute * 60;
}

class ReplayRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the local zone fixed to UTC, the hours given to At are also the local hours that
        // name the file and count the minutes. In another zone 23:59 would not be the end of the
        // day.
        setenv("TZ", "UTC0", 1);
        tzset();
        SystemValues.ProgramFolder = home.path().toStdString();
        std::filesystem::create_directories(SystemValues.ProgramFolder + "/Replay");
        ResetTargetTable();
        OwnShipState = OwnShipSensorState{};
        OwnShipState.latitude = 54.5;
        OwnShipState.longitude = 10.25;
        OwnShipState.sog = 12.37f;
        OwnShipState.cog = 245.68f;
        OwnShipState.heading = 250.05f;
        WindowState = ReplayMainWindowState{};
        WindowState.chartCentreLon = deg2nrm(10.3);
        WindowState.chartCentreLat = deg2nrm(54.6);
        WindowState.scaleStepIndex = 7;
        WindowState.flags = kReplayAuto | kReplayS52 | kReplayGps | kReplayPrimary;
        replayRecording.ReplayMainWindowSource = &CurrentWindowState;
        // With 0 as the last minute, a first tick at minute 0 of an hour counts as already
        // recorded, so tests that expect records begin at another minute.
        replayRecording.ReplayLastMinute = 0;
    }

    void TearDown() override
    {
        replayRecording.ReplayMainWindowSource = nullptr;
        ResetTargetTable();
    }

    std::string File(int dayOffset = 0)
    {
        std::time_t t = At(12, 0, dayOffset);
        std::tm local{};
        localtime_r(&t, &local);
        // localtime_r counts years from 1900, the file name wants them from 2000: 126 - 100 gives
        // the 26 of 261213.
        local.tm_year -= 100;
        return ReplayFileName(SystemValues.ProgramFolder, local);
    }

    // Fills one slot. The course is in degrees but the heading in tenths of a degree, and the
    // longitude grows by 0.01 degree a slot, so slot 3 lies at 10.03.
    static void Target(int slot, std::int32_t id, float speed, float course, std::uint16_t heading,
                       std::int8_t navStatus = 0)
    {
        Arpa_typ& t = TargetTable[slot];
        t.id = id;
        t.pos = GeoPoint{deg2nrm(10.0 + slot * 0.01), deg2nrm(54.0)};
        t.speed = speed;
        t.course = course;
        t.heading = heading;
        t.navStatus = navStatus;
    }

    testsupport::TempProgramFolder home;
    ReplayRecording replayRecording; // as the main window keeps it
};

TEST_F(ReplayRecorderTest, FileIsNamedAfterTheLocalDate)
{
    std::time_t t = At(8, 30);
    SetTickClock(t);
    EXPECT_EQ(ReplayFileName("/x", tickClock.TickLocalTime), "/x/Replay/261213.rpl");
}

TEST_F(ReplayRecorderTest, AMinuteWithoutTargetsIsTwoRecordsOrThreeWithTheOffset)
{
    SetTickClock(At(14, 7));
    RecordReplay(replayRecording);
    // A record takes 20 bytes, so own ship and chart make 40; the three records of the next minute
    // bring the file to 100.
    EXPECT_EQ(std::filesystem::file_size(File()), 40u);
    SetTickClock(At(14, 7) + 30); // same minute: nothing more
    RecordReplay(replayRecording);
    EXPECT_EQ(std::filesystem::file_size(File()), 40u);

    WindowState.flags |= kReplayOffsetShown;
    WindowState.offsetLatDegrees = 0.01f;
    WindowState.offsetLonDegrees = -0.02f;
    SetTickClock(At(14, 8));
    RecordReplay(replayRecording);
    EXPECT_EQ(std::filesystem::file_size(File()), 100u);

    const std::vector<ReplayRecord> records = ReadReplayFile(File());
    ASSERT_EQ(records.size(), 5u);
    const ReplayRecord& own = records[0];
    EXPECT_EQ(testsupport::ByValue(own.minuteOfDay), 14 * 60 + 7);
    EXPECT_EQ(testsupport::ByValue(own.kind), ReplayKindOwnShip);
    EXPECT_EQ(testsupport::ByValue(own.lon), deg2nrm(10.25));
    EXPECT_EQ(testsupport::ByValue(own.lat), deg2nrm(54.5));
    // Speed, course and heading are stored in tenths, cut and not rounded: 12.37 becomes 123 and
    // 245.68 becomes 2456.
    EXPECT_EQ(testsupport::ByValue(own.a), 123);
    EXPECT_EQ(testsupport::ByValue(own.b), 2456);
    EXPECT_EQ(testsupport::ByValue(own.c), 2500);
    const ReplayRecord& chart = records[1];
    EXPECT_EQ(testsupport::ByValue(chart.kind), ReplayKindChart);
    EXPECT_EQ(testsupport::ByValue(chart.lon), deg2nrm(10.3));
    EXPECT_EQ(testsupport::ByValue(chart.lat), deg2nrm(54.6));
    EXPECT_EQ(testsupport::ByValue(chart.a), 7);
    EXPECT_EQ(testsupport::ByValue(chart.b), kReplayAuto | kReplayS52 | kReplayGps | kReplayPrimary);
    EXPECT_EQ(testsupport::ByValue(chart.c), 0);
    const ReplayRecord& offset = records[4];
    EXPECT_EQ(testsupport::ByValue(records[3].kind), ReplayKindChart);
    EXPECT_EQ(testsupport::ByValue(offset.kind), ReplayKindOffset);
    EXPECT_EQ(testsupport::ByValue(offset.minuteOfDay), 14 * 60 + 8);
    EXPECT_EQ(testsupport::ByValue(offset.lon), deg2nrm(-0.02f));
    EXPECT_EQ(testsupport::ByValue(offset.lat), deg2nrm(0.01f));
    EXPECT_EQ(testsupport::ByValue(offset.a),
              testsupport::ByValue(records[3].a)); // A, B and C of the chart record
    EXPECT_EQ(testsupport::ByValue(offset.b), testsupport::ByValue(records[3].b));
}

TEST_F(ReplayRecorderTest, EveryTargetFollowsInSlotOrderWithItsValues)
{
    Target(0, 244000001, 14.56f, 90.0f, 905);
    Target(3, 99999998, 1023.0f, 1023.0f, 3600); // radar number, nothing available
    Target(7, 99999999, 5.0f, 10.0f, 100, 'm');  // carries no heading
    Target(1999, 12, 0.0f, 359.99f, 3599);
    SetTickClock(At(9, 15));
    RecordReplay(replayRecording);
    const std::vector<ReplayRecord> records = ReadReplayFile(File());
    ASSERT_EQ(records.size(), 6u);
    // For a target, kind holds its id. Speed and course are in tenths, but c is the heading in
    // whole degrees, cut: 905 tenths give 90. A speed or course of 1023 is stored as 0 and a
    // heading of 3600 as 511, while navStatus 'm' gives 510 whatever the heading says.
    struct Expect {
        std::uint32_t kind;
        std::uint16_t a, b, c;
    } expected[] = {
        {244000001, 145, 900, 90},
        {99999998, 0, 0, 511},
        {99999999, 50, 100, 510},
        {12, 0, 3599, 359},
    };
    for (int i = 0; i < 4; ++i) {
        const ReplayRecord& r = records[2 + i];
        EXPECT_EQ(testsupport::ByValue(r.minuteOfDay), 9 * 60 + 15);
        EXPECT_EQ(testsupport::ByValue(r.kind), expected[i].kind);
        EXPECT_EQ(testsupport::ByValue(r.a), expected[i].a) << i;
        EXPECT_EQ(testsupport::ByValue(r.b), expected[i].b) << i;
        EXPECT_EQ(testsupport::ByValue(r.c), expected[i].c) << i;
    }
    EXPECT_EQ(testsupport::ByValue(records[5].lon), TargetTable[1999].pos.lon);
    EXPECT_EQ(testsupport::ByValue(records[5].lat), TargetTable[1999].pos.lat);
}

TEST_F(ReplayRecorderTest, NoPositionWritesNothingAndKeepsTheMinute)
{
    // A latitude of 0.0 is enough to mean "no position"; the longitude stays 10.25.
    OwnShipState.latitude = 0.0;
    SetTickClock(At(10, 20));
    RecordReplay(replayRecording);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // The last minute is not moved on to 20, so minute 20 stays open for a position that arrives
    // later in it.
    EXPECT_EQ(replayRecording.ReplayLastMinute, 0);
}

TEST_F(ReplayRecorderTest, NothingDuringTheFirstMinuteZeroAfterStart)
{
    SetTickClock(At(10, 0));
    RecordReplay(replayRecording);
    EXPECT_FALSE(std::filesystem::exists(File()));
    SetTickClock(At(10, 1));
    RecordReplay(replayRecording);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(ReplayRecorderTest, MidnightStartsTheNextDaysFileAtMinuteZero)
{
    SetTickClock(At(23, 59));
    RecordReplay(replayRecording);
    // The last minute is 59 by now, so minute 0 is a new one here, unlike on a first tick after
    // the start.
    SetTickClock(At(0, 0, 1));
    RecordReplay(replayRecording);
    const std::vector<ReplayRecord> today = ReadReplayFile(File());
    const std::vector<ReplayRecord> tomorrow = ReadReplayFile(File(1));
    ASSERT_EQ(today.size(), 2u);
    ASSERT_EQ(tomorrow.size(), 2u);
    EXPECT_EQ(today[0].minuteOfDay, 1439);
    EXPECT_EQ(tomorrow[0].minuteOfDay, 0);
}

TEST_F(ReplayRecorderTest, MissingFolderLosesTheMinuteSilently)
{
    std::filesystem::remove_all(SystemValues.ProgramFolder + "/Replay");
    SetTickClock(At(11, 11));
    RecordReplay(replayRecording);
    // The minute counts as done although nothing reached the disk, so it is not tried again;
    // recording goes on with 11:12.
    EXPECT_EQ(replayRecording.ReplayLastMinute, 11);
    std::filesystem::create_directories(SystemValues.ProgramFolder + "/Replay");
    SetTickClock(At(11, 12));
    RecordReplay(replayRecording);
    EXPECT_EQ(ReadReplayFile(File()).size(), 2u);
}

TEST_F(ReplayRecorderTest, APartialRecordAtTheEndIsDropped)
{
    SetTickClock(At(11, 30));
    RecordReplay(replayRecording);
    {
        std::FILE* f = std::fopen(File().c_str(), "ab");
        std::fwrite("short", 1, 5, f);
        std::fclose(f);
    }
    EXPECT_EQ(ReadReplayFile(File()).size(), 2u);
}

// A disk that takes only part of a minute (a file-size limit in a child, the signal ignored, as on a full disk):
// the file keeps whole records only, so the minutes after it still read in step, and the failure is told.
TEST_F(ReplayRecorderTest, AMinuteTheDiskCutsIsLeftOutWholeAndTold)
{
    SetTickClock(At(11, 40));
    RecordReplay(replayRecording);
    ASSERT_EQ(std::filesystem::file_size(File()), 40u);
    // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
    // without privileges, so a child takes it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A child that hangs is ended by the alarm signal, which makes WIFEXITED false in the
        // parent instead of blocking it.
        alarm(60);
        std::signal(SIGXFSZ, SIG_IGN);
        // After the 40 bytes already in the file, 70 leaves room for one and a half records of the
        // new minute.
        const rlimit limit{70, 70};
        setrlimit(RLIMIT_FSIZE, &limit);
        QString told;
        SetFileWriteFailureReporter([&](const QString& path, const QString& reason) { told = path + reason; });
        SetTickClock(At(11, 41));
        RecordReplay(replayRecording);
        // _exit keeps the child from cleaning up the fixture or running further tests. Code 0
        // means the message began with the file's path and went on with a reason.
        _exit(told.startsWith(QString::fromStdString(File())) && told.size() > int(File().size()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut minute was not told";
    EXPECT_EQ(std::filesystem::file_size(File()), 40u) << "no part of the cut minute stays";

    // The child worked on a copy of the memory, so the parent's last minute is still 40. Finding
    // 11:42 at index 2 shows that the cut minute left nothing in between.
    SetTickClock(At(11, 42));
    RecordReplay(replayRecording);
    const std::vector<ReplayRecord> records = ReadReplayFile(File());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(testsupport::ByValue(records[2].kind), ReplayKindOwnShip);
    EXPECT_EQ(testsupport::ByValue(records[2].minuteOfDay), 11 * 60 + 42);
}

} // namespace
