// The keyboard and mouse wheel of the started program: keys sent to the main window run the tool bars'
// commands before the focused control sees them, unless a field takes typed text; the wheel zooms the
// chart or steps the focused numeric setting. The function-key panel keeps its assignments in the
// settings. No operator keypad library is installed, so its devices stay off.
#include "chartengine/MapManager.h"
#include "common/ScaleControls.h"
#include "engine/store/DatabaseRegistry.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ScaleSteps.h"
#include "platform/vcl/Timers.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/CameraAim.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/SetupParametersFile.h"
#include "state/UiColours.h"
#include "userdb/TDbObj.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

// Each test gets a freshly started main window on the demo ship, with the chart settled and wheel
// zoom on. The helpers send input to the form's native window, so the program's own routing
// decides whether a command or the focused control takes it. Much of the state the tests touch is
// global and outlives the window, so TearDown puts it back after the base fixture has finished;
// otherwise one test's dead reckoning, chart following or cursor mode would be the next one's
// starting point.
class KeyboardTest : public StartupFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the demo ship and the zone must be in place before the
        // window starts, because the start already makes use of them.
        StartupFixture::SetUp();
        // The value is copied into a string at once, since the pointer from getenv may no longer
        // hold after setenv changes the variable. With TZ unset, savedTz stays without a value.
        if (const char* tz = std::getenv("TZ"))
            savedTz = tz;
        setenv("TZ", "UTC", 1);
        wheelZoom = SetupParameters.wheel_zoom;
        // As at program start: no position fix yet, no dead reckoning from the keyboard.
        liveFix = mainWindowState.LivePositionReceived;
        mainWindowState.LivePositionReceived = false;
        mainWindowState.DeadReckoningActive = false;
        PrepareDemoShip();
        // A failed ASSERT inside a helper leaves only that helper. The wrapper makes SetUp stop as
        // well, instead of waiting for the chart of a window that did not start.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        // Set after the start, because the start fills SetupParameters from the stored settings,
        // as the function-key test shows, and could overwrite a value given earlier.
        SetupParameters.wheel_zoom = true;
    }
    void TearDown() override
    {
        SetupParameters.wheel_zoom = wheelZoom;
        StartupFixture::TearDown();
        mainWindowState.LivePositionReceived = liveFix;
        mainWindowState.DeadReckoningActive = false;
        mainWindowState.DeadReckoningPanelShown = false;
        ChartFollow = ChartFollowState{};
        ResetCursorModes();
        ResetChartCursor();
        PublishCameraAim(false, {});
        // An unset variable and an empty one are different states for the C library, so a missing
        // value leads to unsetenv and not to an empty TZ.
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
    }
    // A key as the window system delivers it: to the window, which hands it to the focused control.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The window handle exists only once the form has a native window, so the input helpers
        // work only after the start in SetUp.
        QTest::keyClick(Form1->windowHandle(), key, modifiers);
    }
    // For commands recognised by the character and not by the key: the key that gives '<' differs
    // between keyboard layouts.
    static void Char(char c) { QTest::keyClick(Form1->windowHandle(), c); }
    // A wheel turn over a point of the chart window.
    static void Wheel(int delta, QPoint onChart = {200, 150})
    {
        // The event goes to the form's window, so the chart point is converted to form coordinates
        // first. A delta of 120 is one notch of an ordinary wheel, positive away from the
        // operator. sendEvent returns after the event has been handled, so a test can check the
        // result on its next line.
        const QPoint at = Form1->MapPanel->mapTo(Form1, onChart);
        QWheelEvent wheel(at, Form1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Form1->windowHandle(), &wheel);
    }
    static GeoPoint ViewCentre()
    {
        double scale = 0.0, rotation = 0.0;
        GeoPoint c;
        // GetState hands its results back through pointers, the longitude before the latitude; the
        // last value is not wanted here.
        g_map->GetState(&scale, &c.lon, &c.lat, &rotation, nullptr);
        return c;
    }
    static void Save(QWidget* widget, const char* file)
    {
        widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }
    // Chooses an entry of a combo box with the mouse, as the operator does.
    static void Choose(QComboBox* box, int index)
    {
        // The open list is used instead of setCurrentIndex because a click also emits the signals
        // of an operator's choice. The entry is scrolled into view first: in a long list its
        // rectangle may lie outside the viewport, and the click would miss it. The list closing
        // again shows that the click was taken. Callers wrap the call in ASSERT_NO_FATAL_FAILURE
        // to stop when a wait fails.
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        const QModelIndex item = list->model()->index(index, 0);
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }));
    }

    std::optional<std::string> savedTz;
    bool wheelZoom = false;
    bool liveFix = false;
};

