// The display-mode commands on the started program: the orientation box turns the chart, the presentation
// presets on the tool bars and the chart page change the chart, the weather and radar overlays exclude each
// other, the Auto buttons stay in step with the chart following, and the brilliance panel drives the bridge
// monitor's back light.
#include "common/ScaleControls.h"
#include "devtools/consoledevice/ConsoleDevice.h"
#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/ConsoleDevices.h"
#include "mainwindow/RadarSource.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/ScaleSteps.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Timers.h"
#include "presentation/DisplayModes.h"
#include "presentation/MapConfig.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "sensors/MonitorCalibration.h"
#include "sensors/MonitorCommands.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"
#include "windows/weather/WeatherDlg2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

namespace {

class DisplayModeCommandsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        DetectSdkVersions();
    }
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
        RestoreDisplayPresets();
        OwnShipGeometry.SelectedArpaRadar = true;
        ChartRedraw.ChartRotation = 0.0;
        MonitorCommands.UserBrilliance = 255;
        MonitorCommands.MonitorBacklight = 255;
        cursorModes.ChartTools = ChartToolState{};
        UiColours.CurrentColourScheme = 0;
        SetupParameters.colour_scheme = 0;
    }
    void StartUp()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
    }
    // The start-up's symbol size comes with the display settings in the next seconds; a test that counts
    // seconds of a drawing starts after it.
    static void FinishStartupSymbolSize()
    {
        while (Form1->displayController.ChartRefreshCountdown > 0)
            Form1->iTimers1Timer3(nullptr);
    }
    static void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, button);
    }
    // Runs the main cycle until the main view published a picture after `before`, and the chart settled.
    static bool WaitForNewPicture(int before)
    {
        return testsupport::WaitUntil([before] {
            Form1->iTimers1Timer1(nullptr);
            return g_map->PublishedCount() > before && ChartSettled();
        });
    }
    static double ViewRotation()
    {
        double scale = 0.0, rotation = 0.0;
        std::int32_t lon = 0, lat = 0;
        g_map->GetState(&scale, &lon, &lat, &rotation, nullptr);
        return rotation;
    }
    // The operator picks entry `index` of the orientation box with the keyboard.
    static void ChooseDispMode(QComboBox* box, int index)
    {
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), index);
    }
    // The twin on the tool bar in use.
    template <class T> static T* InUse(T* top, T* side) { return MainIniValues.UseToolBar2 ? side : top; }
    static int Glyph(QWidget* button) { return button->property("toolBarGlyph").toInt(); }
};

TEST_F(DisplayModeCommandsTest, RadarModeFitsTheScaleToTheRadarRangeInTheNextCycle)
{
    StartUp();
    QAbstractButton* autoButton = InUse(Form1->AutoBtn, Form1->AutoBtn2);
    ASSERT_TRUE(autoButton->isChecked());
    const auto viewScale = [] {
        double scale = 0.0, rotation = 0.0;
        std::int32_t lon = 0, lat = 0;
        g_map->GetState(&scale, &lon, &lat, &rotation, nullptr);
        return scale;
    };
    // Half the chart's height shows a quarter of a mile once the radar mode is chosen.
    Form1->scaleState.AutoScaleRange = 0.25f;
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 3);
    ASSERT_TRUE(Form1->scaleState.AutoScaleRequest);
    const double before = viewScale();
    Form1->iTimers1Timer1(nullptr);
    EXPECT_FALSE(Form1->scaleState.AutoScaleRequest);
    EXPECT_NE(viewScale(), before);

    // Without the following the request waits for it.
    Click(autoButton);
    ASSERT_FALSE(autoButton->isChecked());
    Form1->scaleState.AutoScaleRequest = true;
    Form1->iTimers1Timer1(nullptr);
    EXPECT_TRUE(Form1->scaleState.AutoScaleRequest);
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 0);
}

// A fitted scale beyond the table's step 18 keeps step 18 once the picture is drawn: the next zoom in is step 17.
TEST_F(DisplayModeCommandsTest, AFittedScaleAboveTheLastStepsKeepsStep18)
{
    StartUp();
    ASSERT_TRUE(InUse(Form1->AutoBtn, Form1->AutoBtn2)->isChecked());
    Form1->scaleState.AutoScaleRange = 20000.0f;
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 3);
    Form1->iTimers1Timer1(nullptr);
    ASSERT_GT(g_map->GetScale(), ScaleSteps[19]);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 18);
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 18) << "the drawing leaves the step alone";
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 0);
    QTest::mouseClick(InUse(Form1->ZoomInBtn, Form1->ZoomInBtn2), Qt::LeftButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 17);
}

