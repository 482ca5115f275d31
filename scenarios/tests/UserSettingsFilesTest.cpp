// The defaults window on the started program: the "Default" buttons open its two pages, a user settings file
// saved from the controls brings them back when loaded, names from the file dialogs stay inside the
// settings folder, and the factory defaults put the named controls back to their standard values.
#include "scenarios/fixture/StartupFixture.h"

#include "alerts/AlertSettings.h"
#include "app/FormCreation.h"
#include "chartengine/MapManager.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "mainwindow/ControlSetters.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ScaleSteps.h"
#include "platform/vcl/IniFile.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "routes/WpDlg.h"
#include "senc/SdkVersions.h"
#include "sensors/OutputSettings.h"
#include "settings/HighlightNotices.h"
#include "settings/TranslatedMessage.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/ToolWindowLookup.h"
#include "targets/TargetTable.h"
#include "userdb/TDbObj.h"
#include "windows/settings/DefaultsWin.h"
#include "windows/settings/FactoryDefaults.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QWindow>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every value the window's commands may change, put back after each test.
struct OperatorGlobals {
    // The initialisers copy the globals at the moment an OperatorGlobals is constructed. In the
    // fixture below that is when the test object is built, before SetUp starts the program, so the
    // snapshot holds the values from before the start.
    TSetupParameters settings = SetupParameters;
    TargetSettingsRecord targets = TargetTable.TargetSettings;
    AlertSettingsRecord alerts = AlertSettings;
    MainWindowIniFields mainIni = MainIniValues.MainWindowIni;
    bool aton = MainIniValues.TargetsShowAton, sart = MainIniValues.TargetsShowSart,
         sarAir = MainIniValues.TargetsShowSarAir, names = MainIniValues.TargetsShowName;
    bool relCourse = MainIniValues.TargetsShowRelCourse,
         overlayRelCourse = MainIniValues.ChartOverlayRelativeCourse;
    bool cpaAll = MainIniValues.TargetsCpaPosAll;
    int agnd = MainIniValues.AgndHighlightFlags, route = MainIniValues.RouteHighlightFlags;
    bool always = MainIniValues.RouteHighlightAlways;
    TVrlNoticeStates notices = VrlNoticeStates;
    bool special = MainIniValues.WarningSpecialAreas, hazards = MainIniValues.WarningNavHazards,
         repeat = OutputSettings.WarningRepeat60s;
    double trackDays = MainIniValues.TrackSelectDays;
    bool associated = MainIniValues.ShowAssociatedTargetAsAis;
    float activation = MainIniValues.AisActivationRange;
    int shown = TargetTable.ShownTarget;
    double rotation = ChartRedraw.ChartRotation;
    // The main window may not exist yet when the snapshot is taken; the remembered route then
    // counts as 0.
    std::int32_t remembered = Form1 ? Form1->RememberedRoute : 0;

    // Writes the snapshot back over the globals. A new global that a test changes needs both a
    // field above and a line here, otherwise its value leaks into the next test.
    void Restore() const
    {
        if (Form1)
            Form1->RememberedRoute = remembered;
        // The route slot is not part of the snapshot: it is emptied instead, because a test here
        // leaves id 42 in it. CurrentRoute goes back to the primary slot for the same reason.
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
        SetupParameters = settings;
        TargetTable.TargetSettings = targets;
        AlertSettings = alerts;
        MainIniValues.MainWindowIni = mainIni;
        MainIniValues.TargetsShowAton = aton;
        MainIniValues.TargetsShowSart = sart;
        MainIniValues.TargetsShowSarAir = sarAir;
        MainIniValues.TargetsShowName = names;
        MainIniValues.TargetsShowRelCourse = relCourse;
        MainIniValues.ChartOverlayRelativeCourse = overlayRelCourse;
        MainIniValues.TargetsCpaPosAll = cpaAll;
        MainIniValues.AgndHighlightFlags = agnd;
        MainIniValues.RouteHighlightFlags = route;
        MainIniValues.RouteHighlightAlways = always;
        // The notice states are derived from the highlight flags by updateHighlightNotices, but
        // here they are copied back directly, so no recalculation is needed after the flags are
        // restored.
        VrlNoticeStates = notices;
        MainIniValues.WarningSpecialAreas = special;
        MainIniValues.WarningNavHazards = hazards;
        OutputSettings.WarningRepeat60s = repeat;
        MainIniValues.TrackSelectDays = trackDays;
        MainIniValues.ShowAssociatedTargetAsAis = associated;
        MainIniValues.AisActivationRange = activation;
        TargetTable.ShownTarget = shown;
        ChartRedraw.ChartRotation = rotation;
    }
};