// The cases run in order on one window and build on each other: a button switched on by one case
// is switched off by a later one, and the step moved by PgDn is moved back by PgUp. Changing the
// order changes the expected differences.
TEST_F(KeyboardTest, KeysRunTheCommandsOfTheToolBars)
{
    TForm1& f = *Form1;
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Called once before the key and once after it; only the difference is compared, so a case
        // need not know the absolute value.
        std::function<int()> state; // the state the key changes
        int change;                 // by this much
    };
    // The two tool bars carry twin buttons. The first counts 1 and the twin 10, so a difference of
    // 11 means both went on and -11 both went off; 1 or 10 alone would show that one bar was left
    // behind. The pointers are captured by value because the inner lambda is used after this one
    // has returned.
    const auto checked = [](QAbstractButton* b, QAbstractButton* twin) {
        return [b, twin] { return (b->isChecked() ? 1 : 0) + (twin->isChecked() ? 10 : 0); };
    };
    // A lower step index is a larger picture, so zooming in gives -1.
    const auto step = [] { return StartupSteps.ScaleStepIndex; };
    // The same weighting for the two colour lists: day to dusk takes 0 + 0 to 1 + 10, a change of
    // 11. At day a further step back leaves both at 0.
    const auto daylight = [&f] { return f.Daylight->currentIndex() + 10 * f.Daylight2->currentIndex(); };
    const Case cases[] = {
        {"PgDn zooms in", Qt::Key_PageDown, Qt::NoModifier, step, -1},
        {"PgUp zooms out", Qt::Key_PageUp, Qt::NoModifier, step, +1},
        {"0 toggles AIS", Qt::Key_0, Qt::NoModifier, checked(f.AisBtn, f.AisBtn2), 11},
        {"0 again", Qt::Key_0, Qt::NoModifier, checked(f.AisBtn, f.AisBtn2), -11},
        // No radar overlay is configured: the overlay command lets the button go again.
        {"7 asks for the radar overlay", Qt::Key_7, Qt::NoModifier, checked(f.RadarBtn, f.RadarBtn2), 0},
        {"8 toggles the bearing tool", Qt::Key_8, Qt::NoModifier,
         [&f] {
             // Here the second digit is the tool's own state and not a twin button, so 11 shows
             // that the button and the tool changed together.
             return (f.BearingBtn->isChecked() ? 1 : 0) + (cursorModes.ChartTools.bearingToolOn ? 10 : 0);
         },
         11},
        {"9 toggles Arpa 1", Qt::Key_9, Qt::NoModifier, checked(f.Arpa1Btn, f.Arpa1Btn2), 11},
        {"F2 toggles the query", Qt::Key_F2, Qt::NoModifier, checked(f.QueryBtn, f.QueryBtn2), 11},
        // The tool pages are open at start.
        {"F5 closes the tool pages", Qt::Key_F5, Qt::NoModifier, checked(f.ToolBtn, f.ToolBtn2), -11},
        {"F5 opens them", Qt::Key_F5, Qt::NoModifier, checked(f.ToolBtn, f.ToolBtn2), 11},
        {"5 toggles conning", Qt::Key_5, Qt::NoModifier, checked(f.ConningBtn, f.ConningBtn2), 11},
        {"F1 shows the key help", Qt::Key_F1, Qt::NoModifier, [&f] { return f.F1Panel->isVisible() ? 1 : 0; },
         1},
        {"Esc hides it", Qt::Key_Escape, Qt::NoModifier, [&f] { return f.F1Panel->isVisible() ? 1 : 0; }, -1},
        {"numpad / towards night", Qt::Key_Slash, Qt::KeypadModifier, daylight, 11},
        {"numpad * towards day", Qt::Key_Asterisk, Qt::KeypadModifier, daylight, -11},
        {"numpad * stops at day", Qt::Key_Asterisk, Qt::KeypadModifier, daylight, 0},
        {"a key without a command", Qt::Key_Z, Qt::NoModifier, step, 0},
    };
    for (const Case& c : cases) {
        const int before = c.state();
        Key(c.key, c.modifiers);
        EXPECT_EQ(c.state() - before, c.change) << c.what;
    }
    // The last daylight cases end at day; the scheme in use must agree with the lists, not only
    // their shown entry.
    EXPECT_EQ(UiColours.CurrentColourScheme, 0);

    // The band letters select the usage bands.
    for (const auto& [key, band] :
         {std::pair{Qt::Key_B, 2}, std::pair{Qt::Key_E, 5}, std::pair{Qt::Key_W, 0}}) {
        const int expected = band;
        Key(key);
        EXPECT_EQ(Form1->scaleState.SelectedBand, expected);
        // A band letter must act like a click on that band: the band is marked, the step is the
        // one BandClickStep gives for it, and the chart really has the scale the table lists for
        // that step.
        EXPECT_EQ(StartupSteps.ScaleStepIndex, BandClickStep(expected));
        EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[BandClickStep(expected)]);
    }
    Save(Form1, "keyboard_commands.png");
    Key(Qt::Key_F1);
    ASSERT_TRUE(f.F1Panel->isVisible());
    Save(f.F1Panel, "keyboard_help_panel.png");
    Key(Qt::Key_Escape);
}