// In a radar mode with Auto down, the chart shows the radar's range over half its height, range by range as
// the radar reports it.
TEST_F(DisplayModeCommandsTest, RadarModeScaleFollowsTheRangeTheRadarReports)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    std::string error;
    ASSERT_TRUE(demohome::ConfigurePositionSensor(home.path(), pty.SlavePath(), &error)) << error;
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotRadarCursor1 + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotRadarCursor1 + 1), 0);
    }
    StartUp();
    ASSERT_TRUE(InUse(Form1->AutoBtn, Form1->AutoBtn2)->isChecked());
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 3);
    const auto halfHeightNm = [] {
        const int w = Form1->MapPanel->width(), h = Form1->MapPanel->height();
        const TPoint top{w / 2, 0}, middle{w / 2, h / 2};
        GeoPoint a, b;
        g_map->PointToGeo(&top, &a);
        g_map->PointToGeo(&middle, &b);
        return std::abs(nrm2deg(a.lat) - nrm2deg(b.lat)) * 60.0;
    };
    for (const char* range : {"3.0", "6.0"}) {
        SCOPED_TRACE(range);
        const float nm = std::strtof(range, nullptr);
        ASSERT_TRUE(pty.Write(shipsim::WithChecksum(std::string("RARSD,0,0,0,0,0,0,0,0,0.1,0.0,") + range +
                                                    ",N,N")));
        ASSERT_TRUE(testsupport::WaitUntil([nm] {
            Form1->iTimers1Timer1(nullptr);
            return OwnShipState.radarRangeScale == nm && !Form1->scaleState.AutoScaleRequest && ChartSettled();
        }));
        EXPECT_NEAR(halfHeightNm(), nm, nm * 0.05);
    }
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 0);
}

// The radar turning to course up gives the chart the heading of that moment; a new range scale of the radar
// later neither turns the chart to the present heading nor hides the radar cursor.
TEST_F(DisplayModeCommandsTest, CourseUpKeepsTheHeadingOfTheTurnThroughRangeChanges)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    std::string error;
    ASSERT_TRUE(demohome::ConfigurePositionSensor(home.path(), pty.SlavePath(), &error)) << error;
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotRadarCursor1 + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotRadarCursor1 + 1), 0);
    }
    StartUp();
    if (!Form1->Arpa1Btn->isChecked())
        Click(InUse(Form1->Arpa1Btn, Form1->Arpa1Btn2));
    ASSERT_TRUE(Form1->Arpa1Btn->isChecked()) << "the radar cursor is shown with radar 1's targets";
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 3);
    const auto heading = [&](const char* degrees) {
        ASSERT_TRUE(pty.Write(shipsim::WithChecksum(std::string("HEHDT,") + degrees + ",T")));
        const float wanted = std::strtof(degrees, nullptr);
        ASSERT_TRUE(testsupport::WaitUntil([wanted] {
            Form1->iTimers1Timer1(nullptr);
            return OwnShipState.headingCopy == wanted;
        }));
    };
    const auto radar = [&](const char* range) {
        const float nm = std::strtof(range, nullptr);
        ASSERT_TRUE(pty.Write(shipsim::WithChecksum(std::string("RARSD,0,0,0,0,0,0,0,0,0.1,0.0,") + range +
                                                    ",N,C")));
        ASSERT_TRUE(testsupport::WaitUntil([nm] {
            Form1->iTimers1Timer1(nullptr);
            return OwnShipState.radarRangeScale == nm && !Form1->scaleState.AutoScaleRequest && ChartSettled();
        }));
    };
    ASSERT_NO_FATAL_FAILURE(heading("40.0"));
    ASSERT_NO_FATAL_FAILURE(radar("3.0"));
    EXPECT_EQ(Form1->displayModes.RadarOrientation, 'C');
    EXPECT_FLOAT_EQ(Form1->displayModes.CourseUpReference, 40.0f);
    EXPECT_NEAR(ChartRedraw.ChartRotation, 40.0, 1e-4);
    EXPECT_EQ(OwnShipState.radarCursorRange, 10);

    ASSERT_NO_FATAL_FAILURE(heading("70.0"));
    ASSERT_NO_FATAL_FAILURE(radar("6.0"));
    EXPECT_FLOAT_EQ(Form1->displayModes.CourseUpReference, 40.0f);
    EXPECT_NEAR(ChartRedraw.ChartRotation, 40.0, 1e-4);
    EXPECT_NEAR(ViewRotation(), 40.0, 1e-4);
    EXPECT_EQ(OwnShipState.radarCursorRange, 10) << "the cursor stays shown";
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 0);
}

