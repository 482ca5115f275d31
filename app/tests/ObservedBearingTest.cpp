// Bearings received on a sensor port of the started program: $POLOP makes a line of position on the LOP page
// while it shows, a line of the bearing list otherwise (AIS queries and refused sentences add none); the
// radar's RSD point is taken into the bearing list as a range line with the bearing tool's middle click. The
// camera's line runs from its aim point, placed with two clicks, to the ship.
#include "StartupFixture.h"

#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/ChartCursor.h"
#include "mainwindow/ScaleControls.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "tools/BearingList.h"
#include "tools/BrgList.h"
#include "tools/LopTable.h"
#include "tools/MarCalc.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <ctime>
#include <functional>

namespace {

constexpr int kCameraPortSlot = 27;

class ObservedBearingTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        bearingList.clear();
        ResetLopTable();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotRadarCursor1 + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotRadarCursor1 + 1), 0);
        Form1 = new TForm1();
        new TMarCalc(); // the program's creation order
        new TBrgList();
        FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        ASSERT_FALSE(FatalStop);
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip(); }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    void TearDown() override
    {
        CloseComPorts();
        delete BrgList;
        delete MarCalc;
        MarCalc = nullptr;
        ResetLopTable();
        PendingAisQuery.source = -1;
        StartupFixture::TearDown();
        bearingList.clear();
    }
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    static void OpenLopPage()
    {
        QTest::mouseClick(Form1->CalcBtn, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MarCalc));
        QTabBar* tabs = MarCalc->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_TRUE(MarCalc->LopPageActive());
    }
    // The sentence, then a fix 0.001 degree further north: once the ship has moved, the input cycle has read
    // past the sentence. The ship lies still, so nothing else moves it.
    void Receive(const std::string& body)
    {
        const double before = nrm2deg(OwnShipPosition.lat);
        ship.latDeg += 0.001;
        ASSERT_TRUE(pty.Write(shipsim::WithChecksum(body) + shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([before] { return nrm2deg(OwnShipPosition.lat) - before > 0.0005; }));
    }
    shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 0.0, 318.0};
    PseudoTerminal pty;
};

TEST_F(ObservedBearingTest, APolopBecomesALineOfPositionWhileTheLopPageShows)
{
    ASSERT_NO_FATAL_FAILURE(OpenLopPage());
    ASSERT_NO_FATAL_FAILURE(Receive("POLOP,7,A,B,OBS,0,0,0,X,358.0,T,0,101500,L"));
    EXPECT_EQ(MarCalc->edText[0]->text(), QStringLiteral("OBD 07"));
    EXPECT_TRUE(MarCalc->ckLop[0]->isChecked());
    EXPECT_NEAR(LopTable.bearingRad[0], deg2rad(358.0), 1e-4);
    EXPECT_TRUE(bearingList.empty()) << "the bearing list gets nothing while the LOP page shows";
}

TEST_F(ObservedBearingTest, APolopGoesToTheBearingListWhenTheLopPageIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(Receive("POLOP,3,A,B,OBS,0,0,0,X,123.4,T,0,101500,L"));
    ASSERT_EQ(bearingList.size(), 1u);
    EXPECT_EQ(bearingList[0].type, 3);
    EXPECT_NEAR(bearingList[0].bearing, 123.4, 0.05);
    EXPECT_TRUE(BrgList->isVisible());
    EXPECT_EQ(observedBearingNumber, 3);
}

// A query for the AIS target on a bearing, a bearing in another reference and one in the time base that is
// not taken add no line anywhere.
TEST_F(ObservedBearingTest, QueriesAndRefusedPolopsAddNoLine)
{
    ASSERT_NO_FATAL_FAILURE(OpenLopPage());
    const char* bodies[] = {"POLOP,4,A,?,QRY,0,0,0,X,45.0,T,0,101500,L",
                            "POLOP,5,A,B,OBS,0,0,0,X,45.0,M,0,101500,L",
                            "POLOP,6,A,B,OBS,0,0,0,X,45.0,T,0,101500,V"};
    for (const char* body : bodies) {
        ASSERT_NO_FATAL_FAILURE(Receive(body));
        EXPECT_TRUE(MarCalc->edText[0]->text().isEmpty()) << body;
        EXPECT_TRUE(bearingList.empty()) << body;
    }
    EXPECT_EQ(PendingAisQuery.lineNumber, 4) << "the query waits for the output pass";
    EXPECT_FLOAT_EQ(PendingAisQuery.bearing, 45.0f);
}

