// The anti-grounding alerts window in the started program: the ship, driven by sentences on a
// pseudo-terminal, heads for a charted rock of a real cell; the look-ahead finds it, the chart alert rises,
// and a click on the alert in the alert list opens the window with the rock listed and highlighted. A ship
// heading off the charts is told that no chart covers the water ahead.
#include "scenarios/fixture/StartupFixture.h"

#include "alerts/AlarmList.h"
#include "alerts/AlarmManager.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "devtools/shipsim/ShipSentences.h"
#include "engine/controls/XObjectInspector.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "overlays/CM93Inspector.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "safety/AlarmDlg.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <tuple>

namespace {

// The rock of US4MD81M at 38.6325561 N 76.3728569 W (sounding 0.6 m, always under water).
constexpr double kRockLat = 38.6325561;
constexpr double kRockLon = -76.3728569;

bool ChartAlertActive()
{
    return AlarmMgr && std::any_of(AlarmMgr->Alerts.begin(), AlarmMgr->Alerts.end(), [](const TAlarm& a) {
               return a.Active && (a.Id == 257 || a.Id == 538 || a.Id == 1034);
           });
}

class AgndAlarmWindowTest : public StartupFixture {
protected:
    void TearDown() override
    {
        CloseComPorts();
        delete CM93Inspector;
        delete AlarmDlg;
        delete AlarmList;
        AlarmList = nullptr;
        StartupFixture::TearDown();
    }
    // The demo folder with the sensor on the pseudo-terminal, the cell in a database of its own, a deep
    // ship's safety values and the view over the start.
    void PrepareHome(const QString& cell, double lat, double lon)
    {
        PrepareDemoHomeWithSensor(pty.SlavePath());
        const QString folder = QDir(home.path()).filePath(QStringLiteral("Charts/Noaa"));
        {
            std::string error;
            std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true, &error);
            ASSERT_TRUE(store) << error;
            ce::Importer importer(*store);
            for (const ce::ImportResult& r : importer.Import(cell))
                ASSERT_FALSE(r.Refused()) << r.Summary();
        }
        ASSERT_TRUE(ce::DatabaseRegistry::Install("Noaa", folder, 1));
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteBool("SelectedChartDBs", "Noaa", true);
        RestoreDisplayPresets();
        const QString file = home.file(QStringLiteral("dta4.res"));
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.secondary_track_count = 1;
        record.secondary_track[0].lon = deg2nrm(lon);
        record.secondary_track[0].lat = deg2nrm(lat);
        record.draught = 50;
        record.safety = 10;
        record.safety_depth = 10;
        ASSERT_TRUE(WriteSettingsFile(file, record));
    }
    PseudoTerminal pty;
};