TEST_F(DisplayModeCommandsTest, EachOrientationEntryTurnsTheChartAndSetsTheMotionMode)
{
    StartUp();
    // The chart stands still: following a ship head up redraws at every move, which on a slow machine
    // leaves no settled picture to look at.
    QAbstractButton* autoButton = InUse(Form1->AutoBtn, Form1->AutoBtn2);
    if (autoButton->isChecked())
        Click(autoButton);
    ASSERT_FALSE(ChartFollow.autoOn);
    ASSERT_TRUE(WaitForSettledChart());
    OwnShipState.heading = 30.0f;
    Form1->displayModes.CourseUpReference = 75.0f;
    const struct {
        int entry;
        char radarOrientation;
        double rotation;
        bool relative;
        int radar; // selected radar after the choice, -1 unchanged
    } cases[] = {
        {1, 'H', 30.0, false, -1}, {0, 'H', 0.0, false, -1}, {2, 'H', 30.0, false, -1},
        {3, 'C', 75.0, true, 0},   {3, 'N', 0.0, true, 0},   {4, 'H', 30.0, true, 1},
        {4, 'C', 75.0, true, 1},   {0, 'H', 0.0, false, 1},
    };
    double shown = ChartRedraw.ChartRotation;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " orientation " << c.radarOrientation);
        Form1->displayModes.RadarOrientation = c.radarOrientation;
        const int before = g_map->PublishedCount();
        ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), c.entry);
        EXPECT_EQ(Form1->DispMode->currentIndex(), c.entry);
        EXPECT_EQ(Form1->DispMode2->currentIndex(), c.entry) << "the twins agree";
        EXPECT_DOUBLE_EQ(ChartRedraw.ChartRotation, c.rotation);
        EXPECT_EQ(ChartFollow.relativeMotion, c.relative);
        EXPECT_EQ(Form1->scaleState.AutoScaleMode, c.relative)
            << "the radar modes fit the scale to the range";
        EXPECT_EQ(ChartFollow.dispMode, c.entry);
        EXPECT_FLOAT_EQ(ChartFollow.orientation, static_cast<float>(c.rotation));
        EXPECT_EQ(static_cast<int>(SetupParameters.disp_mode), c.entry) << "kept for the next start";
        EXPECT_NEAR(ViewRotation(), c.rotation, 1e-6);
        if (c.radar >= 0) {
            EXPECT_EQ(Form1->radarSource.SelectedRadar, c.radar);
            EXPECT_EQ(OwnShipGeometry.SelectedArpaRadar, c.radar == 0);
            EXPECT_EQ(Glyph(Form1->Arpa1Btn), c.radar == 0 ? 36 : 19);
            EXPECT_EQ(Glyph(Form1->Arpa2Btn2), c.radar == 0 ? 19 : 36);
        }
        if (c.rotation == shown)
            continue;
        // A turned view draws again; its finished picture carries the rotation.
        ASSERT_TRUE(WaitForNewPicture(before));
        EXPECT_NEAR(ChartRedraw.ChartRotation, c.rotation, 1e-6);
        shown = c.rotation;
    }
    // Either bar's box sets the other's.
    ChooseDispMode(InUse(Form1->DispMode2, Form1->DispMode), 1);
    EXPECT_EQ(InUse(Form1->DispMode, Form1->DispMode2)->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(ChartRedraw.ChartRotation, 30.0);
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 0);
}

