// Sensor supervision on the main window's one-second timer, fired through its timer component: the minute
// step's display dates and watchdog check, sensors falling silent, the own-ship update cadence and the
// bridge watch alarm line held in break while the operator is active.
#include "scenarios/fixture/StartupFixture.h"

#include "common/DayCountDate.h"
#include "overlays/CursorReadouts.h"
#include "platform/com/Variant.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/QtSerialLine.h"
#include "platform/serial/RecordingSerialLine.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Timers.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/SerialPortTable.h"
#include "sensors/TrackControlState.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ServiceMarkers.h"
#include "state/ShipClock.h"
#include "state/TickClock.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <mutex>

namespace {

// One minute, in days.
constexpr double kMinute = 1.0 / 1440.0;

class SecondTickPart2Test : public StartupFixture {
protected:
    void TearDown() override
    {
        SensorDateTime = {};
        ServiceMarkers.ServiceMode = false;
        ServiceMarkers.WatchdogStartedHere = false;
        CloseComPorts();
        SetSerialLineFactory({});
        StartupFixture::TearDown();
    }
    static void Tick() { Form1->iTimers1->Fire(3); }
    // A display parameter of the date-dependent display, as the view holds it.
    static double DisplayDate(MapView* view, int parameter)
    {
        Variant value;
        EXPECT_EQ(view->GetDisplayParam(parameter, &value), S_OK);
        return value.dblVal;
    }
};

TEST_F(SecondTickPart2Test, MinuteStepHandsBothViewsThePcAndTheShipDate)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    double sensorDate = 0.0;
    ASSERT_TRUE(EncodeDayCountDate(DateTimeParts{2026, 3, 4, 5, 6, 7, 0}, sensorDate));

    const struct {
        const char* what;
        SensorDateTimeRecord received;
        bool fromSensor; // else from the computer's clock with the ship's zone, or its date alone
        bool zoneApplied;
    } cases[] = {
        {"a sensor's date and time", {2026, 3, 4, 5, 6, 7}, true, false},
        {"no sensor date", {}, false, true},
        {"a sensor date that is no date", {2026, 13, 40, 5, 6, 7}, false, false},
    };
    SetupParameters.time_zone = 6; // an hour ahead of the computer
    for (const auto& c : cases) {
        SensorDateTime = c.received;
        Form1->supervision.LastTickMinute = -1;
        const double before = DayCountNow();
        Tick();
        for (MapView* view : {g_map, g_mini}) {
            EXPECT_NEAR(DisplayDate(view, 13), before, kMinute) << c.what;
            const double expected = c.fromSensor ? sensorDate : before + (c.zoneApplied ? 60 * kMinute : 0.0);
            EXPECT_NEAR(DisplayDate(view, 63), expected, kMinute) << c.what;
        }
        EXPECT_EQ(Form1->supervision.LastTickMinute, tickClock.TickLocalTime.tm_min) << c.what;
    }

    // The time-zone control's forced minute step leaves the dates alone.
    g_map->PutDisplayParam(13, Variant::R8(1.0));
    g_map->PutDisplayParam(63, Variant::R8(2.0));
    Form1->supervision.LastTickMinute = -999;
    Tick();
    EXPECT_EQ(DisplayDate(g_map, 13), 1.0);
    EXPECT_EQ(DisplayDate(g_map, 63), 2.0);
    EXPECT_EQ(Form1->supervision.LastTickMinute, tickClock.TickLocalTime.tm_min);
}

TEST_F(SecondTickPart2Test, WatchdogStartedHereIsMissedOnceAMinute)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    const bool monitorAlarm = MainIniValues.MonitorAlarm;
    MainIniValues.MonitorAlarm = true;
    ServiceMarkers.WatchdogStartedHere = true;
    // In service mode the watchdog is not expected.
    ServiceMarkers.ServiceMode = true;
    Form1->supervision.LastTickMinute = -1;
    Tick();
    EXPECT_FALSE(AlertActive(556));
    // No watchdog runs in the test.
    ServiceMarkers.ServiceMode = false;
    Form1->supervision.LastTickMinute = -1;
    Tick();
    EXPECT_TRUE(AlertActive(556));
    MainIniValues.MonitorAlarm = monitorAlarm;
}

