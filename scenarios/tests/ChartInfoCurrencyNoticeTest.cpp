// The "Chart information not up-to-date" notice from the engine's own marks of the datasets shown: a missing
// update or a newer edition; nothing is checked without the exchange-set manager.
#include "scenarios/fixture/StartupFixture.h"

#include "devtools/demohome/DemoHome.h"
#include "engine/store/ChartStore.h"
#include "exchangeset/S63Manager.h"
#include "overlays/ChartNotices.h"
#include "settings/HighlightNotices.h"

#include <QDir>

#include <sqlite3.h>

#include <ostream>
#include <string>

namespace {

constexpr int kChartInfoNotice = 10;

struct Case {
    const char* name;
    int missingUpdate;
    int status;
    bool manager;
    bool shown;
};
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ChartInfoCurrencyNoticeTest : public StartupFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
    }
    void TearDown() override
    {
        if (g_s63Manager == &exchangeSets)
            g_s63Manager = nullptr;
        StartupFixture::TearDown();
    }
    // Every dataset of the demo database gets the marks, as an import of the engine would store them.
    void MarkDatasets(int missingUpdate, int status)
    {
        const QString file = QDir(home.path())
                                 .filePath(QStringLiteral("Charts/%1/%2")
                                               .arg(QString::fromLatin1(demohome::kDemoDatabase),
                                                    QString::fromLatin1(ce::ChartStore::kFileName)));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK)
            << file.toStdString();
        const std::string sql = "UPDATE datasets SET missing_update = " + std::to_string(missingUpdate) +
                                ", status = " + std::to_string(status);
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    static bool NoticeShown()
    {
        for (const ChartNotice& n : Form1->chartNotices.Notices())
            if (n.key == kChartInfoNotice && n.visible)
                return true;
        return false;
    }

    S63Manager exchangeSets;
};

TEST_P(ChartInfoCurrencyNoticeTest, FollowsTheEngineMarksOfTheShownDatasets)
{
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(MarkDatasets(c.missingUpdate, c.status));
    g_s63Manager = c.manager ? &exchangeSets : nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    // The main cycle reads the legend rows of the view; the one-second tick takes the notice states from
    // them, and the next redraw of the static layer shows the notice.
    ASSERT_TRUE(TickUntil([] { return !Form1->shownCharts.LegendRows.empty(); }));
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(VrlNoticeStates.ChartInfoNotUpToDate, c.shown);
    if (c.shown) {
        EXPECT_TRUE(TickUntil(NoticeShown));
    }
    for (int i = 0; i < 10; ++i)
        Form1->iTimers1Timer1(nullptr);
    EXPECT_EQ(NoticeShown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Marks, ChartInfoCurrencyNoticeTest,
                         ::testing::Values(Case{"UpToDate", -1, 0, true, false},
                                           Case{"UpdateMissing", 3, 0, true, true},
                                           Case{"NewerEdition", -1, 2, true, true},
                                           Case{"NoExchangeSetManager", 3, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
