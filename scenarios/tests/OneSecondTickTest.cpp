// The start-up's and the one-second tick's own steps in the running program: the routes held at exit come
// back at the next start, the bridge monitor is asked for its type, the symbols take the stored
// magnification, and the query, symbol and line tools follow the route being drawn.
#include "chartengine/MapManager.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "presentation/DisplayModes.h"
#include "scenarios/fixture/RouteBarFixture.h"
#include "sensors/SensorSlot.h"
#include "state/CursorModes.h"
#include "routes/WpDlg.h"
#include "safety/RouteCheckStart.h"
#include "state/MainWindowState.h"
#include "userdb/UserPointStore.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

#include "windows/userdb/SymbDlg.h"
#include <ctime>

namespace {

// Runs the started program's one-second steps by hand. A test prepares the home folder, starts the
// main window, clicks its buttons, runs a tick and then reads the widgets and the shared globals.
// The tick sits between click and check because much of what the tests look at, such as which
// buttons are enabled, is brought up to date there. Form1, the two routes, cursorModes and the
// tick clock are globals that outlast one program start, so Stop and TearDown put them back before
// the next start.
class OneSecondTickTest : public RouteBarFixture {
protected:
    void TearDown() override
    {
        // The clock test installs a lambda that refers to a local variable of the test body. That
        // variable is gone by now, so the source must be replaced before anything ticks again.
        SetTickClockSource({});
        // Still null in tests that never open the symbol dialog, where the delete does nothing.
        delete symbDlg;
        // A line being drawn is no tool mode of the next program.
        ResetCursorModes();
        cursorModes.objectEntry.EditedLineId = 0;
        RouteBarFixture::TearDown();
    }
    // Ends the program without saving, ready for the next start in the same test.
    static void Stop()
    {
        delete AlarmDlg;
        delete Form1;
        // The delete leaves the global pointing at freed memory; null marks that no window exists
        // until the next start makes one.
        Form1 = nullptr;
        DestroySplash();
        ResetStartupState();
        // Routes left in these globals would let the restart test find them again without their
        // ever having been read from the settings record.
        ResetRoutes();
    }
    // Closes the program as the window's close button does (the settings are saved) and starts it again.
    void Restart()
    {
        // Must come before Stop, which deletes the window without saving: the settings are written
        // on closing.
        Form1->close();
        Stop();
        // A fatal assertion returns only from the function it stands in, so callers wrap StartUp,
        // and Restart itself, to stop at a failure inside.
        ASSERT_NO_FATAL_FAILURE(StartUp());
    }
    // The settings record in the test's own home folder. Tests read it to see what an exit saved,
    // or rewrite it before a start.
    QString Record() const { return home.file(QStringLiteral("dta4.res")); }
    // Finds a button by its Qt object name, at any depth below the bar. The result is null when no
    // button has that name, and callers use it unchecked, so the names must match exactly.
    static QAbstractButton* In(QWidget* bar, const char* name)
    {
        return bar->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // Created by the tests that need the dialog, after StartUp; TearDown deletes it.
    TSymbDlg* symbDlg = nullptr;
};

// Fills both route slots, the first in reverse order, closes and restarts the program, then checks
// the saved record and the slots restored from it.
TEST_F(OneSecondTickTest, TheRoutesHeldAtExitComeBackInTheirSlotsAndOrder)
{
    PrepareDemoShip();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    EXPECT_EQ(PrimaryRoute.id, 0u) << "no route held at the last exit";
    EXPECT_FALSE(f.RouteBtn->isChecked());

    const auto [start, a1, a2, b0, b1, a, b] = StoreAlphaAndBravo();
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 90.0, 0.3), a));
    Tick();
    Click(f.btnRtBack); // held in reverse order
    ASSERT_FALSE(cursorModes.RouteForward);
    // Makes the second slot the current one, so the next pick fills SecondaryRoute; btnR1 then
    // goes back to the first.
    Click(f.btnR2);
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(b0, 270.0, 0.4), b));
    Click(f.btnR1);
    // The button is turned to the opposite of its state after the start, so a restored state
    // cannot pass merely by being the default.
    const bool trackDown = !f.TrackBtn->isChecked();
    Click(f.TrackBtn);
    ASSERT_EQ(f.TrackBtn->isChecked(), trackDown);

    ASSERT_NO_FATAL_FAILURE(Restart());
    TSetupParameters record{};
    ASSERT_EQ(ReadSettingsFile(Record(), record), SettingsFileState::Valid);
    EXPECT_EQ(record.route1_number, a);
    EXPECT_EQ(record.route1_flag, 0) << "reverse order";
    EXPECT_EQ(record.route2_number, b);
    EXPECT_EQ(record.track_btn_down, trackDown);

    EXPECT_TRUE(Form1->RouteBtn->isChecked());
    EXPECT_TRUE(Form1->RouteBtn2->isChecked());
    EXPECT_EQ(CurrentRoute, &PrimaryRoute);
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(a));
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_FALSE(cursorModes.RouteForward);
    // Held in reverse, the three-point route begins with its last stored point, a2. The tolerance
    // of 1e-5 degree is about one metre of latitude.
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), a2.lat, 1e-5) << "the far end first";
    EXPECT_EQ(SecondaryRoute.id, static_cast<std::uint32_t>(b));
    EXPECT_EQ(SecondaryRoute.count, 2);
    EXPECT_EQ(Form1->TrackBtn->isChecked(), trackDown);
}

