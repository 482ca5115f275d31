// What the sensor input reports to the alert manager: data ages, alert sentences from their ports, sensor
// alerts raised and cleared by the sentences, the alarm contact input and the autopilot's edition check.
#include "alerts/tests/SensorInputAlerts.h"

#include "devtools/testsupport/TestSupport.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInput.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceByteSource.h"
#include "sensors/SentenceContext.h"
#include "sensors/SerialPortTable.h"
#include "sensors/StatusSentences.h"
#include "sensors/TrackControlState.h"
#include "sensors/tests/AutopilotPanelFixture.h"
#include "sensors/tests/BytePort.h"
#include "sensors/tests/SensorTestSupport.h"
#include "sensors/tests/SerialTestSupport.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace alerttest;
using namespace sensortest;

namespace {

// Each test feeds whole sentences to a port and then compares the global records that the sensor
// input fills with the alert list of a real alert manager. AlertInputState has to exist before the
// first sentence, because it resets the alert settings and points AlarmMgr at its own manager;
// tests that loop over independent cases build a new one per case. Port numbers come in two forms:
// Feed and port_alarm count from 0, ConfigureSlot and ins_port from 1, so a slot on port 3 is fed
// through Feed(2).
TEST(SensorDataAgeTest, MarkReportsPresentAndCountDownReportsLost)
{
    AlertInputState state;
    MarkSensorData(kAgeDepth, 2);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeDepth], 2);
    EXPECT_TRUE(state.alarms.IsSensorPresent(kAgeDepth));

    // The result is a bit mask of the ages that reach 0 in this very step. Going from 2 to 1
    // leaves the bit clear and the sensor present.
    unsigned reached = CountDownSensorDataAges();
    EXPECT_EQ(SensorData.SensorDataAge[kAgeDepth], 1);
    EXPECT_EQ(reached & (1u << kAgeDepth), 0u);
    EXPECT_TRUE(state.alarms.IsSensorPresent(kAgeDepth));

    // The step from 1 to 0 sets the bit and reports the sensor lost.
    reached = CountDownSensorDataAges();
    EXPECT_EQ(SensorData.SensorDataAge[kAgeDepth], 0);
    EXPECT_NE(reached & (1u << kAgeDepth), 0u);
    EXPECT_FALSE(state.alarms.IsSensorPresent(kAgeDepth));

    // The first of these steps goes from 0 to -1, the second must not go on to -2.
    CountDownSensorDataAges();
    CountDownSensorDataAges();
    EXPECT_EQ(SensorData.SensorDataAge[kAgeDepth], -1); // the count stops at -1
}

TEST(SensorDataAgeTest, MarkWithoutSecondsOrOutsideTheTable)
{
    AlertInputState state;
    MarkSensorData(kAgeWind, 0);
    EXPECT_FALSE(state.alarms.IsSensorPresent(kAgeWind)); // no data: not reported present
    // These are the indexes just below and just past the table. Nothing is expected of them except
    // that the calls return.
    MarkSensorData(-1, 10);
    MarkSensorData(kSensorDataAgeCount, 10);
    AlarmMgr = nullptr;
    MarkSensorData(kAgeWind, 30); // works without an alert manager
    EXPECT_EQ(SensorData.SensorDataAge[kAgeWind], 30);
}

