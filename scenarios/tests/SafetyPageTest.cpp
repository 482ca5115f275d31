// The "Safe" tool page of the running main window: typed draught, safety contour and depth entries with
// what they store and what the chart views take from them, the look-ahead lists, standby mode with its
// banner, and the values kept for the next start.
#include "alerts/AlarmManager.h"
#include "alerts/AlertSettings.h"
#include "state/ChartViews.h"
#include "chartengine/MapView.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/ScaleSteps.h"
#include "platform/com/Variant.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"
#include "presentation/MapConfig.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OutputSettings.h"
#include "state/MainIniValues.h"
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>
#include <functional>

namespace {

// The lateral reach is read back in nautical miles while the short entries of the sector list are
// in metres, so the expected value is divided by this: 50 m gives 50 / 1852, about 0.027.
constexpr double kMetresPerMile = 1852.0;

// SetUp() only prepares the ini file and opens no window. Each test calls Start() itself, so that
// it can first add its own SetIni() lines for the start to read; after that it types or clicks,
// runs the timer handlers by hand and compares the globals, the edits and the chart views.
class SafetyPageTest : public StartupFixture {
protected:
    // Runs before every test body. The base set-up and the demo ship have to come first, because
    // the SetIni() calls after them edit the Corvana.ini in the test's home directory.
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoShip());
        // A ship of 12.3 m draught at most, 1 m at least, whose set-up asks for a 10 m contour at least.
        SetIni("Setup", "draught_set_to_desi", "1");
        // The draught limits are in decimetres, 10 being 1.0 m and 123 being 12.3 m, while
        // safe_depth below is in whole metres.
        SetIni("Setup", "draught_min", "10");
        SetIni("Setup", "draught_max", "123");
        SetIni("Setup", "safe_depth", "10");
    }
    // The settings reset here are globals that outlive the window and the test. Without this a
    // value such as the ten-minute limit left by the speed and time test could reach the next test
    // in the same process.
    void TearDown() override
    {
        StartupFixture::TearDown();
        RouteCommand.StandbyModeTicked = false;
        MainIniValues.HarbourModeMaxSpeed = 0.0;
        MainIniValues.HarbourModeMaxTime = 0;
        // The banner text and the chart's contour in the standby test both depend on this value of
        // 1000 m.
        MainIniValues.HarbourModeSafetyContour = 1000;
        OwnShipState = OwnShipSensorState{};
        MainIniValues.WarningSpecialAreas = true;
        MainIniValues.WarningNavHazards = false;
        OutputSettings.WarningRepeat60s = true;
        AlertSettings = AlertSettingsRecord{};
        // A rewrite of the edits still pending from the last typing must not run into the next
        // test, so the countdown and the time of the last key go together.
        mainWindowState.entryTyping.EntryResyncCountdown = 0;
        mainWindowState.entryTyping.LastEntryKeyTime = {};
        // A route id of 0 marks an empty slot; the up-down test puts a 7 into the primary one.
        PrimaryRoute.id = SecondaryRoute.id = 0;
        PrimaryRoute.recheck = SecondaryRoute.recheck = false;
        SetupParameters.always_show_safe_hazards = false;
    }
    // Has to be called before Start(), as the values are meant for the start to pick up. The
    // ASSERT ends only this helper and not the calling test.
    void SetIni(const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(EditIniFile(home.file(QStringLiteral("Corvana.ini")), [&](IniDocument& doc) {
            doc.SetValue(section, key, value);
            return true;
        }));
    }
    // The safety page is made the current tab because Qt gives neither focus nor clicks to widgets
    // on a hidden page.
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        Form1->ToolDlg->setCurrentWidget(Form1->TabSafety);
    }
    // The handler of the one-second timer is called directly, so a test moves the countdowns on by
    // whole ticks without waiting in real time.
    static void Tick() { Form1->iTimers1Timer3(nullptr); }
    // The main cycle, which watches the standby limits of speed and time; Tick() does not do that.
    static void Cycle() { Form1->iTimers1Timer1(nullptr); }
    // Types into an edit as the operator does, key by key, after emptying it; an empty text is one
    // Backspace in the empty edit.
    static void Type(QLineEdit* edit, const char* text)
    {
        // clear() empties the edit from the program and not by a key. The keys that follow arrive
        // singly, so "20" is seen first as "2" and then as "20", and every intermediate text may
        // already be stored.
        edit->setFocus();
        edit->clear();
        if (*text == '\0')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // The edits are rewritten from the stored values once the typing has rested.
    static void Resync()
    {
        Tick();
        Tick();
    }
    static double MainViewParam(int id)
    {
        Variant v;
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and so cannot
        // stand in a function that returns one.
        EXPECT_EQ(g_map->GetDisplayParam(id, &v), S_OK);
        return v.ToDouble();
    }
    // A new picture of the main view after the chart refresh the page asked for.
    static bool ChartRedrawnAfter(int published)
    {
        // The main cycle is run at each poll of the wait, so the refresh can go forward while the
        // test is waiting. The caller must read the count before it makes the change, or a picture
        // published in between would be missed.
        return testsupport::WaitUntil([published] {
            Form1->iTimers1Timer1(nullptr);
            return g_map->PublishedCount() > published;
        });
    }
    static void Screenshot(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(SafetyPageTest, StartShowsTheRepairedSettings)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // The unary plus on the fields below hands EXPECT_EQ a plain value, where the bare field would
    // be bound by reference. Other tests copy a field into a local first, to the same effect.
    const TSetupParameters s = SetupParameters;
    // Every start begins at the maximum draught; the contour below it was raised to it in whole metres.
    EXPECT_EQ(+s.draught, 123);
    // From the same 12.3 m the start stores 12 m as the contour, while the up-down's minimum is
    // rounded up to 13 m. The stored contour may thus lie one metre below the least position until
    // the operator changes it.
    EXPECT_EQ(+s.safety, 12);
    EXPECT_EQ(Form1->udDraught->minimum(), 10);
    EXPECT_EQ(Form1->udDraught->maximum(), 123);
    EXPECT_EQ(Form1->udSafetyContour->minimum(), 13);
    EXPECT_EQ(Form1->edDraught->text(), QStringLiteral(" 12.3 m"));
    EXPECT_EQ(Form1->edSafetyContour->text(), QStringLiteral(" 12 m"));
    EXPECT_EQ(Form1->cbFwd->currentText(), QStringLiteral(" 6 min."));
    EXPECT_EQ(Form1->cbSector->currentText(), QStringLiteral("\u00b1 0.1 NM"));
    EXPECT_TRUE(Form1->ckNoAlarm->isEnabled()) << "harbour mode allowed by default";
    EXPECT_FALSE(Form1->ckNoAlarm->isChecked());
    // The look-ahead is held in seconds, so 6 min. is 6 * 60 = 360; the lateral reach is in
    // nautical miles.
    EXPECT_EQ(g_mini->AntiGroundingLookAhead(), 360.0);
    EXPECT_DOUBLE_EQ(g_mini->AntiGroundingLateral(), 0.1);
    Screenshot(Form1->TabSafety, "SafetyPage.png");
}

TEST_F(SafetyPageTest, TypedSafetyContoursAreCheckedStoredAndDrawn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Keys of one row are typed one by one, so each row's result is what the last complete number gave.
    const struct {
        const char* typed;
        // The rows lean on each other. Text without a usable number (",5", "", "abc") keeps the 30
        // m of the row before, so moving a row changes what is expected. Numbers are held between
        // 13 m, the 12.3 m draught rounded up, and 1000 m: "5" gives 13 and "1500" gives 1000. A
        // fraction is dropped, so "25,7" gives 25.
        int contour;
    } rows[] = {
        {"20", 20},  {"5", 13},   {"25,7", 25}, {"30.2 m", 30}, {",5", 30}, {"", 30},
        {"abc", 30}, {"12,", 13}, {"40", 40},   {"1500", 1000}, {"-3", 13},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        Type(Form1->edSafetyContour, row.typed);
        // Read before Resync(), because the value must be stored by the keys themselves and not by
        // the later rewriting of the edits.
        const int contour = SetupParameters.safety;
        const int depth = SetupParameters.safety_depth;
        EXPECT_EQ(contour, row.contour);
        EXPECT_EQ(depth, row.contour) << "the depth follows the contour";
        Resync();
        // The typed text is replaced by the stored value in its usual form; "25,7" turns into " 25
        // m".
        EXPECT_EQ(Form1->edSafetyContour->text(), QString::asprintf(" %d m", row.contour));
        EXPECT_EQ(Form1->edSafetyDepth->text(), QString::asprintf(" %d m", row.contour));
        EXPECT_EQ(MainViewParam(1), row.contour) << "the chart's safety contour";
        EXPECT_EQ(MainViewParam(7), row.contour) << "the chart's safety depth";
    }
    // The picture follows a new contour.
    Resync();
    // Taken before the typing, so that only a picture published after it counts.
    const int published = g_map->PublishedCount();
    Type(Form1->edSafetyContour, "18");
    Tick();
    EXPECT_TRUE(ChartRedrawnAfter(published));
    EXPECT_EQ(MainViewParam(1), 18);
}

TEST_F(SafetyPageTest, UpDownStepsAndTheDepthAlone)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // A non-zero id makes the primary slot a route that can be checked again; the secondary one
    // keeps id 0 for comparison.
    PrimaryRoute.id = 7;
    // The arrow keys step the up-down as its arrows do; from its least position 13 m.
    Form1->udSafetyContour->setFocus();
    // The step starts from the up-down's own position of 13 and not from the stored 12 m, hence
    // 14.
    QTest::keyClick(Form1->udSafetyContour, Qt::Key_Up);
    int contour = SetupParameters.safety;
    EXPECT_EQ(contour, 14);
    EXPECT_EQ(Form1->edSafetyContour->text(), QStringLiteral(" 14 m")) << "written at once after a step";
    EXPECT_EQ(Form1->edSafetyDepth->text(), QStringLiteral(" 14 m"));
    // The step does not ask for the check at once but sets a countdown, which the three ticks
    // below use up.
    EXPECT_EQ(Form1->safetyPage.RouteRecheckCountdown, 3);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_TRUE(PrimaryRoute.recheck) << "the route is checked again with the new contour";
    EXPECT_FALSE(SecondaryRoute.recheck) << "an empty slot is left alone";

    // 7 m lies below the draught and below the contour's least 13 m and is stored all the same:
    // the contour's minimum does not bind the depth. The link goes one way, as a new contour does
    // move the depth.
    Type(Form1->edSafetyDepth, "7");
    contour = SetupParameters.safety;
    const int depth = SetupParameters.safety_depth;
    EXPECT_EQ(depth, 7);
    EXPECT_EQ(contour, 14) << "the depth alone leaves the contour";
    Resync();
    EXPECT_EQ(MainViewParam(7), 7);
    EXPECT_EQ(MainViewParam(1), 14);
}

