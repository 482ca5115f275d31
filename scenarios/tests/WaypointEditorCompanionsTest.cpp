// The waypoint editor of the started program with the windows around it: the ETA list that stands above it
// and follows its rows, the waypoint info dialog its notes column opens, the pointer and the chart while
// the operator works in the grid.
#include "scenarios/fixture/RouteBarFixture.h"

#include "scenarios/fixture/WaypointGridInput.h"

#include "overlays/PaletteColours.h"
#include "routes/EtaList.h"
#include "routes/WpDlg.h"
#include "state/ChartCursor.h"
#include "state/ToolWindowLookup.h"
#include "userdb/QueryDlg.h"

#include <QCheckBox>
#include <QCursor>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

class WaypointEditorCompanionsTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        PrepareDemoHome();
    }
    void TearDown() override
    {
        delete EtaList;
        delete QueryDlg;
        RouteBarFixture::TearDown();
    }
    // Four waypoints north-east of the demo ship, picked into the primary slot.
    std::int32_t PickStoredRoute()
    {
        const LatLon start{demohome::kShipLat, demohome::kShipLon};
        std::vector<LatLon> points{start};
        for (int i = 0; i < 3; ++i)
            points.push_back(Along(points.back(), i % 2 ? 0.0 : 45.0, 0.4));
        const std::int32_t id = StoreRoute("Notes", points);
        EXPECT_NO_FATAL_FAILURE(PickRoute(Along(start, 45.0, 0.2), id));
        return id;
    }
    // Pixels of the route colour along the line from a to b on the chart as shown.
    static int RouteColourAlong(TPoint a, TPoint b)
    {
        EXPECT_TRUE(WaitForSettledChart());
        Form1->RefreshChartScreen(false);
        const QImage shown = Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb route = ToQColor(DrawingColours.PLRTE).rgb() & 0xFFFFFF;
        int n = 0;
        for (int t = 10; t < 90; ++t) {
            const int x = a.x + (b.x - a.x) * t / 100;
            const int y = a.y + (b.y - a.y) * t / 100;
            for (int dy = -2; dy <= 2; ++dy)
                n += (shown.pixel(x, y + dy) & 0xFFFFFF) == route ? 1 : 0;
        }
        return n;
    }
    // Six waypoints north of the demo ship, monitored, with the ETA list open.
    void MonitorRoute()
    {
        ASSERT_NO_FATAL_FAILURE(StartUp());
        new TEtaList(); // after the main window, as the program creates its windows
        const LatLon start{demohome::kShipLat, demohome::kShipLon};
        std::vector<LatLon> points{start};
        for (int i = 0; i < 5; ++i)
            points.push_back(Along(points.back(), i % 2 ? 0.0 : 45.0, 0.4));
        const std::int32_t id = StoreRoute("Companions", points);
        ASSERT_NO_FATAL_FAILURE(PickRoute(Along(start, 45.0, 0.2), id));
        Tick();
        Click(Form1->btnActivate);
        ASSERT_TRUE(testsupport::WaitUntil([] {
            Tick();
            return RouteMonitor.RouteMonitoringOn && Form1->WpPanel->isVisible();
        }));
        Click(Form1->btnWpEta);
        ASSERT_TRUE(EtaList->isVisible());
    }
    static void OpenEditor()
    {
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(Form1->btnCalcRt->isVisible());
        QTest::mouseClick(Form1->btnCalcRt, Qt::LeftButton);
        ASSERT_TRUE(WpDlg->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WpDlg));
    }
    static int MainWindowBottom() { return Form1->mapToGlobal(QPoint(0, Form1->height())).y(); }
    static int EtaListBottom() { return EtaList->frameGeometry().bottom() + 1; }
    // The ETA list's row of waypoint index a.
    static int EtaRow(int a)
    {
        QTableWidget* g = EtaList->EtaGrid;
        for (int row = 1; row < g->rowCount(); ++row)
            if (g->item(row, 0) && g->item(row, 0)->data(Qt::UserRole).toInt() == a)
                return row;
        return -1;
    }
    static void ClickEtaRow(int a)
    {
        const int row = EtaRow(a);
        ASSERT_GE(row, 1) << "waypoint index " << a;
        QTableWidget* g = EtaList->EtaGrid;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, 0)).center());
    }
};

TEST_F(WaypointEditorCompanionsTest, TheEtaListStandsAboveTheEditorAndDropsBackWhenItCloses)
{
    ASSERT_NO_FATAL_FAILURE(MonitorRoute());
    EXPECT_EQ(EtaListBottom(), MainWindowBottom());
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    EXPECT_EQ(EtaListBottom(), WpDlg->frameGeometry().top());
    EXPECT_LE(EtaList->height(), EtaList->AvailableHeight());
    WpDlg->hide();
    EXPECT_EQ(EtaListBottom(), MainWindowBottom());
}