// Runs each test against a started program with a demo home, a settled chart and a defaults
// window. Message boxes are recorded and answered by a handler, file dialogs by a prepared answer,
// so the tests can click through the real buttons without waiting for an operator.
class UserSettingsFilesTest : public StartupFixture {
protected:
    // The order matters: the box handler stands before the main window starts, so boxes of the
    // start-up are recorded as well, and the defaults window comes last because its tests place
    // and click it against a finished main window.
    void SetUp() override
    {
        StartupFixture::SetUp();
        // Yes/no questions get the value of `answer`, which LoadFrom sets before it clicks; a box
        // without that choice gets IDOK. The lambda refers to the fixture, so it is only meant to
        // work while the test object lives.
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return (flags & MB_YESNO) ? answer : IDOK;
        });
        // This flag is kept apart from the OperatorGlobals snapshot and put back at the end of
        // TearDown. Clearing it gives the tests a ship without a position, on which the factory
        // defaults test relies when it expects the automatic mode to stay off.
        liveFix = mainWindowState.LivePositionReceived;
        mainWindowState.LivePositionReceived = false;
        mainWindowState.DeadReckoningActive = false;
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        // With the chart kit known the display presets are read at start.
        DetectSdkVersions();
        // An ASSERT that fails inside a helper returns from that helper alone.
        // ASSERT_NO_FATAL_FAILURE ends the caller too, so that SetUp does not go on without a main
        // window.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        // The driven start is completed by hand with the window under test. The global pointer is
        // set as well, since the tests and TearDown reach the window through it.
        DefaultsWin = new TDefaultsWin();
    }
    // Works backwards through SetUp: the defaults window goes first, because hiding it releases
    // the "Default" buttons of the main window, and only then does the base fixture take down the
    // rest.
    void TearDown() override
    {
        if (DefaultsWin) {
            DefaultsWin->hide();
            delete DefaultsWin;
        }
        StartupFixture::TearDown();
        RestoreDisplayPresets();
        // The snapshot is written after the base fixture's TearDown, so whatever that changes in
        // these globals is overwritten as well.
        saved.Restore();
        mainWindowState.LivePositionReceived = liveFix;
    }

    // The program has a "Default" button on two tool bars, and UseToolBar2 decides which one is
    // clicked. Their checked states are tested as a pair, whichever of the two was used.
    static PressButton* DefButton() { return MainIniValues.UseToolBar2 ? Form1->DefBtn2 : Form1->DefBtn; }
    // Leaves a picture in the test output folder for a person to look at. It is compared with
    // nothing, and a failed write does not fail the test.
    static void Save(QWidget* widget, const char* file)
    {
        widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }
    // The user page through a right click on the tool bar's "Default" button.
    static void OpenUserPage()
    {
        // The button is clicked only while the window is hidden. A window that is already open
        // must be showing the user page, which the second assertion checks.
        if (!DefaultsWin->isVisible())
            QTest::mouseClick(DefButton(), Qt::RightButton);
        ASSERT_TRUE(DefaultsWin->isVisible());
        ASSERT_EQ(DefaultsWin->pcMain->currentWidget(), DefaultsWin->tsUser);
    }
    // Saves through the page with `name` typed into the save dialog.
    void SaveAs(const QString& name)
    {
        // The dialog's answer is prepared before the click, because the dialog opens and closes
        // within the click. What the dialog showed is kept in saveDialogs for tests that check its
        // title and filter.
        ASSERT_NO_FATAL_FAILURE(OpenUserPage());
        testsupport::FileDialogAnswer dialog(name);
        QTest::mouseClick(DefaultsWin->ButtonUserSave, Qt::LeftButton);
        ASSERT_TRUE(dialog.answered());
        saveDialogs.push_back(dialog.shown());
    }
    // Loads through the page with `name` chosen in the open dialog and the question answered `reply`.
    void LoadFrom(const QString& name, int reply = IDYES)
    {
        // `answer` is set on each call, so a test that replied IDNO once gets IDYES again with the
        // next plain LoadFrom. The file dialog must have been answered even when the reply is
        // IDNO.
        ASSERT_NO_FATAL_FAILURE(OpenUserPage());
        answer = reply;
        testsupport::FileDialogAnswer dialog(name);
        QTest::mouseClick(DefaultsWin->ButtonUserLoad, Qt::LeftButton);
        ASSERT_TRUE(dialog.answered());
        openDialogs.push_back(dialog.shown());
    }
    QString Folder() const { return home.file(QStringLiteral("user_settings")); }
    // Builds the path and nothing more; the file need not exist, which lets tests check that a
    // name is absent.
    QString InFolder(const char* name) const { return QDir(Folder()).filePath(QString::fromLatin1(name)); }
    // A settings file written by hand into the folder.
    void WriteFile(const char* name, const QByteArray& text)
    {
        // The folder may not exist yet, as no save may have come before; mkpath also succeeds when
        // it is already there. The file is opened without text conversion, so the "\r\n" in the
        // tests reaches the disk as written, and leaving the function closes it before the program
        // reads it.
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QFile file(InFolder(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // As a member with initialisers this is filled during construction, which is why SetUp needs
    // no step for it.
    OperatorGlobals saved;
    bool liveFix = false;
    int answer = IDYES;
    std::vector<testsupport::ShownFileDialog> saveDialogs;
    std::vector<testsupport::ShownFileDialog> openDialogs;
};

// Follows both ways into the window: a left click leads to the defaults page, a right click to the
// user page. Between the two the window is cancelled, so the second click starts from a hidden
// window and released buttons.
TEST_F(UserSettingsFilesTest, DefaultButtonsOpenTheTwoPagesBelowTheChart)
{
    PressButton* def = DefButton();
    QTest::mouseClick(def, Qt::LeftButton);
    ASSERT_TRUE(DefaultsWin->isVisible());
    EXPECT_EQ(DefaultsWin->pcMain->currentWidget(), DefaultsWin->tsDefault);
    EXPECT_EQ(DefaultsWin->windowTitle(), QStringLiteral("Default control settings"));
    EXPECT_TRUE(Form1->DefBtn->isChecked());
    EXPECT_EQ(
        DefaultsWin->lblDefaultLine1->text(),
        QStringLiteral("This action will change operator control settings to their standard-specified"));
    EXPECT_EQ(DefaultsWin->btnSetDefault->text(), QStringLiteral("Confirm"));
    EXPECT_TRUE(DefaultsWin->btnCancel->isDefault());
    EXPECT_EQ(DefaultsWin->size(), QSize(511, 133));
    const QRect main = Form1->geometry();
    // The window's lower frame edge lies on the lower edge of the main window's client area, and
    // its frame is centred on the chart panel, not on the whole main window. With a panel 1000
    // wide and a frame 511 wide, x is left + 500 - 255 = left + 245; both halves are integer
    // divisions.
    EXPECT_EQ(DefaultsWin->frameGeometry().bottom(), main.bottom());
    EXPECT_EQ(DefaultsWin->x(),
              main.left() + Form1->MapPanel->width() / 2 - DefaultsWin->frameGeometry().width() / 2);
    Save(DefaultsWin, "defaults_window_defaults_page.png");

    QTest::mouseClick(DefaultsWin->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(DefaultsWin->isVisible());
    EXPECT_FALSE(Form1->DefBtn->isChecked()) << "hiding the window releases the buttons";
    EXPECT_FALSE(Form1->DefBtn2->isChecked());

    QTest::mouseClick(def, Qt::RightButton);
    ASSERT_TRUE(DefaultsWin->isVisible());
    EXPECT_EQ(DefaultsWin->pcMain->currentWidget(), DefaultsWin->tsUser);
    EXPECT_EQ(DefaultsWin->windowTitle(), QStringLiteral("Load/save user control settings"));
    EXPECT_EQ(DefaultsWin->ButtonUserSave->text(), QStringLiteral("Save settings"));
    EXPECT_EQ(DefaultsWin->ButtonUserLoad->text(), QStringLiteral("Load settings"));
    Save(DefaultsWin, "defaults_window_user_page.png");
    QTest::mouseClick(DefaultsWin->Button2, Qt::LeftButton);
    EXPECT_FALSE(DefaultsWin->isVisible());
}

// The program creates the window with its other windows, where the "Default" buttons find it.
TEST_F(UserSettingsFilesTest, TheProgramCreatesTheWindowWithItsOthers)
{
    // The window made by SetUp has to go first, or the lookup could find it instead of the one
    // made below. The next assertion shows that deleting a window also takes it out of the lookup.
    delete DefaultsWin;
    ASSERT_EQ(FindToolWindow("DefaultsWin"), nullptr);
    // The test expects this window as the last entry of the creation table, so a form added behind
    // it makes the name check below fail.
    const FormCreationEntry& last = FormCreationOrder[kFormCount - 1];
    ASSERT_STREQ(last.instance, "DefaultsWin");
    ASSERT_NE(last.create, nullptr);
    // Creating through the table entry also sets the global pointer, so TearDown deletes this new
    // window in place of the one removed above.
    QWidget* created = last.create();
    EXPECT_EQ(created, DefaultsWin);
    EXPECT_EQ(FindToolWindow("DefaultsWin"), created);
    QTest::mouseClick(DefButton(), Qt::RightButton);
    EXPECT_TRUE(created->isVisible());
}

// A round trip: values are chosen and saved, the file is read key by key, the same values are
// changed, and loading must bring the first ones back. The second value differs from the first in
// each case, so a key that is not loaded shows up as a failure.
TEST_F(UserSettingsFilesTest, SavedSettingsComeBackWhenTheFileIsLoaded)
{
    // The operator's choices, made on the pages.
    ChooseByKeys(Form1->cmbAisRange, 4);
    ChooseByKeys(Form1->cbFwd, 3);
    if (!Form1->ckShipoutline->isChecked())
        Form1->ckShipoutline->click();
    Form1->tbBoatOff->setValue(7);
    SetPair(Form1->TrackBtn, Form1->TrackBtn2, false);
    SetPair(Form1->SymbolBtn, Form1->SymbolBtn2, true);
    MainIniValues.AgndHighlightFlags = 0x20000;
    MainIniValues.TrackSelectDays = 3.0;
    // The reference stays on the preset in use at this point; the switch back on and the check
    // after loading look at the same tree.
    TMapViewingGroup& tree = DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset];
    ASSERT_TRUE(tree.SwitchOff(30000, true, false));
    MapConfigs.CurrentMapConfig->SetBool(kCfgFourShades, true);

    ASSERT_NO_FATAL_FAILURE(SaveAs(QStringLiteral("bridge")));
    // The name was typed without an extension, so finding this file also shows that ".vrlcfg" was
    // added.
    const QString file = InFolder("bridge.vrlcfg");
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(saveDialogs.size(), 1u);
    EXPECT_EQ(saveDialogs[0].title, QStringLiteral("Save user settings file"));
    EXPECT_EQ(saveDialogs[0].nameFilters, QStringList{QStringLiteral("Skarvon Settings (*.vrlcfg)")});
    EXPECT_FALSE(DefaultsWin->isVisible());
    // The boxes have not been cleared since the handler was installed, so a single box here also
    // means that the start-up showed none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("User settings saved"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("User settings have been successfully saved to\n") + file);
    // The file is read back through a separate IniFile. The sections are compared as a list, so
    // their order counts as well as their names.
    const IniFile ini(file);
    EXPECT_EQ(ini.ReadSections(),
              (std::vector<std::string>{"MapConfig", "ViewGroups", "ShipData", "MenuSetup", "Dialogs",
                                        "Setup", "Options", "DtaExtras"}));
    EXPECT_TRUE(ini.ValueExists("MapConfig", "dangers_shallow"));
    EXPECT_EQ(ini.ReadString("MapConfig", "four_shades", ""), "1");
    EXPECT_EQ(ini.ReadString("ViewGroups", "30000", ""), "0");
    // The fallback values, -1 here and 0 for the highlight flags, differ from the saved ones, so a
    // missing key cannot pass for a right one.
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "ais_range", -1), 4);
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "safe_fwd", -1), 3);
    EXPECT_EQ(ini.ReadString("MenuSetup", "shipoutline", ""), "1");
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "boat_off", -1), 7);
    EXPECT_EQ(ini.ReadInteger("MenuSetup", "agnd_highlight", 0), 0x20000);
    // Whole days are written without decimals: 3.0 becomes "3".
    EXPECT_EQ(ini.ReadString("Setup", "track_select_last_num_days", ""), "3");
    EXPECT_EQ(ini.ReadString("DtaExtras", "track_btn_down", ""), "0");
    EXPECT_EQ(ini.ReadString("DtaExtras", "symb_btn_down", ""), "1");
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("bridge.vrlcfg")})
        << "nothing left aside";

    // Everything changed again, then the file brings it back.
    ChooseByKeys(Form1->cmbAisRange, 1);
    ChooseByKeys(Form1->cbFwd, 5);
    Form1->ckShipoutline->click();
    Form1->tbBoatOff->setValue(2);
    SetPair(Form1->TrackBtn, Form1->TrackBtn2, true);
    SetPair(Form1->SymbolBtn, Form1->SymbolBtn2, false);
    MainIniValues.AgndHighlightFlags = -1;
    MainIniValues.TrackSelectDays = 1.0;
    tree.SwitchOn(30000, true, false);
    MapConfigs.CurrentMapConfig->SetBool(kCfgFourShades, false);
    // Cleared so that the count after loading covers the loading alone.
    boxes.clear();

    ASSERT_NO_FATAL_FAILURE(LoadFrom(file));
    ASSERT_EQ(openDialogs.size(), 1u);
    EXPECT_EQ(openDialogs[0].title, QStringLiteral("Load user settings file"));
    // Both paths are made canonical, because the dialog may spell the same folder differently, for
    // example through a symbolic link.
    EXPECT_EQ(QFileInfo(openDialogs[0].folder).canonicalFilePath(), QFileInfo(Folder()).canonicalFilePath());
    // One box means that loading asks its question and, unlike saving, reports no success
    // afterwards.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Confirm load settings"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Are you sure you want to load user control settings?"));
    EXPECT_FALSE(DefaultsWin->isVisible());
    EXPECT_EQ(Form1->cmbAisRange->currentIndex(), 4);
    // Copied to a local first: EXPECT_EQ takes its arguments by reference, which a field of a
    // packed record would not allow.
    const std::int16_t aisRange = SetupParameters.ais_range;
    EXPECT_EQ(aisRange, 4);
    // Putting the list on index 4 would not change this value by itself; the 20 shows that the
    // change handler worked on the loaded choice.
    EXPECT_EQ(TargetTable.TargetSettings.SleepingHideRange, 20) << "the list's handler ran";
    EXPECT_EQ(Form1->cbFwd->currentIndex(), 3);
    const std::int16_t fwd = SetupParameters.safe_fwd;
    EXPECT_EQ(fwd, 3);
    EXPECT_TRUE(Form1->ckShipoutline->isChecked());
    EXPECT_TRUE(SetupParameters.shipoutline);
    EXPECT_EQ(Form1->tbBoatOff->value(), 7);
    const std::int32_t boatOff = SetupParameters.boat_off;
    EXPECT_EQ(boatOff, 7);
    EXPECT_FALSE(Form1->TrackBtn->isChecked());
    EXPECT_FALSE(Form1->TrackBtn2->isChecked());
    EXPECT_TRUE(Form1->SymbolBtn->isChecked());
    EXPECT_TRUE(Form1->SymbolBtn2->isChecked());
    EXPECT_EQ(MainIniValues.AgndHighlightFlags, 0x20000);
    EXPECT_EQ(MainIniValues.TrackSelectDays, 3.0);
    EXPECT_FALSE(tree.IsOn(30000, true));
    EXPECT_TRUE(MapConfigs.CurrentMapConfig->GetBool(kCfgFourShades));
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 1)
        << "the views take the preset at the next tick";
}