TEST_F(SafetyPageTest, TypedDraughtsAreLimitedAndRaiseTheContour)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const struct {
        const char* typed;
        int draught;       // decimetres
        // The larger of the configured 10 m and the draught rounded up to whole metres: 8.7 m
        // would need 9, so 10 holds, while 12.3 m needs 13.
        int least;         // contour up-down minimum
        const char* shown; // after the rest
    } rows[] = {
        {"8,7", 87, 10, " 8.7 m"},   {"0.5", 10, 10, " 1.0 m"}, {"9,", 90, 10, " 9.0 m"},
        {"200", 123, 13, " 12.3 m"}, {"", 123, 13, " 12.3 m"},  {"x", 123, 13, " 12.3 m"},
        {"8", 80, 10, " 8.0 m"},
    };
    for (const auto& row : rows) {
        // Comma and point both separate decimals. "0.5" is lifted to the 1.0 m minimum and "200"
        // is cut to 12.3 m; the empty text and "x" then keep that 12.3 m, so these rows too depend
        // on their order.
        SCOPED_TRACE(row.typed);
        Type(Form1->edDraught, row.typed);
        const int draught = SetupParameters.draught;
        EXPECT_EQ(draught, row.draught);
        EXPECT_EQ(Form1->udSafetyContour->minimum(), row.least);
        Resync();
        EXPECT_EQ(Form1->edDraught->text(), QString::fromLatin1(row.shown));
    }
    // At 8 m draught a 10 m contour is allowed; a deeper draught raises contour and depth together.
    Type(Form1->edSafetyContour, "10");
    int contour = SetupParameters.safety;
    // The rest of the test needs a contour that the deeper draught can push up, so it stops here
    // if 10 m was not taken.
    ASSERT_EQ(contour, 10);
    Type(Form1->edDraught, "12.3");
    contour = SetupParameters.safety;
    const int depth = SetupParameters.safety_depth;
    // 12.3 m is rounded up here, so typing the maximum draught gives 13 m where the start with the
    // same draught gives 12 m.
    EXPECT_EQ(contour, 13);
    EXPECT_EQ(depth, 13);
    // The contour edit is not the one being typed in, so it shows the new value at once, without
    // the rest that Resync() stands for.
    EXPECT_EQ(Form1->edSafetyContour->text(), QStringLiteral(" 13 m"));
    EXPECT_EQ(Form1->udSafetyDepth->value(), 13);
    Resync();
    EXPECT_EQ(MainViewParam(1), 13);
}

