// The anti-grounding alerts window beside the other windows of the started program: what showing and
// hiding it leave of the inspector's pick and the route highlights, where the inspector comes up for a
// result, and the waypoint editor following the leg buttons.
#include "overlays/CM93Inspector.h"
#include "routes/WpDlg.h"
#include "scenarios/fixture/RouteBarFixture.h"
#include "userdb/ChartPick.h"

#include <QPushButton>

namespace {

class AgndAlertsWindowStepsTest : public RouteBarFixture {
protected:
    void TearDown() override
    {
        MainIniValues.RouteHighlightAlways = true;
        ChartPick.PickPosition = {};
        delete CM93Inspector;
        RouteBarFixture::TearDown();
    }
};

TEST_F(AgndAlertsWindowStepsTest, ShowingForgetsTheInspectorsPickAndHidingKeepsTheRouteHighlights)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_FALSE(RouteMonitor.RouteMonitoringOn);
    MainIniValues.RouteHighlightAlways = false;
    ASSERT_NE(MainIniValues.RouteHighlightFlags, 0);
    g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags, MainIniValues.RouteHighlightFlags);
    const int word = g_map->RouteHighlightFlags();
    ChartPick.PickPosition = GeoPoint{deg2nrm(10.66), deg2nrm(58.90)}; // as a pick with the inspector
    AlarmDlg->resultSource = 0;
    AlarmDlg->show();
    ASSERT_TRUE(AlarmDlg->isVisible());
    EXPECT_EQ(ChartPick.PickPosition, GeoPoint{});
    AlarmDlg->hide();
    EXPECT_EQ(g_map->RouteHighlightFlags(), word);
}

TEST_F(AgndAlertsWindowStepsTest, TheInspectorAndTheEditorFollowTheAlertsWindow)
{
    PrepareDemoHome();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    new TCM93Inspector(); // as the program creates it
    TForm1& f = *Form1;
    SetupParameters.safety = 10;
    SetupParameters.safety_depth = 5;
    f.ApplyDisplaySettings();
    // Four legs through the harbour, the first over the wreck (7.5 m over it).
    const std::vector<LatLon> route = {{58.9064286, 10.640}, {58.9064286, 10.655}, {58.9030, 10.660},
                                       {58.9000, 10.665}, {58.8970, 10.670}};
    const std::int32_t id = StoreRoute("Four legs", route);
    const LatLon onFirstLeg{route[0].lat, (route[0].lon + route[1].lon) / 2};
    ASSERT_NO_FATAL_FAILURE(ShowChartAt(onFirstLeg));
    ASSERT_NO_FATAL_FAILURE(PickRoute(onFirstLeg, id));
    Tick();
    Click(f.btnRtDng);
    ASSERT_TRUE(WaitForCheckRows(1));
    Click(f.btnCalcRt);
    ASSERT_TRUE(WpDlg->isVisible());
    Tick();
    Click(f.btnRtDng);
    ASSERT_TRUE(AlarmDlg->isVisible());
    ASSERT_EQ(AlarmDlg->resultSource, 1);

    // A danger row brings the inspector up against the alerts window, which stands above the editor.
    int wreckRow = 0;
    for (int r = 1; r <= AlarmDlg->Grid->rowCount(); ++r)
        if (AlarmDlg->Grid->item(r - 1, 0)->text() == QLatin1String("1 =  Wreck"))
            wreckRow = r;
    ASSERT_GT(wreckRow, 0);
    CM93Inspector->hide();
    QTest::mouseClick(AlarmDlg->Grid->viewport(), Qt::LeftButton, {},
                      AlarmDlg->Grid->visualItemRect(AlarmDlg->Grid->item(wreckRow - 1, 0)).center());
    ASSERT_TRUE(CM93Inspector->isVisible());
    EXPECT_EQ(CM93Inspector->frameGeometry().bottom(), AlarmDlg->frameGeometry().bottom());
    EXPECT_LE(CM93Inspector->frameGeometry().top(), AlarmDlg->frameGeometry().top());

    // The leg buttons move the editor's current row to the leg's first waypoint.
    struct Step {
        QPushButton* button;
        int leg;
    };
    for (const Step s : {Step{AlarmDlg->ButtonFirstLeg, 0}, Step{AlarmDlg->ButtonNextLeg, 1},
                         Step{AlarmDlg->ButtonLastLeg, 3}, Step{AlarmDlg->ButtonPrevLeg, 2}}) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        ASSERT_EQ(AlarmDlg->currentLeg, s.leg) << s.button->text().toStdString();
        EXPECT_EQ(WpDlg->CurrentGridRow(), s.leg + 1) << s.button->text().toStdString();
    }
}

} // namespace