// The mode stops at both ends and does not wrap round. Three '<' take the index from 0 to 1, 2 and
// again 2; three '>' take it from 2 to 1, 0 and again 0.
TEST_F(KeyboardTest, DayDuskNightCharactersStepTheColourMode)
{
    Char('<');
    EXPECT_EQ(Form1->Daylight->currentIndex(), 1);
    EXPECT_EQ(Form1->Daylight2->currentIndex(), 1);
    EXPECT_EQ(UiColours.CurrentColourScheme, 1);
    Char('<');
    Char('<');
    EXPECT_EQ(Form1->Daylight->currentIndex(), 2) << "night is the last";
    Char('>');
    Char('>');
    Char('>');
    EXPECT_EQ(Form1->Daylight->currentIndex(), 0);
    EXPECT_EQ(UiColours.CurrentColourScheme, 0);
}

TEST_F(KeyboardTest, ArrowsMoveTheChartBySeventyPercentOfItsArea)
{
    // Auto has to be on here, or the check that panning releases it would prove nothing.
    ASSERT_TRUE(ChartFollow.autoOn) << "the start-up follows the ship";
    const int width = Form1->MapPanel->width();
    const int height = Form1->MapPanel->height();
    struct Case {
        Qt::Key key;
        int dx;
        int dy;
    };
    for (const Case c : {Case{Qt::Key_Right, 1, 0}, Case{Qt::Key_Down, 0, 1}, Case{Qt::Key_Left, -1, 0},
                         Case{Qt::Key_Up, 0, -1}}) {
        // The previous key has moved the view; PointToGeo has to work on the settled chart before
        // the next target is worked out.
        ASSERT_TRUE(WaitForSettledChart());
        // The point that should become the new centre. In a chart 1000 pixels wide the Right key
        // gives 500 + 700 = 1200, which lies beyond the right edge, so the conversion must also
        // serve points outside the window.
        TPoint target{width / 2 + c.dx * static_cast<int>(width * 0.7),
                      height / 2 + c.dy * static_cast<int>(height * 0.7)};
        GeoPoint expected;
        // Taken before the key is sent: afterwards the same pixel stands for another place.
        ASSERT_TRUE(g_map->PointToGeo(&target, &expected));
        // A value the key must replace, so the 0 found afterwards comes from this key and not from
        // an earlier redraw.
        ChartRedrawAge = -1;
        Key(c.key);
        const GeoPoint centre = ViewCentre();
        EXPECT_NEAR(centre.lon, expected.lon, 2000) << c.key;
        EXPECT_NEAR(centre.lat, expected.lat, 2000) << c.key;
        EXPECT_EQ(ChartRedrawAge, 0) << "key " << c.key;
        EXPECT_FALSE(ChartFollow.autoOn) << "panning releases Auto";
        EXPECT_FALSE(Form1->AutoBtn->isChecked());
    }
    // Home puts Auto back without running its command.
    Key(Qt::Key_Home);
    EXPECT_TRUE(Form1->AutoBtn->isChecked());
    EXPECT_TRUE(Form1->AutoBtn2->isChecked());
    EXPECT_TRUE(ChartFollow.autoOn);
}