TEST(StatusSentencesTest, StatusRunsOutWhenBothCountsHaveRunOut)
{
    // This test does without AlertInputState, so it installs its own manager and has to take it
    // out again at the end.
    AlarmManager alarms{false};
    alarms.SetClock([] { return 46000.5; });
    AlarmMgr = &alarms;
    // Looks for the Id, not the Key that AlertActive compares, and also finds an alert that is no
    // longer active.
    auto raised = [&] {
        for (const TAlarm& a : alarms.Alerts)
            if (a.Id == 1038)
                return true;
        return false;
    };

    DispatcherHandlers.NavigationStatus = NavigationStatusRecord{};
    ASSERT_TRUE(ParseNsr("$INNSR,P,A,P,A,P,A,P,A,P,A,W,P,A", DispatcherHandlers.NavigationStatus));
    // The parsed report starts the integrity count at 70. With the heartbeat at 80, the two counts
    // run out ten steps apart and can be told apart.
    DispatcherHandlers.NavigationStatus.heartbeatCountdown = 80; // the heartbeat outlives the status report
    for (int second = 0; second < 70; ++second)
        CountDownNavigationStatus();
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.integrityCountdown, 0);
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.letters[0], 'P') << "the heartbeat still runs";
    EXPECT_FALSE(raised());
    // The heartbeat has 10 left after the first 70 steps, so these ten bring it to 0. Only then do
    // the letters fall to N and the alert appear.
    for (int second = 0; second < 10; ++second)
        CountDownNavigationStatus();
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.heartbeatCountdown, 0);
    EXPECT_EQ(std::string(DispatcherHandlers.NavigationStatus.letters, 13), std::string(13, 'N'));
    EXPECT_TRUE(raised());

    // The manager is local to this test, so the global pointer must not outlive it.
    DispatcherHandlers.NavigationStatus = NavigationStatusRecord{};
    AlarmMgr = nullptr;
}

TEST(AlertSentenceTest, AckWithoutNumberIsTheKeepAlive)
{
    // With the option off, an empty number restarts the keep-alive at 59 and passes nothing on.
    // With the option on, the same sentence is passed on as number -1 and the keep-alive stays at
    // 0. A null passedOn means that the manager must receive nothing.
    struct Case {
        bool option;
        const char* body;
        int keepAlive;
        const char* passedOn;
    } cases[] = {
        {false, "XXACK,", 59, nullptr},
        {false, "XXACK,123", 0, "ACK 123"},
        {true, "XXACK,", 0, "ACK -1"},
    };
    for (const Case& c : cases) {
        // A new state per case keeps the 59 of the first case and the received sentences out of
        // the next one.
        AlertInputState state;
        SetupParameters.port_alarm = 0;
        // With 1 the alarm port takes sentences; the contact input tests further down set 0.
        SetupParameters.alarm_com_type = 1;
        SensorInputSettings.alarm_receive_ack_silence = c.option;
        Feed(0, Sentence(c.body));
        EXPECT_EQ(SensorData.SensorDataAge[kAgeAlarmKeepAlive], c.keepAlive) << c.body;
        if (c.passedOn) {
            ASSERT_EQ(state.alarms.ReceivedSentences().size(), 1u);
            EXPECT_EQ(state.alarms.ReceivedSentences()[0], c.passedOn);
        } else {
            EXPECT_TRUE(state.alarms.ReceivedSentences().empty());
        }
    }
}

TEST(AlertSentenceTest, HeartbeatFromTheAlarmPortAndTheIns)
{
    AlertInputState state;
    SetupParameters.port_alarm = 2;
    SetupParameters.alarm_com_type = 1;
    SensorInputSettings.ins_port = 4;
    Feed(2, Sentence("ALHBT,60,A,3"));
    ASSERT_EQ(state.alarms.ReceivedSentences().size(), 1u);
    EXPECT_EQ(state.alarms.ReceivedSentences()[0], "HBT 60 A 3");
    // The interval of 60 in the sentence gives a watchdog of 70.
    EXPECT_EQ(SensorData.SensorDataAge[kAgeHeartbeatWatchdog], 70);
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.heartbeatCountdown,
              -1); // the alarm port's heartbeat is not the INS's
    // Port index 3 is the INS, since ins_port is 4 and counts from 1. The interval of 10.5 gives a
    // count of 21, twice its value.
    Feed(3, Sentence("INHBT,10.5,A,1") + Sentence("INNSR,P,A,F,V,D,N,N,A,P,A,W,P,A"));
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.heartbeatCountdown, 21);
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.integrityCountdown, 70);
    // The letters are not kept in sentence order. F and V, the third and fourth fields, come
    // first, while D and N, the fifth and sixth, end up ninth and tenth.
    EXPECT_EQ(std::string(DispatcherHandlers.NavigationStatus.letters, 13), "FVNAPAPADNWPA");
    // A low value that an accepted heartbeat would overwrite, so the unchanged 3 shows that the
    // next sentence was ignored.
    DispatcherHandlers.NavigationStatus.heartbeatCountdown = 3;
    Feed(1, Sentence("INHBT,10,A,1")); // not the INS source
    EXPECT_EQ(DispatcherHandlers.NavigationStatus.heartbeatCountdown, 3);
}

