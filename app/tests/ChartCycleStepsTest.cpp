// The callbacks of the managers and views, the chart redraw steps of the main cycle and the alert
// refresh's relay and alarm line, without a window.
#include "sensors/tests/SerialTestSupport.h"

#include "alerts/AlarmManager.h"
#include "alerts/AlertRefresh.h"
#include "alerts/AlertStep.h"
#include "mainwindow/MainCycle.h"
#include "mainwindow/OwnShipUpdate.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ManagerEvents.h"
#include "sensors/SerialPortTable.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <vector>

namespace {

// Drives the event callbacks, the main cycle and the alert refresh directly and checks the state
// and outputs they leave. A callback turns an event into flags in global structures, and
// RunMainCycle later takes the chart flags and calls the drawing targets. On the alert side, the
// alarm manager's alerts become a step summary, which the refresh turns into levels, relay state
// and line signals. Because much of this state is global, the fixtures set it before each test.
TEST(ScaleStepIndexOfScale, CountsTheStepsBelowTheScale)
{
    // A step's own scale still belongs to it: 1500 gives 0 and 1501 gives 1. Past the last step
    // the index stays at 20.
    const struct {
        int scale, index;
    } cases[] = {{0, 0}, {1500, 0}, {1501, 1}, {300000, 13}, {300001, 14}, {100000000, 20}, {200000000, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleStepIndexOfScale(c.scale), c.index) << c.scale;
}

class ManagerEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startupState.SystemInitialised = true;
        ChartRedraw.MainChartImageReady = ChartRedraw.MainChartRepaintPending =
            ChartRedraw.MiniChartImageReady = ChartRedraw.ServerChartImageReady = false;
        mainWindowState.ChartDatabaseListPending = ManagerEvents.DangerResultsPending =
            ManagerEvents.AlarmStatePending = ManagerEvents.RadarOverlayOffPending = false;
        ManagerEvents.RadarOverlayPresent = true;
        // None of the handled radar events yields -1, so finding it afterwards proves that an
        // event was ignored.
        ManagerEvents.RadarOverlayState = -1;
        StartupSteps.ChartRedrawSeconds = -1;
    }
    void TearDown() override
    {
        startupState.SystemInitialised = false;
        ManagerEvents.RadarOverlayPresent = false;
    }
};

// The first drawing event is used up by marking the system initialised, so the image flag appears
// only with the second one. The third argumentless variant, with 0 in place of 1, asks for a
// repaint instead.
TEST_F(ManagerEventsTest, MainViewEventsSetTheirFlagsAndEndTheRedrawWait)
{
    startupState.SystemInitialised = false;
    OnMainViewEvent(1, 1, nullptr, 0, "");
    EXPECT_TRUE(startupState.SystemInitialised) << "the first drawing marks the system initialised";
    EXPECT_FALSE(ChartRedraw.MainChartImageReady);
    OnMainViewEvent(1, 1, nullptr, 0, "");
    EXPECT_TRUE(ChartRedraw.MainChartImageReady);
    OnMainViewEvent(1, 0, nullptr, 0, "");
    EXPECT_TRUE(ChartRedraw.MainChartRepaintPending);
    OnMainViewEvent(6, 0, nullptr, 0, "");
    EXPECT_TRUE(mainWindowState.ChartDatabaseListPending);

    // A log line during a slow drawing ends the wait shown on the chart timer.
    StartupSteps.ChartRedrawSeconds = 0;
    OnMainViewEvent(3, 0, nullptr, 0, "drawing");
    EXPECT_EQ(StartupSteps.ChartRedrawSeconds, -1);
}

// Events that arrive before the initialisation are dropped, not kept for later, which is why the
// test sends the same three again once the flag is set.
TEST_F(ManagerEventsTest, OverviewAndServerViewsWaitForTheInitialisation)
{
    startupState.SystemInitialised = false;
    OnMiniViewEvent(1, 1, nullptr, 0, "");
    OnServerViewEvent(1, 1, nullptr, 0, "");
    OnMiniViewEvent(4, 3, nullptr, 1, "");
    EXPECT_FALSE(ChartRedraw.MiniChartImageReady || ChartRedraw.ServerChartImageReady ||
                 ManagerEvents.DangerResultsPending);
    startupState.SystemInitialised = true;
    OnMiniViewEvent(1, 1, nullptr, 0, "");
    OnServerViewEvent(1, 1, nullptr, 0, "");
    OnMiniViewEvent(4, 3, nullptr, 1, "");
    EXPECT_TRUE(ChartRedraw.MiniChartImageReady && ChartRedraw.ServerChartImageReady &&
                ManagerEvents.DangerResultsPending);
    EXPECT_EQ(ManagerEvents.DangerObjectsCount, 3);
    // SetUp does not reset this count, so the test puts it back itself.
    ManagerEvents.DangerObjectsCount = 0;
}