TEST_F(SafetyPageTest, LookAheadAndSectorReachTheOverviewSearch)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Form1->scaleState.MiniMapLinked = false;
    ChooseByKeys(Form1->cbFwd, 12);
    int choice = SetupParameters.safe_fwd;
    int seconds = SetupParameters.safe_fwd_value;
    EXPECT_EQ(choice, 12);
    EXPECT_EQ(seconds, 1800);
    EXPECT_EQ(g_mini->AntiGroundingLookAhead(), 1800.0);
    // The step is found from the look-ahead and is not the list index, though both are 12 here:
    // list entry 0, 10 seconds, gives step 3 below.
    EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, 12) << "the overview shows the look-ahead's reach";
    ChooseByKeys(Form1->cbFwd, 0);
    EXPECT_EQ(g_mini->AntiGroundingLookAhead(), 10.0);
    EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, 3);

    ChooseByKeys(Form1->cbSector, 4);
    choice = SetupParameters.safe_sector;
    EXPECT_EQ(choice, 4);
    // Entry 4 of the list is 50 m and entry 11 is a full nautical mile, so the list changes its
    // unit on the way and both kinds are tried.
    EXPECT_DOUBLE_EQ(g_mini->AntiGroundingLateral(), 50 / kMetresPerMile);
    ChooseByKeys(Form1->cbSector, 11);
    EXPECT_DOUBLE_EQ(g_mini->AntiGroundingLateral(), 1.0);

    // Non-ENC bases: the main view's search leaves them out unless ticked.
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    // The box stands on the set-up page, which is why the tab is changed first. The two flags are
    // opposites: ticking sets ag_world and clears the skipping in the main view.
    ClickBox(Form1->ckWorldCheck);
    EXPECT_TRUE(SetupParameters.ag_world);
    EXPECT_FALSE(g_map->SkipNonEncDatabases());
    ClickBox(Form1->ckWorldCheck);
    EXPECT_FALSE(SetupParameters.ag_world);
    EXPECT_TRUE(g_map->SkipNonEncDatabases());
    // Still the 10 seconds chosen above: the box must not disturb the look-ahead.
    seconds = SetupParameters.safe_fwd_value;
    EXPECT_EQ(seconds, 10);
}