TEST_F(DisplayModeCommandsTest, PresetsOfTheToolBarAndTheChartPageChangeTheChart)
{
    StartUp();
    ASSERT_FALSE(DisplayPresets.ViewingGroupPresets[1].children.empty()) << "presets read for the chart kit";
    Form1->ToolDlg->setCurrentWidget(Form1->TabChart);
    const auto page = [](const char* name) {
        return Form1->TabChart->findChild<QWidget*>(QString::fromLatin1(name));
    };
    for (const char* name : {"rbBase", "rbStd", "rbFull1", "rbFull2", "rbFull3", "btnS52", "btnInt1",
                             "udXfact", "edXfact", "btnLegend"})
        ASSERT_NE(page(name), nullptr) << name;

    // User 2 on the chart page: its table in use, the User buttons down, the choice kept.
    SetupParameters.user_chart = 0x04;
    int before = g_map->PublishedCount();
    Click(Form1->rbFull2);
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 3);
    EXPECT_EQ(MapConfigs.CurrentMapConfig, &MapConfigs.MapConfigPresets[3]);
    EXPECT_EQ(Form1->displayController.CurrentPreset, 2);
    EXPECT_TRUE(Form1->UserBtn->isChecked());
    EXPECT_TRUE(Form1->UserBtn2->isChecked());
    EXPECT_EQ(static_cast<int>(SetupParameters.user_chart), 0x04 | 2) << "INT 1 bit kept, user 2";
    EXPECT_EQ(Form1->displayController.SettingsSaveCountdown, 2);
    ASSERT_TRUE(WaitForNewPicture(before));

    // Base: a different table; its simplified-symbol setting reaches the chart page's box.
    MapConfigs.MapConfigPresets[0].SetBool(kCfgSimplifiedSymbols,
                                           !MapConfigs.MapConfigPresets[3].GetBool(kCfgSimplifiedSymbols));
    before = g_map->PublishedCount();
    Click(Form1->rbBase);
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 0);
    EXPECT_EQ(static_cast<int>(SetupParameters.user_chart), 0x04);
    EXPECT_EQ(Form1->pnCSMain->findChild<QCheckBox*>(QStringLiteral("ckCSSimpleSymb"))->isChecked(),
              MapConfigs.MapConfigPresets[0].GetBool(kCfgSimplifiedSymbols));
    ASSERT_TRUE(WaitForNewPicture(before));

    // "Std" on the tool bar: the Standard preset, its radio button, the User buttons released.
    before = g_map->PublishedCount();
    Click(InUse(Form1->StdBtn, Form1->StdBtn2));
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 1);
    EXPECT_EQ(Form1->displayController.CurrentPreset, 1);
    EXPECT_TRUE(Form1->rbStd->isChecked());
    EXPECT_FALSE(Form1->displayController.PresetChangeBusy);
    EXPECT_FALSE(Form1->UserBtn->isChecked());
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[1].IsOn(10000, false));
    EXPECT_TRUE(DisplayPresets.ViewingGroupPresets[1].IsAllOff(30000, true));
    ASSERT_TRUE(WaitForNewPicture(before));

    // "User" brings back the recorded choice (user 2) through its radio button.
    SetupParameters.user_chart = 0x02 | 0x08;
    SetupParameters.user_res = 12;
    Click(InUse(Form1->UserBtn, Form1->UserBtn2));
    EXPECT_TRUE(Form1->rbFull2->isChecked());
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 3);
    EXPECT_TRUE(Form1->UserBtn->isChecked());
    EXPECT_EQ(Form1->udXfact->value(), 12);
    EXPECT_EQ(Form1->edXfact->text(), QStringLiteral("x1.2"));

    // The size factor: shown at once, kept for the User display, given to the view after two seconds.
    QTest::keyClick(Form1->udXfact, Qt::Key_Up);
    EXPECT_EQ(Form1->edXfact->text(), QStringLiteral("x1.3"));
    EXPECT_EQ(static_cast<int>(SetupParameters.user_res), 13);
    before = g_map->PublishedCount();
    Form1->iTimers1Timer3(nullptr);
    EXPECT_NE(static_cast<int>(SetupParameters.xfact_value), 13);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(static_cast<int>(SetupParameters.xfact_value), 13);
    ASSERT_TRUE(WaitForNewPicture(before));

    // INT 1 and back to S 52: the presentation choice bits and the views' presentation.
    Click(Form1->btnInt1);
    EXPECT_EQ(static_cast<int>(SetupParameters.pres_mode), 1);
    EXPECT_EQ(static_cast<int>(SetupParameters.user_chart), 0x02 | 0x04);
    EXPECT_TRUE(Form1->btnInt1->isChecked());
    EXPECT_FALSE(Form1->btnS52->isChecked());
    Click(Form1->btnS52);
    EXPECT_EQ(static_cast<int>(SetupParameters.pres_mode), 0);
    EXPECT_EQ(static_cast<int>(SetupParameters.user_chart), 0x02);
    EXPECT_EQ(Form1->udXfact->value(), 13) << "the S-52 factor remembered";

    // Without a legend window the button shows that the legend was asked for.
    Click(Form1->btnLegend);
    EXPECT_TRUE(Form1->btnLegend->isChecked());

    Form1->TabChart->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("chart_page.png")));
}

