// Bearings received on a sensor port of the started program: $POLOP makes a line of position on the LOP page
// while it shows, a line of the bearing list otherwise (AIS queries and refused sentences add none); the
// radar's RSD point is taken into the bearing list as a range line with the bearing tool's middle click, and
// onto the LOP page as a bearing and a range line with a middle click while that page shows.
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/SensorInputSettings.h"

#include "common/ScaleControls.h"
#include "devtools/shipsim/ShipSentences.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "tools/BearingList.h"
#include "tools/BrgList.h"
#include "tools/LopTable.h"
#include "tools/MarCalc.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <ctime>
#include <functional>

namespace {

class ObservedBearingTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotRadarCursor1 + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotRadarCursor1 + 1), 0);
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        new TMarCalc(); // after the main window, in the program's creation order
        new TBrgList();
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
        DispatcherHandlers.OutputRequests.PendingAisQuery.source = -1;
        StartupFixture::TearDown();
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
        const double before = nrm2deg(SharedTables.OwnShipPosition.lat);
        ship.latDeg += 0.001;
        ASSERT_TRUE(pty.Write(shipsim::WithChecksum(body) + shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(
            TickUntil([before] { return nrm2deg(SharedTables.OwnShipPosition.lat) - before > 0.0005; }));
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
    EXPECT_NEAR(MarCalc->LopTable.bearingRad[0], deg2rad(358.0), 1e-4);
    EXPECT_TRUE(BrgList->bearingListState.bearingList.empty())
        << "the bearing list gets nothing while the LOP page shows";
}

TEST_F(ObservedBearingTest, APolopGoesToTheBearingListWhenTheLopPageIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(Receive("POLOP,3,A,B,OBS,0,0,0,X,123.4,T,0,101500,L"));
    ASSERT_EQ(BrgList->bearingListState.bearingList.size(), 1u);
    EXPECT_EQ(BrgList->bearingListState.bearingList[0].type, 3);
    EXPECT_NEAR(BrgList->bearingListState.bearingList[0].bearing, 123.4, 0.05);
    EXPECT_TRUE(BrgList->isVisible());
    EXPECT_EQ(BrgList->bearingListState.observedBearingNumber, 3);
}

// A query for the AIS target on a bearing, a bearing in another reference and one in the time base that is
// not taken add no line anywhere.
TEST_F(ObservedBearingTest, QueriesAndRefusedPolopsAddNoLine)
{
    ASSERT_NO_FATAL_FAILURE(OpenLopPage());
    const char* bodies[] = {"POLOP,4,A,?,QRY,0,0,0,X,45.0,T,0,101500,L",
                            "POLOP,5,A,B,OBS,0,0,0,X,45.0,M,0,101500,L",
                            "POLOP,6,A,B,OBS,0,0,0,X,45.0,T,0,101500,V"};
    const QString unused = MarCalc->edText[0]->text();
    for (const char* body : bodies) {
        ASSERT_NO_FATAL_FAILURE(Receive(body));
        EXPECT_EQ(MarCalc->edText[0]->text(), unused) << body;
        EXPECT_FALSE(MarCalc->ckLop[0]->isChecked()) << body;
        EXPECT_TRUE(BrgList->bearingListState.bearingList.empty()) << body;
    }
    EXPECT_EQ(DispatcherHandlers.OutputRequests.PendingAisQuery.lineNumber, 4)
        << "the query waits for the output pass";
    EXPECT_FLOAT_EQ(DispatcherHandlers.OutputRequests.PendingAisQuery.bearing, 45.0f);
}

// VRM 1 at 0.2 NM on EBL 1 at 045 (the cursor unset): the radar's point, where a middle click of the bearing
// tool takes a range line.
TEST_F(ObservedBearingTest, TheRadarsVrmOnItsEblIsTakenAsARangeLine)
{
    if (!Form1->Arpa1Btn->isChecked())
        QTest::mouseClick(Form1->Arpa1Btn, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Receive("RARSD,0,0,0.2,45.0,0,0,0,0,0,0,6,N,N"));
    EXPECT_EQ(OwnShipState.radarCursorRange, 20);
    EXPECT_FLOAT_EQ(OwnShipState.radarCursorBearing, 45.0f);

    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitForSettledChart());
    GeoPoint end;
    DirPosComputation(&SharedTables.OwnShipPosition, &end, deg2rad(45.0), 0.2, 0);
    TPoint at;
    ASSERT_TRUE(g_map->GeoToPoint(&end, &at));
    for (int i = 0; i < 5 && BrgList->bearingListState.bearingList.empty();
         ++i) { // the first may only acknowledge waiting alerts
        QTest::mouseMove(Form1->MapBox, QPoint(at.x + 5, at.y - 5));
        QTest::mouseClick(Form1->MapBox, Qt::MiddleButton, {}, QPoint(at.x + 5, at.y - 5));
    }
    ASSERT_EQ(BrgList->bearingListState.bearingList.size(), 1u);
    EXPECT_EQ(BrgList->bearingListState.bearingList[0].type, 4);
    EXPECT_EQ(BrgList->bearingListState.bearingList[0].note, "Range 0.20 NM");
}

