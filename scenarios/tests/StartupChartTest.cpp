// The whole start-up over the demo chart database: managers, views, the selected database, and the main
// view's first picture centred on the ship where the settings left it.
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "devtools/demohome/DemoHome.h"
#include "overlays/ChartSettingsPanel.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Timers.h"
#include "presentation/DisplayPresets.h"
#include "scenarios/fixture/StartupFixture.h"
#include "state/ChartViews.h"
#include "state/SharedTables.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <set>

namespace {

std::size_t DistinctColours(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 8)
        for (int x = 0; x < picture.width(); x += 8)
            colours.insert(picture.pixel(x, y));
    return colours.size();
}

class StartupChartTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
    }
    // Runs the first two ticks of the one-second timer, as the shown main window would.
    void StartUp()
    {
        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
    }
};

TEST_F(StartupChartTest, MainViewPublishesTheDemoChartCentredOnTheShip)
{
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_NE(g_map, nullptr);
    ASSERT_TRUE(g_map->IsInitialized());
    ASSERT_TRUE(g_mini->IsInitialized());
    ASSERT_TRUE(g_serv->IsInitialized());
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded(demohome::kDemoDatabase));
    ASSERT_EQ(Form1->cklDataSet->count(), 1);
    EXPECT_EQ(Form1->cklDataSet->item(0)->text(), QStringLiteral("Demo"));
    EXPECT_EQ(Form1->cklDataSet->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(Form1->btnTide->isEnabled());
    EXPECT_TRUE(Form1->iTimers1->Enabled(1));
    EXPECT_TRUE(Form1->iTimers1->Enabled(4));

    const GeoPoint ship{deg2nrm(demohome::kShipLon), deg2nrm(demohome::kShipLat)};
    EXPECT_EQ(SharedTables.OwnShipPosition, ship);

    // The window settles at its maximised size, the view draws for that size and the panel shows it.
    ASSERT_TRUE(WaitForSettledChart());
    const QImage picture = Form1->MapPanel->grab().toImage();
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("startup_main_view.png")));
    EXPECT_GT(DistinctColours(picture), 3u) << "the panel shows a chart, not a plain fill";

    TPoint at;
    ASSERT_TRUE(g_map->GeoToPoint(&ship, &at));
    TRect client;
    ASSERT_TRUE(g_map->ClientRect(&client));
    EXPECT_EQ(client.right, Form1->MapPanel->width());
    EXPECT_NEAR(at.x, (client.left + client.right) / 2, 2);
    EXPECT_NEAR(at.y, (client.top + client.bottom) / 2, 2);
    EXPECT_LE(g_map->GetScale(), 50000.0) << "zoomed to the best chart scale of the demo cells";
}

// Without a chart kit that takes every viewing group the presets stay empty; a setting changed on the chart
// settings panel then reaches the view when the countdown expires and must not switch the chart off.
TEST_F(StartupChartTest, PanelChangeWithEmptyPresetsKeepsTheChartDrawn)
{
    StartUp(); // the kit is not detected here: the start-up loads no presets
    ASSERT_NE(Form1->pnCSMain, nullptr);
    ASSERT_TRUE(DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset].children.empty());
    ASSERT_TRUE(WaitForSettledChart());

    Form1->pnCSMain->ckCSSoundings->click();
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 2);
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(Form1->displayController.DisplayApplyCountdown, 0)
        << "applied once, not restarted by the apply";

    ASSERT_TRUE(WaitForSettledChart());
    const QImage picture = Form1->MapPanel->grab().toImage();
    picture.save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("startup_after_panel_change.png")));
    EXPECT_GT(DistinctColours(picture), 3u) << "the chart is still drawn";
}

TEST_F(StartupChartTest, NoDatabaseSelectedListsItUncheckedAndOpensNone)
{
    IniFile(home.file(QStringLiteral("Corvana.ini")))
        .WriteBool("SelectedChartDBs", demohome::kDemoDatabase, false);
    StartUp();
    ASSERT_NE(g_MapManager, nullptr);
    EXPECT_FALSE(g_MapManager->IsDatabaseLoaded(demohome::kDemoDatabase));
    ASSERT_EQ(Form1->cklDataSet->count(), 1);
    EXPECT_EQ(Form1->cklDataSet->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Form1->btnTide->isEnabled());
    EXPECT_TRUE(g_map->IsInitialized()) << "the views are initialised without charts";
}

TEST_F(StartupChartTest, OlderSelectionLayoutIsConvertedOnce)
{
    IniFile ini(home.file(QStringLiteral("Corvana.ini")));
    ini.EraseSection("SelectedChartDBs");
    ini.WriteBool("MenuSetup", "chartset_1", true);
    StartUp();
    EXPECT_TRUE(g_MapManager->IsDatabaseLoaded(demohome::kDemoDatabase));
    EXPECT_TRUE(ini.ReadBool("SelectedChartDBs", demohome::kDemoDatabase, false));
    EXPECT_TRUE(ini.ReadBool("MenuSetup", "chartset_1", false)) << "the older keys stay";
}

} // namespace