TEST_F(ManagerEventsTest, RadarOverlayMessages)
{
    const struct {
        int event, state;
    } cases[] = {{0, 0}, {1, 99}, {5, 98}, {6, 97}, {7, 96}, {8, 95}};
    for (const auto& c : cases) {
        // Resetting before each event keeps a state left by the previous case from satisfying the
        // check.
        ManagerEvents.RadarOverlayState = -1;
        OnRadarOverlayError(c.event, 2, 7, 0, "");
        EXPECT_EQ(ManagerEvents.RadarOverlayState, c.state) << c.event;
    }
    EXPECT_EQ(ManagerEvents.RadarOverlayErrorText, "Radar overlay error: stage 2 error 7");
    EXPECT_TRUE(ManagerEvents.RadarOverlayOffPending) << "a lost connection switches the overlay off";
    for (int event : {2, 3, 4, 9}) {
        ManagerEvents.RadarOverlayState = -1;
        OnRadarOverlayError(event, 0, 0, 0, "");
        EXPECT_EQ(ManagerEvents.RadarOverlayState, -1) << event;
    }
    ManagerEvents.RadarOverlayPresent = false;
    OnRadarOverlayError(6, 0, 0, 0, "");
    EXPECT_EQ(ManagerEvents.RadarOverlayState, -1) << "no radar overlay, no message";
}

// A second argument of 1 leaves the change flagged for the cycle. With 0 it is handled at once,
// which also clears the flag still set by the first call.
TEST_F(ManagerEventsTest, AlertChangesDuringTheDangerUpdateWaitForTheCycle)
{
    OnAlarmManagerEvent(0, 1, 0, 0, "");
    EXPECT_TRUE(ManagerEvents.AlarmStatePending);
    OnAlarmManagerEvent(0, 0, 0, 0, "");
    EXPECT_FALSE(ManagerEvents.AlarmStatePending) << "refreshed at once";
    OnAlarmManagerEvent(3, 1, 0, 0, "");
    EXPECT_FALSE(ManagerEvents.AlarmStatePending) << "other events are ignored";
}

// Lines of the debug output while it lives.
class DebugOutput {
public:
    DebugOutput()
    {
        // The lines are static and outlive the object, so each new capture has to start by
        // emptying them.
        Lines().clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture the object and
        // reaches the lines through the static function.
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { Lines().push_back(text); });
    }
    ~DebugOutput() { qInstallMessageHandler(previous_); }
    static std::vector<QString>& Lines()
    {
        static std::vector<QString> lines;
        return lines;
    }
    static long Count(const QString& line) { return std::count(Lines().begin(), Lines().end(), line); }

private:
    QtMessageHandler previous_;
};

TEST_F(ManagerEventsTest, EachChartEngineLogLineIsWrittenOnce)
{
    DebugOutput output;
    for (MapViewEventCallback callback : {&OnMainViewEvent, &OnMiniViewEvent, &OnServerViewEvent}) {
        MapView view(callback);
        view.Log(0, "<MapView::Test> one line");
        // Messages queued to the event loop are delivered before counting, so a second, delayed
        // copy of the line would be noticed.
        QCoreApplication::processEvents();
        EXPECT_EQ(DebugOutput::Count(QStringLiteral("<MapView::Test> one line")), 1);
        // The three views log the same text, so without this the next count would include the
        // previous view's line.
        DebugOutput::Lines().clear();
    }
    MapManager manager(&OnChartManagerEvent);
    manager.Init("");
    QCoreApplication::processEvents();
    EXPECT_EQ(DebugOutput::Count(QStringLiteral("<MapManager::Init> Starting")), 1);
}

