// Automatic route generation in the running program over the NOAA cells of Kachemak Bay: the route bar's
// "Auto" button opens the window, two typed stops give a preview on the chart, "CREATE ROUTE" generates the
// route off the main thread and stores it, and the route check finds no danger along it. A start on land
// gives the failure message without a route, and "Cancel" stops a generation under way.
#include "scenarios/fixture/RouteBarFixture.h"

#include "chartengine/DangerClassification.h"
#include "common/Colours.h"
#include "common/OnScreenKeyboard.h"
#include "engine/controls/tests/KachemakDatabase.h"
#include "overlays/ChartComposition.h"
#include "overlays/ScaleSteps.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Registry.h"
#include "routes/CRoutesManager.h"
#include "sensors/OperatorKeypad.h"
#include "senc/Splash.h"
#include "state/SdkVersionValues.h"
#include "state/UiColours.h"
#include "windows/routes/CRoutesDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr LatLon kHomer{kachemak::kHomerLat, kachemak::kHomerLon};
// Homer Spit's drying flats.
constexpr LatLon kOnLand{59.60, -151.42};

class RouteGenerationTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        cells = kachemak::CellFiles();
        if (cells.isEmpty())
            GTEST_SKIP() << "shared Kachemak cells not present";
        saved = SetupParameters;
        savedVersions = sdkVersions;
        started = true;
    }
    void TearDown() override
    {
        // A test skipped for want of the shared data changed nothing of the program's state.
        if (!started) {
            RouteBarFixture::TearDown();
            return;
        }
        if (CRoutesDlg)
            CRoutesDlg->hide(); // its chart modes end with it
        delete CRoutesDlg;
        const std::int16_t lane = saved.wp_index_std, turn = saved.wp_turn_std, speed = saved.wp_spd_std;
        SetupParameters.wp_index_std = lane;
        SetupParameters.wp_turn_std = turn;
        SetupParameters.wp_spd_std = speed;
        sdkVersions = savedVersions; // the splash of a test found them
        RouteBarFixture::TearDown();
    }

    // The program over the Kachemak cells with route generation on their database, the window created
    // after the main window as the program creates it, and the route bar open.
    // kit: the chart kit version the product entry names ("major.minor"), or none (the engine's own).
    void StartOverKachemak(const char* kit = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(PrepareNoaaHome(cells, kHomer));
        IniFile(home.file(QStringLiteral("CRoutes.ini"))).WriteString("Config", "use_database", "Noaa");
        if (kit) {
            ASSERT_NO_FATAL_FAILURE(RegisterChartKit(kit));
            TfrmSplash splash; // the splash finds the kit's version as the program starts
            splash.show();
        }
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TCRoutesDlg();
        ASSERT_NE(RoutesManager, nullptr);
        ASSERT_TRUE(RoutesManager->Initialised());
        // Lane and turn radius of 0.1 NM: the route keeps 0.2 NM from every danger.
        SetupParameters.wp_index_std = 10;
        SetupParameters.wp_turn_std = 10;
        SetupParameters.wp_spd_std = 100;
        Click(Form1->RouteBtn);
        ASSERT_TRUE(Form1->RouteBar->isVisible());
        Tick();
        ASSERT_TRUE(Form1->btnCRoutes->isEnabled());
        Click(Form1->btnCRoutes);
        ASSERT_TRUE(CRoutesDlg->isVisible());
    }
    static void RegisterChartKit(const char* kit)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\C-Map\\Product", 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  0);
        const std::string text(kit);
        const std::string major = text.substr(0, text.find('.')), minor = text.substr(text.find('.') + 1);
        for (const auto& [name, value] : {std::pair{"VersionMajor", major}, {"VersionMinor", minor}})
            ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>(value.size() + 1)),
                      0);
        RegCloseKey(key);
    }
    // The ports the window lists for the country "US".
    static QStringList UsPorts()
    {
        TCRoutesDlg& d = *CRoutesDlg;
        const int us = d.ComboBoxToCountry->findText(QStringLiteral("US"));
        d.ComboBoxToCountry->setCurrentIndex(us);
        emit d.ComboBoxToCountry->activated(us);
        QStringList names;
        for (int i = 0; i < d.ComboBoxToPort->count(); ++i)
            names << d.ComboBoxToPort->itemText(i);
        return names;
    }
    // A stop at a typed position.
    static void AddTypedStop(const char* lat, const char* lon)
    {
        TCRoutesDlg& d = *CRoutesDlg;
        Click(d.RadioButtonToSpecified);
        for (auto [edit, text] : {std::pair{d.edLat, lat}, {d.edLon, lon}}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Home);
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        ASSERT_TRUE(d.ButtonAddWP->isEnabled());
        Click(d.ButtonAddWP);
    }
    static bool WaitForPreview()
    {
        return testsupport::WaitUntil([] { return !CRoutesDlg->Generating(); });
    }
    bool HasBox(const char* caption, const char* part) const
    {
        return std::any_of(boxes.begin(), boxes.end(), [&](const RecordedBox& b) {
            return b.caption == QString::fromLatin1(caption) && b.text.contains(QString::fromLatin1(part));
        });
    }

    static void ClickChartAt(TPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
        QTest::mouseClick(Form1->MapBox, button, {}, QPoint(at.x, at.y));
        QCoreApplication::processEvents(); // the window follows the click once it is handled
    }

    QStringList cells;
    TSetupParameters saved{};
    SdkVersionValues savedVersions{};
    bool started = false;
};