// The file holds two keys of one section. The range and vector lists have no key in it and must
// keep their index, whatever the start-up gave them.
TEST_F(UserSettingsFilesTest, AFileWithOnlySomeKeysChangesOnlyThose)
{
    // Choose is followed by the handler, called by hand, so that list and settings agree on index
    // 2 before the file asks for 5.
    Choose(Form1->cmbAisActive, 2);
    Form1->cmbAisActiveChange(Form1->cmbAisActive);
    const int range = Form1->cmbAisRange->currentIndex();
    const int vector = Form1->cbBoatVector->currentIndex();
    ASSERT_NO_FATAL_FAILURE(WriteFile("ship.vrlcfg", "[ShipData]\r\nais_active=5\r\nlanguage=0\r\n"));
    ASSERT_NO_FATAL_FAILURE(LoadFrom(InFolder("ship.vrlcfg")));
    EXPECT_EQ(Form1->cmbAisActive->currentIndex(), 5);
    EXPECT_EQ(MainIniValues.AisActivationRange, 10.0f)
        << "the activation range follows after the display range's key";
    EXPECT_EQ(CurrentLanguageName, "english") << "the language is applied again";
    EXPECT_EQ(Form1->cmbAisRange->currentIndex(), range);
    EXPECT_EQ(Form1->cbBoatVector->currentIndex(), vector);
}