TEST_F(SafetyPageTest, AlertOptionsFollowTheirBoxes)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const struct {
        QCheckBox* box;
        // A function and not a value, so that the setting is read afresh after each click. Two of
        // the rows read both the ini value and the live alert settings, as the box has to reach
        // both.
        std::function<bool()> stored;
    } rows[] = {
        {Form1->ckSafeHazards, [] { return SetupParameters.auto_safe_haz == 1; }},
        {Form1->ckAlarmWp, [] { return static_cast<bool>(SetupParameters.alarm_wp); }},
        {Form1->ckSpesAreWarn,
         [] { return MainIniValues.WarningSpecialAreas && AlertSettings.warning_special; }},
        {Form1->ckNavHazWarn,
         [] { return MainIniValues.WarningNavHazards && AlertSettings.warning_navhazards; }},
        {Form1->ckShortWarnInterval, [] { return OutputSettings.WarningRepeat60s; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box->objectName().toStdString());
        // Two clicks try both directions, whatever the state at the start, and leave the box as it
        // was found.
        for (int click = 0; click < 2; ++click) {
            const bool before = row.box->isChecked();
            ClickBox(row.box);
            // If the click changed nothing, box and setting could still agree and the comparison
            // below would show nothing, so the test stops here.
            ASSERT_NE(row.box->isChecked(), before);
            EXPECT_EQ(row.stored(), row.box->isChecked());
        }
    }
}

TEST_F(SafetyPageTest, AConfigurationThatAlwaysShowsHazardsLocksTheAutoDangerDisplay)
{
    // Off in the settings, demanded by the configuration: ticked and locked from the start on.
    SetIni("MenuSetup", "auto_safe_haz", "0");
    SetIni("Options", "always_show_safe_hazards", "1");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(Form1->ckSafeHazards->isChecked());
    EXPECT_FALSE(Form1->ckSafeHazards->isEnabled());
    // The ini file says 0, so the 1 can only come from the configuration's demand.
    EXPECT_EQ(+SetupParameters.auto_safe_haz, 1);

    // The operator's click does not reach the locked box, and the next display change keeps it.
    QTest::mouseClick(Form1->ckSafeHazards, Qt::LeftButton);
    EXPECT_TRUE(Form1->ckSafeHazards->isChecked());
    // Writes the setting past the locked box. With the countdown at 1 the next tick applies the
    // display settings, and that has to bring the 1 back.
    SetupParameters.auto_safe_haz = 0;
    Form1->displayController.DisplayApplyCountdown = 1;
    Tick();
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 0);
    EXPECT_EQ(+SetupParameters.auto_safe_haz, 1);
}