// VRM 1 at 1.5 NM on EBL 1 at 045 (the cursor unset): the radar's point, where a middle click of the bearing
// tool takes a range line.
TEST_F(ObservedBearingTest, TheRadarsVrmOnItsEblIsTakenAsARangeLine)
{
    if (!Form1->Arpa1Btn->isChecked())
        QTest::mouseClick(Form1->Arpa1Btn, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Receive("RARSD,0,0,1.5,45.0,0,0,0,0,0,0,6,N,N"));
    EXPECT_EQ(OwnShipState.radarCursorRange, 150);
    EXPECT_FLOAT_EQ(OwnShipState.radarCursorBearing, 45.0f);

    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    GeoPoint end;
    DirPosComputation(&OwnShipPosition, &end, deg2rad(45.0), 1.5, 0);
    TPoint at;
    ASSERT_TRUE(g_map->GeoToPoint(&end, &at));
    for (int i = 0; i < 5 && bearingList.empty(); ++i) { // the first may only acknowledge waiting alerts
        QTest::mouseMove(Form1->MapBox, QPoint(at.x + 5, at.y - 5));
        QTest::mouseClick(Form1->MapBox, Qt::MiddleButton, {}, QPoint(at.x + 5, at.y - 5));
    }
    ASSERT_EQ(bearingList.size(), 1u);
    EXPECT_EQ(bearingList[0].type, 4);
    EXPECT_EQ(bearingList[0].note, "Range 1.50 NM");
}

TEST_F(ObservedBearingTest, TheCameraLineRunsFromItsAimPointToTheShip)
{
    TForm1& f = *Form1;
    QTabBar* tabs = f.ToolDlg->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(f.ToolDlg->indexOf(f.TabSetup)).center());
    ASSERT_TRUE(f.ckCamera->isVisible());
    ClickBox(f.ckCamera);
    ASSERT_TRUE(f.ckCamera->isChecked());

    // The aim waits in the corner; a click there picks it up, the cursor carries it, a click puts it down.
    const QPoint corner(2, 2);
    QTest::mouseMove(f.MapBox, corner);
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, corner);
    const TPoint own = [] {
        TPoint p;
        GeoPoint g = OwnShipPosition;
        g_map->GeoToPoint(&g, &p);
        return p;
    }();
    const QPoint aim(own.x - 150, own.y + 90);
    QTest::mouseMove(f.MapBox, aim);
    QTest::mouseClick(f.MapBox, Qt::LeftButton, {}, aim);
    QTest::mouseMove(f.MapBox, aim + QPoint(200, 40));

    f.RefreshChartScreen(false);
    f.MapPanel->repaint();
    const QImage picture = f.MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("camera_line.png")));
    const QRgb ninfo = ToQColor(DrawingColours.NINFO).rgb();
    // Along the line between the aim and the ship, away from both ends.
    int onLine = 0;
    for (int i = 20; i <= 80; ++i) {
        const int x = aim.x() + (own.x - aim.x()) * i / 100;
        const int y = aim.y() + (own.y - aim.y()) * i / 100;
        for (int dy = -2; dy <= 2; ++dy)
            onLine += picture.pixel(x, y + dy) == ninfo ? 1 : 0;
    }
    EXPECT_GT(onLine, 25) << "a dash-dot line in NINFO";
    EXPECT_FALSE(CameraAimFollows);
    EXPECT_EQ(CameraAimPoint, (TPoint{aim.x(), aim.y()}));

    ClickBox(f.ckCamera);
    f.RefreshChartScreen(false);
    f.MapPanel->repaint();
    const QImage off = f.MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int left = 0;
    for (int i = 20; i <= 80; ++i)
        left +=
            off.pixel(aim.x() + (own.x - aim.x()) * i / 100, aim.y() + (own.y - aim.y()) * i / 100) == ninfo;
    EXPECT_LT(left, onLine / 5) << "switched off, no line";
}

} // namespace
