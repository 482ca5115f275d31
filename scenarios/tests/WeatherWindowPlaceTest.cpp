// Where the weather window stands on the started program with the side tool bar: its left edge in line
// with the chart's, and the alarm conditions page as wide as the chart reaches to the right-hand panel.
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/WeatherWindowFixture.h"

namespace {

class WeatherWindowPlaceTest : public WeatherWindowFixture {
protected:
    void UseSideToolBar()
    {
        IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteInteger("ShipData", "menu_toolbar", 1);
    }
    static int PanelLeft() { return Form1->MainPanel->mapToGlobal(QPoint(0, 0)).x(); }
};

TEST_F(WeatherWindowPlaceTest, LeftEdgeFollowsTheSideToolBarAndTheAlarmsPageEndsAtThePanel)
{
    UseSideToolBar();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_TRUE(MainIniValues.UseToolBar2);
    ASSERT_TRUE(Form1->ToolBar2->isVisible());
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    const int bar = Form1->ToolBar2->width();
    ASSERT_GT(bar, 0);
    // In line with the chart, unless the window would then reach into the right-hand panel.
    const int panel = PanelLeft();
    const int expected = bar + window->width() > panel ? std::max(0, panel - window->width()) : bar;
    EXPECT_EQ(window->x(), expected);

    QTest::mouseClick(window->sbtAlarms, Qt::LeftButton);
    ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabSheetAlarms);
    EXPECT_EQ(window->width(), std::min(panel, 1127));

    // With the side bar's "Hide" box ticked the chart starts at the screen's edge.
    QTest::mouseClick(window->sbtAlarms, Qt::LeftButton);
    Form1->ckHide2->setChecked(true);
    window->ResetView();
    EXPECT_EQ(window->x(), 0);
}

} // namespace