TEST_F(SafetyPageTest, WithoutTheConfigurationTheAutoDangerDisplayIsTheOperatorsChoice)
{
    SetIni("MenuSetup", "auto_safe_haz", "0");
    SetIni("Options", "always_show_safe_hazards", "0");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(Form1->ckSafeHazards->isChecked());
    EXPECT_TRUE(Form1->ckSafeHazards->isEnabled());
    // Applied directly, to show that without the configuration's demand this step does not tick
    // the box by itself.
    Form1->ApplyDisplaySettings();
    EXPECT_FALSE(Form1->ckSafeHazards->isChecked());
    EXPECT_EQ(+SetupParameters.auto_safe_haz, 0);
}

// The safety contour alarm of the look-ahead: a clear result takes it down at once; in standby only the
// third clear result in a row does, and while the ship lies still (or the search failed) the results are
// held and take nothing down.
TEST_F(SafetyPageTest, StandbyHoldsTheContourAlarmWhileTheShipLiesStill)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(g_mini && AlarmMgr);
    TDangerObject contour;
    contour.databaseName = "Demo";
    contour.isContourResult = true;
    const std::vector<TDangerObject> crossing{contour}, none;
    TDangerObject failure;
    failure.classCode = 27270;
    const std::vector<TDangerObject> failed{failure};
    // The position is handed back unchanged for each case, so the cases differ only in mode, speed
    // and search result.
    const GeoPoint at = g_mini->OwnShipPosition();
    struct Case {
        const char* name;
        bool standby;
        double speed;
        const std::vector<TDangerObject>* dangers;
        int clearsToGo; // clear results before the alarm goes; 0: it stays
    } cases[] = {
        {"watch", false, 5.0, &none, 1},
        {"standby under way", true, 5.0, &none, 3},
        {"standby lying still", true, 0.0, &none, 0},
        {"standby, search failed", true, 5.0, &failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click toggles the box, so it is made only when the case needs the other mode.
        if (Form1->ckNoAlarm->isChecked() != c.standby)
            ClickBox(Form1->ckNoAlarm);
        ASSERT_EQ(RouteCommand.StandbyModeTicked, c.standby);
        g_mini->SetOwnShip(at.lon, at.lat, 90.0, c.speed, 1, 0.0);
        // The contour result raises alert 257. In the loop below the contour list stays empty, and
        // the failed search arrives in the second list.
        AlarmMgr->UpdateDangerAlerts(&crossing, &none, true);
        ASSERT_TRUE(AlertActive(257));
        int clears = 0;
        // At most five clear results, two more than the slowest case needs, so an alarm that stays
        // cannot keep the loop running. Still active afterwards counts as 0 in the comparison.
        while (AlertActive(257) && clears < 5) {
            AlarmMgr->UpdateDangerAlerts(&none, c.dangers, true);
            ++clears;
        }
        EXPECT_EQ(AlertActive(257) ? 0 : clears, c.clearsToGo);
        // Two of the cases end with the alarm still up; it is cleared and acknowledged so that the
        // next one begins without it.
        AlarmMgr->Clear(1257, 257);
        AlarmMgr->Acknowledge(1257, 257);
    }
}