// The Std buttons tell which display category the chart shows: the Standard display pressed by "Std",
// the Base display from the chart page's preset, each with its picture and the button's own hint.
TEST_F(DisplayModeCommandsTest, StdButtonsShowTheDisplayCategory)
{
    StartUp();
    const QString ownHint = QStringLiteral("Chart presentation");
    QWidget* bar = InUse(Form1->ToolBar1, Form1->ToolBar2);

    Click(InUse(Form1->StdBtn, Form1->StdBtn2));
    ASSERT_EQ(DisplayPresets.CurrentDisplayPreset, 1);
    for (PressButton* std : {Form1->StdBtn, Form1->StdBtn2}) {
        EXPECT_EQ(Glyph(std), 39);
        EXPECT_EQ(std->toolTip(), QStringLiteral("Standard display. ") + ownHint);
        EXPECT_TRUE(std->isDown());
    }
    bar->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("std_button_standard.png")));

    Click(Form1->rbBase);
    ASSERT_EQ(DisplayPresets.CurrentDisplayPreset, 0);
    for (PressButton* std : {Form1->StdBtn, Form1->StdBtn2}) {
        EXPECT_EQ(Glyph(std), 38);
        EXPECT_EQ(std->toolTip(), QStringLiteral("Base display. ") + ownHint);
        EXPECT_FALSE(std->isDown());
    }
    bar->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("std_button_base.png")));

    // Another language: its hint after the category's words.
    const int german = Form1->cmbLanguage->findText(QStringLiteral("deutsch"));
    ASSERT_GE(german, 0);
    ChooseByKeys(Form1->cmbLanguage, german);
    EXPECT_EQ(Form1->StdBtn->toolTip(), QStringLiteral("Base display. Kartendarstellung"));
    ChooseByKeys(Form1->cmbLanguage, Form1->cmbLanguage->findText(QStringLiteral("english")));
    EXPECT_EQ(Form1->StdBtn->toolTip(), QStringLiteral("Base display. ") + ownHint);
    ASSERT_TRUE(WaitForSettledChart());
}

TEST_F(DisplayModeCommandsTest, HiddenTopBarKeepsTheFloatingStdButtonReachable)
{
    StartUp();
    ASSERT_NE(Form1->pnStdBtnX, nullptr);
    EXPECT_TRUE(Form1->pnStdBtnX->isHidden());
    // The switch of the bar in use (its state holder is never shown).
    QCheckBox* hide = InUse(Form1->ckHide, Form1->ckHide2);
    QWidget* std = InUse(Form1->StdBtn, Form1->StdBtn2);
    hide->click();
    ASSERT_TRUE(Form1->pnStdBtnX->isVisible());
    EXPECT_EQ(Form1->pnStdBtnX->pos(), std->mapTo(Form1, QPoint(2, 2)));
    EXPECT_EQ(Form1->pnStdBtnX->width(), std->width());
    Form1->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("floating_std_button.png")));
    Click(Form1->StdBtnX);
    EXPECT_EQ(DisplayPresets.CurrentDisplayPreset, 1);
    hide->click();
    EXPECT_TRUE(Form1->pnStdBtnX->isHidden());
    ASSERT_TRUE(WaitForSettledChart());
}

TEST_F(DisplayModeCommandsTest, WeatherAndRadarOverlaysExcludeEachOther)
{
    StartUp();
    QWidget& weather = *Form1->WeatherWindow;
    // No radar overlay on this station: the button does not stay down.
    Click(InUse(Form1->RadarBtn, Form1->RadarBtn2));
    EXPECT_FALSE(Form1->RadarBtn->isChecked());
    EXPECT_FALSE(Form1->RadarBtn2->isChecked());
    Click(InUse(Form1->WeatherBtn, Form1->WeatherBtn2));
    EXPECT_TRUE(Form1->WeatherBtn->isChecked());
    EXPECT_TRUE(Form1->WeatherBtn2->isChecked());
    EXPECT_TRUE(weather.isVisible());
    Click(InUse(Form1->RadarBtn, Form1->RadarBtn2));
    EXPECT_FALSE(Form1->RadarBtn->isChecked());
    EXPECT_TRUE(Form1->WeatherBtn->isChecked()) << "a radar overlay that cannot start leaves the weather on";
    Click(InUse(Form1->WeatherBtn, Form1->WeatherBtn2));
    EXPECT_FALSE(Form1->WeatherBtn->isChecked());
    EXPECT_FALSE(Form1->WeatherBtn2->isChecked());
    EXPECT_FALSE(weather.isVisible());
}