TEST_F(RouteGenerationTest, HomerToPortGrahamIsGeneratedStoredAndChecksClean)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    TCRoutesDlg& d = *CRoutesDlg;
    EXPECT_FALSE(d.ButtonGenerate->isEnabled());
    ASSERT_NO_FATAL_FAILURE(AddTypedStop("5934500N", "15126400W")); // off Homer Spit
    ASSERT_NO_FATAL_FAILURE(AddTypedStop("5921000N", "15158800W")); // the entrance of Port Graham
    ASSERT_EQ(d.stops.size(), 2u);
    EXPECT_NEAR(nrm2deg(d.stops[1].position.lat), kachemak::kPortGrahamLat, 1e-6);
    EXPECT_NEAR(nrm2deg(d.stops[1].position.lon), kachemak::kPortGrahamLon, 1e-6);
    ASSERT_TRUE(WaitForPreview());
    ASSERT_EQ(RoutesManager->previewLegs.size(), 1u);
    EXPECT_TRUE(RoutesManager->previewLegs[0].generated);
    EXPECT_GE(RoutesManager->previewLegs[0].waypoints.size(), 3u);
    EXPECT_TRUE(d.ButtonGenerate->isEnabled());
    SavePicture(&d, "route_generation_window.png");
    ASSERT_TRUE(WaitForSettledChart());
    Form1->RefreshChartScreen(false);
    SavePicture(Form1->MapPanel, "route_generation_preview.png");

    Click(d.ButtonGenerate);
    EXPECT_TRUE(HasBox("C-Routes", "Are you sure you want to generate this route?"));
    ASSERT_TRUE(testsupport::WaitUntil([] { return !CRoutesDlg->isVisible(); }));
    EXPECT_TRUE(HasBox("IMPORTANT", "The generated route draft should be reviewed before use!"));
    EXPECT_FALSE(HasBox("C-Routes Error", ""));
    ASSERT_EQ(PrimaryRoute.mode, kRouteReady);
    ASSERT_GE(PrimaryRoute.count, 3);
    EXPECT_NE(PrimaryRoute.id, 0u);
    EXPECT_STREQ(PrimaryRoute.name, "59 34N 151 26W-59 21N 151 58W");
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[0].lat), kHomer.lat, 1e-5); // stored in 1/600000 degree
    EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[static_cast<std::size_t>(PrimaryRoute.count - 1)].lon),
                kachemak::kPortGrahamLon, 1e-5);
    const std::int16_t lane = PrimaryRoute.defaultLane, turn = PrimaryRoute.defaultTurnRadius;
    EXPECT_EQ(lane, 10);
    EXPECT_EQ(turn, 10);

    // The route check of the stored route: nothing dangerous in its corridors and turns. Special areas (the
    // bay's caution and cable areas) are listed for what they are, not as dangers.
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1Timer1(nullptr);
        if (!ManagerEvents.RouteCheckFinished)
            return false;
        Form1->iTimers1Timer3(nullptr);
        return PrimaryRoute.checkState == 0 && RouteCheckRowCount(1) > 0;
    }));
    std::vector<TDangerObject> dangers;
    for (const TDangerObject& row : Rows(1))
        if (!IsSpecialAreaClassCode(row.classCode))
            dangers.push_back(row);
    EXPECT_TRUE(dangers.empty()) << RowsText(1);
    std::cout << "route check rows:" << RowsText(1) << "\n";
    // The whole route on the chart.
    g_map->BeginUpdate();
    g_map->SetScale(ScaleSteps[12], 0);
    StartupSteps.ScaleStepIndex = 12;
    g_map->EndUpdate(false);
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(
        {(kHomer.lat + kachemak::kPortGrahamLat) / 2, (kHomer.lon + kachemak::kPortGrahamLon) / 2}));
    Form1->RefreshChartScreen(false);
    SavePicture(Form1->MapPanel, "route_generation_route.png");
}