// Keys of hand-made files and what the controls show after loading each.
TEST_F(UserSettingsFilesTest, LoadedKeysReachTheirControls)
{
    // The presentation's switch: INT 1 with the file's symbol size.
    Form1->btnS52->click();
    // The load below must be a real change of presentation, so the test insists on S 52 before it.
    ASSERT_TRUE(Form1->btnS52->isChecked());
    ASSERT_NO_FATAL_FAILURE(WriteFile("int1.vrlcfg",
                                      "[MenuSetup]\r\nuser_res=13\r\n[Dialogs]\r\npres_mode=1\r\n"
                                      "[DtaExtras]\r\nsymb_btn_down=1\r\ntrack_btn_down=0\r\n"
                                      "dispmode=0\r\n"));
    ASSERT_NO_FATAL_FAILURE(LoadFrom(InFolder("int1.vrlcfg")));
    EXPECT_TRUE(Form1->btnInt1->isChecked());
    EXPECT_FALSE(Form1->btnS52->isChecked());
    EXPECT_EQ(int{SetupParameters.pres_mode}, 1);
    // The symbol size counts in tenths: user_res=13 gives 13 here and "x1.3" in the text, as 10
    // gives "x1.0" after the factory defaults.
    EXPECT_EQ(Form1->udXfact->value(), 13);
    EXPECT_EQ(Form1->edXfact->text(), QStringLiteral("x1.3"));
    EXPECT_TRUE(Form1->SymbolBtn->isChecked() && Form1->SymbolBtn2->isChecked());
    EXPECT_FALSE(Form1->TrackBtn->isChecked() || Form1->TrackBtn2->isChecked());

    // A value beyond its list or a damaged number leaves the setting; the other keys still apply.
    const int range = Form1->cmbAisRange->currentIndex();
    const int lost = Form1->cmbAisLost->currentIndex();
    // ais_range=99 lies beyond the list and ais_lost=x is no number. The good keys stand behind
    // them in the same section and in the next one, so the test fails if reading stops at the
    // first bad value.
    ASSERT_NO_FATAL_FAILURE(WriteFile("damaged.vrlcfg", "[MenuSetup]\r\nais_range=99\r\nais_lost=x\r\n"
                                                        "ais_show_cpa=1\r\ntargets_cpa_pos_all=0\r\n"
                                                        "[Dialogs]\r\npres_mode=0\r\n"));
    ASSERT_NO_FATAL_FAILURE(LoadFrom(InFolder("damaged.vrlcfg")));
    EXPECT_EQ(Form1->cmbAisRange->currentIndex(), range);
    EXPECT_EQ(Form1->cmbAisLost->currentIndex(), lost);
    // Two keys decide this one list: ais_show_cpa=1 together with targets_cpa_pos_all=0 gives
    // index 1.
    EXPECT_EQ(Form1->cmbCpaPos->currentIndex(), 1) << "CPA positions of dangerous targets";
    EXPECT_TRUE(Form1->btnS52->isChecked()) << "back to S 52";
}

