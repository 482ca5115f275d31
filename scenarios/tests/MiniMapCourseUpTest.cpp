// The overview map: following the main chart it takes its centre and rotation; centred on the own ship it
// turns course-up on the one-second tick: it takes the course over
// ground as its rotation and keeps the ship a little behind its centre, looking along the course.
#include "scenarios/fixture/StartupFixture.h"

#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/shipsim/ShipSentences.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ScaleSteps.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/Timers.h"
#include "sensors/SerialPortTable.h"

#include <QDir>

#include <cstdlib>
#include <ctime>

namespace {

namespace dc = demochart;

class MiniMapCourseUpTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
    }
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
    }
    static double MiniRotation()
    {
        double scale = 0.0, rotation = 0.0;
        std::int32_t lon = 0, lat = 0;
        std::uint32_t sel = 0;
        g_mini->GetState(&scale, &lon, &lat, &rotation, &sel);
        return rotation;
    }
    static TPoint MiniShipPoint()
    {
        GeoPoint own = SharedTables.OwnShipPosition;
        TPoint p;
        g_mini->GeoToPoint(&own, &p);
        return p;
    }
    PseudoTerminal pty;
};

TEST_F(MiniMapCourseUpTest, OverviewOnTheShipTurnsToTheCourseWithTheShipBehindItsCentre)
{
    ASSERT_NO_FATAL_FAILURE(PlaceShip(dc::kStartCentre.lon, dc::kStartCentre.lat));
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    // The overview centred on the ship, not following the main chart.
    Form1->scaleState.MiniMapLinked = false;
    const shipsim::ShipState ship{dc::kStartCentre.lon, dc::kStartCentre.lat, 60.0, 12.0, 58.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return g_mini->HasOwnShip() && OwnShipState.sog > 1.0f; }));
    ASSERT_TRUE(TickUntil([] { return g_mini->PictureIsCurrent(); }));
    EXPECT_EQ(MiniRotation(), 0.0) << "north up before the tick";

    Form1->iTimers1->Fire(3);
    EXPECT_NEAR(MiniRotation(), 60.0, 0.01) << "the course over ground is up";
    ASSERT_TRUE(TickUntil([] { return g_mini->PictureIsCurrent(); }));
    const int height = Form1->MiniPanel->height();
    const int behind = height * 10 / 23;
    const TPoint s = MiniShipPoint();
    EXPECT_LE(std::abs(s.x - Form1->MiniPanel->width() / 2), 2);
    EXPECT_LE(std::abs(s.y - (height / 2 + behind)), 2) << "the ship sits below the centre";

    // Holding course, the next second leaves the overview where it is.
    Form1->iTimers1->Fire(3);
    EXPECT_NEAR(MiniRotation(), 60.0, 0.01);
    Form1->iTimers1Timer1(nullptr);
    Form1->MiniPanel->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("mini_map_course_up.png")));
}

// Following the main chart, the overview takes the main view's centre and rotation at every redraw.
TEST_F(MiniMapCourseUpTest, ALinkedOverviewTakesTheMainViewsCentreAndRotation)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(Form1->scaleState.MiniMapLinked);
    ASSERT_TRUE(WaitForSettledChart());
    TPoint moved{ChartRedraw.ChartCentre.x + 150, ChartRedraw.ChartCentre.y + 80};
    ASSERT_TRUE(g_map->SetCentreAtPoint(&moved));
    ASSERT_TRUE(WaitForSettledChart());
    // The overview's points come from its own picture of the new place.
    ASSERT_TRUE(TickUntil([] { return g_mini->PictureIsCurrent(); }));
    TPoint centre = ChartRedraw.ChartCentre;
    GeoPoint mainCentre;
    ASSERT_TRUE(g_map->PointToGeo(&centre, &mainCentre));
    TPoint inOverview;
    ASSERT_TRUE(g_mini->GeoToPoint(&mainCentre, &inOverview));
    EXPECT_LE(std::abs(inOverview.x - Form1->MiniBox->width() / 2), 2);
    EXPECT_LE(std::abs(inOverview.y - Form1->MiniBox->height() / 2), 2);
    EXPECT_NEAR(MiniRotation(), ChartRedraw.ChartRotation, 0.01);
}

} // namespace