TEST_F(KeyboardTest, KeysInAFieldThatTakesTextGoToTheField)
{
    // S starts dead reckoning from the view's centre (no position fix has come): its panel takes typed
    // corrections.
    ASSERT_FALSE(mainWindowState.LivePositionReceived);
    Key(Qt::Key_S);
    ASSERT_TRUE(mainWindowState.DeadReckoningActive);
    ASSERT_TRUE(Form1->pnDR->isVisible());
    ASSERT_EQ(OwnShipState.talkerIndex, 11) << "the dead-reckoning talker";
    QLineEdit* edit = Form1->edDRcrs;
    // The field is focused and emptied, so its text afterwards is exactly what the keys below
    // typed.
    edit->setFocus();
    edit->clear();
    // The states are remembered instead of assumed; the same two keys would change both of them if
    // they ran as commands.
    const bool ais = Form1->AisBtn->isChecked();
    const int day = Form1->Daylight->currentIndex();
    Key(Qt::Key_0);
    Char('<');
    EXPECT_EQ(edit->text(), QStringLiteral("0<"));
    EXPECT_EQ(Form1->AisBtn->isChecked(), ais) << "the digit went to the field";
    EXPECT_EQ(Form1->Daylight->currentIndex(), day);

    // Away from the field the same digit is the command again; S ends dead reckoning.
    Form1->MapPanel->setFocus();
    Key(Qt::Key_0);
    EXPECT_NE(Form1->AisBtn->isChecked(), ais);
    Key(Qt::Key_S);
    EXPECT_FALSE(mainWindowState.DeadReckoningActive);
    EXPECT_FALSE(Form1->pnDR->isVisible());
    EXPECT_EQ(OwnShipState.talkerIndex, 0) << "no longer the dead-reckoning talker";
    // With no position fix received, ending dead reckoning leaves no fix quality behind either.
    EXPECT_EQ(OwnShipState.fixQuality, 0);
}

TEST_F(KeyboardTest, WhileTheMonitorShowsAnExternalVideoTheFirstKeyOnlyBringsItBack)
{
    const int step = StartupSteps.ScaleStepIndex;
    // The flag is set directly, as no video source is needed to test the key handling. The first
    // PgDn clears it and leaves the step alone; the second one zooms.
    Form1->bridgeMonitor.ExternalVideoSelected = true;
    Key(Qt::Key_PageDown);
    EXPECT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step - 1);

    // Home, Delete and 3 do their work as well.
    Key(Qt::Key_Left);
    // The Left key released Auto, so Home has something to restore. Unlike PgDn, Home brings the
    // picture back and does its own work with the same press.
    ASSERT_FALSE(ChartFollow.autoOn);
    Form1->bridgeMonitor.ExternalVideoSelected = true;
    Key(Qt::Key_Home);
    EXPECT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected);
    EXPECT_TRUE(ChartFollow.autoOn);
}

TEST_F(KeyboardTest, F9MarksOneTrackPointAMinute)
{
    Key(Qt::Key_F9);
    EXPECT_TRUE(DbObj.TrackRecorder.EventMarkFlag);
    // The flag is cleared by hand in place of the track store. Left set, it would hide whether the
    // second F9 was held back.
    DbObj.TrackRecorder.EventMarkFlag = false; // taken by the track store
    Key(Qt::Key_F9);
    EXPECT_FALSE(DbObj.TrackRecorder.EventMarkFlag) << "within 60 s of the last mark";
}