TEST_F(UserSettingsFilesTest, FilesOutsideTheSettingsFolderAreSavedAndLoadedToo)
{
    // The extension is added unless the name has it in any case.
    ASSERT_NO_FATAL_FAILURE(SaveAs(QStringLiteral("Bridge.VRLCFG")));
    // The typed name ends in ".VRLCFG" and must be kept as it is; the next check rules out a
    // second extension behind it.
    EXPECT_TRUE(QFileInfo::exists(InFolder("Bridge.VRLCFG")));
    EXPECT_FALSE(QFileInfo::exists(InFolder("Bridge.VRLCFG.vrlcfg")));

    // The dialog starts in the folder, but another folder is the operator's choice.
    boxes.clear();
    // This name is a full path outside the settings folder and has no extension, so the save must
    // respect the folder and still add ".vrlcfg".
    ASSERT_NO_FATAL_FAILURE(SaveAs(home.file(QStringLiteral("outside"))));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("outside.vrlcfg"))));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("User settings saved"));

    Choose(Form1->cmbAisActive, 2);
    Form1->cmbAisActiveChange(Form1->cmbAisActive);
    const int active = Form1->cmbAisActive->currentIndex();

    // "No" to the question loads nothing; "Yes" loads a file of another folder.
    ASSERT_NO_FATAL_FAILURE(WriteFile("elsewhere.vrlcfg", "[ShipData]\r\nais_active=1\r\n"));
    // The file is written in the settings folder and then copied out, as WriteFile knows no other
    // place. QFile::copy does not overwrite, so the target name must be new in this home.
    ASSERT_TRUE(QFile::copy(InFolder("elsewhere.vrlcfg"), home.file(QStringLiteral("elsewhere.vrlcfg"))));
    boxes.clear();
    // The question must still appear, once, but the reply leaves the list on the index read
    // before. The same file is loaded again below with the default reply, which shows that the
    // reply made the difference.
    ASSERT_NO_FATAL_FAILURE(LoadFrom(home.file(QStringLiteral("elsewhere.vrlcfg")), IDNO));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Confirm load settings"));
    EXPECT_EQ(Form1->cmbAisActive->currentIndex(), active);
    ASSERT_NO_FATAL_FAILURE(LoadFrom(home.file(QStringLiteral("elsewhere.vrlcfg"))));
    EXPECT_NE(Form1->cmbAisActive->currentIndex(), active);
}