TEST(SlotCheckTest, AlertSentencesOnlyFromTheirPorts)
{
    AlertInputState state;
    ConfigureSlot(kSlotAutopilot, 3, 0);
    SetupParameters.port_alarm = 1; // COM2, 0-based
    SetupParameters.alarm_com_type = 1;
    // Port 0 is neither the autopilot's nor the alarm port, so all three sentences must be
    // dropped.
    Feed(0, Sentence("APALF,1,0,0,120000.00,W,A,V,,192,1,1,0,Heading lost") +
                Sentence("XXACN,120000,,192,1,A,C") + Sentence("XXACK,12"));
    EXPECT_TRUE(state.alarms.ReceivedSentences().empty());
    Feed(2, Sentence("APALF,1,0,0,120000.00,W,A,V,,192,1,1,0,Heading lost"));
    Feed(1, Sentence("XXACN,120000,,192,1,A,C") + Sentence("XXACK,12"));
    ASSERT_EQ(state.alarms.ReceivedSentences().size(), 3u);
    // ALF and ACN reach the manager with their sentence text, ACK with its number only.
    EXPECT_EQ(state.alarms.ReceivedSentences()[0],
              "ALF $APALF,1,0,0,120000.00,W,A,V,,192,1,1,0,Heading lost");
    EXPECT_EQ(state.alarms.ReceivedSentences()[1], "ACN $XXACN,120000,,192,1,A,C");
    EXPECT_EQ(state.alarms.ReceivedSentences()[2], "ACK 12");
    EXPECT_EQ(SensorData.SensorDataAge[kAgeAutopilotAlerts], 35);
}

TEST(SpeedLogTest, VhwHeadingAndSpeed)
{
    AlertInputState state;
    // Both slots listen to the same port and sentence type, so one VHW has to serve heading and
    // speed.
    ConfigureSlot(kSlotHeading1, 1, kIdHeadingVhw);
    ConfigureSlot(kSlotSpeedLog, 1, kIdLogVhw);
    SensorData.SensorDataAge[kAgeSpeedLog] = -1;
    // Both alerts are active before the sentence arrives; the check that none is left shows that
    // it cleared them.
    state.alarms.Raise(1276, 276);
    state.alarms.Raise(1529, 529);
    // The result names only the stored heading, although the speed is stored too.
    const int flags = Feed(0, Sentence("VWVHW,45.0,T,43.0,M,12.5,N,23.1,K"));
    EXPECT_EQ(flags, kResultHeadingStored);
    EXPECT_FLOAT_EQ(OwnShipState.heading, 45.0f);
    EXPECT_FLOAT_EQ(OwnShipState.headingCopy, 0.0f); // VHW leaves the heading copy alone
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 12.5f);
    EXPECT_EQ(OwnShipState.speedLogAge, 10);
    EXPECT_EQ(SensorData.SensorDataAge[kAgeSpeedLog], 10);
    EXPECT_FALSE(AnyAlertActive(state.alarms));

    // A speed log without heading keeps the heading; an invalid heading ends the sentence, speed included.
    Feed(0, Sentence("VWVHW,,T,,M,06.11,N,11.31,K"));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 45.0f);
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 6.11f);
    // The speed of 7.00 is valid by itself but stays unread after the heading of 400, so 6.11
    // remains.
    Feed(0, Sentence("VWVHW,400.0,T,,M,07.00,N,,K"));
    EXPECT_FLOAT_EQ(OwnShipState.heading, 45.0f);
    EXPECT_FLOAT_EQ(OwnShipState.speedThroughWater, 6.11f);
}

