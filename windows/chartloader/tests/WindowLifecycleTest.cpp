// The Chart Loader window's start-up report, page choice, sizing and closing.
#include "windows/chartloader/TCIMainWin.h"

#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "exchangeset/LoadProgress.h"
#include "exchangeset/S63Manager.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// gtest builds a fresh fixture for each test, so a page, caption or size set in one test can't
// reach the next.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        window = new TCIMainWin();
        // The global is set before Init, so that code reaching the window through it during
        // start-up finds this one.
        CIMainWin = window;
        window->Init();
    }
    void TearDown() override { delete window; }

    // As a member it is made before SetUp and destroyed after TearDown, so the folder outlasts the
    // window.
    testsupport::TempProgramFolder home;
    TCIMainWin* window = nullptr;
};

} // namespace

TEST_F(Lifecycle, MissingCertificatesAreReportedOnTheMessagePage)
{
    ASSERT_NE(window->LoadProgress.g_s63ProgressData, nullptr);
    ASSERT_NE(g_s63Manager, nullptr);
    EXPECT_FALSE(window->InitFailed);
    // The report is the result text with a line feed added, so the expected string needs it too.
    EXPECT_EQ(window->LabelMessage->text().toStdString(), S63Manager::ResultText(-25) + "\n");
    // The certificates page is already chosen beneath the message page, so OK leads straight to
    // it.
    EXPECT_EQ(window->PageControlMainSub->currentWidget(), window->TabCertificates);
    window->show();
    EXPECT_EQ(window->PageControlMain->currentWidget(), window->TabMessage);
    // isVisible is true only once the parents are shown too, so this check has to follow show().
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

// On the load page 1015 x 600 falls back to a height of 399. The log page keeps 600, but raises
// 900 x 300 to 1015 x 399.
TEST_F(Lifecycle, LoadPageKeepsItsSizeAndTheLogPageOnlyGrows)
{
    window->show();
    window->ButtonMessageOk->click();
    window->PageControlMainSub->setCurrentWidget(window->TabLoadCharts);
    window->resize(1015, 600);
    EXPECT_EQ(window->size(), QSize(1015, 399));
    window->PageControlMainSub->setCurrentWidget(window->TabLogs);
    window->resize(1015, 600);
    EXPECT_EQ(window->size(), QSize(1015, 600));
    window->resize(900, 300);
    EXPECT_EQ(window->size(), QSize(1015, 399));
}

TEST_F(Lifecycle, TheLoadPageShowsTheFolderTreeInTheDisplayFonts)
{
    window->show();
    window->ButtonMessageOk->click();
    // The detour over the log page makes the load page open through a page change, and the fonts
    // are read after that.
    window->PageControlMainSub->setCurrentWidget(window->TabLogs);
    window->PageControlMainSub->setCurrentWidget(window->TabLoadCharts);
    const QFont entries = window->DirListCD->font();
    EXPECT_EQ(entries.family(), "Arial Narrow");
    EXPECT_EQ(entries.pointSize(), 12);
    const QFont header = window->DirListCD->header()->font();
    EXPECT_EQ(header.family(), "Haettenschweiler");
    EXPECT_EQ(header.pointSize(), 18);
    EXPECT_TRUE(header.bold());
    window->grab().save(QDir(testsupport::TestOutputDir()).filePath("chartloader-folder-tree-fonts.png"));
}

// No job is started: the button's caption alone stands for its state. "ABORT" and "Aborted" keep
// the window open, "Return" lets it close.
TEST_F(Lifecycle, ClosingIsRefusedWhileAJobRuns)
{
    window->show();
    window->PageControlMain->setCurrentWidget(window->TabProcessing);
    for (const char* caption : {"ABORT", "Aborted"}) {
        window->ButtonProcessingStop->setText(caption);
        window->close();
        EXPECT_TRUE(window->isVisible()) << caption;
    }
    window->ButtonProcessingStop->setText("Return");
    window->close();
    EXPECT_FALSE(window->isVisible());
}