TEST_F(DisplayModeCommandsTest, AutoButtonsStayInStepWithTheChartFollowing)
{
    StartUp();
    // The start-up switched the following on; the buttons show it.
    EXPECT_TRUE(ChartFollow.autoOn);
    EXPECT_TRUE(Form1->AutoBtn->isChecked());
    EXPECT_TRUE(Form1->AutoBtn2->isChecked());
    Click(InUse(Form1->AutoBtn, Form1->AutoBtn2));
    EXPECT_FALSE(ChartFollow.autoOn);
    EXPECT_FALSE(cursorModes.ChartTools.autoMode);
    EXPECT_FALSE(Form1->AutoBtn2->isChecked());
    EXPECT_EQ(Form1->displayController.SettingsSaveCountdown, 2);
    Click(InUse(Form1->AutoBtn, Form1->AutoBtn2));
    EXPECT_TRUE(ChartFollow.autoOn);
    EXPECT_TRUE(cursorModes.ChartTools.autoMode);
    EXPECT_TRUE(Form1->AutoBtn2->isChecked());
    EXPECT_TRUE(Form1->scaleState.AutoScaleRequest);

    // A middle click on the chart recentres it and releases the following: the buttons go up.
    ASSERT_TRUE(WaitForSettledChart());
    QTest::mouseClick(Form1->MapBox, Qt::MiddleButton, {}, QPoint(40, 40));
    EXPECT_FALSE(ChartFollow.autoOn);
    EXPECT_FALSE(Form1->AutoBtn->isChecked());
    EXPECT_FALSE(Form1->AutoBtn2->isChecked());

    // The right button swaps the picture; with picture 34 a left click on the chart keeps the following.
    EXPECT_EQ(Glyph(Form1->AutoBtn), 16);
    Click(InUse(Form1->AutoBtn, Form1->AutoBtn2), Qt::RightButton);
    EXPECT_EQ(Glyph(Form1->AutoBtn), 34);
    EXPECT_EQ(Glyph(Form1->AutoBtn2), 34);
    Click(InUse(Form1->AutoBtn, Form1->AutoBtn2));
    ASSERT_TRUE(Form1->AutoBtn->isChecked());
    ASSERT_TRUE(WaitForSettledChart());
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(Form1->AutoBtn->isChecked());
    EXPECT_TRUE(ChartFollow.autoOn);
    Click(InUse(Form1->AutoBtn, Form1->AutoBtn2), Qt::RightButton);
    EXPECT_EQ(Glyph(Form1->AutoBtn), 16);
}

// The bridge monitor on a pseudo-terminal: a monitor of screen type 1 that takes brilliance commands.
class BrillianceTest : public DisplayModeCommandsTest {
protected:
    void SetUp() override
    {
        DisplayModeCommandsTest::SetUp();
        ASSERT_TRUE(pty.IsValid());
        QDir(home.path()).mkpath(QStringLiteral("Color"));
        IniFile monitor(home.file(QStringLiteral("Color/Monitor.cfg")));
        monitor.WriteInteger("Monitor", "Screentype", 1);
        monitor.WriteInteger("Monitor", "BackDay", 200);
        monitor.WriteInteger("Monitor", "BackDusk", 120);
        monitor.WriteInteger("Monitor", "BackNight", 30);
        UseMonitorControlPort(pty.SlavePath());
    }
    // Reads the monitor port until `frame` arrived; what came before it is dropped.
    bool Expect(const std::string& frame)
    {
        return testsupport::WaitUntil([&] {
            received += pty.Read(64, 50);
            const std::size_t at = received.find(frame);
            if (at == std::string::npos)
                return false;
            received.erase(0, at + frame.size());
            return true;
        });
    }
    static std::string Brt(int value)
    {
        const std::uint8_t header = static_cast<std::uint8_t>(~(0x07 + 0xFF + 'B' + 'R' + 'T' + 1));
        return std::string{'\x07',
                           '\xFF',
                           'B',
                           'R',
                           'T',
                           '\x01',
                           static_cast<char>(header),
                           static_cast<char>(value),
                           static_cast<char>(~value)};
    }
    static QString PointerColour()
    {
        return Form1->sBrillVal->property("warning").toBool() ? "red" : "green";
    }

    PseudoTerminal pty;
    std::string received;
};

// Leaving the program gives the bridge monitor its day back light again, whatever the colour mode.
TEST_F(BrillianceTest, ExitReturnsTheMonitorToTheDayBackLight)
{
    StartUp();
    ASSERT_TRUE(MonitorPortOpen());
    ASSERT_TRUE(Expect(Brt(200)));
    QComboBox* box = InUse(Form1->Daylight, Form1->Daylight2);
    QTest::keyClick(box, Qt::Key_End);
    ASSERT_EQ(Form1->displayModes.DayNightMode, 2);
    ASSERT_TRUE(Expect(Brt(30)));
    Form1->close();
    ASSERT_TRUE(mainWindowState.ExitInProgress);
    EXPECT_TRUE(Expect(Brt(200)));
}