// The drawing targets only note their names in calls_, which lets the tests check both which steps
// ran and in what order.
class ChartRedrawStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startupState.FormsCreated = true;
        mainWindowState.InitialsLoaded = false;
        ChartRedraw.MainChartImageReady = ChartRedraw.MainChartRepaintPending =
            ChartRedraw.MiniChartImageReady = false;
        mainWindowState.ChartRedrawRequest = false;
        mainWindowState.RedrawReason = 0;
        targets_.chart.redrawChart = [this](bool) { calls_.push_back("redraw"); };
        targets_.chart.refreshChartScreen = [this](bool) { calls_.push_back("refresh"); };
        targets_.chart.paintMiniChart = [this] { calls_.push_back("mini"); };
    }
    void TearDown() override { startupState.FormsCreated = false; }
    MainCycleTargets targets_;
    OwnShipUpdateState ownShipUpdate_;
    std::vector<std::string> calls_;
};

TEST_F(ChartRedrawStepsTest, PicturesWaitForTheInitialsAndAreComposedOnce)
{
    ChartRedraw.MainChartImageReady = ChartRedraw.MiniChartImageReady = ChartRedraw.MainChartRepaintPending =
        true;
    RunMainCycle(targets_, ownShipUpdate_);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(ChartRedraw.MainChartImageReady && ChartRedraw.MiniChartImageReady &&
                ChartRedraw.MainChartRepaintPending)
        << "left flagged";

    mainWindowState.InitialsLoaded = true;
    RunMainCycle(targets_, ownShipUpdate_);
    // The two main-chart flags each give a redraw followed by a refresh, and the overview flag
    // adds the last call. The flags are used up, so the next cycle finds nothing to do.
    EXPECT_EQ(calls_, (std::vector<std::string>{"redraw", "refresh", "redraw", "refresh", "mini"}));
    calls_.clear();
    RunMainCycle(targets_, ownShipUpdate_);
    EXPECT_TRUE(calls_.empty()) << "nothing is redrawn on a timer";
}

TEST_F(ChartRedrawStepsTest, OverlayRedrawRequestIsTakenWithItsReason)
{
    mainWindowState.InitialsLoaded = true;
    mainWindowState.ChartRedrawRequest = true;
    RunMainCycle(targets_, ownShipUpdate_);
    EXPECT_EQ(calls_, (std::vector<std::string>{"redraw", "refresh"}));
    EXPECT_FALSE(mainWindowState.ChartRedrawRequest);
    // SetUp left the reason at 0, and the cycle replaces it with 90 when it takes the request.
    EXPECT_EQ(mainWindowState.RedrawReason, 90) << "a request without a reason";
}

// The alert port COM4 on a recording line: break is the alarm relay, DTR the alarm line.
class AlertRefreshTest : public sensortest::SerialPortFixture {
protected:
    void SetUp() override
    {
        SerialPortFixture::SetUp();
        OpenPort(4);
        // The setting counts ports from 0, so 3 selects COM4.
        SetupParameters.port_alarm = 3;
        SetupParameters.alarm_com_type = 0;
        SerialPorts.AlarmLinePulseCountdown = -1;
        // The manager reads its time from now_, so a test moves the clock by changing that member
        // and needs no waiting.
        manager_.SetClock([this] { return now_; });
        AlarmMgr = &manager_;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture and must be cleared before the member is
        // destroyed.
        AlarmMgr = nullptr;
        SerialPortFixture::TearDown();
    }
    void Refresh(bool standby = false)
    {
        // The outputs are worked out from manager_.AlertStep, so the step has to be brought up to
        // date first; otherwise they would follow the alerts of the previous refresh.
        RefreshAlertStep();
        refresh_.RefreshAlertOutputs(manager_.AlertStep, standby);
    }
    // Returns the whole history of one signal in order, not its present level, so a test can tell
    // one pulse from two.
    std::vector<LineSignalCall> Signals(LineSignal which)
    {
        std::vector<LineSignalCall> out;
        for (const LineSignalCall& c : LineOf(4)->Signals())
            if (c.signal == which)
                out.push_back(c);
        return out;
    }
    double now_ = 46000.5;
    AlarmManager manager_{true};
    AlertRefresh refresh_;
};

// The tests use the id plus 1000 as the key, for example 1259 with 259. Acknowledge needs the same
// pair as Raise to reach the same alert.
constexpr int kAlarmA = 259, kAlarmB = 261, kAlarmC = 262;

