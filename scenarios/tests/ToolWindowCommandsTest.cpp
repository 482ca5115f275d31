// The tool-bar toggles and tool windows on the started program: each toggle keeps its pair equal and
// switches what it stands for, the presentation button's right click puts everything away, the NAVTEX
// button clears its alert only when its messages were never opened, the track and symbol buttons stay
// down, the radar buttons' right click chooses the radar, and the five-second tick pulls dragged windows
// back into the chart area. Windows that are not part of the program yet are stood in for by plain
// windows carrying their instance name.
#include "alerts/AlarmList.h"
#include "alerts/AlarmManager.h"
#include "alerts/AlertStep.h"
#include "common/ScaleControls.h"
#include "common/ButtonPairs.h"
#include "mainwindow/RadarSource.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/WidgetBoxes.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ToolWindowLookup.h"
#include "platform/vcl/IniFile.h"
#include "routes/RouteMonitoringState.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/SensorSlot.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/SetupParametersFile.h"
#include "targets/TargetTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Each test gets a main window already started on the demo home. Settings, cursor modes, targets
// and ini values are program-wide objects that outlive a test, so a test that changes another of
// them needs a matching line in TearDown, or the next test starts from the changed value.
class ToolWindowCommandsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // Copied before the demo home is prepared and the window started, so that whatever those
        // two steps change in the settings is undone at the end as well.
        savedSettings = SetupParameters;
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        // Target inputs for both radars and a NAVTEX receiver: their buttons are offered.
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        // The port keys count from one and the slots from zero, hence the slot + 1. The ini has to
        // be complete before the main window is started below.
        for (int slot : {kSlotRadarTargets1, kSlotRadarTargets2})
            ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(slot + 1), 3);
        ini.WriteInteger("Setup", "show_navtex", 1);
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    }
    void TearDown() override
    {
        // Freed by hand here, because the vector itself would free them only with the fixture
        // object, after the base class has already torn the program down.
        standIns.clear();
        cursorModes.ChartTools = ChartToolState{};
        ResetCursorModes();
        TargetTable.TargetSettings.AisDisplayOn = false;
        MainIniValues.AisVesselWatch = 0;
        // True stands for the first radar, as the radar selection test shows: choosing radar index
        // 0 makes it true, index 1 makes it false.
        OwnShipGeometry.SelectedArpaRadar = true;
        TargetTable.ShownTarget = -1;
        TargetTable[0] = Arpa_typ{};
        MainIniValues.DistanceOdometer = 0.0;
        mainWindowState.LivePositionReceived = false;
        StartupFixture::TearDown();
        // Comes last, after the base class's teardown, so that nothing done there can change the
        // restored settings again.
        SetupParameters = savedSettings;
    }

    // A name that is not found is reported by a non-fatal check and null is returned. A test that
    // must stop there asserts the pointer itself, as the toggle test does.
    template <class T = PressButton> static T* Child(const QString& name)
    {
        T* child = Form1->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // A window of a dialog that is not built yet, found by its instance name like the real one will be.
    QWidget* StandIn(const char* instance)
    {
        // The widget has no parent, so this vector is its owner and the returned pointer holds
        // until TearDown. A new QWidget starts hidden, which lets a test see that a command showed
        // it.
        standIns.push_back(std::make_unique<QWidget>());
        QWidget* w = standIns.back().get();
        w->setObjectName(QString::fromLatin1(instance));
        w->resize(200, 120);
        return w;
    }
    // Key and id together identify an alert, and the first match decides. An alert that is not in
    // the list counts as not active, so a false result covers both a removed and an inactive one.
    static bool AlertActive(int key, int id)
    {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Key == key && a.Id == id)
                return a.Active;
        return false;
    }
    // The result of saving is not checked: the pictures are for looking at, and a failed write
    // does not fail the test.
    static void Save(QWidget* widget, const char* file)
    {
        widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }
    static void RightClick(QWidget* w) { QTest::mouseClick(w, Qt::RightButton); }

    std::vector<std::unique_ptr<QWidget>> standIns;
    TSetupParameters savedSettings{};
};