TEST_F(BrillianceTest, ColourModesSendTheirBackLightAndTheSliderWarnsOutsideIt)
{
    StartUp();
    ASSERT_TRUE(MonitorPortOpen());
    ASSERT_TRUE(Expect(Brt(200))) << "the day back light at start";
    EXPECT_EQ(MonitorCommands.MonitorBacklight, 200);

    // Each colour mode: its calibrated back light to the monitor and the slider placed on it.
    const struct {
        int mode;
        int backlight;
        int position;
    } modes[] = {{1, 120, 7}, {2, 30, 3}, {0, 200, 9}};
    QComboBox* box = InUse(Form1->Daylight, Form1->Daylight2);
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        const int before = g_map->PublishedCount();
        QTest::keyClick(box, m.mode == 0 ? Qt::Key_Home : Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), m.mode);
        EXPECT_EQ(Form1->displayModes.DayNightMode, m.mode);
        EXPECT_EQ(MonitorCommands.MonitorBacklight, m.backlight);
        EXPECT_EQ(Form1->sBrillVal->value(), m.position);
        EXPECT_EQ(PointerColour(), "green");
        EXPECT_EQ(Form1->displayModes.BrillPanelCountdown, 10);
        ASSERT_TRUE(Expect(Brt(m.backlight)));
        // The chart is drawn in the mode's colours and the palette change is taken up.
        ASSERT_TRUE(WaitForNewPicture(before));
        EXPECT_FALSE(ChartRedraw.PaletteChangePending);
        EXPECT_EQ(UiColours.CurrentColourScheme, m.mode);
    }

    // The drop-down opens the brilliance panel for ten seconds.
    box->showPopup();
    box->hidePopup();
    ASSERT_TRUE(Form1->pnBrill->isVisible());
    Form1->pnBrill->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("brilliance.png")));

    // Moved off the calibrated value: red pointer, the position's lower value sent; at the top position
    // the calibrated 200 lies outside 255..255 too. "Cal" puts it back.
    const struct {
        Qt::Key key;
        int position;
        int sent;
        const char* colour;
    } moves[] = {
        {Qt::Key_Left, 8, 149, "red"}, {Qt::Key_End, 10, 255, "red"}, {Qt::Key_Left, 9, 200, "green"}};
    for (const auto& mv : moves) {
        SCOPED_TRACE(mv.position);
        QTest::keyClick(Form1->sBrillVal, mv.key);
        ASSERT_EQ(Form1->sBrillVal->value(), mv.position);
        EXPECT_EQ(PointerColour(), mv.colour);
        EXPECT_EQ(MonitorCommands.UserBrilliance, mv.sent);
        ASSERT_TRUE(Expect(Brt(mv.sent)));
    }
    QTest::keyClick(Form1->sBrillVal, Qt::Key_Home);
    EXPECT_EQ(PointerColour(), "red");
    Click(Form1->btnBrillCal);
    EXPECT_EQ(Form1->sBrillVal->value(), 9);
    EXPECT_EQ(PointerColour(), "green");
    ASSERT_TRUE(Expect(Brt(200)));

    // The one-second step hides the panel when its ten seconds are over.
    for (int second = 0; second < 9; ++second)
        Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->pnBrill->isVisible());
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(Form1->pnBrill->isVisible());
}

// The panel's brilliance knob opens the brilliance panel and moves its slider one position per turn; the
// monitor gets the position's brilliance.
TEST_F(BrillianceTest, BrillianceKnobStepsTheSliderAndTheMonitorFollows)
{
    consoledevice::ConsoleDevice keypad("PANEL 2\nKB1 4\nKB2 0");
    ASSERT_TRUE(keypad.IsValid());
    IniFile ini(home.file(QStringLiteral("Corvana.ini")));
    ini.WriteInteger("Devices", kKeypadDeviceKey, keypad.Port());
    // The panel is used with its control-unit port set.
    ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
    StartUp();
    ASSERT_TRUE(OperatorKeypad.PanelPresent);
    struct Unload {
        ~Unload() { UnloadOperatorKeypad(); }
    } unload;
    ASSERT_TRUE(MonitorPortOpen());
    ASSERT_TRUE(Expect(Brt(200)));
    ASSERT_EQ(Form1->sBrillVal->value(), 9);
    ASSERT_TRUE(Form1->pnBrill->isHidden());
    const auto turn = [&](int d, int position) {
        ASSERT_TRUE(keypad.Send("CMD " + std::to_string((41 << 16) | (d & 0xFF))));
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            Form1->iThreadTimers1->Fire(1);
            return Form1->sBrillVal->value() == position;
        }));
    };
    ASSERT_NO_FATAL_FAILURE(turn(1, 10));
    EXPECT_TRUE(Form1->pnBrill->isVisible());
    EXPECT_TRUE(Expect(Brt(255)));
    ASSERT_NO_FATAL_FAILURE(turn(-3, 9));
    EXPECT_TRUE(Expect(Brt(200)));
}