// The controls are first moved away from their standard values, so that the checks after "Confirm"
// cannot pass merely because a control already stood there.
TEST_F(UserSettingsFilesTest, FactoryDefaultsPutTheNamedControlsBack)
{
    // Away from every default the defaults name.
    ChooseByKeys(Form1->cmbAisActive, 1);
    ChooseByKeys(Form1->cmbAisRange, 6);
    ChooseByKeys(Form1->cbBoatVector, 2);
    ChooseByKeys(Form1->cbFwd, 2);
    ChooseByKeys(Form1->cmbAisTrack, 3);
    ChooseByKeys(Form1->cmbAisLost, 2);
    Form1->btnInt1->click();
    Choose(Form1->DispMode, 1);
    Form1->DispModeChange(Form1->DispMode);
    Form1->tbBoatOff->setValue(1);
    Form1->tbBoatSens->setValue(9);
    SetPair(Form1->TrackBtn, Form1->TrackBtn2, false);
    SetPair(Form1->SymbolBtn, Form1->SymbolBtn2, false);
    // A click toggles, so the state is looked at first. The boxes in this loop are off by default
    // and get ticked; those in the next loop are on by default and get cleared.
    for (QCheckBox* box : {Form1->ckShipoutline, Form1->ckAisRelCrs, Form1->ckNavHazWarn})
        if (!box->isChecked())
            ClickBox(box);
    for (QCheckBox* box :
         {Form1->ckShortWarnInterval, Form1->ckShowAtoN, Form1->ckShowSART, Form1->ckAssRadarShow})
        if (box->isChecked())
            ClickBox(box);
    // One bit leaves the other highlight categories off. The flags are set directly, past their
    // controls, so updateHighlightNotices must be called to bring the notice states in line.
    MainIniValues.AgndHighlightFlags = MainIniValues.RouteHighlightFlags = 0x10000;
    MainIniValues.RouteHighlightAlways = false;
    updateHighlightNotices();
    // Without this, the later check that the notice is gone would prove nothing.
    ASSERT_TRUE(VrlNoticeStates.HighlightsOff);
    MainIniValues.TrackSelectDays = 3.0;
    TargetTable.ShownTarget = 5;
    DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset].SwitchOn(30000, true, false);
    MapConfigs.CurrentMapConfig->SetBool(kCfgPlainBoundaries, false);
    MapConfigs.CurrentMapConfig->SetBool(kCfgLightsActive, true);
    // An odd scale on purpose: 123456 leaves 456 when divided by 1000, so neither of the two scale
    // checks at the end holds if the defaults leave the scale alone.
    g_map->SetScale(123456.0, 0);
    if (Form1->AutoBtn->isChecked())
        QTest::mouseClick(Form1->AutoBtn, Qt::LeftButton);
    ASSERT_FALSE(Form1->AutoBtn->isChecked());

    QTest::mouseClick(DefButton(), Qt::LeftButton);
    ASSERT_TRUE(DefaultsWin->isVisible());
    QTest::mouseClick(DefaultsWin->btnSetDefault, Qt::LeftButton);

    EXPECT_FALSE(DefaultsWin->isVisible());
    EXPECT_FALSE(Form1->DefBtn->isChecked());
    EXPECT_EQ(Form1->cmbAisActive->currentText(), QStringLiteral("6 NM"));
    EXPECT_EQ(Form1->cmbAisRange->currentText(), QStringLiteral("6 NM"));
    EXPECT_EQ(MainIniValues.AisActivationRange, 6.0f);
    EXPECT_EQ(TargetTable.TargetSettings.SleepingHideRange, 6);
    EXPECT_EQ(Form1->cbBoatVector->currentText(), QStringLiteral(" 6 min."));
    EXPECT_EQ(Form1->cbFwd->currentText(), QStringLiteral(" 6 min."));
    // The setting holds the place in the list, not minutes: in the round trip above index 3 is
    // stored as 3. So 8 is where " 6 min." stands in this list.
    const std::int16_t fwd = SetupParameters.safe_fwd;
    EXPECT_EQ(fwd, 8);
    EXPECT_EQ(Form1->cmbAisTrack->currentIndex(), 0);
    EXPECT_EQ(Form1->cmbAisLost->currentIndex(), 0);
    EXPECT_TRUE(Form1->btnS52->isChecked());
    EXPECT_FALSE(Form1->btnInt1->isChecked());
    EXPECT_EQ(int{SetupParameters.pres_mode}, 0);
    EXPECT_EQ(Form1->udXfact->value(), 10);
    EXPECT_EQ(Form1->edXfact->text(), QStringLiteral("x1.0"));
    EXPECT_TRUE(Form1->rbStd->isChecked()) << "standard display category";
    // The standard category is checked in the tree as well as on its button: group 20000 is on,
    // while 30000, switched on above, must be off again.
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset].IsOn(20000, false));
    EXPECT_FALSE(DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset].IsOn(30000, true));
    EXPECT_TRUE(MapConfigs.CurrentMapConfig->GetBool(kCfgPlainBoundaries));
    EXPECT_FALSE(MapConfigs.CurrentMapConfig->GetBool(kCfgLightsActive));
    EXPECT_EQ(Form1->DispMode->currentIndex(), 0);
    EXPECT_EQ(Form1->DispMode2->currentIndex(), 0);
    EXPECT_EQ(Form1->tbBoatOff->value(), 5);
    EXPECT_EQ(Form1->tbBoatSens->value(), 5);
    // SetUp cleared the live position and dead reckoning flags, which is the state this
    // expectation depends on.
    EXPECT_FALSE(Form1->AutoBtn->isChecked()) << "no position: the automatic mode stays off";
    EXPECT_TRUE(Form1->TrackBtn->isChecked() && Form1->TrackBtn2->isChecked());
    EXPECT_TRUE(Form1->SymbolBtn->isChecked() && Form1->SymbolBtn2->isChecked());
    EXPECT_FALSE(Form1->ckShipoutline->isChecked());
    EXPECT_FALSE(Form1->ckAisRelCrs->isChecked());
    EXPECT_FALSE(MainIniValues.TargetsShowRelCourse);
    EXPECT_FALSE(Form1->ckNavHazWarn->isChecked());
    EXPECT_TRUE(Form1->ckShortWarnInterval->isChecked());
    EXPECT_TRUE(OutputSettings.WarningRepeat60s);
    EXPECT_TRUE(Form1->ckShowAtoN->isChecked() && Form1->ckShowSART->isChecked());
    EXPECT_TRUE(Form1->ckAssRadarShow->isChecked());
    // -1 has all bits set, which is how the flags say that no category is left out.
    EXPECT_EQ(MainIniValues.AgndHighlightFlags, -1);
    EXPECT_EQ(MainIniValues.RouteHighlightFlags, -1);
    EXPECT_TRUE(MainIniValues.RouteHighlightAlways);
    // The chart keeps its own copy of the route flags, so it is asked separately from the
    // settings.
    EXPECT_EQ(g_map->RouteHighlightFlags(), -1);
    EXPECT_FALSE(VrlNoticeStates.HighlightsOff) << "every category highlighted: no notice";
    EXPECT_FALSE(VrlNoticeStates.RouteHighlightsOff);
    EXPECT_EQ(MainIniValues.TrackSelectDays, 0.5);
    EXPECT_EQ(TargetTable.ShownTarget, -1);
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 1);
    // Six miles across the shorter side of the chart, in whole thousands.
    const double scale = g_map->GetScale();
    // The exact scale depends on the size of the chart window, so the test checks only that it
    // changed and is a multiple of 1000.
    EXPECT_NE(scale, 123456.0);
    EXPECT_EQ(std::fmod(scale, 1000.0), 0.0) << scale;
}