TEST_F(AlertRefreshTest, LevelsRelayAndOneAlarmLinePulse)
{
    manager_.Raise(kAlarmA + 1000, kAlarmA);
    manager_.Acknowledge(kAlarmA + 1000, kAlarmA);
    now_ += AlarmManager::kSecond;
    manager_.Raise(kAlarmB + 1000, kAlarmB);
    Refresh();
    EXPECT_EQ(refresh_.AlertPanelLevel, 3) << "the second alarm is unacknowledged";
    EXPECT_TRUE(refresh_.AlertPanelBlinkAlarm);
    EXPECT_TRUE(refresh_.AlarmRelayOn);
    EXPECT_TRUE(LineOf(4)->BreakOn());
    // The second alarm is still unacknowledged, so no pulse is due yet; it comes on the refresh
    // after the last acknowledgement.
    EXPECT_TRUE(Signals(LineSignal::Dtr).empty());

    manager_.Acknowledge(kAlarmB + 1000, kAlarmB);
    Refresh();
    EXPECT_EQ(refresh_.AlertPanelLevel, 2);
    EXPECT_EQ(Signals(LineSignal::Dtr), (std::vector<LineSignalCall>{{LineSignal::Dtr, true}}));
    EXPECT_EQ(SerialPorts.AlarmLinePulseCountdown, kAlarmLinePulseTicks);
    Refresh();
    EXPECT_EQ(Signals(LineSignal::Dtr).size(), 1u) << "the pulse is given once";
    EXPECT_TRUE(refresh_.AlarmRelayOn) << "acknowledged alarms keep the relay on";
}

TEST_F(AlertRefreshTest, NewAlarmDropsTheRelayForAWhile)
{
    manager_.Raise(kAlarmA + 1000, kAlarmA);
    manager_.Raise(kAlarmB + 1000, kAlarmB);
    // This refresh sets the baseline of two alarms with the relay on. Only the third alarm, raised
    // after it, causes the drop.
    Refresh();
    ASSERT_TRUE(refresh_.AlarmRelayOn);
    manager_.Raise(kAlarmC + 1000, kAlarmC);
    Refresh();
    EXPECT_EQ(refresh_.AlarmRelayBreakCountdown, kAlarmRelayBreakTicks);
    EXPECT_FALSE(LineOf(4)->BreakOn()) << "dropped to announce the third alarm";
    // Starting at 1 makes one step fewer than the full break, so the relay must still be off after
    // the loop and come on with the very next step.
    for (int tick = 1; tick < kAlarmRelayBreakTicks; ++tick)
        refresh_.StepAlarmRelayBreak();
    EXPECT_FALSE(LineOf(4)->BreakOn());
    refresh_.StepAlarmRelayBreak();
    EXPECT_TRUE(LineOf(4)->BreakOn()) << "on again after 2.5 s";
    EXPECT_EQ(refresh_.AlarmRelayBreakCountdown, 0);
}

TEST_F(AlertRefreshTest, StandbyKeepsTheRelayOffAndTheCounts)
{
    manager_.Raise(kAlarmA + 1000, kAlarmA);
    Refresh(true);
    EXPECT_FALSE(refresh_.AlarmRelayOn);
    EXPECT_FALSE(LineOf(4)->BreakOn());
    EXPECT_EQ(manager_.AlertStep.alarms, 1);
    // No new alarm is raised in between: the one counted during standby is enough to switch the
    // relay on.
    Refresh(false);
    EXPECT_TRUE(refresh_.AlarmRelayOn);
}

TEST_F(AlertRefreshTest, RemoteSilenceGivesNoAlarmLinePulse)
{
    SetupParameters.remote_silence = true;
    manager_.Raise(kAlarmA + 1000, kAlarmA);
    Refresh();
    // The same raise and acknowledge gives a pulse in the levels test, so its absence here comes
    // from the silence setting.
    manager_.Acknowledge(kAlarmA + 1000, kAlarmA);
    Refresh();
    EXPECT_TRUE(Signals(LineSignal::Dtr).empty());
}

TEST_F(AlertRefreshTest, SafetyContourAlarmAsksForTheDangerHighlight)
{
    manager_.Raise(1257, 257);
    // Cleared after the raise, so that a true value at the end can only come from the refresh.
    refresh_.DisplaySettingsPending = false;
    Refresh();
    EXPECT_TRUE(refresh_.DangerHighlightActive);
    EXPECT_TRUE(refresh_.DisplaySettingsPending);
}

} // namespace
