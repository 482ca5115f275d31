// The Chart Loader window's start-up report, page choice, sizing and closing.
#include "chartloader/TCIMainWin.h"

#include "chartloader/ChartLoadProgress.h"
#include "devtools/testsupport/TestSupport.h"
#include "exchangeset/S63Manager.h"
#include "platform/chartengine/ChartEngineClasses.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window inside its own temporary program folder. `home` is a member, so it
// exists before SetUp builds the window and is removed only after TearDown has deleted it.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        window = new TCIMainWin();
        CIMainWin = window;
        window->Init();
    }
    void TearDown() override { delete window; }

    testsupport::TempProgramFolder home;
    TCIMainWin* window = nullptr;
};

} // namespace

TEST_F(Lifecycle, MissingCertificatesAreReportedOnTheMessagePage)
{
    // These are assertions that end the test, since the checks below make sense only once Init has
    // created the S-63 objects.
    ASSERT_NE(g_s63ProgressData, nullptr);
    ASSERT_NE(g_s63Manager, nullptr);
    EXPECT_FALSE(window->InitFailed);
    // The comparison is exact: the report must hold this one result and its line end, so a second
    // message in the label would fail the test.
    EXPECT_EQ(window->LabelMessage->text().toStdString(), S63Manager::ResultText(-25) + "\n");
    EXPECT_EQ(window->PageControlMainSub->currentWidget(), window->TabCertificates);
    // Init has already chosen the certificates page; the choice between message and main page is
    // checked only after show. The button check also needs the window shown, as a child of a
    // hidden window does not count as visible.
    window->show();
    EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabMessage);
    EXPECT_TRUE(window->ButtonMessageOk->isVisible());
    window->ButtonMessageOk->click();
    EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
    // Hiding clears the report, so the next show opens on the main page.
    window->hide();
    EXPECT_TRUE(window->LabelMessage->text().isEmpty());
    window->show();
    EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabMain);
    EXPECT_EQ(window->PageControlMainSub->currentWidget(), window->TabLoadCharts);
}

TEST_F(Lifecycle, LoadPageKeepsItsSizeAndTheLogPageOnlyGrows)
{
    window->show();
    // The start-up report opens the message page, so it is dismissed first to reach the main page
    // and its sub-pages.
    window->ButtonMessageOk->click();
    window->PageControlMainSub->setCurrentWidget(window->TabLoadCharts);
    window->resize(1015, 600);
    // On the load page the requested height of 600 is turned down and 399 stays.
    EXPECT_EQ(window->size(), QSize(1015, 399));
    window->PageControlMainSub->setCurrentWidget(window->TabLogs);
    window->resize(1015, 600);
    EXPECT_EQ(window->size(), QSize(1015, 600));
    window->resize(900, 300);
    // On the log page 600 was accepted, but 1015 by 399 is the lower limit: 900 by 300 is raised
    // in both directions.
    EXPECT_EQ(window->size(), QSize(1015, 399));
}

TEST_F(Lifecycle, ClosingIsRefusedWhileAJobRuns)
{
    window->show();
    window->PageControlMain->setCurrentWidget(window->TabProcessing);
    // The caption of the stop button tells whether a job still runs. Both "ABORT" and "Aborted"
    // must keep the window open, the second because an aborted job has not yet reached "Return".
    for (const char* caption : {"ABORT", "Aborted"}) {
        window->ButtonProcessingStop->setText(caption);
        // close() delivers the close event before it returns, so visibility can be checked
        // straight away.
        window->close();
        EXPECT_TRUE(window->isVisible()) << caption;
    }
    window->ButtonProcessingStop->setText("Return");
    window->close();
    EXPECT_FALSE(window->isVisible());
}
