// The ETA list's rows from the monitored route: filters, stays, speeds, texts and the ETA-tool marks; the
// critical points' warning distance and alert texts.
#include "routes/CriticalPoints.h"
#include "routes/EtaListRows.h"
#include "routes/RouteMonitoring.h"
#include "routes/tests/RouteTestSupport.h"

#include "state/SetupParameters.h"
#include "sensors/OwnShipSensorState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using routetest::MakeRoute;
using routetest::Waypoint;

// Ten waypoints one NM apart (legs given directly), monitored from waypoint 1 one NM ahead.
class EtaListRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<Waypoint> points(10);
        for (int i = 0; i < 10; ++i)
            points[i] = {58.0 + i / 60.0, 10.0};
        MakeRoute(PrimaryRoute, points, 100);
        for (int i = 0; i < 9; ++i)
            PrimaryRoute.wp[i].legStraight = 1.0f;
        RouteMonitor.RouteMonitoringOn = true;
        RouteMonitor.ToWaypoint = 1;
        RouteMonitor.DistToWol = 1.0f;
        RouteMonitor.EtaWaypoint = 5;
        RouteMonitor.EtaTool.EtaToolStart = RouteMonitor.EtaTool.EtaToolEnd = -1;
        savedEtaCurr = SetupParameters.wp_eta_curr;
        SetupParameters.wp_eta_curr = false;
    }
    void TearDown() override
    {
        ClearRoute(PrimaryRoute);
        RouteMonitor.RouteMonitoringOn = false;
        RouteMonitor.ToWaypoint = 0;
        RouteMonitor.DistToWol = 0.0f;
        RouteMonitor.EtaWaypoint = -1;
        RouteMonitor.EtaTool.EtaToolStart = RouteMonitor.EtaTool.EtaToolEnd = -1;
        SetupParameters.wp_eta_curr = savedEtaCurr;
        OwnShipState.sog = 0.0f;
    }
    static std::vector<std::string> Column(const EtaListView& v, bool values)
    {
        std::vector<std::string> out;
        for (const EtaListRow& r : v.rows)
            out.push_back(values ? r.value : r.waypoint);
        return out;
    }
    bool savedEtaCurr = false;
};

TEST_F(EtaListRowsTest, WithoutMonitoringOneRowOfDashes)
{
    RouteMonitor.RouteMonitoringOn = false;
    const EtaListView v = BuildEtaList({}, 0);
    ASSERT_EQ(v.rows.size(), 1u);
    EXPECT_EQ(v.rows[0].waypoint, "---");
    EXPECT_EQ(v.rows[0].value, "---");
    EXPECT_EQ(v.caption, "WP ETAs");
    EXPECT_EQ(v.filterTitle, "All");
    EXPECT_EQ(v.valueTitle, "ETA");
}

TEST_F(EtaListRowsTest, StopsFilterKeepsStaysEtaWaypointAndEndAndCountsHiddenStays)
{
    PrimaryRoute.wp[3].delay = 60;
    PrimaryRoute.wp[7].delay = 60;
    EtaListChoices c;
    c.rowFilter = 2;
    c.columnKind = 1;
    const EtaListView v = BuildEtaList(c, 0);
    EXPECT_EQ(Column(v, false), (std::vector<std::string>{"4", "6", "8", "10(end)"}));
    // 10 kn over 3, 5, 7 and 9 NM, with the hour at waypoint 4 (and 8) counted onwards.
    EXPECT_EQ(Column(v, true), (std::vector<std::string>{"18 min", "1 hr 30 min", "1 hr 42 min", "2 hr 54 min"}));
    EXPECT_EQ(v.rows[static_cast<std::size_t>(v.selected)].index, 5);
    EXPECT_EQ(v.caption, "WP TTGs");
    EXPECT_EQ(v.filterTitle, "Stops");

    c.columnKind = 2;
    c.rowFilter = 0;
    const EtaListView all = BuildEtaList(c, 0);
    ASSERT_EQ(all.rows.size(), 9u);
    EXPECT_EQ(all.rows.front().value, "1.00 NM");
    EXPECT_EQ(all.rows.back().value, "9.00 NM");
    EXPECT_EQ(all.valueTitle, "DTG");
}

