// The information overlay in the running program: the update monitor finds the overlay set in the folder
// it was last loaded from and offers it; one click builds it into the SENC database "AIO" on the loader's
// processing page, which closes when done; the chart then knows the overlay's cells and nothing is offered
// again.
#include "mainwindow/MessagePanel.h"
#include "chartengine/MapView.h"
#include "chartloader/ChartUpdateMonitor.h"
#include "chartloader/tests/OverlayTestSet.h"
#include "windows/chartloader/ChartUpdateOffer.h"
#include "windows/chartloader/TCIMainWin.h"
#include "exchangeset/S57Contents.h"
#include "platform/vcl/MessageBox.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/OstrelS63Manager.h"
#include "senc/SdkVersions.h"
#include "state/MainIniValues.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

class AioUpdateMonitorTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        savedSdkVersion = sdkVersions.SdkVersionCode;
    }
    void TearDown() override
    {
        delete CIMainWin;
        StartupFixture::TearDown();
        sdkVersions.SdkVersionCode = savedSdkVersion;
    }
    int savedSdkVersion = 0;
};

} // namespace

TEST_F(AioUpdateMonitorTest, TheMonitorOffersTheOverlayOfTheLastFolderAndOneClickBuildsIt)
{
    const auto sa = s63test::MakeKey();
    const auto server = s63test::MakeKey();
    s63set::PrepareSystem(home.path().toStdString(), sa.get());
    const std::string overlay = s63set::SignedOverlaySet(home.file("aio").toStdString(), server.get(), sa.get());
    // The start-up finds the chart-service tools of the program folder.
    DetectSdkVersions();
    CIMainWin = new TCIMainWin();
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(CIMainWin->ostrelS63Manager && CIMainWin->ostrelS63Manager->m_BuilderAvailable);
    TForm1& f = *Form1;
    // Where the overlay was loaded from last time.
    MainIniValues.LatestAioLoadPath = overlay;

    // The hourly monitor from the main window's second tick, then the ten-second look for its notice.
    f.chartUpdateCountdowns.MonitorSeconds = 1;
    f.ChartLoadingSecondTick();
    ASSERT_TRUE(testsupport::WaitUntil([] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ChartUpdateMonitorThread::RunningUpdateMonitors == 0;
    }));
    QCoreApplication::processEvents();
    f.chartUpdateCountdowns.NoticeSeconds = 1;
    f.ChartLoadingSecondTick();
    ASSERT_TRUE(f.IsMessagePanelVisible());
    EXPECT_EQ(f.messagePanel.MessagePanelKind, kMessageChartUpdates);
    EXPECT_EQ(f.PanelMessageLine1->text(), QStringLiteral("Updates found for AIO."));
    EXPECT_EQ(f.PanelMessageLine2->text(), QStringLiteral("Load charts to AIO now?"));
    f.grab().save(QDir(testsupport::TestOutputDir()).filePath("aio_update_offer.png"));

    // One click: the loader opens on the folder and builds the overlay without asking, then offers Close.
    QTest::mouseClick(f.PanelMessageButton1, Qt::LeftButton);
    EXPECT_FALSE(f.IsMessagePanelVisible());
    ASSERT_TRUE(CIMainWin->isVisible());
    ASSERT_EQ(CIMainWin->PageControlMain->currentWidget(), CIMainWin->TabProcessing);
    ASSERT_TRUE(testsupport::WaitUntil([] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !CIMainWin->TimerOstrelLoad->isActive();
    }));
    EXPECT_EQ(CIMainWin->LabelETA->text(), QStringLiteral("Completed successfully"))
        << CIMainWin->MemoProcessing->toPlainText().toStdString();
    EXPECT_EQ(CIMainWin->ButtonProcessingStop->text(), QStringLiteral("Close"));
    EXPECT_TRUE(CIMainWin->ostrelS63Manager->IsDatabaseInstalled("AIO"));
    CIMainWin->grab().save(QDir(testsupport::TestOutputDir()).filePath("aio_one_click_built.png"));
    QTest::mouseClick(CIMainWin->ButtonProcessingStop, Qt::LeftButton);
    EXPECT_FALSE(CIMainWin->isVisible());

    // The chart took the new overlay back and knows its cells: the next hourly look finds nothing to offer.
    EXPECT_TRUE(g_map->AIOAvailable());
    EXPECT_FALSE(g_map->AIOVerifyData().empty());
    f.chartUpdateCountdowns.MonitorSeconds = 1;
    f.ChartLoadingSecondTick();
    ASSERT_TRUE(testsupport::WaitUntil([] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ChartUpdateMonitorThread::RunningUpdateMonitors == 0;
    }));
    QCoreApplication::processEvents();
    f.chartUpdateCountdowns.NoticeSeconds = 1;
    f.ChartLoadingSecondTick();
    EXPECT_FALSE(f.IsMessagePanelVisible()) << f.PanelMessageLine1->text().toStdString();
}