// The check leaves the safety setting it used in the cog field of the route's first stored point.
// The test puts another value there first, then looks for the new one.
TEST_F(OneSecondTickTest, AFinishedRouteCheckKeepsTheSafetySettingItUsedWithTheRoute)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    const LatLon start{58.9001333, 10.6617167};
    const LatLon wp1 = Along(start, 315.0, 1.0);
    const std::int32_t id = StoreRoute("Approach", {start, wp1, Along(wp1, 0.0, 1.0)});
    ObjectPointRecord first{};
    ASSERT_TRUE(ReadUserPoint(id, 1, &first));
    first.cog = 99; // checked with another setting
    SaveUserPointRecord(first);
    // Read back to prove that the 99 reached the store; otherwise the last expectation would not
    // show that the check replaced it.
    ASSERT_TRUE(ReadUserPoint(id, 1, &first));
    ASSERT_EQ(first.cog, 99);

    // The safety contour is what the check goes by; the safety depth is another setting.
    SetupParameters.safety_depth = static_cast<std::int16_t>(SetupParameters.safety + 5);
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(wp1, 0.0, 0.5), id));
    Tick();
    Click(f.btnRtDng);
    ASSERT_TRUE(WaitForCheckRows(1));
    ASSERT_TRUE(ReadUserPoint(id, 1, &first));
    // With a safety contour of 10 the field holds 10 when ag_world is set and 110 when it is not.
    // The safety depth was set 5 higher, so using it by mistake would give 15 or 115.
    EXPECT_EQ(first.cog, SetupParameters.safety + (SetupParameters.ag_world ? 0 : 100));
}