TEST_F(RouteGenerationTest, StartOnLandGivesTheFailureMessageAndNoRoute)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    TCRoutesDlg& d = *CRoutesDlg;
    ASSERT_NO_FATAL_FAILURE(AddTypedStop("5936000N", "15125200W")); // on the spit
    EXPECT_NEAR(nrm2deg(d.stops[0].position.lat), kOnLand.lat, 1e-6);
    ASSERT_NO_FATAL_FAILURE(AddTypedStop("5921000N", "15158800W"));
    ASSERT_TRUE(WaitForPreview());
    ASSERT_EQ(RoutesManager->previewLegs.size(), 1u);
    EXPECT_FALSE(RoutesManager->previewLegs[0].generated) << "a straight stand-in leg";
    Click(d.ButtonGenerate);
    ASSERT_TRUE(testsupport::WaitUntil([] { return !CRoutesDlg->isVisible(); }));
    EXPECT_TRUE(HasBox("C-Routes Error",
                       "C-Routes could not create a route between the specified stops.\nTry "
                       "again with option 'Ignore Vessel Draught' active. (HR=0x80041001)"));
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_NE(PrimaryRoute.mode, kRouteReady);
}

TEST_F(RouteGenerationTest, DraughtChangedOnTheSafetyPageReachesTheOpenGenerator)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    QSpinBox* draught = Form1->udDraught;
    const int before = SetupParameters.draught;
    // One step down from the greatest draught, else one step up.
    const int step = before >= draught->maximum() ? -1 : 1;
    QTest::keyClick(draught, step > 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(SetupParameters.draught, before + step);
    EXPECT_DOUBLE_EQ(RoutesManager->draught, (before + step) * 0.1);
}

TEST_F(RouteGenerationTest, RestrictionAcrossTheBayLeavesNoPassage)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    TCRoutesDlg& d = *CRoutesDlg;
    // The bay on the chart, and a restriction line drawn across it from shore to shore.
    g_map->BeginUpdate();
    g_map->SetScale(ScaleSteps[14], 0);
    StartupSteps.ScaleStepIndex = 14;
    g_map->EndUpdate(false);
    ASSERT_NO_FATAL_FAILURE(ShowChartAt({59.6, -151.6}));
    Click(d.SpdBtnNewRestrict);
    ClickChartAt(ScreenOf({59.30, -151.60}));
    ClickChartAt(ScreenOf({59.90, -151.60}));
    ClickChartAt(ScreenOf({59.90, -151.60}), Qt::RightButton);
    ASSERT_EQ(RoutesManager->restrictions.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(AddTypedStop("5934500N", "15126400W"));
    ASSERT_NO_FATAL_FAILURE(AddTypedStop("5921000N", "15158800W"));
    ASSERT_TRUE(WaitForPreview());
    ASSERT_EQ(RoutesManager->previewLegs.size(), 1u);
    EXPECT_FALSE(RoutesManager->previewLegs[0].generated);
    Click(d.ButtonGenerate);
    ASSERT_TRUE(testsupport::WaitUntil([] { return !CRoutesDlg->isVisible(); }));
    EXPECT_TRUE(HasBox("C-Routes Error", "(HR=0x80041003)"));
    EXPECT_EQ(PrimaryRoute.id, 0u);
}