TEST_F(KeyboardTest, TheWheelOverTheChartZoomsAtTheCursor)
{
    // Auto on: the zoom commands.
    const int step = StartupSteps.ScaleStepIndex;
    Wheel(120);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step - 1);
    Wheel(-120);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step);

    // Auto released: the step is applied and the view centred at the cursor.
    Key(Qt::Key_Left);
    // The key has moved the view; the expected position below must be read from the settled chart.
    ASSERT_TRUE(WaitForSettledChart());
    // Deliberately another point than the (200, 150) at which Wheel sends its event: the centre
    // checked below therefore shows that the zoom uses the stored cursor position.
    chartCursor.CursorPoint = TPoint{150, 120};
    TPoint at = chartCursor.CursorPoint;
    GeoPoint expected;
    ASSERT_TRUE(g_map->PointToGeo(&at, &expected));
    // Cleared first, so that finding it set afterwards is the work of this wheel turn.
    cursorModes.CentrePointerPending = false;
    Wheel(120);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step - 1);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[step - 1]);
    EXPECT_TRUE(cursorModes.CentrePointerPending);
    // Once the zoomed picture is up the main cycle puts the pointer on the chart centre.
    QCursor::setPos(0, 0);
    // The main cycle's handler is called by hand until it has moved the pointer. It holds back
    // while the picture is not ready, so one call may not be enough. The pointer was parked at the
    // screen corner so that its final place proves the move.
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return !cursorModes.CentrePointerPending;
    }));
    EXPECT_EQ(QCursor::pos(), Form1->MapPanel->mapToGlobal(Form1->MapPanel->rect().center()));
    const GeoPoint centre = ViewCentre();
    EXPECT_NEAR(centre.lon, expected.lon, 2000);
    EXPECT_NEAR(centre.lat, expected.lat, 2000);

    // Never out beyond step 19; with the wheel zoom switched off nothing at all.
    while (StartupSteps.ScaleStepIndex < 19)
        Wheel(-120);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 19);
    Wheel(-120);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 19);
    // The turn that follows goes inwards, where step 18 would be free. Staying at 19 is therefore
    // the effect of the switch and not of the outer limit.
    SetupParameters.wheel_zoom = false;
    Wheel(120);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 19);
}

TEST_F(KeyboardTest, TheWheelStepsTheFocusedNumericSettingAndNeverZooms)
{
    // The set-up page must be in front, since a control on a hidden page does not get the keyboard
    // focus.
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->udTimeZone->isVisible(); }));
    Form1->udTimeZone->setFocus();
    const int zone = SetupParameters.time_zone;
    const int step = StartupSteps.ScaleStepIndex;
    // The wheel still turns over the chart, so the focus and not the pointer's place decides who
    // takes it. One notch up and two down give zone + 1 and then zone - 1.
    Wheel(120);
    // The plus sign makes a temporary copy, because the comparison macro takes its arguments by
    // reference and a reference cannot be bound to a packed field.
    EXPECT_EQ(+SetupParameters.time_zone, zone + 1);
    Wheel(-120);
    Wheel(-120);
    EXPECT_EQ(+SetupParameters.time_zone, zone - 1);
    EXPECT_EQ(Form1->udTimeZone->value(), zone - 1);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step) << "the chart was not zoomed";
}

TEST_F(KeyboardTest, FunctionKeyPanelAssignsEachKeyItsActionAndKeepsItInTheSettings)
{
    TForm1& f = *Form1;
    // The settings hold the index of the entry, 0 to 20, so the number and order of the entries
    // are part of the stored format: a moved entry would change the meaning of saved assignments.
    ASSERT_EQ(f.cbF1F2->count(), 21);
    EXPECT_EQ(f.cbF1F2->itemText(0), QStringLiteral("Scale W 1:100M"));
    EXPECT_EQ(f.cbF1F2->itemText(20), QStringLiteral("Position Mark"));
    EXPECT_TRUE(f.pnF1F2->isHidden());
    // Two different assignments, so the panel cannot show the right text for the wrong key: 9 is
    // "Chart Legend" and 3 is "Scale B: 1:1M".
    SetupParameters.f1_function = 9;
    SetupParameters.f2_function = 3;

    f.ShowFunctionKeyPanel();
    ASSERT_TRUE(f.pnF1F2->isVisible());
    EXPECT_TRUE(f.rbF1->isChecked());
    EXPECT_EQ(f.cbF1F2->currentText(), QStringLiteral("Chart Legend"));
    // QRect::right() is x + width - 1, hence the + 1: a panel at 100 with a width of 50 has its
    // right edge at 149 and touches a neighbour at 150.
    EXPECT_EQ(f.pnF1F2->geometry().right() + 1, f.MainPanel->x()) << "left of the main panel";
    Save(f.pnF1F2, "function_key_panel.png");

    // Both keys share one list. Selecting the other key only shows its assignment; choosing an
    // entry then writes to the selected key alone.
    QTest::mouseClick(f.rbF2, Qt::LeftButton);
    EXPECT_EQ(f.cbF1F2->currentText(), QStringLiteral("Scale B: 1:1M"));
    ASSERT_NO_FATAL_FAILURE(Choose(f.cbF1F2, 20));
    const int f1 = SetupParameters.f1_function;
    const int f2 = SetupParameters.f2_function;
    EXPECT_EQ(f2, 20);
    EXPECT_EQ(f1, 9) << "only the key chosen";
    QTest::mouseClick(f.rbF1, Qt::LeftButton);
    EXPECT_EQ(f.cbF1F2->currentText(), QStringLiteral("Chart Legend"));
    QTest::mouseClick(f.btnX, Qt::LeftButton);
    EXPECT_TRUE(f.pnF1F2->isHidden());

    // Kept in the settings record at exit, and shown again by the next run.
    Form1->close();
    TSetupParameters record{};
    // The record starts zeroed and must be read as valid, so the 9 and 20 below can come only from
    // the file.
    ASSERT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), record), SettingsFileState::Valid);
    const int savedF1 = record.f1_function;
    const int savedF2 = record.f2_function;
    EXPECT_EQ(savedF1, 9);
    EXPECT_EQ(savedF2, 20);
    // The old window goes before the start-up state is reset and a second one is made. f2_function
    // is then set to 0, so the "Position Mark" shown at the end must have been read from the
    // stored record.
    delete Form1;
    ResetStartupState();
    SetupParameters.f2_function = 0;
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    Form1->ShowFunctionKeyPanel();
    QTest::mouseClick(Form1->rbF2, Qt::LeftButton);
    EXPECT_EQ(Form1->cbF1F2->currentText(), QStringLiteral("Position Mark"));
}