// The finished check marks the legs in the open waypoint table, redraws the chart, and starts the check
// the other route asked for while it ran.
TEST_F(OneSecondTickTest, AFinishedRouteCheckShowsInTheWaypointTableAndStartsTheWaitingCheck)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    namespace dc = demochart;
    const LatLon start{dc::kStartCentre.lat, dc::kStartCentre.lon};
    const LatLon island{dc::kIslandLand.lat, dc::kIslandLand.lon};
    const LatLon deep{dc::kApproachDeepWater.lat, dc::kApproachDeepWater.lon};
    // The first leg runs from the start onto the island, so the check must find danger there.
    const std::int32_t overLand = StoreRoute("Over the island", {start, island, deep});
    const std::int32_t open = StoreRoute("Open water", {deep, Along(deep, 180.0, 1.0)});
    // The pick point is the middle of the first leg, taken as the plain mean of both ends.
    ASSERT_NO_FATAL_FAILURE(PickRoute({(start.lat + island.lat) / 2, (start.lon + island.lon) / 2}, overLand));
    Tick();
    Click(f.btnR2);
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(deep, 180.0, 0.5), open));
    Click(f.btnR1);
    Tick();
    Click(f.btnCalcRt);
    ASSERT_TRUE(WpDlg && WpDlg->isVisible());
    Tick();
    // Reads the cell anew on each call, so it sees what a tick has rewritten. Below 16 the leg
    // carries no danger mark; a marked leg shows 16 or more.
    const auto legCode = [] { return WpDlg->Grid->item(1, kColIconCode)->text().toInt(); };
    ASSERT_LT(legCode(), 16) << "not checked yet";

    // The check's end is taken up by the next second.
    const auto finish = [] {
        // iTimers1Timer1 is repeated until the check reports its end, as the check takes several
        // passes of unknown number.
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            return ManagerEvents.RouteCheckFinished;
        }));
        // One call only: the expectations after it, including the start of the waiting check, must
        // hold after this single tick.
        Form1->iTimers1Timer3(nullptr);
    };
    Click(f.btnRtDng);
    ASSERT_EQ(PrimaryRoute.checkState, kRouteCheckRunning);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_EQ(PrimaryRoute.checkState, 0);
    EXPECT_GT(RouteCheckRowCount(1), 0);
    EXPECT_NE(PrimaryRoute.wp[0].dangerFlags, 0) << "the first leg crosses the island";
    EXPECT_GE(legCode(), 16) << "the table shows the leg's danger";
    EXPECT_TRUE(ChartRedrawPending);
    EXPECT_EQ(mainWindowState.RedrawReason, 23);

    // Route 2's check is asked for while route 1's runs (the bar's route buttons rest while the table is
    // open): it waits, and starts when route 1's ends.
    ASSERT_TRUE(CheckRoute(g_map, f.routeBarController.RouteCheckStart));
    // CheckRoute works on CurrentRoute, so the slot is switched by hand. It returns false here
    // because the check is queued and not started.
    CurrentRoute = &SecondaryRoute;
    EXPECT_FALSE(CheckRoute(g_map, f.routeBarController.RouteCheckStart));
    // Switched back before the tick, so the last expectation can show that starting route 2's
    // check leaves the current route alone.
    CurrentRoute = &PrimaryRoute;
    ASSERT_EQ(SecondaryRoute.checkState, kRouteCheckWaiting);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_EQ(PrimaryRoute.checkState, 0);
    EXPECT_EQ(SecondaryRoute.checkState, kRouteCheckRunning) << "started in the same tick";
    EXPECT_EQ(CurrentRoute, &PrimaryRoute);
}

// Starts the program with records naming routes that are not in the store: in the first slot, in
// the second, and in both. The slots must stay empty, with no load request left over and no
// monitoring after a tick.
TEST_F(OneSecondTickTest, ARouteHeldAtExitButDeletedSinceLeavesItsSlotEmpty)
{
    PrepareDemoShip();
    TSetupParameters record{};
    // The record is read from the prepared home so that only the three route fields change and the
    // rest stays as a start expects it.
    ASSERT_EQ(ReadSettingsFile(Record(), record), SettingsFileState::Valid);
    struct Case {
        std::int32_t primary, secondary;
    };
    // Numbers no stored route has; an unstored route's number is never kept.
    for (const Case c : {Case{987654, 0}, Case{0, 987655}, Case{987654, 987655}}) {
        SCOPED_TRACE(c.primary);
        record.route1_number = c.primary;
        record.route1_flag = 1;
        record.route2_number = c.secondary;
        ASSERT_TRUE(WriteSettingsFile(Record(), record));
        ASSERT_NO_FATAL_FAILURE(StartUp());
        EXPECT_EQ(PrimaryRoute.id, 0u);
        EXPECT_EQ(SecondaryRoute.id, 0u);
        EXPECT_FALSE(PrimaryRoute.loadRequest);
        EXPECT_FALSE(SecondaryRoute.loadRequest);
        Tick();
        EXPECT_FALSE(RouteMonitor.RouteMonitoringOn);
        // Ends the program without saving and clears the globals, so the next case starts from
        // nothing but its own record.
        Stop();
    }
}