TEST_F(RouteGenerationTest, CancelStopsAGenerationUnderWay)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    TCRoutesDlg& d = *CRoutesDlg;
    ASSERT_NO_FATAL_FAILURE(AddTypedStop("5934500N", "15126400W"));
    ASSERT_NO_FATAL_FAILURE(AddTypedStop("5921000N", "15158800W"));
    ASSERT_TRUE(WaitForPreview());
    Click(d.ButtonGenerate);
    // The generation runs on its own thread; the window shows its progress meanwhile.
    EXPECT_TRUE(d.Generating());
    EXPECT_TRUE(d.ProgressGenWait->isVisible());
    EXPECT_FALSE(d.ButtonGenerate->isEnabled());
    Click(d.ButtonCancel);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Generating());
    // Whatever the stopped generation still reports is dropped.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(PrimaryRoute.id, 0u);
    EXPECT_FALSE(HasBox("IMPORTANT", ""));
    EXPECT_FALSE(HasBox("C-Routes Error", ""));
    EXPECT_TRUE(RoutesManager->previewLegs.empty());
}

TEST_F(RouteGenerationTest, RestrictionLinesAreDrawnAndDeletedOnTheChart)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    ASSERT_TRUE(WaitForSettledChart());
    TCRoutesDlg& d = *CRoutesDlg;
    const int w = Form1->MapBox->width(), h = Form1->MapBox->height();
    const TPoint a{w / 3, h / 2}, b{2 * w / 3, h / 2};

    // A click on the chart fills the position fields.
    ClickChartAt(a);
    GeoPoint clicked;
    TPoint at = a;
    ASSERT_TRUE(g_map->PointToGeo(&at, &clicked));
    EXPECT_NEAR(nrm2deg(d.specifiedPosition.lat), nrm2deg(clicked.lat), 2e-5);
    EXPECT_NEAR(nrm2deg(d.specifiedPosition.lon), nrm2deg(clicked.lon), 2e-5);

    // "Add" down: two clicks draw a line, the next two another; a right click ends the drawing.
    EXPECT_FALSE(d.SpdBtnDelRestrict->isEnabled());
    Click(d.SpdBtnNewRestrict);
    ClickChartAt(a);
    ClickChartAt(a);
    EXPECT_TRUE(RoutesManager->restrictions.empty()) << "two clicks at one place draw nothing";
    ClickChartAt(a);
    ClickChartAt(b);
    ASSERT_EQ(RoutesManager->restrictions.size(), 1u);
    ClickChartAt(b, Qt::RightButton);
    EXPECT_FALSE(d.SpdBtnNewRestrict->isChecked());
    EXPECT_EQ(cursorModes.CRoutesPointStep, -1);
    Form1->RefreshChartScreen(false);
    SavePicture(Form1->MapPanel, "route_generation_restriction.png");

    // "Del" down: a click 15 pixels beside the line leaves it, one 9 pixels beside it deletes it.
    ASSERT_TRUE(d.SpdBtnDelRestrict->isEnabled());
    Click(d.SpdBtnDelRestrict);
    EXPECT_FALSE(d.SpdBtnNewRestrict->isEnabled());
    ASSERT_TRUE(WaitForSettledChart());
    TPoint start{}, end{};
    GeoPoint from = RoutesManager->restrictions[0].points[0], to = RoutesManager->restrictions[0].points[3];
    ASSERT_TRUE(g_map->GeoToPoint(&from, &start));
    ASSERT_TRUE(g_map->GeoToPoint(&to, &end));
    ASSERT_EQ(start.y, end.y);
    const int middle = (start.x + end.x) / 2;
    {
        // The line is part of the chart picture, in user colour 1.
        const QImage picture = MainChartComposition().ChartBitmap().convertToFormat(QImage::Format_RGB32);
        const QRgb red = ToQColor(UiColours.UserColours[1]).rgb() & 0xffffff;
        int ink = 0;
        for (int y = start.y - 1; y <= start.y + 1; ++y)
            for (int x = middle - 20; x < middle + 20; ++x)
                ink += (picture.pixel(x, y) & 0xffffff) == red;
        EXPECT_GT(ink, 20);
    }
    ClickChartAt({middle, start.y + 15});
    EXPECT_EQ(RoutesManager->restrictions.size(), 1u);
    ClickChartAt({middle, start.y + 9});
    EXPECT_TRUE(RoutesManager->restrictions.empty());
    EXPECT_FALSE(d.SpdBtnDelRestrict->isEnabled());
    EXPECT_FALSE(d.SpdBtnDelRestrict->isChecked());
    EXPECT_NE(cursorModes.CursorActionMode, 7);

    // Hiding the window ends the drawing and clears what it held.
    Click(d.SpdBtnNewRestrict);
    ClickChartAt(a);
    ClickChartAt(b);
    ASSERT_EQ(RoutesManager->restrictions.size(), 1u);
    Click(Form1->btnCRoutes);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(RoutesManager->restrictions.empty());
    EXPECT_FALSE(cursorModes.ChartTools.cRoutesVisible);
}