TEST_F(UserSettingsFilesTest, FactoryDefaultsEndTheScreenTest)
{
    ASSERT_NE(g_MapManager, nullptr);
    // Taken before the screen test starts and compared at the end, so the test holds whether or
    // not the World charts were loaded in this home.
    const bool world = g_MapManager->IsDatabaseLoaded("World");
    // The keys go to the native window handle, not to one widget, so they travel through the main
    // window as typed keys do.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_T,
                    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Ctrl+D is tested as a key of the screen test, so the mode has to be on before it is pressed.
    ASSERT_TRUE(Form1->screenTest.ScreenTestMode);
    // Ctrl+D of the screen test opens the defaults page.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(DefaultsWin->isVisible());
    ASSERT_EQ(DefaultsWin->pcMain->currentWidget(), DefaultsWin->tsDefault);
    QTest::mouseClick(DefaultsWin->btnSetDefault, Qt::LeftButton);
    EXPECT_FALSE(Form1->screenTest.ScreenTestMode);
    EXPECT_TRUE(Form1->MainPanel->isVisible());
    EXPECT_FALSE(Form1->ckHideX->isChecked());
    EXPECT_EQ(g_MapManager->IsDatabaseLoaded("World"), world) << "the World charts are back";
}

// A line being entered when the defaults are confirmed is finished with the points it has.
TEST_F(UserSettingsFilesTest, FactoryDefaultsFinishALineBeingEntered)
{
    Form1->OpenLineBar();
    // The button is looked up by its object name; renaming it in the line bar makes the assertion
    // below fail.
    auto* draw = Form1->LineBar->findChild<QAbstractButton*>(QStringLiteral("btnLiDraw"));
    ASSERT_NE(draw, nullptr);
    QTest::mouseClick(draw, Qt::LeftButton);
    const int w = Form1->MapBox->width(), h = Form1->MapBox->height();
    // The places are taken from the middle of the chart: an 800 by 600 box gives (340, 300) and
    // (460, 330). The mouse moves there before each press, so the program knows the cursor
    // position when the button goes down.
    for (const QPoint at : {QPoint(w / 2 - 60, h / 2), QPoint(w / 2 + 60, h / 2 + 30)}) {
        QTest::mouseMove(Form1->MapBox, at);
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    }
    ASSERT_EQ(cursorModes.LineEditMode, 2);
    ASSERT_EQ(cursorModes.EnteredPointCount, 2);
    // The id is kept now, because the entry is over once the defaults are confirmed and the stored
    // line is looked up by it afterwards.
    const std::int32_t line = cursorModes.objectEntry.EditedLineId;
    ASSERT_NE(line, 0);

    QTest::mouseClick(DefButton(), Qt::LeftButton);
    ASSERT_TRUE(DefaultsWin->isVisible());
    QTest::mouseClick(DefaultsWin->btnSetDefault, Qt::LeftButton);
    EXPECT_EQ(cursorModes.LineEditMode, 0) << "the entry is finished";
    EXPECT_EQ(cursorModes.EnteredPointCount, 0);
    UserObjectRecord stored{};
    EXPECT_TRUE(DbObj.ReadObject(kObjLine, line, &stored)) << "the line is kept with its two points";
}