// Each toggle: a click on the top button presses both, a click on the side twin releases both, and what
// the command stands for follows.
TEST_F(ToolWindowCommandsTest, TogglesKeepTheirPairEqualAndSwitchWhatTheyStandFor)
{
    // Made before any click, because the NAVTEX and calculator cases below hold these pointers and
    // count as on only while the window is visible.
    QWidget* calc = StandIn("MarCalc");
    QWidget* navtex = StandIn("NavtexDlg");
    struct Case {
        const char* name;
        // Reads the state behind the button rather than the button itself, so a button that looks
        // pressed without its command having run is noticed.
        std::function<bool()> on;
    } cases[] = {
        {"QueryBtn", [] { return cursorModes.ChartTools.queryMode; }},
        {"Arpa1Btn", [] { return SetupParameters.arpa1_btn_down != 0; }},
        {"Arpa2Btn", [] { return SetupParameters.arpa2_btn_down != 0; }},
        {"AisBtn", [] { return SetupParameters.ais_btn_down && TargetTable.TargetSettings.AisDisplayOn; }},
        {"NavtexBtn", [navtex] { return Form1->toolBarController.NavtexWanted && navtex->isVisible(); }},
        {"CalcBtn", [calc] { return cursorModes.ChartTools.calcBtnDown && calc->isVisible(); }},
        {"ToolBtn", [] { return !Form1->ToolDlg->isHidden() && Form1->ToolBtnX->isChecked(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* top = Child(QString::fromLatin1(c.name));
        // The side bar's twin carries the top button's name with a 2 added: "QueryBtn" and
        // "QueryBtn2".
        auto* side = Child(QString::fromLatin1(c.name) + QLatin1Char('2'));
        ASSERT_TRUE(top && side);
        // The start state is not the same for all: the tool pages are open at start, so for
        // "ToolBtn" the first click closes and the second opens. Comparing with this value serves
        // both kinds.
        const bool before = top->isChecked();
        EXPECT_EQ(side->isChecked(), before);
        EXPECT_EQ(c.on(), before) << "the start state is what the button shows";
        QTest::mouseClick(top, Qt::LeftButton);
        EXPECT_EQ(top->isChecked(), !before);
        EXPECT_EQ(side->isChecked(), !before);
        EXPECT_EQ(c.on(), !before);
        // The second click goes to the twin, which shows that either button drives the same
        // command and that two clicks lead back to the start state.
        QTest::mouseClick(side, Qt::LeftButton);
        EXPECT_EQ(top->isChecked(), before);
        EXPECT_EQ(side->isChecked(), before);
        EXPECT_EQ(c.on(), before);
    }
    // A toggle's click asks for the chart's overlays again.
    ChartRedrawPending = false;
    QTest::mouseClick(Child("Arpa1Btn"), Qt::LeftButton);
    EXPECT_TRUE(ChartRedrawPending);
    QTest::mouseClick(Child("NavtexBtn"), Qt::LeftButton);
    QTest::mouseClick(Child("AisBtn"), Qt::LeftButton);
    QTest::mouseClick(Child("QueryBtn"), Qt::LeftButton);
    Save(Form1->ToolBar1->isVisible() ? Form1->ToolBar1 : Form1->ToolBar2, "tool_bar_toggles.png");
}

TEST_F(ToolWindowCommandsTest, ButtonsStartAsTheyWereLeftAtExit)
{
    // The window started by SetUp has to go first: the saved buttons are read at start, so only a
    // second start can show the record written below.
    delete Form1;
    Form1 = nullptr;
    ResetStartupState();
    const QString file = home.file(QStringLiteral("dta4.res"));
    TSetupParameters record{};
    // The record is read, its five button fields are changed and it is written back whole, so its
    // other fields keep the values of a valid file.
    ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
    record.ais_btn_down = true;
    record.arpa1_btn_down = false;
    record.arpa2_btn_down = true;
    record.track_btn_down = true;
    record.symbol_btn_down = false;
    ASSERT_TRUE(WriteSettingsFile(file, record));
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());

    // The two radar buttons get opposite values so that a mix-up between them shows. NAVTEX and
    // query have no field in the record changed above and are expected up.
    const struct {
        const char* name;
        bool down;
    } cases[] = {{"AisBtn", true},     {"Arpa1Btn", false},  {"Arpa2Btn", true}, {"TrackBtn", true},
                 {"SymbolBtn", false}, {"NavtexBtn", false}, {"QueryBtn", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Child(QString::fromLatin1(c.name))->isChecked(), c.down);
        EXPECT_EQ(Child(QString::fromLatin1(c.name) + QLatin1Char('2'))->isChecked(), c.down);
    }
    EXPECT_TRUE(TargetTable.TargetSettings.AisDisplayOn) << "the painter sees the AIS layer on";
    EXPECT_TRUE(Child("ToolBtn")->isChecked()) << "the tool pages are open at start";
    EXPECT_FALSE(Form1->ToolBtnX->isVisible());
}

// The presentation button's right click: windows hidden, layers and NAVTEX off, scroll pad away, side
// panel back, north up; the radar overlay is not touched when it is off.
TEST_F(ToolWindowCommandsTest, RightClickOnThePresentationButtonPutsEverythingAway)
{
    std::vector<QWidget*> windows;
    for (const char* name : {"ArpaDlg", "MarCalc", "NavtexDlg", "TrackDlg", "SymbDlg", "WeatherDlg2",
                             "SupplementaryDlg", "AisListDlg", "BrgList"}) {
        // The program's own window where it makes one: the command hides the first window of the name.
        QWidget* own = FindToolWindow(name);
        windows.push_back(own ? own : StandIn(name));
        windows.back()->show();
    }
    for (const char* name :
         {"AisBtn", "Arpa1Btn", "Arpa2Btn", "NavtexBtn", "QueryBtn", "TrackBtn", "SymbolBtn"})
        QTest::mouseClick(Child(QString::fromLatin1(name)), Qt::LeftButton);
    // The clicks above may have hidden some of these windows. They are shown again so that each
    // one is really open before the reset; a window already hidden would pass the later check
    // without the reset doing anything.
    for (QWidget* w : windows)
        w->show();
    EXPECT_TRUE(Form1->toolBarController.NavtexWanted);
    EXPECT_TRUE(SetupParameters.ais_btn_down);
    // The alert list held open by its button.
    TAlarmList* const previousList = AlarmList;
    TAlarmList alertList;
    // The program reaches the alert list through this global pointer. It points to a local list
    // from here on and must be put back before that list goes out of scope.
    AlarmList = &alertList;
    QTest::mouseClick(Form1->btnAlert, Qt::LeftButton);
    ASSERT_TRUE(alertList.isVisible());
    Form1->pnScroll->show();
    SetPair(Child("RadarBtn"), Child("RadarBtn2"), true); // the radar overlay on
    // No alert or monitored route holds the side panel up.
    AlarmMgr->AlertStep = TAlertStep{};
    RouteMonitor.RouteMonitoringOn = false;
    // Qt ignores click() on a disabled button, so the box is enabled first; the check below
    // confirms that the side panel really went away.
    Form1->ckHideX->setEnabled(true);
    Form1->ckHideX->click();
    ASSERT_FALSE(Form1->MainPanel->isVisible());
    {
        // With its signals blocked the selector moves to entry 2 without running what a change of
        // mode would start. The blocker ends with this block, so the reset itself works with
        // signals on.
        const QSignalBlocker quiet(Form1->DispMode);
        Form1->DispMode->setCurrentIndex(2);
    }
    Save(Form1, "before_reset.png");

    RightClick(Child("StdBtn"));

    for (QWidget* w : windows)
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    for (const char* name : {"AisBtn", "Arpa1Btn", "Arpa2Btn", "NavtexBtn", "TrackBtn", "SymbolBtn"}) {
        EXPECT_FALSE(Child(QString::fromLatin1(name))->isChecked()) << name;
        EXPECT_FALSE(Child(QString::fromLatin1(name) + QLatin1Char('2'))->isChecked()) << name;
    }
    EXPECT_FALSE(SetupParameters.ais_btn_down);
    EXPECT_FALSE(SetupParameters.arpa1_btn_down);
    EXPECT_FALSE(SetupParameters.arpa2_btn_down);
    EXPECT_FALSE(TargetTable.TargetSettings.AisDisplayOn);
    EXPECT_FALSE(Form1->toolBarController.NavtexWanted);
    EXPECT_FALSE(Form1->pnScroll->isVisible());
    EXPECT_FALSE(Form1->ckHideX->isChecked());
    EXPECT_TRUE(Form1->MainPanel->isVisible());
    // Entry 0 is north up. The selector stood at 2 before the reset, and its twin on the other bar
    // has to follow.
    EXPECT_EQ(Form1->DispMode->currentIndex(), 0);
    EXPECT_EQ(Form1->DispMode2->currentIndex(), 0);
    EXPECT_FALSE(Child("RadarBtn")->isChecked());
    EXPECT_FALSE(Child("RadarBtn2")->isChecked());
    EXPECT_FALSE(alertList.isVisible());
    EXPECT_FALSE(Form1->btnAlert->isChecked());
    AlarmList = previousList;
    Save(Form1, "after_reset.png");

    // A left click is the preset command's, not the reset.
    QTest::mouseClick(Child("AisBtn"), Qt::LeftButton);
    // The AIS button was pressed again just before. If the left click ran the reset too, the
    // button would be up afterwards.
    QTest::mouseClick(Child("StdBtn"), Qt::LeftButton);
    EXPECT_TRUE(Child("AisBtn")->isChecked());
}

// Only the first open editing bar is finished: twice while an edit is armed (end the edit, close the bar),
// once otherwise.
TEST_F(ToolWindowCommandsTest, TheResetFinishesTheFirstOpenEditingBar)
{
    // The symbol bar is open in all cases and the route bar only where routeBar is true. So {true,
    // true, 2, 0} means that the route bar's button is pressed twice and the symbol bar's not at
    // all, though both bars are open; {false, true, 0, 2} passes the two presses to the symbol
    // bar.
    struct Case {
        bool routeBar;
        bool armed;
        int routePresses;
        int symbolPresses;
    } cases[] = {{true, true, 2, 0}, {true, false, 1, 0}, {false, false, 0, 1}, {false, true, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "route bar " << c.routeBar << " armed " << c.armed);
        int presses[2] = {};
        // Both bars are the window's own; the symbol bar's finish releases its button before the count.
        QWidget* symbolBar = Form1->SymbBar;
        std::vector<QMetaObject::Connection> counters;
        QAbstractButton* oks[2] = {Form1->btnRtOk, Form1->btnSyOk};
        for (int i = 0; i < 2; ++i) {
            int* count = &presses[i];
            QAbstractButton* ok = oks[i];
            // Qt calls slots in the order they were connected, so this one runs after those
            // connected while the window was built. It therefore sees the button as they left it.
            counters.push_back(QObject::connect(ok, &QAbstractButton::clicked, [count, ok, i] {
                if (i == 0) {
                    EXPECT_TRUE(ok->isChecked()) << "the finish button is pressed down";
                }
                ++*count;
            }));
        }
        Form1->RouteBar->setVisible(c.routeBar);
        symbolBar->show();
        cursorModes.EditModeActive = c.armed;
        RightClick(Child("StdBtn"));
        EXPECT_EQ(presses[0], c.routePresses);
        EXPECT_EQ(presses[1], c.symbolPresses);
        // The counting slots point into this pass's presses array, so they are cut off before the
        // array goes out of scope; otherwise the next pass would write through a dead pointer.
        for (const auto& connection : counters)
            QObject::disconnect(connection);
        // All cases run on the same window, so the bars and the edit flag are put back by hand
        // before the next one.
        Form1->RouteBar->hide();
        symbolBar->hide();
        cursorModes.EditModeActive = false;
    }
}

// What counts is the window's state at the moment the button is released: with no window or a
// hidden one the alert is cleared, with a visible one it stays.
TEST_F(ToolWindowCommandsTest, NavtexAlertIsClearedOnlyWhenTheMessagesWereNotOpen)
{
    ASSERT_NE(AlarmMgr, nullptr);
    auto* button = Child("NavtexBtn");
    // No window: releasing the button clears the alert.
    AlarmMgr->Raise(2032, 1032);
    ASSERT_TRUE(AlertActive(2032, 1032));
    // The first click presses the button and the second releases it; it is the release that clears
    // the alert.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(AlertActive(2032, 1032));

    // Open window: releasing closes it and leaves the alert; a hidden window on release clears it.
    QWidget* window = StandIn("NavtexDlg");
    // Raised again because the part above cleared it. This alert then has to survive every step
    // until the release with a hidden window further down.
    AlarmMgr->Raise(2032, 1032);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(AlertActive(2032, 1032));

    // The right button on the pressed button shows and hides the window only.
    QTest::mouseClick(button, Qt::LeftButton);
    RightClick(button);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(button->isChecked());
    RightClick(Child("NavtexBtn2"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(button->isChecked());
    // Hides the window that the twin's right click has just shown and leaves the button down, so
    // the left click that follows is a release with the window hidden.
    RightClick(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(AlertActive(2032, 1032)) << "released while its window was hidden";
    // On the released button the right click does nothing.
    RightClick(button);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ToolWindowCommandsTest, TrackAndSymbolButtonsStayDownAndEndQueryMode)
{
    QWidget* track = StandIn("TrackDlg");
    QWidget* symbols = StandIn("SymbDlg");
    QWidget* inspector = StandIn("CM93Inspector");
    struct Case {
        const char* name;
        QWidget* window;
        std::function<bool()> flag;
    } cases[] = {{"TrackBtn", track, [] { return SetupParameters.track_btn_down != 0; }},
                 {"SymbolBtn", symbols,
                  [] { return cursorModes.ChartTools.symbolBtnDown && SetupParameters.symbol_btn_down; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works as switching on in both passes, because the button under test ended query mode in
        // the pass before; the assertion below confirms it.
        QTest::mouseClick(Child("QueryBtn"), Qt::LeftButton);
        // Shown by hand so that finding it hidden afterwards can be put down to the end of query
        // mode.
        inspector->show();
        ASSERT_TRUE(cursorModes.ChartTools.queryMode);
        // The second click lands on a button that is already down. An ordinary toggle would
        // release it; these have to stay down with their window open.
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(Child(QString::fromLatin1(c.name)), Qt::LeftButton);
            EXPECT_TRUE(Child(QString::fromLatin1(c.name))->isChecked());
            EXPECT_TRUE(Child(QString::fromLatin1(c.name) + QLatin1Char('2'))->isChecked());
            EXPECT_TRUE(c.window->isVisible());
            EXPECT_TRUE(c.flag());
        }
        EXPECT_FALSE(cursorModes.ChartTools.queryMode) << "query mode ends";
        EXPECT_FALSE(Child("QueryBtn2")->isChecked());
        EXPECT_FALSE(inspector->isVisible());
    }
    // A track delete waiting for its click is given up.
    cursorModes.CursorActionMode = 1;
    cursorModes.TrackCutPending = true;
    // The track button is still down from the loop above, so this also shows that a click on a
    // pressed button runs its command.
    QTest::mouseClick(Child("TrackBtn"), Qt::LeftButton);
    EXPECT_EQ(cursorModes.CursorActionMode, 0);
    EXPECT_FALSE(cursorModes.TrackCutPending);
}

TEST_F(ToolWindowCommandsTest, RadarButtonsRightClickSelectsTheRadarAndCloseItsTargetWindow)
{
    // The picture number is kept as a property of the button. The checks below show 36 on the
    // selected radar's buttons and 19 on the other's, on both bars.
    auto glyph = [](const char* name) {
        return Child(QString::fromLatin1(name))->property("toolBarGlyph").toInt();
    };
    // Selecting a radar hides the radar cursor until that radar reports one.
    OwnShipState.radarCursorRange = 250;
    RightClick(Child("Arpa2Btn"));
    EXPECT_EQ(Form1->radarSource.SelectedRadar, 1);
    EXPECT_EQ(OwnShipState.radarCursorRange, 0);
    EXPECT_FALSE(OwnShipGeometry.SelectedArpaRadar);
    EXPECT_EQ(glyph("Arpa2Btn"), 36);
    EXPECT_EQ(glyph("Arpa2Btn2"), 36);
    EXPECT_EQ(glyph("Arpa1Btn"), 19);
    EXPECT_FALSE(Child("Arpa2Btn")->isChecked()) << "the right button does not toggle";
    RightClick(Child("Arpa1Btn2"));
    EXPECT_EQ(Form1->radarSource.SelectedRadar, 0);
    EXPECT_TRUE(OwnShipGeometry.SelectedArpaRadar);
    EXPECT_EQ(glyph("Arpa1Btn"), 36);
    EXPECT_EQ(glyph("Arpa2Btn"), 19);

    // The target window closes when its target belongs to the radar whose button was used.
    QWidget* window = StandIn("ArpaDlg");
    // An index into the target table, not a target id: the window shows slot 0, which each case
    // below fills anew.
    TargetTable.ShownTarget = 0;
    // The id tells the radars apart: 1500 belongs to the first and 3100 to the second, so target
    // 1500 is closed by "Arpa1Btn" and not by "Arpa2Btn". The kind counts as well: an AIS vessel
    // with id 1500 leaves the first radar's button without effect and closes with "AisBtn".
    struct Case {
        int id;
        std::int8_t kind;
        const char* button;
        bool closes;
    } cases[] = {{1500, kKindRadar, "Arpa1Btn", true},      {1500, kKindRadar, "Arpa2Btn", false},
                 {3100, kKindRadar, "Arpa2Btn", true},      {3100, kKindRadar, "Arpa1Btn", false},
                 {1500, kKindAisVessel, "Arpa1Btn", false}, {1500, kKindAisVessel, "AisBtn", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.button);
        TargetTable[0].id = c.id;
        TargetTable[0].kind = c.kind;
        window->show();
        // Set to a value other than zero in each pass, or the check below would pass on the zero
        // left by the case before.
        OwnShipState.radarCursorRange = 250;
        QTest::mouseClick(Child(QString::fromLatin1(c.button)), Qt::LeftButton);
        EXPECT_EQ(window->isVisible(), !c.closes);
        // Two letters are needed to pick out the radar buttons, since "AisBtn" begins with an A as
        // well. A left click on a radar button hides the radar cursor just as a right click does.
        if (c.button[0] == 'A' && c.button[1] == 'r') {
            EXPECT_EQ(OwnShipState.radarCursorRange, 0);
        }
    }
}

TEST_F(ToolWindowCommandsTest, AisOffClearsTheVesselWatchAlertsOfTheWatchedSlots)
{
    ASSERT_NE(AlarmMgr, nullptr);
    auto* ais = Child("AisBtn");
    // The alert's id depends on the watch setting, 550 for 1 and 282 for 2, while its key is 1000
    // plus the target's slot.
    struct Case {
        int watch;
        int id;
    } cases[] = {{1, 550}, {2, 282}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watch);
        MainIniValues.AisVesselWatch = c.watch;
        // Both ends of the watched range and the first slot beyond it: keys 1000 and 1499 have to
        // be cleared, key 1500 has to stay.
        for (int slot : {0, 499, 500})
            AlarmMgr->Raise(1000 + slot, c.id);
        // The layer is switched on only if it is off, so that the next click is sure to switch it
        // off.
        if (!ais->isChecked())
            QTest::mouseClick(ais, Qt::LeftButton);
        EXPECT_TRUE(AlertActive(1000, c.id)) << "switching on leaves them";
        QTest::mouseClick(ais, Qt::LeftButton);
        EXPECT_FALSE(AlertActive(1000, c.id));
        EXPECT_FALSE(AlertActive(1499, c.id));
        EXPECT_TRUE(AlertActive(1500, c.id)) << "slot 500 is not watched";
    }
    // Without vessel watch nothing is cleared.
    MainIniValues.AisVesselWatch = 0;
    // Key 1007 is slot 7, inside the range cleared above, so only the watch setting of 0 can
    // explain that the alert stays.
    AlarmMgr->Raise(1007, 550);
    QTest::mouseClick(ais, Qt::LeftButton);
    QTest::mouseClick(ais, Qt::LeftButton);
    EXPECT_TRUE(AlertActive(1007, 550));
}

TEST_F(ToolWindowCommandsTest, ToolPagesOpenFromTheButtonsAndTheSidePanelEdge)
{
    auto* tools = Child("ToolBtn");
    ASSERT_TRUE(tools->isChecked());
    QTest::mouseClick(tools, Qt::LeftButton);
    EXPECT_TRUE(Form1->ToolDlg->isHidden());
    EXPECT_FALSE(Form1->ToolBtnX->isVisible()) << "the small button is not wanted";

    // Wanted, the small button stands in for the closed pages and opens them.
    Form1->toolBarController.ToolsButtonWanted = true;
    // The pages are closed at this point: the first click opens them and the second closes them
    // again, this time with the small button wanted.
    QTest::mouseClick(tools, Qt::LeftButton);
    QTest::mouseClick(tools, Qt::LeftButton);
    ASSERT_TRUE(Form1->ToolBtnX->isVisible());
    // QRect::right() is left + width - 1, so a button flush with the edge of a panel 200 wide ends
    // at 199.
    EXPECT_EQ(Form1->ToolBtnX->geometry().right(), Form1->MiniPanel->width() - 1) << "at the right edge";
    Save(Form1->MainPanel, "tools_button_small.png");
    QTest::mouseClick(Form1->ToolBtnX, Qt::LeftButton);
    EXPECT_FALSE(Form1->ToolDlg->isHidden());
    EXPECT_TRUE(tools->isChecked());
    EXPECT_TRUE(Child("ToolBtn2")->isChecked());
    EXPECT_FALSE(Form1->ToolBtnX->isVisible());
    Form1->toolBarController.ToolsButtonWanted = false;

    // The pointer on the side panel's last column beside the overview's foot opens them.
    QTest::mouseClick(tools, Qt::LeftButton);
    ASSERT_TRUE(Form1->ToolDlg->isHidden());
    EXPECT_TRUE(Form1->toolBarController.PanelRepaintRequest);
    // The main cycle gives the overview the room the pages left and repaints the side panels.
    ASSERT_TRUE(testsupport::WaitUntil([] {
        // The timer's handler is called directly and repeatedly, until the overview's resize is no
        // longer pending. One pass need not be enough.
        Form1->iTimers1Timer1(nullptr);
        return !ChartRedraw.MiniPanelResizePending;
    }));
    EXPECT_FALSE(Form1->toolBarController.PanelRepaintRequest);
    QWidget* panel = Form1->MainPanel;
    // Measured only after the resize above, which may have moved the overview's foot; an earlier
    // value could miss the strip that opens the pages.
    const int y = Form1->MiniPanel->geometry().bottom() - 4;
    QTest::mouseMove(panel, QPoint(panel->width() - 2, y));
    EXPECT_TRUE(Form1->ToolDlg->isHidden()) << "one pixel short of the edge";
    // The right column but too high up. Together with the move before it this shows that both
    // conditions have to hold: the last column, and a height within that of the pages.
    QTest::mouseMove(panel, QPoint(panel->width() - 1,
                                   Form1->MiniPanel->geometry().bottom() - Form1->ToolDlg->height() - 4));
    EXPECT_TRUE(Form1->ToolDlg->isHidden()) << "above the pages' height";
    QTest::mouseMove(panel, QPoint(panel->width() - 1, y));
    EXPECT_FALSE(Form1->ToolDlg->isHidden());
    EXPECT_TRUE(tools->isChecked());
    EXPECT_TRUE(Form1->ToolBtnX->isChecked());
}

TEST_F(ToolWindowCommandsTest, FiveSecondTickPullsDraggedWindowsBackIntoTheChartArea)
{
    TAlarmList* const previous = AlarmList;
    TAlarmList list;
    AlarmList = &list;
    const LayoutBox chart = ReadWidgetBox(Form1, Form1->MapPanel);
    // With the chart at the window's very corner there would be no bar for a window to be dragged
    // over, and the checks below would say little.
    ASSERT_GT(chart.left + chart.top, 0) << "a tool bar lies beside the chart";
    // The chart's box is measured inside the main window while move() takes screen positions for a
    // top-level window, so this corner is added to each offset.
    const QPoint origin = Form1->mapToGlobal(QPoint(0, 0));
    list.resize(300, 200);
    list.show();
    list.move(origin + QPoint(chart.left - 20, chart.top - 30));

    // Docked at the screen's left edge, the target window keeps its left edge; at 5 it is kept like the
    // others.
    QWidget* target = StandIn("ArpaDlg");
    target->show();
    target->move(origin + QPoint(0, chart.top - 20));
    QWidget* position = StandIn("PositionDlg");
    position->show();
    position->move(origin + QPoint(5, chart.top - 20));
    QWidget* network = StandIn("Manage450Win");
    network->move(origin + QPoint(30, chart.top - 20));

    // Called directly instead of waiting for the timer; one tick has to put all the visible
    // windows right.
    Form1->iTimers1Timer5(nullptr);
    EXPECT_EQ(ReadWidgetBox(Form1, &list).top, chart.top) << "dragged above the chart";
    EXPECT_EQ(ReadWidgetBox(Form1, &list).left, chart.left) << "dragged left of the chart";
    const LayoutBox docked = ReadWidgetBox(Form1, target);
    EXPECT_EQ(docked.left, 0);
    EXPECT_EQ(docked.top, chart.top);
    const LayoutBox moved = ReadWidgetBox(Form1, position);
    EXPECT_EQ(moved.top, chart.top);
    // The window is only ever pushed right: with a chart starting at 40 it goes from 5 to 40, with
    // one starting at 0 it stays at 5.
    EXPECT_EQ(moved.left, std::max(5, chart.left));
    EXPECT_EQ(network->pos(), origin + QPoint(30, chart.top - 20)) << "a hidden window stays where it is";
    AlarmList = previous;
}

TEST_F(ToolWindowCommandsTest, ScrollPadCentresTheChartOnAWindowCornerAndHides)
{
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_GT(ChartRedraw.ChartCentre.x, 0);
    QWidget* pad = Form1->pnScroll;
    struct Case {
        const char* button;
        int column, row;
    } cases[] = {{"btnScrollNW", 0, 0}, {"btnScrollSE", 2, 2}, {"btnScrollE", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Column and row count in half window sizes from the top left. With the centre at (400,
        // 300) the south-east corner is (800, 600) and the east side's middle is (800, 300).
        TPoint corner{c.column * ChartRedraw.ChartCentre.x, c.row * ChartRedraw.ChartCentre.y};
        GeoPoint wanted;
        // Asked for before the click, because afterwards the same pixel lies over another place.
        ASSERT_TRUE(g_map->PointToGeo(&corner, &wanted));
        pad->show();
        pad->raise();
        if (c.column == 0)
            Save(Form1, "scroll_pad.png");
        QTest::mouseClick(Child<QToolButton>(QString::fromLatin1(c.button)), Qt::LeftButton);
        EXPECT_FALSE(pad->isVisible());
        double scale = 0.0, rotation = 0.0;
        GeoPoint centre;
        g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr);
        // Positions are whole numbers in which 0x40000000 is 90 degrees. A degree is then 11930464
        // units, and a tenth of a minute, one 600th of that, 19884.
        EXPECT_NEAR(centre.lon, wanted.lon, 0x40000000 / 90 / 600) << "within a tenth of a minute";
        EXPECT_NEAR(centre.lat, wanted.lat, 0x40000000 / 90 / 600);
        // The next case works out its corner from the chart as it then stands, so the move has to
        // be finished first.
        ASSERT_TRUE(WaitForSettledChart());
    }
    // "AUTO" before any fix only hides the pad; with a live position it also sets automatic mode.
    SetPair(Child("AutoBtn"), Child("AutoBtn2"), false);
    ChartFollow.autoOn = false;
    // The pass without a position has to come first: nothing switches automatic mode off between
    // the two, so the other order would find it still on.
    for (bool live : {false, true}) {
        mainWindowState.LivePositionReceived = live;
        pad->show();
        QTest::mouseClick(Child<QToolButton>(QStringLiteral("btnScrollOff")), Qt::LeftButton);
        EXPECT_FALSE(pad->isVisible());
        EXPECT_EQ(Child("AutoBtn")->isChecked(), live);
        EXPECT_EQ(Child("AutoBtn2")->isChecked(), live);
        EXPECT_EQ(ChartFollow.autoOn, live);
    }
}

TEST_F(ToolWindowCommandsTest, OdometerShowsTheDistanceRunAndIsZeroedOnlyWhenConfirmed)
{
    // Needed before anything else: the odometer has to be visible to be clicked, and the assertion
    // below stops the test if it is not.
    QTest::mouseClick(Child<QWidget>(QStringLiteral("btnDepthDn")), Qt::LeftButton);
    QLabel* odometer = Form1->iOdometer1;
    ASSERT_TRUE(odometer->isVisible());
    EXPECT_EQ(odometer->toolTip(), QStringLiteral("Distance"));
    int answer = IDNO;
    // Stands in for the message box and records what it was asked. It holds answer by reference,
    // so setting that variable in the loop decides what the next box returns.
    SetMessageBoxHandler([&](const QString& text, const QString& caption, unsigned flags) {
        boxes.push_back({text, caption, flags});
        return answer;
    });
    for (int a : {IDNO, IDYES}) {
        SCOPED_TRACE(a);
        MainIniValues.DistanceOdometer = 12.34;
        Form1->iTimers1Timer3(nullptr); // the one-second tick shows it
        EXPECT_EQ(odometer->text(), QStringLiteral("12.3"));
        answer = a;
        boxes.clear();
        QTest::mouseClick(odometer, Qt::LeftButton);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Zero"));
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Distance total"));
        EXPECT_EQ(boxes[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION | MB_TOPMOST | MB_TASKMODAL));
        // The refusal has to leave the full 12.34, not the 12.3 shown: the label rounds to one
        // decimal, the stored distance does not.
        EXPECT_EQ(MainIniValues.DistanceOdometer, a == IDYES ? 0.0 : 12.34);
        EXPECT_EQ(odometer->text(), a == IDYES ? QStringLiteral("0.0") : QStringLiteral("12.3"));
    }
    Save(Form1->DepthPanelX, "odometer.png");
}

TEST_F(ToolWindowCommandsTest, DefaultButtonsShowTheDefaultsWindowOnItsPages)
{
    auto* def = Child("DefBtn");
    QTest::mouseClick(def, Qt::LeftButton);
    EXPECT_FALSE(def->isChecked()) << "nothing to show without the window";

    QWidget* window = StandIn("DefaultsWin");
    auto* tabs = new QTabWidget(window);
    for (const char* page : {"tsDefault", "tsUser"}) {
        auto* p = new QWidget();
        p->setObjectName(QString::fromLatin1(page));
        tabs->addTab(p, QString::fromLatin1(page));
    }
    // Starts on the user page, so the left click has to change the page to the defaults and cannot
    // pass by finding it already there.
    tabs->setCurrentIndex(1);
    QTest::mouseClick(def, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("tsDefault"));
    EXPECT_TRUE(Child("DefBtn2")->isChecked());
    QTest::mouseClick(def, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(def->isChecked());
    RightClick(Child("DefBtn2"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("tsUser"));
    EXPECT_TRUE(def->isChecked());
    // The window was opened from the side twin and is closed from the top button, so the right
    // click works as one toggle across the pair.
    RightClick(def);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(Child("DefBtn2")->isChecked());
}

// Hints are kept clear of the side panel and of the viewing-group window.
TEST_F(ToolWindowCommandsTest, HintsStartAtTheSidePanelsLeftEdge)
{
    // Qt shows a hint in a top-level window of its private class QTipLabel. There is no public way
    // to that window, so it is looked up by class name.
    const auto tipShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    const auto ask = [](QWidget* w, QPoint local) {
        // Sent straight to the widget, which asks for the hint at once without the pointer having
        // to rest there. The event needs the position both in the widget and on the screen.
        QHelpEvent help(QEvent::ToolTip, local, w->mapToGlobal(local));
        QApplication::sendEvent(w, &help);
    };
    QWidget* panel = Form1->MainPanel;
    QWidget* odometer = Form1->iOdometer1;
    QTest::mouseClick(Child<QWidget>(QStringLiteral("btnDepthDn")), Qt::LeftButton);
    ask(odometer, QPoint(5, 5));
    QWidget* tip = tipShown();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->x(), panel->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_LE(tip->width(), panel->width());
    QToolTip::hideText();

    QWidget* groups = StandIn("ViewGroupsDlg");
    auto* button = new QToolButton(groups);
    button->setToolTip(QStringLiteral("A hint"));
    button->move(100, 40);
    groups->resize(400, 200);
    groups->show();
    groups->move(Form1->mapToGlobal(QPoint(300, 300)));
    ask(button, QPoint(3, 3));
    tip = tipShown();
    ASSERT_NE(tip, nullptr);
    // Compared with the outer frame's left edge, not with the button inside at 100, so the hint
    // has to start at the window and not at the pointer.
    EXPECT_EQ(tip->x(), groups->frameGeometry().left());
    QToolTip::hideText();
}

// Every hint stays 8 seconds however long its text, a hint placed against the side panel too.
TEST_F(ToolWindowCommandsTest, HintsStayEightSeconds)
{
    const auto tipShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                return true;
        return false;
    };
    QTest::mouseClick(Child<QWidget>(QStringLiteral("btnDepthDn")), Qt::LeftButton);
    // Only one of the two bars need be showing, and a hidden button would be no fair place for a
    // hint, so the twin is taken when the first is not visible.
    QWidget* query = Child<QWidget>(QStringLiteral("QueryBtn"));
    if (!query->isVisible())
        query = Child<QWidget>(QStringLiteral("QueryBtn2"));
    // A text the platform would keep for 18 seconds.
    const QString text = QString(QStringLiteral("A long hint ")).repeated(25);
    // The text is 12 characters repeated 25 times, 300 in all. Qt's own rule gives 10 seconds plus
    // 40 ms for each character beyond 100: 10000 + 200 * 40 = 18000 ms.
    for (QWidget* w : {query, static_cast<QWidget*>(Form1->iOdometer1)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QString before = w->toolTip();
        w->setToolTip(text);
        QElapsedTimer clock;
        clock.start();
        QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), w->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(w, &help);
        ASSERT_TRUE(tipShown());
        // The limit of 15 seconds lies between the 8 wanted and the platform's 18, so a hint left
        // to the platform's rule fails here. A hint that goes too soon fails the check below,
        // whose 7600 is 8000 less 5 %.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !tipShown(); }, 15000));
        // A coarse timer may end up to 5 % early.
        EXPECT_GE(clock.elapsed(), 7600);
        w->setToolTip(before);
    }
}

} // namespace
