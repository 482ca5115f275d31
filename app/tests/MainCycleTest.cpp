// The main cycle without a window: position sentences from a pseudo-terminal reach the own-ship state,
// the source choice and the update rule of the own-ship step.
#include "alerts/tests/SensorInputAlerts.h"
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"

#include "mainwindow/MainCycle.h"
#include "mainwindow/OwnShipUpdate.h"
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DeadReckoning.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupState.h"

#include <cmath>
#include <functional>

namespace {

// Each row gives the chosen source, then the second one. 0 is sensor 1, 1 is sensor 2, 2 is dead
// reckoning and -1 is none. An age above 0 is fresh, 0 is stale and -1 is lost. Mode 1 with ages 1
// and 0 gives {0, -1}: sensor 2 is preferred but stale, so sensor 1 steps in and nothing is left
// as second.
TEST(ChooseSources, TableOfModesAndAges)
{
    struct Case {
        int mode, age1, age2;
        SourcePair expected;
    };
    const Case cases[] = {
        {2, 1, 1, {2, 0}},    {2, 0, 1, {2, 0}}, // dead reckoning names a stale (not lost) sensor 1
        {2, -1, -1, {2, -1}}, {2, -1, 0, {2, 1}}, {0, 0, 0, {2, -1}}, {0, 0, 1, {1, -1}}, {0, 1, 0, {0, -1}},
        {0, 1, 1, {0, 1}},    {1, 0, 0, {2, -1}}, {1, 1, 0, {0, -1}}, {1, 0, 1, {1, -1}}, {1, 1, 1, {1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSources(c.mode, c.age1, c.age2), c.expected)
            << "mode " << c.mode << " ages " << c.age1 << "," << c.age2;
}

// Counts from 1 and returns the tick on which the update falls due, or -1 when it does not within
// `limit`. The state is taken by reference, so the next call goes on from the countdown this one
// leaves.
int TicksUntilDue(OwnShipUpdateState& state, bool fix, double latitude, int limit = 40)
{
    for (int tick = 1; tick <= limit; ++tick)
        if (OwnShipUpdateDue(state, fix, latitude))
            return tick;
    return -1;
}

TEST(OwnShipUpdateRule, WaitsForTheCountdownOrAFix)
{
    OwnShipUpdateState ownShipUpdate;
    ResetOwnShipUpdate(ownShipUpdate);
    EXPECT_EQ(TicksUntilDue(ownShipUpdate, false, 58.9), 23) << "the first update without fixes";
    // Set by hand before each run, because the state still holds what the previous run left. From
    // 8, one step per tick reaches 0 on the 8th tick, enough with a fix, and -3 on the 11th, where
    // the update runs without one.
    ownShipUpdate.OwnShipUpdateCountdown = 8;
    EXPECT_EQ(TicksUntilDue(ownShipUpdate, false, 58.9), 11) << "every 1.1 s without fixes";
    ownShipUpdate.OwnShipUpdateCountdown = 8;
    EXPECT_EQ(TicksUntilDue(ownShipUpdate, true, 58.9), 8) << "a fix lets it run on the 8th tick";
    ownShipUpdate.OwnShipUpdateCountdown = 8;
    EXPECT_EQ(TicksUntilDue(ownShipUpdate, true, 90.0), -1) << "a latitude of 90 degrees holds it back";
    // The refused run used all 40 ticks, which without a floor would have taken the countdown from
    // 8 to -32.
    EXPECT_EQ(ownShipUpdate.OwnShipUpdateCountdown, -5) << "the countdown stops at -5";
}

// Drives RunMainCycle with no form behind it. A test assigns its sensor slots to a port, opens
// that port, enables its input, writes sentences and then ticks until the expected state shows.
// The results land in globals that outlive a test, so SetUp puts them back to a known start.
class MainCycleTest : public sensortest::SerialPortFixture {
protected:
    void SetUp() override
    {
        SerialPortFixture::SetUp();
        ResetOwnShipUpdate(ownShipUpdate_);
        ClearSensorFixes();
        // Tests wait for a non-zero talkerIndex or heading; values left by an earlier test would
        // end such a wait before the new sentence is read.
        OwnShipState = OwnShipSensorState{};
        SharedTables.OwnShipPosition = {};
        // Age 0 counts as stale, so no position sensor can be chosen until a sentence has come in
        // or a test sets an age.
        for (int& age : SensorData.SensorDataAge)
            age = 0;
        PositionSensors.PositionSourceChoice = kChoicePosition1;
        startupState.FormsCreated = true;
        mainWindowState.InitialsLoaded = false;
    }
    void TearDown() override
    {
        startupState.FormsCreated = false;
        SerialPortFixture::TearDown();
    }
    // Runs ticks until done holds (the bytes cross the pseudo-terminal on their own time).
    bool TickUntil(const std::function<bool()>& done)
    {
        // The cycle runs before the condition is asked, so `done` sees what this very tick
        // produced.
        return testsupport::WaitUntil([&] {
            RunMainCycle({}, ownShipUpdate_);
            return done();
        });
    }
    alerttest::AlertInputState input_;
    // Kept across ticks and across TickUntil calls, so the countdown carries on from one wait to
    // the next.
    OwnShipUpdateState ownShipUpdate_;
};

TEST_F(MainCycleTest, PositionSentencesMoveTheOwnShip)
{
    // Both slots listen to RMC on COM2, so one sentence supplies the position as well as course
    // and speed.
    sensortest::ConfigureSlot(kSlotPosition1, 2, kIdRmc);
    sensortest::ConfigureSlot(kSlotCogSog1, 2, kIdRmc);
    PseudoTerminal& com2 = OpenPort(2);
    // The input index counts from 0: COM2 is 1 here, and COM3 is 2 in the next test.
    SetComPortInput(1, true);

    const auto rmc = [](const char* time, const char* lat, const char* lon) {
        return sensortest::Sentence(std::string("GPRMC,") + time + ",A," + lat + ",N," + lon +
                                    ",E,12.0,045.0,131226,,,A");
    };
    // Data ages count down in the one-second tick; the position stays fresh here.
    ASSERT_TRUE(com2.Write(rmc("120000", "5854.0080", "01039.7030")));
    ASSERT_TRUE(TickUntil([] {
        return PositionSensors.PositionSensorRecords[0].latitude != 0 && OwnShipState.talkerIndex != 0;
    }));
    EXPECT_EQ(PositionSensors.SelectedPositionSource.SelectedPositionSensor, 0);
    // The sentence carries degrees and minutes: 5854.0080 is 58 + 54.0080 / 60 = 58.9001333, and
    // 01039.7030 is 10 + 39.7030 / 60 = 10.6617167.
    EXPECT_NEAR(OwnShipState.latitude, 58.9001333, 1e-5);
    EXPECT_NEAR(OwnShipState.longitude, 10.6617167, 1e-5);
    EXPECT_NEAR(nrm2deg(SharedTables.OwnShipPosition.lat), 58.9001333, 1e-3);

    // A later fix further north-east: the own ship follows at the next update.
    ASSERT_TRUE(com2.Write(rmc("120100", "5854.1500", "01039.9000")));
    // The limit lies between the first fix at 58.9001 and the second at 58 + 54.15 / 60 = 58.9025,
    // so the old position cannot end the wait.
    ASSERT_TRUE(TickUntil([] { return nrm2deg(SharedTables.OwnShipPosition.lat) > 58.9020; }));
    EXPECT_NEAR(nrm2deg(SharedTables.OwnShipPosition.lat), 58.9025, 1e-3);
    EXPECT_NEAR(nrm2deg(SharedTables.OwnShipPosition.lon), 10.665, 1e-3);
}

TEST_F(MainCycleTest, SimulatedShipSetsPositionCourseAndHeading)
{
    // Three slots share one port and each takes its own sentence type: GGA for position, VTG for
    // course and speed, HDT for heading.
    sensortest::ConfigureSlot(kSlotPosition1, 3, kIdGga);
    sensortest::ConfigureSlot(kSlotCogSog1, 3, kIdVtg);
    sensortest::ConfigureSlot(kSlotHeading1, 3, kIdHdt);
    PseudoTerminal& com3 = OpenPort(3);
    SetComPortInput(2, true);

    // Longitude comes before latitude, then course, speed and heading. Course and heading differ
    // by 3 degrees, so mixing them up would fail the checks below.
    shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
    const std::time_t t0 = 1'797'163'200; // 2026-12-13 12:00:00 UTC
    ASSERT_TRUE(com3.Write(shipsim::Sentences(ship, t0)));
    ASSERT_TRUE(TickUntil([] { return OwnShipState.talkerIndex != 0 && OwnShipState.heading != 0.0f; }));
    EXPECT_NEAR(OwnShipState.latitude, 58.9001333, 1e-5);
    EXPECT_NEAR(OwnShipState.longitude, 10.6617167, 1e-5);
    EXPECT_FLOAT_EQ(OwnShipState.heading, 318.0f);
    // Speed travels in another sentence than position and heading and may be read a tick later,
    // hence a wait of its own. The course comes with it.
    ASSERT_TRUE(TickUntil([] { return OwnShipState.sog == 12.0f; }));
    EXPECT_FLOAT_EQ(OwnShipState.cog, 315.0f);

    // Ten minutes on: 2 NM to the north-west.
    ship = shipsim::Advance(ship, 600.0);
    ASSERT_TRUE(com3.Write(shipsim::Sentences(ship, t0 + 600)));
    ASSERT_TRUE(TickUntil([] { return nrm2deg(SharedTables.OwnShipPosition.lat) > 58.92; }));
    // 12 kn for 600 s is 2 NM; its northward part is 2 * cos 45° / 60 = 0.0236 degree, giving
    // about 58.9237.
    EXPECT_NEAR(nrm2deg(SharedTables.OwnShipPosition.lat), 58.9001333 + 2 * std::cos(M_PI / 4) / 60, 1e-3);
    // The westward part is also 0.0236 degree of arc, but divided by the cosine of the latitude it
    // becomes about 0.046 degree of longitude, ending near 10.616.
    EXPECT_LT(nrm2deg(SharedTables.OwnShipPosition.lon), 10.64);
}

TEST_F(MainCycleTest, StaleSensorFallsBackToDeadReckoningFromItsLastFix)
{
    // No port is used here: the fix is written straight into the record, and the ages set below
    // decide alone whether sensor 1 counts as fresh.
    OwnShipState.talkerIndex = 1;
    // Records hold positions in the unit of deg2nrm, not in degrees. Index 0 is sensor 1 and index
    // 2 is dead reckoning, matching the source numbers.
    PositionSensors.PositionSensorRecords[0].latitude = deg2nrm(58.9);
    PositionSensors.PositionSensorRecords[0].longitude = deg2nrm(10.66);
    PositionSensors.PositionSensorRecords[0].talkerIndex = 1;
    // Dead reckoning alone is no running positioning; the first sensor chosen is, for the rest of the run.
    RunOwnShipUpdate(ownShipUpdate_, nullptr, nullptr, false);
    EXPECT_EQ(PositionSensors.SelectedPositionSource.SelectedPositionSensor, 2);
    EXPECT_FALSE(mainWindowState.PositioningRunning);
    SensorData.SensorDataAge[kAgePosition1] = 5;
    RunOwnShipUpdate(ownShipUpdate_, nullptr, nullptr, false);
    EXPECT_EQ(PositionSensors.SelectedPositionSource.SelectedPositionSensor, 0);
    EXPECT_TRUE(mainWindowState.PositioningRunning);

    SensorData.SensorDataAge[kAgePosition1] = 0;
    RunOwnShipUpdate(ownShipUpdate_, nullptr, nullptr, false);
    EXPECT_EQ(PositionSensors.SelectedPositionSource.SelectedPositionSensor, 2);
    EXPECT_NEAR(nrm2deg(PositionSensors.PositionSensorRecords[2].latitude), 58.9, 1e-4)
        << "dead reckoning starts at the fix";
    EXPECT_TRUE(mainWindowState.PositioningRunning);
    // Besides the state passed in, the reset also clears the global PositioningRunning flag, which
    // falling back to dead reckoning left set.
    ResetOwnShipUpdate(ownShipUpdate_);
    EXPECT_FALSE(mainWindowState.PositioningRunning);
}

} // namespace