TEST_F(KeyboardTest, OneAndTwoOpenTheColourAndDisplayModeLists)
{
    // Which of the twin lists the operator sees depends on the tool bar in use, and the key has to
    // open that one.
    QComboBox* day = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    Key(Qt::Key_1);
    EXPECT_EQ(Form1->focusWidget(), day);
    EXPECT_TRUE(QTest::qWaitFor([day] { return day->view()->isVisible(); }));
    // Closed before the next key, because an open popup takes the keyboard and the window would
    // not see the 2.
    day->hidePopup();
    QComboBox* mode = MainIniValues.UseToolBar2 ? Form1->DispMode2 : Form1->DispMode;
    Key(Qt::Key_2);
    EXPECT_TRUE(QTest::qWaitFor([mode] { return mode->view()->isVisible(); }));
    mode->hidePopup();
}

TEST_F(KeyboardTest, CtrlAltShiftQStopsTheHeartbeatAndQAloneResumesIt)
{
    Key(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Form1->operatorPanels.keyboard.HeartbeatStopped);
    // The fixture collects message boxes in boxes. The count is still 1 after the plain Q, so
    // resuming shows no box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("STOPPED !"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Heartbeat"));
    Key(Qt::Key_Q);
    EXPECT_FALSE(Form1->operatorPanels.keyboard.HeartbeatStopped);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(KeyboardTest, ScreenTestShowsTheTestPlaceAndPatternsUntilEscape)
{
    // Kept for the end of the test, where the chart must have come back to the ship.
    const GeoPoint onShip = ViewCentre();
    // All switches go off first, so those found on afterwards were set by the screen test itself:
    // 0, 2, 4, 7 and 14.
    std::fill(std::begin(SetupParameters.show_2), std::end(SetupParameters.show_2), false);
    Key(Qt::Key_T);
    EXPECT_FALSE(Form1->screenTest.ScreenTestMode) << "T alone does not start it";
    Key(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Form1->screenTest.ScreenTestMode);
    EXPECT_FALSE(ChartFollow.autoOn);
    EXPECT_TRUE((MainIniValues.UseToolBar2 ? Form1->ckHide2 : Form1->ckHide)->isChecked());
    EXPECT_TRUE(Form1->ckHideX->isChecked());
    EXPECT_DOUBLE_EQ(g_map->GetScale(), 9000.0);
    GeoPoint centre = ViewCentre();
    EXPECT_NEAR(centre.lon, -60248650, 2000);
    EXPECT_NEAR(centre.lat, 179440151, 2000);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(SetupParameters.show_2[i], i == 0 || i == 2 || i == 4 || i == 7 || i == 14) << i;

    Key(Qt::Key_C);
    ASSERT_NE(Form1->pnScrTst, nullptr);
    EXPECT_TRUE(Form1->pnScrTst->isVisible());
    const QImage pattern = Form1->pbScrTst->pixmap().toImage();
    ASSERT_FALSE(pattern.isNull());
    // One pixel near the corner is black and the middle one is not, so the pattern has really been
    // drawn and is not a plain black picture.
    EXPECT_EQ(pattern.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_NE(pattern.pixelColor(pattern.width() / 2, pattern.height() / 2), QColor(Qt::black));
    Save(Form1, "screen_test_pattern.png");

    Key(Qt::Key_6); // the third column, the middle row
    centre = ViewCentre();
    EXPECT_NEAR(centre.lon, -59870000, 2000);
    EXPECT_NEAR(centre.lat, 180044000, 2000);
    Key(Qt::Key_Left);
    EXPECT_FALSE(Form1->pnScrTst->isVisible()) << "another key puts the pattern away";

    Key(Qt::Key_Escape);
    EXPECT_FALSE(Form1->screenTest.ScreenTestMode);
    EXPECT_FALSE((MainIniValues.UseToolBar2 ? Form1->ckHide2 : Form1->ckHide)->isChecked());
    EXPECT_FALSE(Form1->ckHideX->isChecked());
    EXPECT_TRUE(Form1->MainPanel->isVisible());
    // The next main cycle presses Auto: the chart follows the ship again.
    EXPECT_FALSE(ChartFollow.autoOn);
    // Set to 0 so that the 2 found after the cycle shows that this cycle started the countdown
    // again.
    Form1->displayController.SettingsSaveCountdown = 0;
    Form1->iTimers1Timer1(nullptr);
    EXPECT_TRUE(ChartFollow.autoOn);
    EXPECT_TRUE(Form1->AutoBtn->isChecked());
    EXPECT_EQ(Form1->displayController.SettingsSaveCountdown, 2);
    centre = ViewCentre();
    // A much wider margin than for the exact places above: the chart follows the ship again and
    // need only be near the first view.
    EXPECT_NEAR(centre.lon, onShip.lon, 200000);
    EXPECT_NEAR(centre.lat, onShip.lat, 200000);
}

// The test takes the "World" charts away while it runs and gives them back at its end.
TEST_F(KeyboardTest, ScreenTestGivesBackTheWorldChartsItRemoved)
{
    const auto demo = ce::DatabaseRegistry::Find(demohome::kDemoDatabase);
    ASSERT_TRUE(demo.has_value());
    // "World" is registered on the demo database's folder, which gives a base of that name without
    // further chart data.
    ASSERT_TRUE(ce::DatabaseRegistry::Install("World", demo->folder, 1));
    ASSERT_EQ(g_MapManager->AddBase("World"), 1);
    // Reads the manager's list anew at each call, so the same question can be asked before, during
    // and after the screen test.
    const auto open = [] {
        const auto& bases = g_MapManager->Databases();
        return std::any_of(bases.begin(), bases.end(), [](const TMapGeoDatabase& e) { return e.name == "World"; });
    };
    ASSERT_TRUE(open());
    Key(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Form1->screenTest.ScreenTestMode);
    EXPECT_FALSE(open());
    Key(Qt::Key_Escape);
    EXPECT_TRUE(open());
}

TEST_F(KeyboardTest, WithoutTheKeypadLibraryTheDevicesStayOff)
{
    EXPECT_FALSE(OperatorKeypad.KeypadPresent);
    EXPECT_FALSE(OperatorDevicePresent());
    EXPECT_FALSE(Form1->iThreadTimers1->Enabled(1)) << "no device to drain";
    // A firing of either timer finds nothing to read or light; the depth is still summed.
    const int samples = Form1->ownShipPanels.DepthSampleCount;
    // The timers are fired by hand. Of the two firings together exactly one depth sample is added,
    // and no lamp mask changes from 0.
    Form1->iThreadTimers1->Fire(1);
    Form1->iTimers1->Fire(2);
    EXPECT_EQ(Form1->ownShipPanels.DepthSampleCount, samples + 1);
    EXPECT_EQ(OperatorKeypad.Keyboard1LedMask, 0);
    EXPECT_EQ(OperatorKeypad.Keyboard2LedMask, 0);
}

} // namespace