// In the radar picture's display mode the chart turns with the radar's reported rotation; course up takes
// the heading of that moment as its reference.
TEST_F(ObservedBearingTest, TheRadarsRotationTurnsTheRadarDisplayMode)
{
    Form1->DispMode->setCurrentIndex(3);
    emit Form1->DispMode->activated(3);
    ASSERT_EQ(SensorInputSettings.displayedRadar, 1);
    ASSERT_NO_FATAL_FAILURE(Receive("RARSD,0,0,0.2,45.0,0,0,0,0,0,0,6,N,C"));
    EXPECT_EQ(Form1->displayModes.RadarOrientation, 'C');
    EXPECT_FLOAT_EQ(Form1->displayModes.CourseUpReference, OwnShipState.headingCopy);
    EXPECT_FLOAT_EQ(OwnShipState.radarRangeScale, 6.0f);
    ASSERT_NO_FATAL_FAILURE(Receive("RARSD,0,0,0.2,45.0,0,0,0,0,0,0,6,N,N"));
    EXPECT_EQ(Form1->displayModes.RadarOrientation, 'N');
    Form1->DispMode->setCurrentIndex(0);
    emit Form1->DispMode->activated(0);
}

// The same point while the LOP page shows and the bearing tool is off: a middle click on it takes a bearing
// line and a range line of the object the radar marks, both named after the radar.
TEST_F(ObservedBearingTest, TheRadarsPointGivesABearingAndARangeLopOnTheLopPage)
{
    if (!Form1->Arpa1Btn->isChecked())
        QTest::mouseClick(Form1->Arpa1Btn, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Receive("RARSD,0,0,0.2,45.0,0,0,0,0,0,0,6,N,N"));
    ASSERT_NO_FATAL_FAILURE(OpenLopPage());
    ASSERT_TRUE(WaitForSettledChart());
    GeoPoint end;
    DirPosComputation(&SharedTables.OwnShipPosition, &end, deg2rad(45.0), 0.2, 0);
    TPoint at;
    ASSERT_TRUE(g_map->GeoToPoint(&end, &at));
    for (int i = 0; i < 5 && !MarCalc->ckLop[0]->isChecked(); ++i) { // the first may acknowledge alerts
        QTest::mouseMove(Form1->MapBox, QPoint(at.x + 5, at.y - 5));
        QTest::mouseClick(Form1->MapBox, Qt::MiddleButton, {}, QPoint(at.x + 5, at.y - 5));
    }
    ASSERT_TRUE(MarCalc->ckLop[0]->isChecked()) << "the bearing line";
    ASSERT_TRUE(MarCalc->ckLop[3]->isChecked()) << "the range line";
    EXPECT_NEAR(MarCalc->LopTable.bearingRad[0], deg2rad(45.0), 0.01);
    EXPECT_EQ(MarCalc->pnVal[3]->text(), QStringLiteral(" 0.2 NM"));
    EXPECT_EQ(MarCalc->edText[0]->text(), MarCalc->edText[3]->text());
    EXPECT_TRUE(BrgList->bearingListState.bearingList.empty())
        << "the bearing list gets nothing while the LOP page shows";
    MarCalc->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("lop_from_radar_point.png")));
}

} // namespace