TEST_F(OneSecondTickTest, TheSymbolsTakeTheStoredMagnificationTwoTicksAfterTheWindowIsMaximised)
{
    PrepareDemoHome();
    // The factor is kept in tenths: 13 is shown as x1.3. It has to be in the file before StartUp,
    // which reads it.
    IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteInteger("MenuSetup", "user_res", 13);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NE(g_MapManager, nullptr);
    EXPECT_EQ(Form1->udXfact->value(), 13);
    EXPECT_EQ(Form1->edXfact->text(), QStringLiteral("x1.3"));
    // The expected size comes from the program's own function, so this test checks that the size
    // reaches the map manager, not how it is worked out.
    const int size = SymbolSizeOfFactor(13, SetupParameters.ResFactMap);
    // Ticks until the factor is taken over, without holding the program to an exact number of
    // ticks.
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer3(nullptr);
        return SetupParameters.xfact_value == 13;
    }));
    EXPECT_EQ(g_MapManager->SymbolSize()[0], size);
    EXPECT_EQ(g_MapManager->SymbolSize()[1], size);
}

TEST_F(OneSecondTickTest, TheScreenshotHotKeyAnswersOnlyOnceTheInitialsAreLoaded)
{
    PrepareDemoHome();
    // Lists the folder anew on each call; a folder that does not exist yet gives an empty list.
    const auto screenshots = [this] {
        return QDir(home.file(QStringLiteral("Screens"))).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    };
    // Made directly and not through StartUp, so the window is on screen while the rest of the
    // start-up has not run.
    Form1 = new TForm1();
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    QTest::keyClick(Form1, Qt::Key_Print, Qt::ControlModifier);
    EXPECT_TRUE(screenshots().isEmpty()) << "the program is still starting";
    delete Form1;
    Form1 = nullptr;

    ASSERT_NO_FATAL_FAILURE(StartUp());
    QTest::keyClick(Form1->MapPanel, Qt::Key_Print, Qt::ControlModifier);
    EXPECT_EQ(screenshots().size(), 1);
}

TEST_F(OneSecondTickTest, TheStartUpAsksTheBridgeMonitorForItsType)
{
    PrepareDemoHome();
    PseudoTerminal monitor;
    ASSERT_TRUE(monitor.IsValid());
    // Must precede StartUp, since the question is sent during the start.
    UseMonitorControlPort(monitor.SlavePath());
    ASSERT_NO_FATAL_FAILURE(StartUp());
    std::string received;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        // The text may arrive in pieces, so the reads are joined and the whole is searched; "TYP"
        // is found even when split between two reads.
        received += monitor.Read(64, 50);
        return received.find("TYP") != std::string::npos;
    })) << received.size()
        << " bytes";
}

TEST_F(OneSecondTickTest, TheClockShowsTheTickTimeEachMinuteAndItsColonBlinks)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    auto label = [](const char* name) {
        return Form1->GpsPanel->findChild<QLabel*>(QString::fromLatin1(name));
    };
    QLabel* date = label("TimeDateLabel");
    QLabel* hour = label("TimeHrLabel");
    QLabel* colon = label("TimeSepLabel");
    QLabel* minute = label("TimeMinLabel");
    ASSERT_TRUE(date && hour && colon && minute);
    // Formats in the machine's local time zone, so the expected texts hold wherever the test runs.
    auto local = [](std::time_t t, const char* format) {
        std::tm tm{};
        localtime_r(&t, &tm);
        char text[16];
        std::strftime(text, sizeof text, format, &tm);
        return QString::fromLatin1(text);
    };
    std::time_t now = 1700000021; // 21 seconds past the minute in every whole-minute time zone
    // Captured by reference: raising now in the loop moves the program's clock along with it.
    SetTickClockSource([&now] { return now; });
    // The clock is written when the minute changes; the real tick before may have been in minute 13 too.
    Form1->supervision.LastTickMinute = -1;
    // second and now rise together and both begin odd, so the colon must show on the 1st and 3rd
    // ticks and be gone on the 2nd and 4th.
    for (int second = 21; second <= 24; ++second, ++now) {
        Form1->iTimers1Timer3(nullptr);
        EXPECT_EQ(colon->isVisible(), second % 2 == 1) << second;
        EXPECT_EQ(date->text(), local(now, "%d.%m.%y"));
        EXPECT_EQ(hour->text(), local(now, "%H"));
        EXPECT_EQ(minute->text(), local(now, "%M"));
    }
    now += 60; // the next minute's step writes the clock again
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(minute->text(), local(now, "%M"));
    EXPECT_TRUE(date->isVisible() && hour->isVisible() && minute->isVisible());
    Form1->GpsPanel->grab().save(QDir(testsupport::TestOutputDir()).filePath("main_window_clock.png"));
}