TEST_F(AgndAlarmWindowTest, RockAheadIsListedAlertedAndHighlighted)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US4MD81M/US4MD81M.000");
    ASSERT_TRUE(pty.IsValid());
    // 0.3 NM west of the rock, heading for it at 10 kn.
    const double startLon = kRockLon - 0.3 / 60.0 / std::cos(kRockLat * M_PI / 180.0);
    ASSERT_NO_FATAL_FAILURE(PrepareHome(cell, kRockLat, startLon));
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    new TAlarmDlg(); // after the main window, as the program creates its windows
    new TCM93Inspector();
    if (!AlarmList) {
        AlarmList = new TAlarmList(); // as the program creates it
        AlarmDlg->LinkAlertList(*AlarmList);
    }
    ASSERT_TRUE(g_MapManager->IsDatabaseLoaded("Noaa"));
    TForm1& f = *Form1;

    // The look-ahead searches while the ship moves: it steps to and fro a second's run from the start, so
    // that the rock stays ahead however long the search takes.
    const shipsim::ShipState start{startLon, kRockLat, 90.0, 10.0, 90.0};
    const shipsim::ShipState ahead = shipsim::Advance(start, 1.0);
    std::time_t t = std::time(nullptr);
    int cycles = 0;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            if (++cycles % 20 == 0) {
                EXPECT_TRUE(pty.Write(shipsim::Sentences(cycles % 40 == 0 ? start : ahead, ++t)));
            }
            f.iTimers1Timer1(nullptr);
            return ChartAlertActive() && !AlarmDlg->ownShipDangerList.empty();
        },
        60000))
        << "contour results " << AlarmDlg->ownShipContourList.size() << ", dangers "
        << AlarmDlg->ownShipDangerList.size();
    EXPECT_FALSE(AlarmDlg->isVisible()) << "the results wait for the window";

    // The alert list, and in it a click on the chart alert, opens the window on the look-ahead results.
    QTest::mouseClick(f.btnAlert, Qt::LeftButton);
    ASSERT_TRUE(AlarmList->isVisible());
    const std::vector<TAlarm>& alerts = AlarmList->Shown();
    const auto chart = std::find_if(alerts.begin(), alerts.end(), [](const TAlarm& a) {
        return a.Id == 257 || a.Id == 538 || a.Id == 1034;
    });
    ASSERT_NE(chart, alerts.end());
    const int alertRow = static_cast<int>(chart - alerts.begin());
    const QRect alertRect = AlarmList->Grid->visualItemRect(AlarmList->Grid->item(alertRow, 1));
    QTest::mouseClick(AlarmList->Grid->viewport(), Qt::LeftButton, {}, alertRect.center());
    ASSERT_TRUE(AlarmDlg->isVisible());
    EXPECT_EQ(AlarmDlg->resultSource, 0);
    EXPECT_FALSE(AlarmList->isVisible()) << "the window takes the alert list's place";
    EXPECT_FALSE(AlarmDlg->PanelRouteWalk->isVisible());

    // The rock among the rows, without leg prefix, with its cell's database.
    int rockRow = 0;
    for (int r = 1; r <= AlarmDlg->Grid->rowCount(); ++r)
        if (AlarmDlg->Grid->item(r - 1, 0)->text() == QLatin1String("Underwater/awash rock"))
            rockRow = r;
    ASSERT_GT(rockRow, 0);
    EXPECT_EQ(AlarmDlg->Grid->item(rockRow - 1, 2)->text(), QStringLiteral("Noaa"));
    // Contour results come first, as handed over.
    const std::size_t contours = AlarmDlg->ownShipContourList.size();
    for (std::size_t i = 0; i < AlarmDlg->shownList.size(); ++i)
        EXPECT_EQ(AlarmDlg->shownList[i].isContourResult, i < contours);
    // Row 1 is highlighted on showing; a left click on the rock highlights the rock.
    EXPECT_EQ(g_map->SelectedObject(), AlarmDlg->shownList.front().objectId);
    const QRect rockRect = AlarmDlg->Grid->visualItemRect(AlarmDlg->Grid->item(rockRow - 1, 0));
    QTest::mouseClick(AlarmDlg->Grid->viewport(), Qt::LeftButton, {}, rockRect.center());
    EXPECT_EQ(g_map->SelectedObject(), AlarmDlg->shownList[static_cast<std::size_t>(rockRow - 1)].objectId);
    EXPECT_EQ(AlarmDlg->currentLeg, -1);
    // The inspector shows the rock alone, with its attributes, and without the legend button.
    ASSERT_TRUE(CM93Inspector->isVisible());
    EXPECT_TRUE(CM93Inspector->singleObjectMode);
    ASSERT_EQ(CM93Inspector->XObjectInspector1->ObjectCount(), 1u);
    EXPECT_EQ(CM93Inspector->XObjectInspector1->topLevelItem(0)->text(1), QStringLiteral("UWTROC"));
    EXPECT_GT(CM93Inspector->XObjectInspector1->topLevelItem(0)->childCount(), 0);
    EXPECT_LT(CM93Inspector->PanelOptions->width(),
              CM93Inspector->sbValDescript->width() + CM93Inspector->sbLegend->width());
    ASSERT_TRUE(WaitForSettledChart());
    AlarmDlg->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("agnd_alerts_window.png")));
    f.grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("agnd_alerts_rock_on_chart.png")));

    // The list gave its place to the window and released the alert button: one press shows the list again,
    // which takes the window's place; the highlight goes with the window.
    EXPECT_FALSE(f.btnAlert->isChecked());
    QTest::mouseClick(f.btnAlert, Qt::LeftButton);
    EXPECT_TRUE(AlarmList->isVisible());
    EXPECT_FALSE(AlarmDlg->isVisible());
    EXPECT_FALSE(CM93Inspector->isVisible());
    EXPECT_EQ(g_map->SelectedObject(), GUID{});

    // An area alert in the list opens the inspector on the chart object behind it.
    const TDangerObject rock = AlarmDlg->shownList[static_cast<std::size_t>(rockRow - 1)];
    AlarmTargetKey key{};
    std::memcpy(key.data(), &rock.objectId, key.size());
    AlarmMgr->Raise(2033, 1033, "Underwater/awash rock", &key, rock.databaseName);
    f.UpdateAlarmState();
    const std::vector<TAlarm>& listed = AlarmList->Shown();
    const auto area =
        std::find_if(listed.begin(), listed.end(), [](const TAlarm& a) { return a.Id == 1033; });
    ASSERT_NE(area, listed.end());
    const QRect areaRect =
        AlarmList->Grid->visualItemRect(AlarmList->Grid->item(static_cast<int>(area - listed.begin()), 1));
    const auto viewState = [] {
        double scale = 0.0, rotation = 0.0;
        std::int32_t lon = 0, lat = 0;
        g_map->GetState(&scale, &lon, &lat, &rotation, nullptr);
        return std::make_tuple(scale, lon, lat);
    };
    const auto before = viewState();
    QTest::mouseClick(AlarmList->Grid->viewport(), Qt::LeftButton, {}, areaRect.center());
    ASSERT_TRUE(CM93Inspector->isVisible());
    ASSERT_EQ(CM93Inspector->XObjectInspector1->ObjectCount(), 1u);
    EXPECT_EQ(CM93Inspector->XObjectInspector1->topLevelItem(0)->text(1), QStringLiteral("UWTROC"));
    // The inspector alone shows it: the chart neither moves nor changes its selection.
    EXPECT_EQ(viewState(), before);
    EXPECT_EQ(g_map->SelectedObject(), GUID{});
    EXPECT_TRUE(mainWindowState.KeepHighlight);
    f.iTimers1Timer1(nullptr);
    EXPECT_FALSE(mainWindowState.KeepHighlight) << "the main cycle clears it";
}