// A right action from the keyboard (numpad -) ends a restriction line or its deleting as the right button
// does: the window's button comes up with it.
TEST_F(RouteGenerationTest, ARightActionFromTheKeyboardRaisesTheAddAndDelButtons)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    ASSERT_TRUE(WaitForSettledChart());
    TCRoutesDlg& d = *CRoutesDlg;
    const int w = Form1->MapBox->width(), h = Form1->MapBox->height();
    const auto rightKey = [] { QTest::keyClick(Form1->windowHandle(), Qt::Key_Minus, Qt::KeypadModifier); };
    Click(d.SpdBtnNewRestrict);
    ClickChartAt({w / 3, h / 2});
    ClickChartAt({2 * w / 3, h / 2});
    ASSERT_EQ(RoutesManager->restrictions.size(), 1u);
    ASSERT_GE(cursorModes.CRoutesPointStep, 1);
    rightKey();
    EXPECT_EQ(cursorModes.CRoutesPointStep, -1);
    EXPECT_FALSE(d.SpdBtnNewRestrict->isChecked());
    EXPECT_TRUE(d.SpdBtnDelRestrict->isEnabled());

    Click(d.SpdBtnDelRestrict);
    ASSERT_EQ(cursorModes.CursorActionMode, 7);
    rightKey();
    EXPECT_EQ(cursorModes.CursorActionMode, 0);
    EXPECT_FALSE(d.SpdBtnDelRestrict->isChecked());
    EXPECT_TRUE(d.SpdBtnNewRestrict->isEnabled());
    EXPECT_EQ(RoutesManager->restrictions.size(), 1u);
}

// A route finished while the window is open puts the window away and is not taken up by monitoring.
TEST_F(RouteGenerationTest, FinishingARouteEntryPutsTheWindowAway)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    ASSERT_TRUE(WaitForSettledChart());
    const int w = Form1->MapBox->width(), h = Form1->MapBox->height();
    Click(Form1->btnDrawRt);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    ClickChartAt({w / 3, h / 2});
    ClickChartAt({2 * w / 3, h / 2});
    ASSERT_EQ(CurrentRoute->count, 2);
    Click(Form1->btnRtOk);
    EXPECT_EQ(CurrentRoute->mode, kRouteReady);
    EXPECT_FALSE(CRoutesDlg->isVisible());
    EXPECT_FALSE(cursorModes.ChartTools.cRoutesVisible);
    EXPECT_FALSE(Form1->btnCRoutes->isChecked());
    EXPECT_FALSE(Form1->routeBarController.RouteRefreshRequest);
}