TEST_F(SafetyPageTest, StandbyShowsTheBannerAndGivesEverythingBack)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    TChartSettingsPanel* panel = Form1->pnCSMain;
    ASSERT_TRUE(panel && MapConfigs.CurrentMapConfig);
    // A shallow ship with the least contour allowed.
    Type(Form1->edDraught, "8");
    // Possible only because the draught was typed first: at 12.3 m the contour would have been
    // raised to 13.
    Type(Form1->edSafetyContour, "10");
    Resync();
    // The operator's own look: no contours, two shades.
    if (panel->ckCSAllContours->isChecked())
        panel->ckCSAllContours->click();
    // Both boxes are switched off beforehand because standby switches them on. Only then can the
    // test see the change and, at the end, the return to the operator's look.
    if (panel->ckCSFourShades->isChecked())
        panel->ckCSFourShades->click();
    const double shallow = MapConfigs.CurrentMapConfig->GetFloat(kCfgShallowContour);
    const double deep = MapConfigs.CurrentMapConfig->GetFloat(kCfgDeepContour);
    const int fwd = Form1->cbFwd->currentIndex();
    const int sector = Form1->cbSector->currentIndex();
    // An alarm has to be standing, or the relay would have no reason to come on and its being off
    // in standby would prove nothing.
    AlarmMgr->Raise(1259, 259);

    ClickBox(Form1->ckNoAlarm);
    ASSERT_TRUE(RouteCommand.StandbyModeTicked);
    EXPECT_TRUE(Form1->AlarmOffPanel->isVisible());
    EXPECT_EQ(Form1->AlarmOffHdr->text(), QStringLiteral("HARBOUR MODE"));
    EXPECT_EQ(Form1->AlarmOffTxt->text(), QStringLiteral("Safety contour 1000 m"));
    EXPECT_EQ(Form1->AlarmOffPanel->toolTip(), QStringLiteral("Click to turn harbour mode Off"));
    EXPECT_LE(Form1->AlarmOffPanel->geometry().right(), Form1->MainPanel->x());
    EXPECT_EQ(Form1->edSafetyContour->text(), QStringLiteral(" 1000 m"));
    const int stored = SetupParameters.safety;
    // Only the edit and the chart take the 1000 m; the stored setting stays, and it is what the
    // edit shows again on leaving.
    EXPECT_EQ(stored, 10) << "the operator's contour is kept";
    EXPECT_EQ(Form1->cbFwd->currentText(), QStringLiteral(" 10 sec."));
    EXPECT_EQ(Form1->cbSector->currentText(), QStringLiteral("\u00b1 1 m"));
    EXPECT_EQ(g_mini->AntiGroundingLookAhead(), 10.0);
    EXPECT_TRUE(panel->ckCSAllContours->isChecked());
    EXPECT_TRUE(panel->ckCSFourShades->isChecked());
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgShallowContour), 10.0);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDeepContour), 10.0);
    EXPECT_TRUE(g_map->StandbyMode());
    // The depth shading takes the harbour contour; the alarm relay stays off.
    Tick();
    EXPECT_EQ(MainViewParam(1), 1000);
    Form1->UpdateAlarmState();
    EXPECT_FALSE(Form1->alertPanel.alertRefresh.AlarmRelayOn);
    // A deeper draught does not move the contour in standby.
    Type(Form1->edDraught, "12.3");
    // Outside standby this draught would have raised the contour to 13 m, as the draught test
    // shows.
    const int kept = SetupParameters.safety;
    const int draught = SetupParameters.draught;
    EXPECT_EQ(draught, 123);
    EXPECT_EQ(kept, 10);
    Screenshot(Form1, "HarbourMode.png");

    QTest::mouseClick(Form1->AlarmOffHdr, Qt::LeftButton);
    EXPECT_FALSE(RouteCommand.StandbyModeTicked);
    EXPECT_FALSE(Form1->ckNoAlarm->isChecked());
    EXPECT_FALSE(Form1->AlarmOffPanel->isVisible());
    EXPECT_EQ(Form1->edSafetyContour->text(), QStringLiteral(" 10 m"));
    EXPECT_EQ(Form1->cbFwd->currentIndex(), fwd);
    EXPECT_EQ(Form1->cbSector->currentIndex(), sector);
    EXPECT_FALSE(panel->ckCSAllContours->isChecked());
    EXPECT_FALSE(panel->ckCSFourShades->isChecked());
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgShallowContour), shallow);
    EXPECT_EQ(MapConfigs.CurrentMapConfig->GetFloat(kCfgDeepContour), deep);
    EXPECT_FALSE(g_map->StandbyMode());
    Tick();
    EXPECT_EQ(MainViewParam(1), 10);
    // The alarm raised before standby still stands, so the relay comes on as soon as the mode no
    // longer holds it back.
    Form1->UpdateAlarmState();
    EXPECT_TRUE(Form1->alertPanel.alertRefresh.AlarmRelayOn);
}