TEST_F(WaypointEditorCompanionsTest, AnEtaRowChoosesTheEditorsRowOfThatWaypointUpToTheLast)
{
    ASSERT_NO_FATAL_FAILURE(MonitorRoute());
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    ASSERT_EQ(WpDlg->Grid->rowCount(), 6);
    ASSERT_EQ(RouteMonitor.EtaWaypoint, 5) << "no stays: the last waypoint";
    ASSERT_NO_FATAL_FAILURE(ClickEtaRow(3));
    EXPECT_EQ(RouteMonitor.EtaWaypoint, 3);
    EXPECT_EQ(WpDlg->Grid->currentRow(), 3);
    EXPECT_EQ(WpDlg->CurrentGridRow(), 4) << "the editor's row of waypoint 4";
    ASSERT_NO_FATAL_FAILURE(ClickEtaRow(5));
    EXPECT_EQ(RouteMonitor.EtaWaypoint, 5);
    EXPECT_EQ(WpDlg->Grid->currentRow(), 5);
}

// The notes column opens the waypoint's information in its stored route instead of a cell editor; the
// information goes with the editor.
TEST_F(WaypointEditorCompanionsTest, TheNotesColumnOpensTheWaypointsInformation)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    new TQueryDlg(); // after the main window, in the program's creation order
    const std::int32_t id = PickStoredRoute();
    DbObj.SaveObjectNotes(id, 3, "Anchorage");
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    EXPECT_FALSE(QueryDlg->isVisible());
    ClickCell(WpDlg->Grid, 3, kColNotes);
    ASSERT_TRUE(QueryDlg->isVisible());
    EXPECT_TRUE(QueryDlg->ObjData->toPlainText().contains(QStringLiteral(" Wp 3: ")))
        << QueryDlg->ObjData->toPlainText().toStdString();
    EXPECT_EQ(QueryDlg->ObjInfo->toPlainText(), QStringLiteral("Anchorage"));
    EXPECT_NE(WpDlg->Grid->currentColumn(), kColNotes);
    WpDlg->hide();
    EXPECT_FALSE(QueryDlg->isVisible());
}

// Enter in a position cell leaves the pointer on the waypoint on the chart.
TEST_F(WaypointEditorCompanionsTest, EnterPutsThePointerOnTheWaypoint)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    PickStoredRoute();
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    QTest::mouseClick(WpDlg->ckEditWp, Qt::LeftButton);
    ASSERT_TRUE(WpDlg->ckEditWp->isChecked());
    QCursor::setPos(WpDlg->mapToGlobal(QPoint(5, 5)));
    ASSERT_NO_FATAL_FAILURE(TypeInto(WpDlg->Grid, 3, kColLat, QStringLiteral("5855000N"), false));
    ASSERT_TRUE(testsupport::WaitUntil([] { return !WpDlg->typing && WpDlg->Grid->currentColumn() == kColLon; }));
    const GeoPoint g = CurrentRoute->wp[2].Position();
    EXPECT_NEAR(nrm2deg(g.lat), 58.0 + 55.0 / 60.0, 1e-4);
    TPoint at;
    ASSERT_TRUE(g_map->GeoToPoint(&g, &at));
    const QPoint expected = Form1->MapBox->mapToGlobal(QPoint(at.x, at.y));
    EXPECT_LE((QCursor::pos() - expected).manhattanLength(), 2)
        << QCursor::pos().x() << "," << QCursor::pos().y() << " for " << expected.x() << "," << expected.y();
}

// While a route is drawn, the pointer over the editor's grid takes the leg to the cursor off the chart.
TEST_F(WaypointEditorCompanionsTest, ThePointerOverTheGridHidesTheLegToTheCursor)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    if (!Form1->RouteBar->isVisible())
        Click(Form1->RouteBtn);
    const int cx = Form1->MapBox->width() / 2, cy = Form1->MapBox->height() / 2;
    const TPoint first{cx - 100, cy + 30}, next{cx + 60, cy - 50};
    Click(Form1->btnDrawRt);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    ClickChart(first);
    ASSERT_EQ(CurrentRoute->count, 1);
    QTest::mouseMove(Form1->MapBox, QPoint(next.x, next.y));
    ASSERT_GT(RouteColourAlong(first, next), 40) << "the leg to the cursor";
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    QWidget* grid = WpDlg->Grid->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 12), grid->mapToGlobal(QPointF(40, 12)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    EXPECT_EQ(chartCursor.PointerArea, 2);
    EXPECT_LT(RouteColourAlong(first, next), 5) << "no leg to the cursor";
}

} // namespace