TEST_F(DisplayModeCommandsTest, BrilliancePanelNeedsAMonitorThatTakesBrilliance)
{
    StartUp();
    InUse(Form1->Daylight, Form1->Daylight2)->showPopup();
    InUse(Form1->Daylight, Form1->Daylight2)->hidePopup();
    EXPECT_FALSE(Form1->pnBrill->isVisible()) << "no monitor port";
}

} // namespace

namespace {

TEST_F(DisplayModeCommandsTest, ChartTimerShowsADrawingNotFinishedFromTheSixthSecond)
{
    StartUp();
    FinishStartupSymbolSize();
    // A view change the engine accepted and has not reported drawn yet.
    ChartRedrawAge = 0;
    for (int second = 1; second <= 5; ++second) {
        Form1->iTimers1Timer3(nullptr);
        EXPECT_EQ(ChartRedrawAge, second);
        EXPECT_TRUE(Form1->pnChartTimer->isHidden()) << second;
    }
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->pnChartTimer->isVisible());
    EXPECT_EQ(Form1->pnChartTimer->text(), QStringLiteral("6"));
    // The drawing comes: the timer stops and goes.
    const int before = g_map->PublishedCount();
    OwnShipState.heading = 45.0f;
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 1);
    ASSERT_TRUE(WaitForNewPicture(before));
    EXPECT_EQ(ChartRedrawAge, -1);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        return Form1->pnChartTimer->isHidden();
    })) << "the redraw of the new picture hides the timer";
    EXPECT_EQ(Form1->pnChartTimer->text(), QStringLiteral("--"));
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->pnChartTimer->isHidden());
    ChooseDispMode(InUse(Form1->DispMode, Form1->DispMode2), 0);
}

TEST_F(DisplayModeCommandsTest, APresetChangeStartsTheChartTimer)
{
    StartUp();
    FinishStartupSymbolSize();
    ASSERT_TRUE(WaitForSettledChart());
    ChartRedrawAge = -1;
    Click(Form1->rbFull1);
    EXPECT_EQ(ChartRedrawAge, 0) << "the preset's settings went to the view";
    // No word from the view: the timer shows from the sixth second.
    for (int second = 1; second <= 5; ++second)
        Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->pnChartTimer->isHidden());
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->pnChartTimer->isVisible());
}

} // namespace

namespace {

TEST_F(DisplayModeCommandsTest, TheLastRunsOrientationAndPresetChoiceAreTakenAtStart)
{
    const QString file = home.file(QStringLiteral("dta4.res"));
    TSetupParameters record{};
    ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
    record.disp_mode = 3;
    record.user_chart = 0x03;
    record.user_res = 12;
    ASSERT_TRUE(WriteSettingsFile(file, record));
    IniFile ini(home.file(QStringLiteral("Corvana.ini")));
    ini.WriteInteger("MenuSetup", "user_chart", 0x03);
    ini.WriteInteger("MenuSetup", "user_res", 12);
    StartUp();
    EXPECT_EQ(Form1->DispMode->currentIndex(), 3);
    EXPECT_EQ(Form1->DispMode2->currentIndex(), 3);
    EXPECT_TRUE(ChartFollow.relativeMotion);
    EXPECT_EQ(Form1->radarSource.SelectedRadar, 0);
    EXPECT_TRUE(Form1->rbFull3->isChecked());
    EXPECT_EQ(Form1->udXfact->value(), 12);
    EXPECT_EQ(Form1->edXfact->text(), QStringLiteral("x1.2"));
    EXPECT_TRUE(Form1->btnS52->isChecked()) << "every start begins with S-52";
}

// A stored entry beyond the box's five is not taken: north up.
TEST_F(DisplayModeCommandsTest, AnUnknownStoredOrientationStartsNorthUp)
{
    const QString file = home.file(QStringLiteral("dta4.res"));
    TSetupParameters record{};
    ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
    record.disp_mode = 9;
    ASSERT_TRUE(WriteSettingsFile(file, record));
    StartUp();
    EXPECT_EQ(Form1->DispMode->currentIndex(), 0);
    EXPECT_EQ(static_cast<int>(SetupParameters.disp_mode), 0);
    EXPECT_DOUBLE_EQ(ChartRedraw.ChartRotation, 0.0);
}

} // namespace