TEST_F(SafetyPageTest, StandbyRestoresOnlyWhatTheOperatorLeft)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ClickBox(Form1->ckNoAlarm);
    ASSERT_TRUE(RouteCommand.StandbyModeTicked);
    // Replaces the value that standby had put into the list. On leaving, each list is judged by
    // itself: a changed one is kept and an untouched one gets its earlier choice back.
    ChooseByKeys(Form1->cbSector, 3);
    ClickBox(Form1->ckNoAlarm);
    EXPECT_EQ(Form1->cbSector->currentIndex(), 3) << "the operator's choice in standby stays";
    EXPECT_EQ(Form1->cbFwd->currentText(), QStringLiteral(" 6 min."))
        << "the untouched look-ahead comes back";

    // A new contour ends standby.
    ClickBox(Form1->ckNoAlarm);
    ASSERT_TRUE(RouteCommand.StandbyModeTicked);
    // Above the least 13 m, so the typed 15 m is stored as it is.
    Type(Form1->edSafetyContour, "15");
    EXPECT_FALSE(RouteCommand.StandbyModeTicked);
    EXPECT_FALSE(Form1->ckNoAlarm->isChecked());
    EXPECT_FALSE(Form1->AlarmOffPanel->isVisible());
    const int contour = SetupParameters.safety;
    EXPECT_EQ(contour, 15);
}

TEST_F(SafetyPageTest, BlinkTickGivesTheHarbourBannerItsColoursAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ClickBox(Form1->ckNoAlarm);
    ASSERT_TRUE(Form1->AlarmOffPanel->isVisible());
    const QColor text = ToQColor(UiColours.CautionPair.text);
    const QColor ground = ToQColor(UiColours.CautionPair.background);
    // Stands for colours lost in the meantime; any colour outside the caution pair would do.
    const QColor foreign(1, 2, 3);
    // A braced list in a range-for needs one common type, hence the casts of the labels to
    // QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(Form1->AlarmOffHdr), static_cast<QWidget*>(Form1->AlarmOffTxt),
                       Form1->AlarmOffPanel}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText, foreign);
        palette.setColor(QPalette::Window, foreign);
        w->setPalette(palette);
    }
    // Within one blink cycle (twelve 200 ms ticks) the banner is due again.
    for (int tick = 0; tick < 12; ++tick)
        Form1->iThreadTimers1Timer2(nullptr);
    EXPECT_EQ(Form1->AlarmOffHdr->palette().color(QPalette::WindowText), text);
    EXPECT_EQ(Form1->AlarmOffTxt->palette().color(QPalette::WindowText), text);
    EXPECT_EQ(Form1->AlarmOffPanel->palette().color(QPalette::Window), ground);

    // Outside harbour mode the tick leaves the banner alone.
    ClickBox(Form1->ckNoAlarm);
    // The same overwriting as above, but now the foreign colour has to survive a whole blink
    // cycle.
    QPalette palette = Form1->AlarmOffHdr->palette();
    palette.setColor(QPalette::WindowText, foreign);
    Form1->AlarmOffHdr->setPalette(palette);
    for (int tick = 0; tick < 12; ++tick)
        Form1->iThreadTimers1Timer2(nullptr);
    EXPECT_EQ(Form1->AlarmOffHdr->palette().color(QPalette::WindowText), foreign);
}

TEST_F(SafetyPageTest, StandbyLimitsOfSpeedAndTime)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // No limit configured: any speed.
    OwnShipState.sog = 30.0f;
    ClickBox(Form1->ckNoAlarm);
    EXPECT_TRUE(RouteCommand.StandbyModeTicked);
    Cycle();
    EXPECT_TRUE(RouteCommand.StandbyModeTicked);
    ClickBox(Form1->ckNoAlarm);

    // The limit is checked in two places: when the box is clicked, here with 30 against 5, and
    // again in every main cycle while standby lasts.
    MainIniValues.HarbourModeMaxSpeed = 5.0;
    ClickBox(Form1->ckNoAlarm);
    EXPECT_FALSE(RouteCommand.StandbyModeTicked) << "refused above the limit";
    EXPECT_FALSE(Form1->AlarmOffPanel->isVisible());
    OwnShipState.sog = 3.0f;
    ClickBox(Form1->ckNoAlarm);
    ASSERT_TRUE(RouteCommand.StandbyModeTicked);
    OwnShipState.sog = 6.0f;
    Tick();
    EXPECT_TRUE(RouteCommand.StandbyModeTicked) << "the one-second tick leaves the limits to the main cycle";
    Cycle();
    EXPECT_FALSE(RouteCommand.StandbyModeTicked) << "ended when the ship speeds up";
    // Above the limit the box is locked as well; the next cycle at a lower speed opens it again.
    EXPECT_FALSE(Form1->ckNoAlarm->isEnabled());
    OwnShipState.sog = 2.0f;
    Cycle();
    EXPECT_TRUE(Form1->ckNoAlarm->isEnabled());

    // The speed limit is taken away, so that only the time can end standby below.
    MainIniValues.HarbourModeMaxSpeed = 0.0;
    MainIniValues.HarbourModeMaxTime = 10;
    ClickBox(Form1->ckNoAlarm);
    ASSERT_TRUE(RouteCommand.StandbyModeTicked);
    Cycle();
    EXPECT_TRUE(RouteCommand.StandbyModeTicked);
    // The start time counts in days and a day has 1440 minutes, so 11 / 1440 moves it back eleven
    // minutes, one more than the limit of 10.
    Form1->safetyPage.StandbyStart -= 11.0 / 1440.0; // as if entered eleven minutes ago
    Cycle();
    EXPECT_FALSE(RouteCommand.StandbyModeTicked);
    EXPECT_FALSE(Form1->AlarmOffPanel->isVisible());
}

