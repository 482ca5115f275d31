// Supervision alerts raised and cleared as sensors are lost and return, the start-up grace period and the
// chart-area alert switches.
#include "alerts/tests/AlarmTestSupport.h"

#include "sensors/OutputSettings.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "sensors/TrackControlState.h"
#include "state/SetupParameters.h"

#include <set>

using namespace alerttest;

namespace {

// Drives the alert manager through sensor losses and returns, and compares what its alert list
// holds afterwards. MarkSensorData gives a slot an age in seconds, CountDown lowers the ages one
// second at a time, and a slot that reaches zero counts as lost until it is marked again. The
// ages, settings and position records are globals, so within one test they carry over from step to
// step. Configure therefore belongs before the first marked slot: it resets the manager and sets
// the values on which the choice of alerts depends.
class AlarmSupervisionTest : public AlarmTest {
protected:
    // The manager is reset first because one test runs many configurations on the same fixture:
    // the second scenario ends with 559 active, and the third expects no active alert after its
    // first step. The sensor ages are not touched here.
    void Configure(bool legacy, bool trackControl, int apType, char trackMode)
    {
        manager_.Reset(legacy);
        OutputSettings.TrackControlAvailable = trackControl;
        SetupParameters.tc_ap_type = static_cast<std::uint8_t>(apType);
        TrackControl.TrackControlMode = trackMode;
    }
    // The identifiers of the alerts that are active (raised and not rectified).
    std::set<int> ActiveIds() const
    {
        // A set holds each identifier once, so two active alerts that differ only in their target
        // look like one here.
        std::set<int> ids;
        for (const TAlarm& a : manager_.Alerts)
            if (a.Active)
                ids.insert(a.Id);
        return ids;
    }
    // Static because the ages it lowers are global and need nothing from the fixture.
    static void CountDown(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            CountDownSensorDataAges();
    }
};

struct StepAlarmSupervisionTest {
    int slot; // MarkSensorData(slot, age) when age > 0; otherwise count down -age seconds
    int age;
    // This is the complete set, so an unexpected alert fails the step just as a missing one does.
    std::set<int> active; // identifiers active afterwards
};

// The four values after the name go to Configure unchanged; each step then continues from the
// state the step before it left.
struct ScenarioAlarmSupervisionTest {
    const char* name;
    bool legacy;
    bool trackControl;
    int apType;
    char trackMode;
    std::vector<StepAlarmSupervisionTest> steps;
};

TEST_F(AlarmSupervisionTest, AlertsFollowLostAndReturningSensors)
{
    // In the second scenario slots 0 and 1 start at 3 and 5. After three seconds slot 0 is at zero
    // and 558 is raised; two seconds later slot 1 is at zero too, and 284, 559 and 562 join. New
    // data in slot 0 then ends 284, 558 and 562, while 559 stays because slot 1 is still lost.
    const ScenarioAlarmSupervisionTest scenarios[] = {
        {"position 1 in bridge alert mode without track control",
         false,
         false,
         0,
         '-',
         {{0, 10, {}}, {0, -10, {558}}, {0, 10, {}}}},
        {"both positions lost under track control",
         false,
         true,
         2,
         'T',
         {{0, 3, {}}, {1, 5, {}}, {0, -3, {558}}, {0, -2, {284, 558, 559, 562}}, {0, 10, {559}}}},
        {"position 1 with legacy identifiers",
         true,
         false,
         0,
         '-',
         {{0, 10, {}}, {0, -10, {263}}, {0, 10, {}}}},
        {"heading 1 lost while heading 2 is fine, then heading 2",
         false,
         false,
         0,
         '-',
         {{4, 10, {}}, {5, 20, {}}, {0, -10, {1035}}, {0, -10, {528, 1035}}, {4, 10, {528}}}},
        {"heading 1 lost after heading 2",
         false,
         false,
         0,
         '-',
         {{4, 20, {}}, {5, 10, {}}, {0, -10, {1036}}, {0, -10, {527, 1036}}}},
        {"heading with the older autopilots",
         false,
         true,
         1,
         '-',
         {{4, 10, {}}, {0, -10, {274}}, {4, 10, {}}}},
        {"all headings lost under track control",
         false,
         true,
         2,
         'T',
         // In the same second heading 1 is counted out first, while heading 2 still has data.
         {{4, 5, {}}, {5, 5, {}}, {0, -5, {285, 528, 1035}}, {4, 10, {528}}}},
        {"course and speed only with legacy identifiers",
         true,
         false,
         0,
         '-',
         {{2, 10, {}}, {3, 10, {}}, {0, -10, {525, 526}}, {2, 10, {526}}}},
        {"course and speed in bridge alert mode", false, false, 0, '-', {{2, 10, {}}, {0, -10, {}}}},
        {"speed log without track control",
         false,
         false,
         0,
         '-',
         {{6, 10, {}}, {0, -10, {529}}, {6, 10, {}}}},
        {"speed log in track mode", false, true, 2, 'T', {{6, 10, {}}, {0, -10, {276, 562}}, {6, 10, {}}}},
        {"relative wind and the BAM heartbeat",
         false,
         false,
         0,
         '-',
         {{13, 10, {}}, {20, 5, {}}, {0, -10, {536, 557}}, {20, 30, {536}}}},
        {"autopilot data in track mode",
         false,
         true,
         2,
         'T',
         {{16, 10, {}}, {0, -10, {560, 565}}, {16, 10, {560}}}},
        {"autopilot alert sentences", false, true, 2, '-', {{23, 35, {}}, {0, -35, {566}}, {23, 35, {}}}},
        {"depth is not supervised by alerts", false, false, 0, '-', {{12, 10, {}}, {0, -10, {}}}},
    };
    for (const ScenarioAlarmSupervisionTest& sc : scenarios) {
        Configure(sc.legacy, sc.trackControl, sc.apType, sc.trackMode);
        // Configure leaves the ages alone, so they are cleared here. Otherwise the 10 seconds the
        // third scenario leaves in slot 0 would run out in the fourth one's first countdown and
        // add a position alert to the expected heading alert.
        std::fill(std::begin(SensorData.SensorDataAge), std::end(SensorData.SensorDataAge), 0);
        int n = 0;
        for (const StepAlarmSupervisionTest& s : sc.steps) {
            // Steps are numbered from 0, so a failure names the scenario and the place of the step
            // in its list.
            SCOPED_TRACE(std::string(sc.name) + ", step " + std::to_string(n++));
            // The sign selects the action: {0, -10, ...} counts the ages down ten times, and its
            // slot number is not used.
            if (s.age > 0)
                MarkSensorData(s.slot, s.age);
            else
                CountDown(-s.age);
            EXPECT_EQ(ActiveIds(), s.active);
        }
    }
}

// Slot 1 runs out after two seconds, which must blank the second position record, rectify 272 and
// raise 264. The fixture starts the manager with legacy identifiers, hence 264 here and not the
// 559 of the scenarios above.
TEST_F(AlarmSupervisionTest, LostPositionResetsTheSensorRecord)
{
    PositionSensors.PositionSensorRecords[1].fixQuality = 2;
    PositionSensors.PositionSensorRecords[1].status = 'A';
    // Raised by hand so that the loss has something to rectify. It is left unacknowledged, which
    // keeps it in the list once rectified, so Find still returns it below.
    manager_.Raise(1272, 272);
    MarkSensorData(1, 2);
    CountDown(2);
    EXPECT_EQ(PositionSensors.PositionSensorRecords[1].fixQuality, 0);
    EXPECT_EQ(PositionSensors.PositionSensorRecords[1].status, ' ');
    EXPECT_FALSE(Find(272)->Active);
    EXPECT_EQ(Find(264)->Text, "Lost Sensor Position 2");
}

TEST_F(AlarmSupervisionTest, LostTargetsAndTheAisAlert)
{
    std::vector<int> lost;
    // The first link is told the slot whose targets are lost; the other two stay empty because
    // this test does not watch them.
    manager_.SetLinks({[&](int slot) { lost.push_back(slot); }, {}, {}});
    MarkSensorData(kAgeRadarTargets2, 5);
    CountDown(5);
    EXPECT_EQ(lost, std::vector<int>{kAgeRadarTargets2});
    EXPECT_TRUE(manager_.Alerts.empty());

    manager_.SetSensorPresent(kAgeAis, true); // present without AIS data: no alert either way
    // No AIS data has been received yet, so this raises no alert, but the link is still called.
    // That is the first of the two kAgeAis entries expected below; the second comes from the
    // countdown.
    manager_.SetSensorPresent(kAgeAis, false);
    EXPECT_TRUE(manager_.Alerts.empty());
    MarkSensorData(kAgeAis, 180);
    EXPECT_TRUE(SensorData.AisReceived);
    CountDown(180);
    ASSERT_NE(Find(534), nullptr);
    // The key is the identifier plus 3000 here, whereas the alerts raised by hand in these tests
    // use plus 1000 (1272 for 272).
    EXPECT_EQ(Find(534)->Key, 3534);
    EXPECT_EQ(lost, (std::vector<int>{kAgeRadarTargets2, kAgeAis, kAgeAis})); // lost targets either way
    MarkSensorData(kAgeAis, 180);
    EXPECT_FALSE(Find(534)->Active);
}

// One lost slot has several effects that must happen together: the remote system's flag drops, 562
// is rectified, and 565 and 560 are raised.
TEST_F(AlarmSupervisionTest, AutopilotLossEndsTheRemoteAlertSystem)
{
    Configure(false, true, 2, 'T');
    manager_.RemoteAlertSystem = true;
    // 562 has to be in the list before the loss, otherwise the check that it is no longer active
    // would dereference null.
    manager_.Raise(1562, 562);
    MarkSensorData(kAgeAutopilotStatus, 3);
    CountDown(3);
    EXPECT_FALSE(manager_.RemoteAlertSystem);
    EXPECT_FALSE(Find(562)->Active);
    EXPECT_EQ(Find(565)->Text, "Autopilot data lost");
    EXPECT_NE(Find(560), nullptr);
}

// The same loss is played twice and only monitor_alarm differs, so the alert can be put down to
// that setting.
TEST_F(AlarmSupervisionTest, MonitorLinkOnlyWhenSupervised)
{
    MarkSensorData(kAgeBridgeMonitor, 2);
    CountDown(2);
    EXPECT_TRUE(manager_.Alerts.empty());
    AlertSettings.monitor_alarm = true;
    // The first countdown used the slot up, so it needs a new age before it can be lost a second
    // time.
    MarkSensorData(kAgeBridgeMonitor, 2);
    CountDown(2);
    ASSERT_NE(Find(273), nullptr);
    EXPECT_EQ(Find(273)->Text, "Lost monitor control and alert buzzer");
}

TEST_F(AlarmSupervisionTest, SlotStatesAndTheirLimits)
{
    EXPECT_FALSE(manager_.IsSensorPresent(3));
    manager_.SetSensorPresent(3, true);
    EXPECT_TRUE(manager_.IsSensorPresent(3));
    // Slots run from 0 to 23. Writes just outside, at -1 and 24, are ignored, and reading those
    // slots gives false.
    manager_.SetSensorPresent(-1, true);
    manager_.SetSensorPresent(24, true);
    EXPECT_FALSE(manager_.IsSensorPresent(24));
    EXPECT_FALSE(manager_.IsSensorPresent(-1));
    manager_.Reset(true);
    EXPECT_FALSE(manager_.IsSensorPresent(3));
}

// Probes the period at 4 and at 6 seconds on the test's own clock; the fifth second itself is not
// pinned down.
TEST_F(AlarmSupervisionTest, StartupPeriodLastsFiveSeconds)
{
    manager_.Reset(true);
    EXPECT_TRUE(manager_.IsStartupPeriod());
    Advance(4);
    EXPECT_TRUE(manager_.IsStartupPeriod());
    Advance(2);
    EXPECT_FALSE(manager_.IsStartupPeriod());
}

TEST_F(AlarmSupervisionTest, AreaSwitchesRemoveTheAlertsOfTheFormGivenUp)
{
    manager_.SetOutputMode(2);
    // The target key tells alerts with the same identifier apart, so the two raises of 524 below
    // make two entries, not one.
    const AlarmTargetKey area1{1}, area2{2};
    manager_.Raise(1524, 524, "", &area1);
    manager_.Raise(1524, 524, "", &area2);
    manager_.Raise(2034, 1034, "", &area1);
    // Empties the queue of the announcements made by the three raises, so the sentences counted
    // later come from the switch alone.
    TakeAlarmPort();
    manager_.SetSpecialAreaAsWarning(true); // unchanged: nothing
    EXPECT_EQ(manager_.Alerts.size(), 3u);
    manager_.SetSpecialAreaAsWarning(false);
    EXPECT_FALSE(manager_.SpecialAreaAsWarning);
    // Both 524 warnings are gone although nobody acknowledged them; what remains is 1034, which
    // belongs to the hazard switch.
    ASSERT_EQ(manager_.Alerts.size(), 1u);
    int finalAlfs = 0;
    // Matching the first of two sentences counts each removed alert once. State N reports it as
    // normal, and 10524 is the identifier 524 plus 10000.
    for (const std::string& s : TakeAlarmPort())
        if (s.rfind("$EIALF,2,1,", 0) == 0 && s.find(",W,N,VRL,10524,") != std::string::npos)
            ++finalAlfs;
    EXPECT_EQ(finalAlfs, 2);
    manager_.SetHazardAsWarning(true);
    EXPECT_TRUE(manager_.Alerts.empty());
}

} // namespace