// Query mode survives an ordinary tick, is ended and locked by the tick after drawing starts, and
// is offered again, but not switched back on, after drawing ends.
TEST_F(OneSecondTickTest, TheQueryModeEndsWhileARouteIsDrawn)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    Click(f.QueryBtn);
    ASSERT_TRUE(f.QueryBtn->isChecked());
    Tick();
    EXPECT_TRUE(f.QueryBtn->isEnabled());

    Click(f.RouteBtn);
    ASSERT_TRUE(f.RouteBar->isVisible());
    Tick();
    ASSERT_TRUE(f.btnDrawRt->isEnabled());
    Click(f.btnDrawRt);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    Tick();
    EXPECT_FALSE(f.QueryBtn->isEnabled());
    EXPECT_FALSE(f.QueryBtn2->isEnabled());
    EXPECT_FALSE(f.QueryBtn->isChecked());
    EXPECT_FALSE(f.QueryBtn2->isChecked());
    EXPECT_FALSE(cursorModes.ChartTools.queryMode);

    Click(f.btnDrawRt); // the drawing ends
    ASSERT_LT(CurrentRoute->mode, kRouteDrawn);
    Tick();
    EXPECT_TRUE(f.QueryBtn->isEnabled());
    EXPECT_FALSE(f.QueryBtn->isChecked()) << "the query stays ended";
}

TEST_F(OneSecondTickTest, TheLineBarsEditAndColourButtonsFollowTheChosenLineType)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    // The dialog must exist before SymbolBtn is clicked, because the click only shows it.
    symbDlg = new TSymbDlg();
    Click(Form1->SymbolBtn);
    ASSERT_TRUE(symbDlg->isVisible());
    Click(symbDlg->btnEditLine);
    QFrame* bar = Form1->LineBar;
    ASSERT_TRUE(bar->isVisible());
    struct Case {
        const char* type;
        bool edit, colours;
    };
    // Position lines are always yellow; only lines and areas are edited point by point. Currents are not
    // offered.
    EXPECT_TRUE(In(bar, "btnCurrent1")->isHidden());
    EXPECT_TRUE(In(bar, "btnCurrent2")->isHidden());
    for (const Case c : {Case{"btnCircle", false, true}, Case{"btnPosLine", false, false},
                         Case{"btnPoly", true, true}, Case{"btnLine", true, true}}) {
        SCOPED_TRACE(c.type);
        Click(In(bar, c.type));
        ASSERT_TRUE(In(bar, c.type)->isChecked());
        // The click chooses the line type; the edit and colour buttons follow on the tick.
        Tick();
        EXPECT_EQ(In(bar, "btnLiEdit")->isEnabled(), c.edit);
        for (const char* colour : {"btnLiRed", "btnLiBlue", "btnLiGreen", "btnLiMagenta", "btnLiBlack"})
            EXPECT_EQ(In(bar, colour)->isEnabled(), c.colours) << colour;
        EXPECT_TRUE(In(bar, "btnLiDraw")->isEnabled());
    }
    // The point list has a line to list once one is being drawn.
    EXPECT_FALSE(Form1->btnLiList->isEnabled());
    // The last case left btnLine chosen, so this draws a line. The first click on the chart gives
    // it the id that the list button depends on.
    Click(In(bar, "btnLiDraw"));
    ClickChart({Form1->MapBox->width() / 2, Form1->MapBox->height() / 2});
    ASSERT_NE(cursorModes.objectEntry.EditedLineId, 0);
    Tick();
    EXPECT_TRUE(Form1->btnLiList->isEnabled());
    Click(Form1->btnLiOk);
    Tick();
    EXPECT_FALSE(Form1->btnLiList->isEnabled());
    // Line state 1 lists without a line.
    cursorModes.LineEditMode = 1;
    Tick();
    EXPECT_TRUE(Form1->btnLiList->isEnabled());
}