TEST(DepthTest, DptAndDbt)
{
    // The depth is the reading less the transducer depth plus the draught: 10.0 with 20 and 50
    // decimetres gives 10 - 2 + 5 = 13 m. A negative DPT offset takes the place of the configured
    // transducer depth, so -1.5 gives 13.5 m. It also raises 1552, as it differs from 2.0 by more
    // than 0.1. DBT falls back from metres to feet and then to fathoms when a value is empty or
    // zero: 10 feet give 3.048 m, 2 fathoms 3.6576 m.
    struct Case {
        const char* body;
        int id;
        int transducer, draught; // decimetres
        bool stored;
        float depth;
        bool alert552;
    } cases[] = {
        {"SDDPT,10.0,0.5", kIdDpt, 20, 50, true, 10.0f - 2.0f + 5.0f, false},
        {"SDDPT,10.0,-1.5", kIdDpt, 20, 50, true, 10.0f - 1.5f + 5.0f, true},    // contradicts the set-up
        {"SDDPT,10.0,-2.05", kIdDpt, 20, 50, true, 10.0f - 2.05f + 5.0f, false}, // within 0.1 m
        {"SDDPT,10.0,-1.5", kIdDpt, 0, 50, true, 10.0f - 1.5f + 5.0f, false},    // nothing configured
        {"SDDPT,,0.4", kIdDpt, 20, 50, false, 0.0f, false},                      // no bottom
        {"SDDBT,32.8,f,10.0,M,5.5,F", kIdDbt, 10, 40, true, 10.0f - 1.0f + 4.0f, false},
        {"SDDBT,10.0,f,0.0,M,0.0,F", kIdDbt, 0, 0, true, 3.048f, false},
        {"SDDBT,,f,,M,2.0,F", kIdDbt, 0, 0, true, 3.6576f, false},
        {"SDDBT,,f,,M,,F", kIdDbt, 0, 0, false, 0.0f, false},
        {"SDDBT,10.0,f,3.0,M,0.0,F", kIdDpt, 0, 0, false, 0.0f, false}, // slot wants DPT
    };
    for (const Case& c : cases) {
        AlertInputState state;
        ConfigureSlot(kSlotDepth, 1, c.id);
        SetupParameters.boat_transducer = c.transducer;
        SetupParameters.draught = c.draught;
        Feed(0, Sentence(c.body));
        EXPECT_NEAR(OwnShipState.depth, c.depth, 1e-4) << c.body;
        // A stored depth starts its age at 30; a rejected sentence leaves both depth and age at 0.
        EXPECT_EQ(OwnShipState.depthAge, c.stored ? 30 : 0) << c.body;
        EXPECT_EQ(AlertActive(state.alarms, 1552), c.alert552) << c.body;
    }
}

// The state member is built before the constructor body runs, so the slots are configured on top
// of the reset state and are not wiped by it.
class PositionRecordTest : public ::testing::Test {
protected:
    PositionRecordTest()
    {
        ConfigureSlot(kSlotPosition1, 1, kIdGga);
        ConfigureSlot(kSlotPosition2, 2, kIdGga);
    }
    AlertInputState state;
};

TEST_F(PositionRecordTest, WrongDatumIsReportedOnceAndClearedOnce)
{
    // The steps form one sequence in which alerts carry over. W72 raises 1265 only once the
    // position has a live age, and 999 keeps it active. P90 from the second source adds 1266, and
    // W84 then clears only the alert of the source that sent it.
    struct Step {
        int source;
        const char* datum;
        int age;
        bool alert265;
        bool alert266;
    } steps[] = {
        {0, "W84", 10, false, false}, {0, "W72", 0, false, false}, // no live position: nothing yet
        {0, "W72", 10, true, false},  {0, "999", 10, true, false},  {1, "P90", 10, true, true},
        {0, "W84", 10, false, true},  {1, "W84", 10, false, false},
    };
    for (const Step& s : steps) {
        // Both ages are set alike, so only the port of the sentence decides which alert changes.
        SensorData.SensorDataAge[kAgePosition1] = s.age;
        SensorData.SensorDataAge[kAgePosition2] = s.age;
        Feed(s.source, Sentence(std::string("GPDTM,") + s.datum + ",,0.0,N,0.0,E,0.0,W84"));
        EXPECT_EQ(AlertActive(state.alarms, 1265), s.alert265) << s.datum;
        EXPECT_EQ(AlertActive(state.alarms, 1266), s.alert266) << s.datum;
    }
    ASSERT_FALSE(AnyAlertActive(state.alarms));
}

class SensorInputTest : public ::testing::Test {
protected:
    SensorInputTest() { ConfigureSlot(kSlotHeading1, 1, kIdHdt); }
    AlertInputState state;
};