// Heading out of the demo charts (the approach cell ends at 10.76 E): the look-ahead finds nothing beyond
// the edge, and says that no chart covers that water, in the alert list and in the alerts window.
TEST_F(AgndAlarmWindowTest, HeadingOffTheChartsIsAlerted)
{
    ASSERT_TRUE(pty.IsValid());
    PrepareDemoHomeWithSensor(pty.SlavePath());
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    new TAlarmDlg();
    new TCM93Inspector();
    if (!AlarmList) {
        AlarmList = new TAlarmList();
        AlarmDlg->LinkAlertList(*AlarmList);
    }
    TForm1& f = *Form1;
    const auto uncharted = [] {
        return AlarmMgr && std::any_of(AlarmMgr->Alerts.begin(), AlarmMgr->Alerts.end(), [](const TAlarm& a) {
                   return a.Active && a.Text == "No chart coverage";
               });
    };
    const shipsim::ShipState start{10.755, 58.90, 90.0, 10.0, 90.0};
    const shipsim::ShipState ahead = shipsim::Advance(start, 1.0);
    std::time_t t = std::time(nullptr);
    int cycles = 0;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            if (++cycles % 20 == 0) {
                EXPECT_TRUE(pty.Write(shipsim::Sentences(cycles % 40 == 0 ? start : ahead, ++t)));
            }
            f.iTimers1Timer1(nullptr);
            return uncharted();
        },
        60000));
    AlarmDlg->resultSource = 0;
    AlarmDlg->show();
    QStringList rows;
    for (int r = 0; r < AlarmDlg->Grid->rowCount(); ++r)
        rows << AlarmDlg->Grid->item(r, 0)->text();
    EXPECT_TRUE(rows.contains(QStringLiteral("No chart coverage"))) << rows.join(" | ").toStdString();
}

} // namespace