// The symbol bar's picture choice and its colours (all but yellow) follow the symbol mode character.
TEST_F(OneSecondTickTest, TheSymbolBarsChoiceAndColoursFollowTheSymbolModeCharacter)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    symbDlg = new TSymbDlg();
    Click(Form1->SymbolBtn);
    Click(symbDlg->btnEditSymb);
    QFrame* bar = Form1->SymbBar;
    ASSERT_TRUE(bar->isVisible());
    // The order goes from offered to not offered and back, so the buttons must be seen to switch
    // off and on again.
    for (const char mode : {'1', '3', '0'}) {
        SCOPED_TRACE(mode);
        // The setting holds the character's code, not the number: '1' is stored as 49. Comparing
        // with '2' therefore offers '0' and '1' and refuses '3'.
        SetupParameters.object_mode_char = static_cast<std::uint8_t>(mode);
        Tick();
        const bool offered = mode < '2';
        EXPECT_EQ(Form1->SymbSelBtn->isEnabled(), offered);
        for (const char* colour : {"btnSyRed", "btnSyBlue", "btnSyGreen", "btnSyMagenta", "btnSyBlack"})
            EXPECT_EQ(In(bar, colour)->isEnabled(), offered) << colour;
        EXPECT_TRUE(In(bar, "btnSyNinfo")->isEnabled());
        EXPECT_TRUE(In(bar, "btnSyDraw")->isEnabled());
    }
}

// The "Invalid turn !" panel is there exactly while the route with two waypoints or more warns.
TEST_F(OneSecondTickTest, TheInvalidTurnPanelFollowsTheRoutesWarning)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    const LatLon start{58.9001333, 10.6617167};
    const LatLon wp1 = Along(start, 315.0, 1.0);
    const std::int32_t id = StoreRoute("Approach", {start, wp1, Along(wp1, 0.0, 1.0)});
    ASSERT_NO_FATAL_FAILURE(PickRoute(Along(wp1, 0.0, 0.5), id));
    Tick();
    // The route itself gives no warning, so the panel's later changes come from the flag set by
    // hand below.
    ASSERT_EQ(CurrentRoute->geometryWarningAny, 0);
    // isHidden looks at the panel's own state, whereas isVisible would also be false when a parent
    // is hidden.
    EXPECT_TRUE(Form1->WpErrPanel->isHidden());
    CurrentRoute->geometryWarningAny = 1;
    Tick();
    EXPECT_FALSE(Form1->WpErrPanel->isHidden());
    CurrentRoute->geometryWarningAny = 0;
    Tick();
    EXPECT_TRUE(Form1->WpErrPanel->isHidden()) << "the warning is gone";
}

