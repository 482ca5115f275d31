// "Refer to paper charts": raised while the main view's picture shows a chart that is not an ENC (a cell of
// no official producer), cleared once only ENCs are shown; "Refer to paper charts or S52 presentation"
// while the chart is shown in another presentation than S-52.
#include "scenarios/fixture/StartupFixture.h"

#include "alerts/AlarmManager.h"
#include "chartlibrary/ChartDataState.h"
#include "common/ScaleControls.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatasetRecord.h"
#include "state/MainIniValues.h"
#include "state/SetupParameters.h"

#include <QAbstractButton>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int kPaperChartAlert = 1026;
constexpr int kPresentationAlert = 1027;
// The demo's approach cell, on screen at the start.
constexpr const char* kApproachCell = "XX4DEMO1";

class PaperChartAlertTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
    }

    // Rewrites the cell of the demo database as one of no official producer (agency 65535).
    void MarkCellUnofficial(const std::string& cell)
    {
        std::string error;
        const auto store = ce::ChartStore::Open(home.file(QStringLiteral("Charts/Demo")), false, &error);
        ASSERT_TRUE(store) << error;
        const auto row = store->DatasetByCell(cell);
        ASSERT_TRUE(row);
        ce::DatasetWrite write;
        write.dataset = *row;
        auto record = ce::DatasetRecord::Decode(row->record.data(), row->record.size());
        ASSERT_TRUE(record);
        record->sourceAgency = 0xFFFF;
        write.dataset.record = record->Encode();
        for (const ce::FeatureRow& f : store->FeaturesOfDataset(row->key))
            write.features.push_back({f.guid, f.objl, f.geomKind, f.prim, f.grup, f.scamin, f.flags,
                                      f.previousUpdate, f.recordVersion, f.attributes, f.metrics, f.hasBounds,
                                      f.bounds});
        write.relations = store->RelationsOfDataset(row->key);
        write.versions = store->VersionsOfCell(cell);
        write.featureVersions = store->FeatureVersionsOfCell(cell);
        ASSERT_TRUE(store->ReplaceDataset(write, &error)) << error;
    }

    static bool PaperChartAlertActive()
    {
        std::vector<TAlarm> alerts;
        AlarmMgr->CopyList(&alerts);
        return std::any_of(alerts.begin(), alerts.end(),
                           [](const TAlarm& a) { return a.Id == kPaperChartAlert && a.Active; });
    }
};

TEST_F(PaperChartAlertTest, OnlyEncsOnScreenGiveNoAlert)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_FALSE(Form1->shownCharts.LegendRows.empty());
    for (const TMapLegendData& row : Form1->shownCharts.LegendRows)
        EXPECT_TRUE(row.isEnc) << row.cellName;
    EXPECT_EQ(Form1->shownCharts.ChartDataState, kChartDataEnc);
    EXPECT_FALSE(PaperChartAlertActive());
    Form1->ApplyDisplaySettings();
    EXPECT_FALSE(PaperChartAlertActive());
}

TEST_F(PaperChartAlertTest, NonEncChartOnScreenRaisesTheAlertUntilTheChartMovesOff)
{
    ASSERT_NO_FATAL_FAILURE(MarkCellUnofficial(kApproachCell));
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    const auto approach = std::find_if(
        Form1->shownCharts.LegendRows.begin(), Form1->shownCharts.LegendRows.end(),
        [](const TMapLegendData& r) { return r.cellName.find(kApproachCell) != std::string::npos; });
    ASSERT_NE(approach, Form1->shownCharts.LegendRows.end());
    EXPECT_FALSE(approach->isEnc);
    EXPECT_EQ(approach->databaseName, demohome::kDemoDatabase);
    EXPECT_EQ(Form1->shownCharts.ChartDataState, kChartDataNonEnc);
    EXPECT_TRUE(PaperChartAlertActive());
    Form1->ApplyDisplaySettings();
    EXPECT_TRUE(PaperChartAlertActive());

    // The operator lets the chart go from the ship and moves it to open sea far from every cell: no chart
    // data, no alert.
    QAbstractButton* autoButton = MainIniValues.UseToolBar2 ? Form1->AutoBtn2 : Form1->AutoBtn;
    if (autoButton->isChecked())
        QTest::mouseClick(autoButton, Qt::LeftButton);
    ASSERT_FALSE(ChartFollow.autoOn);
    const GeoPoint far{deg2nrm(-30.0), deg2nrm(40.0)};
    ASSERT_TRUE(g_map->SetCentre(&far));
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_TRUE(Form1->shownCharts.LegendRows.empty());
    EXPECT_EQ(Form1->shownCharts.ChartDataState, kChartDataNone);
    EXPECT_FALSE(PaperChartAlertActive());
}

TEST_F(PaperChartAlertTest, AnotherPresentationThanS52RaisesItsAlertUntilS52IsBack)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_FALSE(AlertActive(kPresentationAlert));
    Form1->ToolDlg->setCurrentWidget(Form1->TabChart);

    // INT 1 on the chart page: the chart is drawn again in it, and the alert tells the mariner.
    QTest::mouseClick(Form1->btnInt1, Qt::LeftButton);
    ASSERT_EQ(static_cast<int>(SetupParameters.pres_mode), 1);
    EXPECT_TRUE(TickUntil([] { return AlertActive(kPresentationAlert); }));
    EXPECT_EQ(Form1->shownCharts.ChartDataState, kChartDataNonS52);
    EXPECT_FALSE(PaperChartAlertActive()) << "the charts shown are ENCs";

    // Back to S 52: the alert goes.
    QTest::mouseClick(Form1->btnS52, Qt::LeftButton);
    ASSERT_EQ(static_cast<int>(SetupParameters.pres_mode), 0);
    EXPECT_TRUE(TickUntil([] { return !AlertActive(kPresentationAlert); }));
    EXPECT_EQ(Form1->shownCharts.ChartDataState, kChartDataEnc);
}

} // namespace