TEST_F(SafetyPageTest, HarbourModeNotAllowedKeepsTheBoxDisabled)
{
    // Has to be in the file before Start(). The click further down goes to a disabled box and must
    // change nothing.
    SetIni("MenuSetup", "alarm_lane", "0");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(Form1->ckNoAlarm->isEnabled());
    ClickBox(Form1->ckNoAlarm);
    EXPECT_FALSE(RouteCommand.StandbyModeTicked);
}

TEST_F(SafetyPageTest, SettingsComeBackAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // The contour comes first because the depth follows it: typed the other way round, the 16 m
    // would be overwritten with 24. The 9 m draught comes last and moves neither, as it raises
    // only a contour that is too small.
    Type(Form1->edSafetyContour, "24");
    Type(Form1->edSafetyDepth, "16");
    Type(Form1->edDraught, "9");
    ChooseByKeys(Form1->cbFwd, 10);
    ChooseByKeys(Form1->cbSector, 2);
    ClickBox(Form1->ckSafeHazards);
    ClickBox(Form1->ckAlarmWp);
    ClickBox(Form1->ckNavHazWarn);
    // These boxes were toggled from whatever the start gave them, so their state is noted for
    // comparison after the second start.
    const bool hazards = Form1->ckSafeHazards->isChecked();
    const bool wp = Form1->ckAlarmWp->isChecked();
    // The file is read only after the close, when the settings have to be in it. The default of -1
    // in the reads below makes a missing key show up as a failure.
    Form1->close();

    IniFile ini(home.file(QStringLiteral("Corvana.ini")));
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "safety", -1), 24);
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "safety_depth", -1), 16);
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "safe_fwd", -1), 10);
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "safe_sector", -1), 2);
    // In decimetres, so 90 is the typed 9 m. It is written, yet the second start does not take it
    // as its draught.
    EXPECT_EQ(ini.ReadInteger("Setup", "draught", -1), 90);

    // A second start within the same process: the old window and the splash must be gone and the
    // start-up state reset before Start() can run again.
    delete Form1;
    Form1 = nullptr;
    DestroySplash();
    ResetStartupState();
    // Cleared by hand, so that the ticked box at the end can come only from the file and not from
    // the global left by the first run.
    MainIniValues.WarningNavHazards = false;
    ASSERT_NO_FATAL_FAILURE(Start());
    const TSetupParameters s = SetupParameters;
    EXPECT_EQ(+s.safety, 24);
    EXPECT_EQ(+s.safety_depth, 16);
    EXPECT_EQ(+s.draught, 123) << "every start begins at the maximum draught";
    EXPECT_EQ(Form1->edSafetyContour->text(), QStringLiteral(" 24 m"));
    EXPECT_EQ(Form1->edSafetyDepth->text(), QStringLiteral(" 16 m"));
    EXPECT_EQ(Form1->cbFwd->currentText(), QStringLiteral(" 15 min."));
    EXPECT_EQ(Form1->cbSector->currentText(), QStringLiteral("\u00b1 10 m"));
    EXPECT_EQ(Form1->ckSafeHazards->isChecked(), hazards);
    EXPECT_EQ(Form1->ckAlarmWp->isChecked(), wp);
    EXPECT_TRUE(Form1->ckNavHazWarn->isChecked());
    // 15 minutes in seconds: the stored list index also has to reach the overview's search and not
    // just the list.
    EXPECT_EQ(g_mini->AntiGroundingLookAhead(), 900.0);
}

} // namespace
