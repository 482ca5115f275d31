// Query mode while alerts wait: a click on the chart is first the operator's alert key. The first click
// shows the alert list, the next ones acknowledge the alerts in it one by one, the one after that closes
// the list, and only then does a click report the chart objects under the cursor.
#include "alerts/AlarmList.h"
#include "alerts/AlertStep.h"
#include "common/ScaleControls.h"
#include "overlays/ManagerEvents.h"
#include "scenarios/fixture/StartupFixture.h"
#include "userdb/ChartPick.h"

#include <QDir>
#include <QTest>
#include <QToolButton>

namespace {

class QueryAlertKeyTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        previousList = AlarmList;
        AlarmList = &list;
    }
    void TearDown() override
    {
        AlarmList = previousList;
        StartupFixture::TearDown();
    }
    static int Unacknowledged()
    {
        int alarms = 0, warnings = 0, cautions = 0, unacknowledged = 0;
        AlarmMgr->CountAlerts(&alarms, &warnings, &cautions, &unacknowledged);
        return unacknowledged;
    }
    // A click in the middle of the chart window, the alert displays refreshed after it as the main cycle
    // does.
    static void ClickChart()
    {
        const QPoint at(Form1->MapBox->width() / 2, Form1->MapBox->height() / 2);
        QTest::mouseMove(Form1->MapBox, at + QPoint(1, 1));
        QTest::mouseMove(Form1->MapBox, at);
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
        ASSERT_TRUE(TickUntil([] { return !ManagerEvents.AlarmStatePending; }));
    }

    TAlarmList list;
    TAlarmList* previousList = nullptr;
};

TEST_F(QueryAlertKeyTest, ClicksShowAndAcknowledgeWaitingAlertsBeforeTheReport)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_NE(AlarmMgr, nullptr);
    // What the start-up raised (sensors missing) is dealt with first.
    ASSERT_TRUE(TickUntil([] { return !ManagerEvents.AlarmStatePending; }));
    for (int press = 0; press < 10 && HandleAlertKey(true, false, 0); ++press)
        ASSERT_TRUE(TickUntil([] { return !ManagerEvents.AlarmStatePending; }));
    ASSERT_EQ(Unacknowledged(), 0);
    ASSERT_FALSE(list.isVisible());

    AlarmMgr->Raise(1257, 257); // an alarm
    AlarmMgr->Raise(1550, 550); // a warning
    ASSERT_TRUE(TickUntil([] { return !ManagerEvents.AlarmStatePending; }));
    ASSERT_EQ(Unacknowledged(), 2);
    QTest::mouseClick(Form1->QueryBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->QueryBtn->isChecked());
    ChartPick.LastChartPick = {};

    // The first click shows the waiting alerts and acknowledges none.
    ASSERT_NO_FATAL_FAILURE(ClickChart());
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(Unacknowledged(), 2);
    list.grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("alert_list_query_click.png")));
    // Each next click acknowledges the most urgent alert of the list shown.
    ASSERT_NO_FATAL_FAILURE(ClickChart());
    EXPECT_EQ(Unacknowledged(), 1);
    EXPECT_TRUE(list.isVisible());
    ASSERT_NO_FATAL_FAILURE(ClickChart());
    EXPECT_EQ(Unacknowledged(), 0);
    EXPECT_TRUE(list.isVisible());
    list.grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("alert_list_acknowledged.png")));
    EXPECT_TRUE(ChartPick.LastChartPick.caption.empty()) << "no report while the alerts are dealt with";
    // With everything acknowledged the click closes the list; the next one is the query.
    ASSERT_NO_FATAL_FAILURE(ClickChart());
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(ChartPick.LastChartPick.caption.empty());
    // (A sensor alert the start-up raises late is dealt with the same way first.)
    for (int click = 0; click < 5 && ChartPick.LastChartPick.caption.empty(); ++click)
        ASSERT_NO_FATAL_FAILURE(ClickChart());
    EXPECT_EQ(Unacknowledged(), 0);
    EXPECT_EQ(ChartPick.LastChartPick.caption.rfind("Cursor pick report at", 0), 0u)
        << ChartPick.LastChartPick.caption;
}

} // namespace