TEST_F(RouteGenerationTest, PortsOfTheChartsAreFoundByTypingOrCountryAndAddedAsStops)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    TCRoutesDlg& d = *CRoutesDlg;
    // The countries of the ports: the producer of the cells.
    ASSERT_EQ(d.ComboBoxToCountry->count(), 2);
    EXPECT_EQ(d.ComboBoxToCountry->itemText(0), "ALL");
    EXPECT_EQ(d.ComboBoxToCountry->itemText(1), "US");

    // With "ALL", the third letter typed lists the ports starting with the three; a fourth asks no more.
    d.ComboBoxToPort->setFocus();
    QTest::keyClicks(d.ComboBoxToPort, QStringLiteral("ho"));
    EXPECT_EQ(d.ComboBoxToPort->count(), 0);
    QTest::keyClicks(d.ComboBoxToPort, QStringLiteral("m"));
    ASSERT_GE(d.ComboBoxToPort->count(), 1);
    for (int i = 0; i < d.ComboBoxToPort->count(); ++i)
        EXPECT_TRUE(d.ComboBoxToPort->itemText(i).startsWith(QStringLiteral("Hom"))) << i;
    EXPECT_EQ(d.ComboBoxToPort->currentText().toUpper(), "HOM");
    const int homer = d.ComboBoxToPort->findText(QStringLiteral("Homer"));
    ASSERT_GE(homer, 0);
    ASSERT_EQ(d.ports.size(), static_cast<std::size_t>(d.ComboBoxToPort->count()));
    QTest::keyClicks(d.ComboBoxToPort, QStringLiteral("e"));
    EXPECT_EQ(d.ComboBoxToPort->findText(QStringLiteral("Homer")), homer);

    // The operator picks Homer: its details, and a stop in charted water deep enough for the ship.
    d.ComboBoxToPort->setCurrentIndex(homer);
    emit d.ComboBoxToPort->activated(homer);
    EXPECT_TRUE(d.RadioButtonToPort->isChecked());
    Click(d.SpeedButtonToPortInfo);
    EXPECT_EQ(d.height(), 419);
    EXPECT_EQ(d.GroupBoxDetails->title(), "Details for Homer");
    EXPECT_EQ(d.ValueCountry->text(), "US");
    EXPECT_TRUE(d.ValueMaxDepth->text().endsWith(QStringLiteral(" m.")))
        << d.ValueMaxDepth->text().toStdString();
    SavePicture(&d, "route_generation_port_details.png");
    ASSERT_TRUE(d.ButtonAddWP->isEnabled());
    Click(d.ButtonAddWP);
    ASSERT_EQ(d.stops.size(), 1u);
    EXPECT_EQ(d.stops[0].kind, 2);
    EXPECT_EQ(d.stops[0].listText, "Homer");
    EXPECT_GT(d.stops[0].maxDepth, 0.0);
    EXPECT_TRUE(d.ButtonGenerate->isEnabled()) << "one port away from the ship is a route";

    // A country lists all its ports, whatever was typed.
    d.ComboBoxToCountry->setCurrentIndex(1);
    emit d.ComboBoxToCountry->activated(1);
    std::vector<TCRoutesPort> all;
    ASSERT_EQ(RoutesManager->GetPorts(&all, "US", {}), S_OK);
    EXPECT_EQ(d.ComboBoxToPort->count(), static_cast<int>(all.size()));
    EXPECT_GE(d.ComboBoxToPort->findText(QStringLiteral("Port Graham")), 0);
    EXPECT_GE(d.ComboBoxToPort->findText(QStringLiteral("Seldovia")), 0);
}

// A port too shallow for the ship is marked and refused as a destination until the draught is ignored; the
// window takes the keypad while it is shown.
TEST_F(RouteGenerationTest, ATooShallowPortIsTakenWhenTheDraughtIsIgnored)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    TCRoutesDlg& d = *CRoutesDlg;
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 2);
    d.ComboBoxToPort->setFocus();
    QTest::keyClicks(d.ComboBoxToPort, QStringLiteral("hom"));
    const int homer = d.ComboBoxToPort->findText(QStringLiteral("Homer"));
    ASSERT_GE(homer, 0);
    d.ComboBoxToPort->setCurrentIndex(homer);
    emit d.ComboBoxToPort->activated(homer);
    Click(d.ButtonAddWP);
    ASSERT_EQ(d.stops.size(), 1u);
    // Homer as a harbour a tenth of a metre shallower than the deepest draught the safety page takes.
    const int deepest = Form1->udDraught->maximum();
    d.stops[0].maxDepth = (deepest - 1) * 0.1;
    Form1->udDraught->setValue(deepest - 1);
    Form1->udDraught->setValue(deepest);
    ASSERT_EQ(SetupParameters.draught, deepest);
    const auto marker = [&d] { return d.StringGridStops->item(0, 0)->data(Qt::UserRole).toInt(); };
    EXPECT_EQ(marker(), 2);
    EXPECT_FALSE(d.ButtonGenerate->isEnabled());
    Click(d.CheckBoxIgnoreDraft);
    ASSERT_TRUE(d.CheckBoxIgnoreDraft->isChecked());
    EXPECT_EQ(marker(), 1);
    EXPECT_TRUE(d.ButtonGenerate->isEnabled());
    Click(d.CheckBoxIgnoreDraft);
    d.hide();
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 0);
}