TEST_F(EtaListRowsTest, TextsFilterShowsNotesWithoutScaleRemark)
{
    PrimaryRoute.wp[2].notes = "Scale 1:5000 Pilot\rboards here";
    PrimaryRoute.wp[2].scale = 5000;
    PrimaryRoute.wp[9].notes = "Berth";
    EtaListChoices c;
    c.rowFilter = 1;
    const EtaListView v = BuildEtaList(c, 0);
    EXPECT_EQ(Column(v, false), (std::vector<std::string>{"3:Pilot", "6", "10:Berth(end)"}));
}

TEST_F(EtaListRowsTest, NoSpeedAnywhereCountsAHundredthOfAKnot)
{
    PrimaryRoute.defaultSpeed = 0;
    EtaListChoices c;
    c.columnKind = 1;
    const EtaListView v = BuildEtaList(c, 0);
    EXPECT_EQ(v.rows.front().value, "4 d 4 hr"); // 1 NM at 0.01 kn
    // From the present speed without way on: no time at all.
    SetupParameters.wp_eta_curr = true;
    c.columnKind = 0;
    EXPECT_EQ(BuildEtaList(c, 0).rows.front().value, "--. --:--");
}

TEST_F(EtaListRowsTest, ToolSpeedAndTimeToGoTexts)
{
    EtaListChoices c;
    c.columnKind = 1;
    c.toolShown = true;
    c.toolSpeedTenths = 200;
    EXPECT_EQ(BuildEtaList(c, 0).rows[1].value, "6 min"); // 2 NM at 20 kn

    const struct {
        double days;
        const char* text;
    } cases[] = {{1.0 + 5.5 / 24.0, "1 d 5 hr"}, {0.4 / 1440.0, "< 1 min"}, {1.0 / 24.0, "1 hr 00 min"},
                 {59.5 / 1440.0, "59 min"}, {1.0, "24 hr 00 min"}};
    for (const auto& k : cases)
        EXPECT_EQ(EtaListTimeToGo(k.days), k.text) << k.days;
}

TEST_F(EtaListRowsTest, RightClicksMoveTheToolMarks)
{
    // Each step: the row clicked, then the marks.
    const struct {
        int row, start, end;
    } steps[] = {
        {2, 2, 5}, // the first mark pairs with the ETA waypoint
        {7, 2, 7}, // the end was the ETA waypoint: it moves
        {1, 1, 7}, // before the start: the start moves
        {3, 3, 7}, // nearer the start
        {6, 3, 6}, // nearer the end
        {6, -1, -1}, // a mark again: both go
    };
    for (const auto& s : steps) {
        MoveEtaToolMarks(s.row);
        EXPECT_EQ(RouteMonitor.EtaTool.EtaToolStart, s.start) << "row " << s.row;
        EXPECT_EQ(RouteMonitor.EtaTool.EtaToolEnd, s.end) << "row " << s.row;
    }
    MoveEtaToolMarks(5); // the ETA waypoint itself: equal marks clear
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolStart, -1);
    EXPECT_EQ(RouteMonitor.EtaTool.EtaToolEnd, -1);
}

TEST_F(EtaListRowsTest, CriticalPointDistancesAndTexts)
{
    WP_typ& w = PrimaryRoute.wp[4];
    w.warnKind = 1;
    w.warnValue = 10;
    EXPECT_DOUBLE_EQ(CriticalPointDistance(4, 12.0), 2.0);
    EXPECT_DOUBLE_EQ(CriticalPointDistance(4, 0.0), 0.0);
    w.warnKind = 2;
    w.warnValue = 3;
    EXPECT_DOUBLE_EQ(CriticalPointDistance(4, 12.0), 3.0);
    w.warnKind = 0;
    EXPECT_DOUBLE_EQ(CriticalPointDistance(4, 12.0), 0.0);
    EXPECT_EQ(CriticalPointText(4, true), "Critical point at WP 5");
    EXPECT_EQ(CriticalPointText(503, false), "Critical point CP 3");
}

} // namespace