// Confirming must neither change a setting nor hide the window when there is no chart manager. The
// list is moved to index 1 first, away from its default, so a partial run of the defaults would
// show.
TEST_F(UserSettingsFilesTest, WithoutAChartManagerTheDefaultsDoNothing)
{
    ChooseByKeys(Form1->cmbAisActive, 1);
    MapManager* manager = g_MapManager;
    g_MapManager = nullptr;
    QTest::mouseClick(DefButton(), Qt::LeftButton);
    QTest::mouseClick(DefaultsWin->btnSetDefault, Qt::LeftButton);
    // The pointer is put back before the expectations and with no assertion in between that could
    // leave early, so TearDown finds the manager in place.
    g_MapManager = manager;
    EXPECT_EQ(Form1->cmbAisActive->currentIndex(), 1);
    EXPECT_TRUE(DefaultsWin->isVisible()) << "the window stays as it was";
}

// The windows that show loaded values are put away so that they show the new ones when opened again.
TEST_F(UserSettingsFilesTest, LoadingPutsAwayTheWindowsThatShowLoadedValues)
{
    // The waypoint editor is the program's own; the others do not exist yet and stand in here.
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const char* name : {"SymbDlg", "SetupPort", "TrackDlg", "NavtexDlg"}) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->setObjectName(QString::fromLatin1(name));
        windows.back()->show();
    }
    ASSERT_NE(WpDlg, nullptr);
    WpDlg->show();
    // A section without keys loads no value, so the windows are put away because of the loading
    // itself and not because of a certain key.
    ASSERT_NO_FATAL_FAILURE(WriteFile("empty.vrlcfg", "[Setup]\r\n"));
    ASSERT_NO_FATAL_FAILURE(LoadFrom(InFolder("empty.vrlcfg")));
    for (const auto& w : windows)
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(WpDlg->isVisible());
}

TEST_F(UserSettingsFilesTest, LoadedHighlightAndFunctionKeysReachTheChartAndTheKeyPanel)
{
    // The key panel's list shows the function of the selected key. With F1 selected the list must
    // end on 3, while F2's 1 would point to the wrong key.
    ASSERT_TRUE(Form1->rbF1->isChecked());
    ASSERT_NO_FATAL_FAILURE(WriteFile("keys.vrlcfg",
                                      "[MenuSetup]\r\nagnd_highlight=2\r\nroute_highlight=4\r\n"
                                      "route_highlight_always=1\r\n[DtaExtras]\r\nF1_sel=3\r\n"
                                      "F2_sel=1\r\n"));
    ASSERT_NO_FATAL_FAILURE(LoadFrom(InFolder("keys.vrlcfg")));
    // With route_highlight_always=1 the chart gets the file's flags even though the panel is
    // hidden.
    EXPECT_EQ(g_map->RouteHighlightFlags(), 4) << "the waypoint panel is hidden";
    EXPECT_EQ(int{SetupParameters.f1_function}, 3);
    EXPECT_EQ(int{SetupParameters.f2_function}, 1);
    EXPECT_EQ(Form1->cbF1F2->currentIndex(), 3) << "the list shows the F1 key's function";

    // This file does not name the route flags, yet the chart goes from 4 to 0: with the switch off
    // and the waypoint panel hidden, no route highlight reaches it.
    ASSERT_NO_FATAL_FAILURE(WriteFile("off.vrlcfg", "[MenuSetup]\r\nroute_highlight_always=0\r\n"));
    ASSERT_NO_FATAL_FAILURE(LoadFrom(InFolder("off.vrlcfg")));
    EXPECT_FALSE(MainIniValues.RouteHighlightAlways);
    EXPECT_EQ(g_map->RouteHighlightFlags(), 0);
}

TEST_F(UserSettingsFilesTest, FactoryDefaultsShowTheRememberedRouteInAnEmptySlot)
{
    ClearRoute(PrimaryRoute);
    CurrentRoute = &PrimaryRoute;
    Form1->RememberedRoute = 42;
    // Both buttons start released, so finding them checked afterwards is the work of the defaults.
    SetPair(Form1->RouteBtn, Form1->RouteBtn2, false);
    QTest::mouseClick(DefButton(), Qt::LeftButton);
    QTest::mouseClick(DefaultsWin->btnSetDefault, Qt::LeftButton);
    EXPECT_TRUE(Form1->RouteBtn->isChecked() && Form1->RouteBtn2->isChecked());
    // The defaults put in the remembered id and ask for loading; the route's contents are not
    // expected yet.
    EXPECT_EQ(PrimaryRoute.id, 42u);
    EXPECT_TRUE(PrimaryRoute.loadRequest) << "the next drawing pass loads it";

    // A slot that holds a route keeps it.
    PrimaryRoute.loadRequest = false;
    // A different number from the one in the slot, so taking the remembered route again would show
    // as 7 in place of 42. The request was cleared just before, so a second one would show too.
    Form1->RememberedRoute = 7;
    QTest::mouseClick(DefButton(), Qt::LeftButton);
    QTest::mouseClick(DefaultsWin->btnSetDefault, Qt::LeftButton);
    EXPECT_EQ(PrimaryRoute.id, 42u);
    EXPECT_FALSE(PrimaryRoute.loadRequest);
}

} // namespace