// A chart kit before 4.6 lists every place of its port table, also those a route cannot reach: only the
// ports marked for routing are offered then. The inland village of Old Iliamna has no charted water near it.
TEST_F(RouteGenerationTest, ChartKitBefore406OffersOnlyThePortsARouteCanReach)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak("4.5"));
    ASSERT_EQ(sdkVersions.ChartKitVersion, 405);
    const QStringList ports = UsPorts();
    EXPECT_TRUE(ports.contains(QStringLiteral("Homer")));
    EXPECT_TRUE(ports.contains(QStringLiteral("Port Graham")));
    EXPECT_FALSE(ports.contains(QStringLiteral("Old Iliamna")));
}

TEST_F(RouteGenerationTest, ChartKit406OffersEveryPortOfTheTable)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak("4.6"));
    ASSERT_EQ(sdkVersions.ChartKitVersion, 406);
    const QStringList ports = UsPorts();
    EXPECT_TRUE(ports.contains(QStringLiteral("Homer")));
    EXPECT_TRUE(ports.contains(QStringLiteral("Old Iliamna")));
}

TEST_F(RouteGenerationTest, ClosedPassageIsShownAndStaysClosedNextTime)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    TCRoutesDlg& d = *CRoutesDlg;
    Click(d.SpeedButtonMore);
    EXPECT_EQ(d.height(), 419);
    ASSERT_GT(d.CheckListBoxPassages->count(), 0);
    ASSERT_EQ(d.passages.size(), static_cast<std::size_t>(d.CheckListBoxPassages->count()));
    for (int i = 0; i < d.CheckListBoxPassages->count(); ++i)
        EXPECT_EQ(d.CheckListBoxPassages->item(i)->checkState(), Qt::Checked) << "passages start open";
    const int row = 0;
    QListWidgetItem* item = d.CheckListBoxPassages->item(row);
    const QRect box = d.CheckListBoxPassages->visualItemRect(item);
    // A click on the name shows the passage on the chart; one on its box closes it.
    QTest::mouseClick(d.CheckListBoxPassages->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(RoutesManager->passageOutlineShown);
    EXPECT_GE(RoutesManager->passageOutline.size(), 4u);
    item->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(d.passages[row].allowed);
    EXPECT_EQ(IniFile(home.file(QStringLiteral("CRoutes.ini"))).ReadString("Passages", "0", ""), "0");
    SavePicture(&d, "route_generation_passages.png");

    // Shown again, the window lists the passage closed.
    Click(Form1->btnCRoutes);
    ASSERT_FALSE(d.isVisible());
    EXPECT_FALSE(RoutesManager->passageOutlineShown);
    Click(Form1->btnCRoutes);
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.CheckListBoxPassages->item(row)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(d.passages[row].allowed);
}

TEST_F(RouteGenerationTest, OnScreenKeyboardTypesIntoTheEnteredField)
{
    ASSERT_NO_FATAL_FAILURE(StartOverKachemak());
    TCRoutesDlg& d = *CRoutesDlg;
    Click(d.SpeedButtonKey);
    EXPECT_EQ(d.height(), 419);
    ASSERT_TRUE(d.iKeyBoard1->isVisible());
    EXPECT_FALSE(d.iKeyBoard2->isVisible());
    EXPECT_EQ(d.iKeyBoard1->Layout(), OnScreenKeyboard::kBritish);
    SavePicture(&d, "route_generation_keyboard.png");

    // The route name field entered, the keys type into it.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.EditRouteName->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(d.iKeyBoard1->FocusHandle(), d.EditRouteName);
    for (const char* key : {"keyB", "keyA", "keySpace", "key1"})
        Click(d.iKeyBoard1->findChild<QPushButton*>(QString::fromLatin1(key)));
    EXPECT_EQ(d.EditRouteName->text(), "BA 1");

    // In the port box three keys list the ports as typing does.
    d.ComboBoxToPort->setFocus();
    QCoreApplication::processEvents();
    for (const char* key : {"keyS", "keyE", "keyL"})
        Click(d.iKeyBoard1->findChild<QPushButton*>(QString::fromLatin1(key)));
    EXPECT_EQ(d.ComboBoxToPort->currentText(), "SEL");
    EXPECT_GE(d.ComboBoxToPort->findText(QStringLiteral("Seldovia")), 0);
    Click(d.SpeedButtonKey);
    EXPECT_EQ(d.height(), 255);
}

} // namespace
