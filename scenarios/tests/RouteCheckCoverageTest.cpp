// The route check over a generated cell of deep water with a cable area across the first leg, the second leg
// running out of the cell into water no chart covers: "Chk" lists no row for the cable area, and names the
// second leg as not covered by any chart instead of calling the route clear.
#include "engine/tests/TestCellWriter.h"
#include "scenarios/fixture/RouteBarFixture.h"

#include <QTemporaryDir>

namespace {

// ZZ5CABLE: coverage 10.48-10.53 E, 54.49-54.515 N; a cable area 10.495-10.500 E across it.
bool WriteCableAreaCell(const QString& path)
{
    cetest::TestCellWriter w(path, {"S57_CSCL=12000", "S57_INTU=5", "S57_AGEN=550", "S57_EDTN=1",
                                    "S57_UPDN=0", "S57_ISDT=20240102", "S57_UADT=20240101"});
    if (!w.ok())
        return false;
    w.ConnectedNode(10, 10.48, 54.49);
    w.ConnectedNode(11, 10.53, 54.515);
    w.Edge(20, 10, 11, {{10.53, 54.49}});
    w.Edge(21, 10, 11, {{10.48, 54.515}});
    w.ConnectedNode(12, 10.495, 54.492);
    w.ConnectedNode(13, 10.500, 54.513);
    w.Edge(22, 12, 13, {{10.500, 54.492}});
    w.Edge(23, 12, 13, {{10.495, 54.513}});
    cetest::TestFeature coverage =
        cetest::MakeFeature("M_COVR", 302, 3001, 3, {{130, 20, 1, 1}, {130, 21, 2, 1}});
    coverage.attributes = {{"CATCOV", "1"}};
    w.Feature(coverage);
    cetest::TestFeature depths =
        cetest::MakeFeature("DEPARE", 42, 3002, 3, {{130, 20, 1, 1}, {130, 21, 2, 1}});
    depths.attributes = {{"DRVAL1", "30"}, {"DRVAL2", "50"}};
    w.Feature(depths);
    w.Feature(cetest::MakeFeature("CBLARE", 20, 3003, 3, {{130, 22, 1, 1}, {130, 23, 2, 1}}));
    const bool written = w.ok();
    w.Close();
    return written && QFile::exists(path);
}

class RouteCheckCoverageTest : public RouteBarFixture {};

TEST_F(RouteCheckCoverageTest, ALegOffTheChartIsNamedAndACableAreaIsNotListed)
{
    QTemporaryDir cells;
    ASSERT_TRUE(cells.isValid());
    const QString cell = cells.filePath(QStringLiteral("ZZ5CABLE.000"));
    ASSERT_TRUE(WriteCableAreaCell(cell));
    // West to east: across the cable area, then from inside the cell 0.8 NM out beyond its east edge.
    const std::vector<LatLon> route = {{54.5025, 10.485}, {54.5025, 10.515}, {54.5025, 10.545}};
    ASSERT_NO_FATAL_FAILURE(PrepareNoaaHome({cell}, route[1]));
    ASSERT_NO_FATAL_FAILURE(StartUp());
    TForm1& f = *Form1;
    ASSERT_TRUE(g_MapManager->IsDatabaseLoaded("Noaa"));
    const std::int32_t id = StoreRoute("Out of the chart", route);
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(route[1]));
    ASSERT_NO_FATAL_FAILURE(PickRoute({route[0].lat, (route[0].lon + route[1].lon) / 2}, id));
    Tick();
    Click(f.btnRtDng);
    ASSERT_TRUE(WaitForCheckRows(1));

    const std::vector<TDangerObject> rows = Rows(1);
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const TDangerObject& d) { return d.classCode == 20; }))
        << RowsText(1);
    const auto uncharted = [&](int leg) {
        return std::count_if(rows.begin(), rows.end(), [leg](const TDangerObject& d) {
            return d.classCode == kNoChartClass && d.leg == leg && !d.isContourResult;
        });
    };
    EXPECT_EQ(uncharted(0), 0) << RowsText(1);
    EXPECT_GE(uncharted(1), 1) << RowsText(1);
    EXPECT_NE(PrimaryRoute.wp[1].dangerFlags & 4, 0) << "the second leg's lane is drawn as unchecked";

    // The window names the leg; the route is not called clear.
    Tick();
    Click(f.btnRtDng);
    ASSERT_TRUE(AlarmDlg->isVisible());
    QStringList texts;
    for (int r = 0; r < AlarmDlg->Grid->rowCount(); ++r)
        texts << AlarmDlg->Grid->item(r, 0)->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("2 =  No chart coverage"))) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Route clear, no results.")));
    // Its row has no chart object to show.
    const int row = static_cast<int>(texts.indexOf(QStringLiteral("2 =  No chart coverage"))) + 1;
    QTest::mouseClick(AlarmDlg->Grid->viewport(), Qt::RightButton, {},
                      AlarmDlg->Grid->visualItemRect(AlarmDlg->Grid->item(row - 1, 0)).center());
    EXPECT_EQ(g_map->SelectedObject(), GUID{});
    Click(f.btnRtDng);
    EXPECT_FALSE(AlarmDlg->isVisible());
}

} // namespace
