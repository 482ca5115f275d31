// What the main window's 100 ms cycle does with the requests of the chart manager and the finished drawings:
// a change of the chart databases refills the chart-set list of the set-up page, and a finished picture
// places the targets on it.
#include "chartengine/MapManager.h"
#include "engine/store/DatabaseRegistry.h"
#include "overlays/ManagerEvents.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/MainWindowState.h"
#include "state/ServiceMarkers.h"
#include "targets/TargetTable.h"

#include <QCursor>
#include <QDir>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>

namespace {

class MainCycleRequestsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
    }
    void TearDown() override
    {
        ResetTargetTable();
        StartupFixture::TearDown();
    }
    static bool Listed(const QString& text)
    {
        return !Form1->cklDataSet->findItems(text, Qt::MatchExactly).isEmpty();
    }
};

} // namespace

TEST_F(MainCycleRequestsTest, ADatabaseChangeOfTheChartManagerRefillsTheChartSetList)
{
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    ASSERT_TRUE(Listed(QStringLiteral("Demo")));
    ASSERT_FALSE(Listed(QStringLiteral("World")));
    const auto demo = ce::DatabaseRegistry::Find(demohome::kDemoDatabase);
    ASSERT_TRUE(demo.has_value());
    ASSERT_TRUE(ce::DatabaseRegistry::Install("World", demo->folder, 1));

    // The chart manager tells the window through its event callback; the next tick refills the list.
    OnChartManagerEvent(4, 0, nullptr, 0, nullptr);
    Form1->iTimers1Timer1(nullptr);
    EXPECT_FALSE(mainWindowState.ChartDatabaseListPending);
    EXPECT_TRUE(Listed(QStringLiteral("World")));
    EXPECT_TRUE(Listed(QStringLiteral("Demo")));
    EXPECT_TRUE(Form1->cklDataSet->isVisible());
    Form1->grab().save(QDir(testsupport::TestOutputDir()).filePath("chart_set_list_refilled.png"));
}

TEST_F(MainCycleRequestsTest, ThePointerIsKeptOffTheRightEdgeOfTheScreenOutsideServiceMode)
{
    const QRect screen = Form1->screen()->geometry();
    const int limit = screen.left() + screen.width() - 10;
    QCursor::setPos(screen.right() - 2, screen.top() + 50);
    Form1->iTimers1Timer1(nullptr);
    EXPECT_EQ(QCursor::pos(), QPoint(limit, screen.top() + 50));
    // At the limit it stays.
    Form1->iTimers1Timer1(nullptr);
    EXPECT_EQ(QCursor::pos().x(), limit);
    // Service work has the whole screen.
    ServiceMarkers.ServiceMode = true;
    QCursor::setPos(screen.right() - 2, screen.top() + 60);
    Form1->iTimers1Timer1(nullptr);
    ServiceMarkers.ServiceMode = false;
    EXPECT_EQ(QCursor::pos(), QPoint(screen.right() - 2, screen.top() + 60));
    QCursor::setPos(screen.center());
}

TEST_F(MainCycleRequestsTest, AFinishedPictureGivesEveryTargetItsPixelInIt)
{
    // A target at the centre of the chart, its pixel not yet known.
    const TPoint centre{Form1->MapPanel->width() / 2, Form1->MapPanel->height() / 2};
    GeoPoint at;
    ASSERT_TRUE(g_map->PointToGeo(&centre, &at));
    Arpa_typ& t = TargetTable[0];
    t.id = 0;
    t.pos = at;
    t.screen = TPoint{-30000, -30000};

    ChartRedraw.MainChartImageReady = true;
    Form1->iTimers1Timer1(nullptr);
    EXPECT_FALSE(ChartRedraw.MainChartImageReady);
    TPoint expected;
    ASSERT_TRUE(g_map->GeoToPoint(&at, &expected));
    EXPECT_EQ(t.screen.x, expected.x);
    EXPECT_EQ(t.screen.y, expected.y);
}