// The symbol-size countdown brings the display settings to the chart with the magnification.
TEST_F(OneSecondTickTest, TheSymbolSizeCountdownAppliesTheDisplaySettings)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    Variant contour;
    ASSERT_EQ(g_map->GetDisplayParamChecked(1, &contour), S_OK);
    // Picks a contour the chart does not have yet: 30 becomes 7, and 7 becomes 8. An unchanged
    // value would prove nothing.
    const int safety = static_cast<int>(contour.ToDouble()) == 7 ? 8 : 7;
    SetupParameters.safety = static_cast<std::int16_t>(safety);
    // At 1, the single tick below runs the countdown out.
    Form1->displayController.ChartRefreshCountdown = 1;
    Form1->iTimers1Timer3(nullptr);
    ASSERT_EQ(g_map->GetDisplayParamChecked(1, &contour), S_OK);
    EXPECT_EQ(contour.ToDouble(), safety);
    EXPECT_EQ(Form1->displayController.SymbolFactorOf(SetupParameters.pres_mode), SetupParameters.xfact_value);
}

// Starts the program once per set of inputs and compares the buttons shown. Each tool has two
// buttons, which must appear or stay hidden together.
TEST_F(OneSecondTickTest, TheToolBarOffersTargetAndNavtexButtonsOnlyWhereAnInputFeedsThem)
{
    PrepareDemoHome();
    const QString iniFile = home.file(QStringLiteral("Corvana.ini"));
    struct Case {
        const char* what;
        int targets1, cursor1, targets2, cursor2; // ports of the four radar inputs
        bool navtex, radarCursor2;
        bool arpa1, arpa2, navtexShown;
        int pairs;
    };
    // The count starts at 27 pairs without inputs, and radar 1, radar 2 and NAVTEX add one each:
    // radar 2 with NAVTEX makes 29, all three make 30. Either a target port or a cursor port is
    // enough to offer a radar.
    for (const Case c : {
             Case{"nothing", 0, 0, 0, 0, false, false, false, false, false, 27},
             Case{"radar 1's cursor, radar 2's cursor used", 0, 3, 0, 0, false, true, true, false, false, 28},
             Case{"radar 2's targets and NAVTEX", 0, 0, 3, 0, true, false, false, true, true, 29},
             Case{"everything", 3, 3, 3, 3, true, false, true, true, true, 30},
         }) {
        SCOPED_TRACE(c.what);
        {
            IniFile ini(iniFile);
            const int ports[4][2] = {{kSlotRadarTargets1, c.targets1},
                                     {kSlotRadarCursor1, c.cursor1},
                                     {kSlotRadarTargets2, c.targets2},
                                     {kSlotRadarCursor2, c.cursor2}};
            // Slots count from 0 but the keys from 1, hence slot + 1. All four ports are written
            // in every case, zeros too, so none is left from the case before.
            for (const auto& [slot, port] : ports)
                ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(slot + 1), port);
            ini.WriteInteger("Setup", "show_navtex", c.navtex ? 1 : 0);
            ini.WriteInteger("Setup", "radar_cursor2", c.radarCursor2 ? 1 : 0);
        }
        ASSERT_NO_FATAL_FAILURE(StartUp());
        TForm1& f = *Form1;
        EXPECT_EQ(!f.Arpa1Btn->isHidden(), c.arpa1);
        EXPECT_EQ(!f.Arpa1Btn2->isHidden(), c.arpa1);
        EXPECT_EQ(!f.Arpa2Btn->isHidden(), c.arpa2);
        EXPECT_EQ(!f.Arpa2Btn2->isHidden(), c.arpa2);
        EXPECT_EQ(!f.NavtexBtn->isHidden(), c.navtexShown);
        EXPECT_EQ(!f.NavtexBtn2->isHidden(), c.navtexShown);
        EXPECT_EQ(f.toolBarController.VisibleToolButtonCount, c.pairs);
        // The radar whose cursor is used carries the selected picture (36).
        EXPECT_EQ(f.Arpa1Btn->property("toolBarGlyph").toInt(), c.radarCursor2 ? 19 : 36);
        // The picture follows the radar_cursor2 setting even on a hidden button: in the second
        // case radar 2 has no input, yet its button carries 36.
        EXPECT_EQ(f.Arpa2Btn2->property("toolBarGlyph").toInt(), c.radarCursor2 ? 36 : 19);
        if (std::string(c.what) == "nothing")
            SavePicture(f.ToolBar1, "toolbar-without-inputs.png");
        Stop();
    }
}

} // namespace