TEST_F(SensorInputTest, AlarmContactPortSilencesOnBytesOrLineErrors)
{
    BytePort port;
    SetSentenceByteSource(3, &port);
    SetupParameters.port_alarm = 3;
    SetupParameters.alarm_com_type = 0;
    // Received bytes or line errors each count as the contact. With remote_silence the alarm is
    // silenced and no key press is counted; without it the key press is counted and the alarm
    // stays unsilenced.
    struct Case {
        std::uint32_t errors;
        const char* bytes;
        bool remoteSilence;
        int silences, keyPresses;
    } cases[] = {
        {0, "", false, 0, 0},
        {0, "x", false, 0, 1},
        {kCommFraming, "", false, 0, 1}, // a framing error with no data still counts
        {kCommBreak, "", true, 1, 0},
        {kCommParity, "$HEHDT", true, 1, 0},
    };
    for (const Case& c : cases) {
        // The cases share one state, so the count and the alert list start afresh before each,
        // with a single unsilenced alarm.
        AlertKey.AlertKeyPressCount = 0;
        state.alarms.Reset(true);
        state.alarms.Raise(1259, 259); // an alarm to silence
        SetupParameters.remote_silence = c.remoteSilence;
        port.errors = c.errors;
        port.pending = c.bytes;
        ReadComPort(3);
        ASSERT_EQ(state.alarms.Alerts.size(), 1u);
        EXPECT_EQ(state.alarms.Alerts[0].SilenceCount, c.silences) << c.errors << " " << c.bytes;
        EXPECT_EQ(AlertKey.AlertKeyPressCount, c.keyPresses) << c.errors << " " << c.bytes;
        EXPECT_TRUE(port.pending.empty());
    }
    // The bytes are discarded by purging, never read. There is one purge per case, the quiet first
    // one included.
    EXPECT_EQ(port.reads, 0);
    EXPECT_EQ(port.purges, 5);
}

class SerialInputTest : public sensortest::SerialPortFixture {
protected:
    // Being a member of the derived class, it is built after the serial port fixture and destroyed
    // before it.
    AlertInputState input_;
};

TEST_F(SerialInputTest, AlarmContactInputPurgesOnlyWhatWasReceived)
{
    SetupParameters.port_alarm = 2;
    SetupParameters.alarm_com_type = 0;
    // Port 3 here is index 2 in port_alarm and SetComPortInput.
    PseudoTerminal& contact = OpenPort(3);
    SetComPortInput(2, true);
    RecordingSerialLine* line = LineOf(3);
    ASSERT_TRUE(contact.Write("\x01"));
    // The byte takes time to pass through the pseudo terminal, so the inputs are polled until both
    // the purge and the key press show.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        ReadSentenceInputs();
        return line->InputPurgeCount() > 0 && AlertKey.AlertKeyPressCount > 0;
    }));
    EXPECT_EQ(line->PurgeCount(), 0); // the output side of the port is left alone
}

// Passing AlertInputState as the fixture's state gives these tests the alert manager as
// state.alarms.
class AutopilotStatusTest : public AutopilotPanelFixture<AlertInputState> {};

TEST_F(AutopilotStatusTest, Iec62065AutopilotMustNameItsEdition)
{
    SetupParameters.tc_ap_type = 2;
    Feed(0, Sentence("PANZSTA,T,A,,,,A,,62065ED2,1"));
    EXPECT_EQ(TrackControl.TrackControlMode, 'T');
    // An autopilot of another edition is marked once and handed back to heading control.
    Feed(0, Sentence("PANZSTA,T,A,,,,A,,OTHER,1"));
    EXPECT_EQ(TrackControl.TrackControlMode, 'X');
    EXPECT_EQ(seen.caption, "AP not IECed2");
    EXPECT_EQ(TrackControl.AutopilotPanelHighlight, 2);
    EXPECT_EQ(seen.track, 0);
    EXPECT_EQ(seen.headingCommands, 1);
    EXPECT_TRUE(AlertActive(state.alarms, 1560)) << "track control stopped";
    // Repeating the sentence must not command heading control again, so the count stays at 1.
    Feed(0, Sentence("PANZSTA,T,A,,,,A,,OTHER,1"));
    EXPECT_EQ(seen.headingCommands, 1);
}

} // namespace