TEST_F(SecondTickPart2Test, SilentSensorsTakeTheirReadoutsAndRelativeBearingsAway)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());

    // The heading's validity runs out: bearings and EBLs go back to true.
    OwnShipState.headingAge = 1;
    Form1->readoutUnits.CursorBearingRelative = true;
    Form1->readoutUnits.EblRelative = true;
    Tick();
    EXPECT_FALSE(Form1->readoutUnits.CursorBearingRelative);
    EXPECT_FALSE(Form1->readoutUnits.EblRelative);
    EXPECT_EQ(Form1->btnBrgTrue->text(), QStringLiteral("T"));

    // The radar cursor leaves the chart when its own validity runs out, or at once when its radar falls
    // silent.
    OwnShipState.radarCursorRange = 250;
    OwnShipState.radarCursorAge = 2;
    Tick();
    EXPECT_EQ(OwnShipState.radarCursorRange, 250);
    Tick();
    EXPECT_EQ(OwnShipState.radarCursorRange, 0);
    OwnShipState.radarCursorRange = 250;
    OwnShipState.radarCursorAge = 20;
    SensorData.SensorDataAge[kAgeRadarCursor1] = 1;
    Tick();
    EXPECT_EQ(OwnShipState.radarCursorRange, 0);

    // Position 1 falls silent after live fixes: dead reckoning shows, and a track is no longer steered.
    mainWindowState.LivePositionReceived = true;
    SensorData.SensorDataAge[kAgePosition1] = 1;
    RouteMonitor.RouteMonitoringOn = true;
    TrackControl.TrackButtonHoldOff = 0;
    Tick();
    EXPECT_TRUE(Form1->pnDR->isVisible());
    EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
    EXPECT_GE(TrackControl.TrackButtonHoldOff, 1) << "the route output's count-down";
    EXPECT_LE(TrackControl.TrackButtonHoldOff, 2);
}

TEST_F(SecondTickPart2Test, BeforeTheShipIsShownTheSensorsShowInTheReadouts)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_FALSE(mainWindowState.PositioningRunning);
    OwnShipState.cog = 45.0f;
    OwnShipState.sog = 12.3f;
    OwnShipState.heading = 123.4f;
    OwnShipState.speedThroughWater = 11.8f;
    SensorData.SensorDataAge[kAgeCogSog1] = 5;
    OwnShipState.headingAge = 5;
    OwnShipState.speedLogAge = 5;
    Tick();
    EXPECT_EQ(Form1->txCOG->text(), QString::fromLatin1("045.0 \xB0"));
    EXPECT_EQ(Form1->txSOG->text(), QStringLiteral("12.3"));
    EXPECT_EQ(Form1->txHDT->text(), QString::fromLatin1("123.4 \xB0"));
    EXPECT_EQ(Form1->txSTW->text(), QStringLiteral("11.8"));
}

TEST_F(SecondTickPart2Test, FreshFixesOfPositionOneKeepTheQuickOwnShipUpdate)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    const struct {
        int age; // before the tick, which counts it down
        bool quick;
    } cases[] = {{20, false}, {10, false}, {9, true}, {5, true}, {1, true}, {-1, false}};
    for (const auto& c : cases) {
        mainWindowState.PositioningRunning = false;
        mainWindowState.NewFixReceived = false;
        SensorData.SensorDataAge[kAgePosition1] = c.age;
        Tick();
        EXPECT_EQ(mainWindowState.NewFixReceived, c.quick) << c.age;
    }
    // A ship shown without live fixes runs on dead reckoning at the quick cadence.
    SensorData.SensorDataAge[kAgePosition1] = -1;
    mainWindowState.PositioningRunning = true;
    mainWindowState.LivePositionReceived = false;
    mainWindowState.NewFixReceived = false;
    Tick();
    EXPECT_TRUE(mainWindowState.NewFixReceived);
    mainWindowState.PositioningRunning = false;
}

TEST_F(SecondTickPart2Test, BridgeWatchAlarmLineBreaksUntilThirtyQuietSeconds)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteString("Ports", "COM4", pty.SlavePath());
        ini.WriteInteger("Setup", "fitness_alarm_port", 4);
    }
    // Pseudo-terminals cannot show a break: the lines record it.
    std::mutex lock;
    std::vector<RecordingSerialLine*> lines;
    SetSerialLineFactory([&] {
        auto line = std::make_unique<RecordingSerialLine>(std::make_unique<QtSerialLine>());
        const std::lock_guard<std::mutex> hold(lock);
        lines.push_back(line.get());
        return line;
    });
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    RecordingSerialLine* alarmLine = nullptr;
    for (RecordingSerialLine* line : lines)
        if (line->Device() == pty.SlavePath() && line->IsOpen())
            alarmLine = line;
    ASSERT_NE(alarmLine, nullptr) << "the bridge watch alarm's port is not open";
    // Whatever the start-up left: a quiet half minute.
    for (int tick = 0; tick < 31; ++tick)
        Tick();
    ASSERT_FALSE(alarmLine->BreakOn());

    // A key: the line breaks in the next tick.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Escape);
    ASSERT_GE(SensorData.BnwasActivityCounter, 0) << "the key was not taken as operator input";
    Tick();
    EXPECT_TRUE(alarmLine->BreakOn());
    // Another key half-way holds it longer.
    for (int tick = 0; tick < 15; ++tick)
        Tick();
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Escape);
    for (int tick = 0; tick < 29; ++tick)
        Tick();
    EXPECT_TRUE(alarmLine->BreakOn()) << "released before thirty quiet seconds";
    Tick();
    EXPECT_FALSE(alarmLine->BreakOn());
    EXPECT_EQ(SensorData.BnwasActivityCounter, -1);
}

} // namespace
