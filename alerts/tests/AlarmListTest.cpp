// The alert list window: rows newest first, times on the computer's clock, status, colours, height.
#include "alerts/AlarmList.h"
#include "alerts/AlertColours.h"
#include "alerts/tests/AlarmTestSupport.h"
#include "sensors/SensorDataAge.h"
#include "state/SetupParameters.h"

#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using alerttest::AlarmTest;

// Adds a list window to the alert fixture and publishes it through the global AlarmList, as the
// program expects to find it.
class AlarmListTest : public AlarmTest {
protected:
    AlarmListTest()
    {
        list_ = std::make_unique<TAlarmList>();
        AlarmList = list_.get();
    }
    ~AlarmListTest() override { list_.reset(); }
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = list_->Grid->item(row, column);
        return item ? item->text() : QString();
    }
    void At(int hour, int minute, int second)
    {
        // Times are days with a fraction: 10:00:01 is 36001 seconds, so 46000 + 36001 / 86400.
        now_ = 46000.0 + (hour * 3600 + minute * 60 + second) / 86400.0;
    }
    std::unique_ptr<TAlarmList> list_;
};

TEST_F(AlarmListTest, NewestFirstOnTheComputersClock)
{
    SetupParameters.time_zone = 6; // ship's clock 60 minutes ahead
    At(10, 0, 1);
    manager_.Raise(1259, 259);
    At(10, 0, 5);
    manager_.Raise(1524, 524, "Restricted area");
    At(10, 0, 9);
    manager_.Raise(1025, 1025);
    list_->show();
    EXPECT_EQ(list_->windowTitle(), "Alert list");
    EXPECT_EQ(list_->Grid->horizontalHeaderItem(0)->text(), "Time");
    EXPECT_EQ(list_->Grid->horizontalHeaderItem(1)->text(), "Alert");
    EXPECT_EQ(list_->Grid->horizontalHeaderItem(2)->text(), "Status");
    ASSERT_EQ(list_->Grid->rowCount(), 3);
    // The alert raised last stands in row 0, and its ship's time 10:00:09 less the 60 minutes is
    // 09:00:09.
    EXPECT_EQ(Cell(0, 0), "09:00:09");
    EXPECT_EQ(Cell(1, 0), "09:00:05");
    EXPECT_EQ(Cell(2, 0), "09:00:01");
    EXPECT_EQ(Cell(1, 1), "Restricted area");
    // No text was given to Raise, so the one from the definition appears.
    EXPECT_EQ(Cell(2, 1), "Ship CPA");
    EXPECT_EQ(Cell(2, 2), "Active");
}

// Covers a silenced alarm beside a rectified warning, then the colour rules on copies of that
// warning, and last the refresh after an acknowledgement.
TEST_F(AlarmListTest, StatusAndColoursFollowTheAlerts)
{
    manager_.Raise(1259, 259);
    manager_.SilenceAll();
    Advance(1);
    manager_.Raise(1524, 524, "area");
    manager_.Clear(1524, 524); // rectified, still waiting for acknowledgement
    list_->UpdateList();
    ASSERT_EQ(list_->Shown().size(), 2u);
    // A rectified alert is neither active nor silenced, and its status cell stays empty.
    EXPECT_EQ(Cell(0, 2), "");
    EXPECT_EQ(Cell(1, 2), "Silenced");

    // This refers into the list's own rows, so it must not be used after the next UpdateList.
    const TAlarm& warning = list_->Shown()[0];
    const AlertColourPair phase0 = AlertRowColours(warning, 0);
    const AlertColourPair phase1 = AlertRowColours(warning, 1);
    EXPECT_NE(phase0.background, phase1.background); // blinking
    TAlarm acked = warning;
    acked.Acknowledged = true;
    EXPECT_NE(AlertRowColours(acked, 0).background, phase0.background);
    // An acknowledged alert has the same background in both phases, which means it does not blink.
    EXPECT_EQ(AlertRowColours(acked, 0).background, AlertRowColours(acked, 1).background);
    // The copy is still unacknowledged, yet the caution priority alone settles its colour.
    TAlarm caution = warning;
    caution.Priority = 1;
    EXPECT_EQ(AlertRowColours(caution, 0).background, CautionColours().background);
    list_->SetBlinkPhase(1);
    EXPECT_EQ(list_->BlinkPhase(), 1);

    // The list follows a change of the alerts at its next refresh.
    manager_.Acknowledge(1524, 524);
    // The warning was already rectified, so acknowledging it removed it and only the alarm
    // remains; the refresh also puts the blink back to phase 0.
    list_->UpdateList();
    ASSERT_EQ(list_->Shown().size(), 1u);
    EXPECT_EQ(list_->Shown()[0].Id, 259);
    EXPECT_EQ(list_->BlinkPhase(), 0);
}

// Up to seven rows share the height 212, and each further row adds 25: 8 rows give 237 and 9 give
// 262. The window allows for one row more than it has alerts, so seven alerts already need 237.
TEST_F(AlarmListTest, HeightGrowsFromEightRows)
{
    EXPECT_EQ(AlertListHeight(2), 212);
    EXPECT_EQ(AlertListHeight(7), 212);
    EXPECT_EQ(AlertListHeight(8), 237);
    EXPECT_EQ(AlertListHeight(9), 262);
    for (int i = 0; i < 7; ++i) {
        // Different keys make separate alerts out of one identifier.
        manager_.Raise(2000 + i, 1025);
        Advance(1);
    }
    list_->UpdateList();
    EXPECT_EQ(list_->height(), 237);
    manager_.Raise(2100, 1025);
    list_->UpdateList();
    EXPECT_EQ(list_->height(), 262);
}

TEST_F(AlarmListTest, EmptyListKeepsOneBlankRow)
{
    list_->UpdateList();
    // The blank row keeps the grid from vanishing, and the height stays at its minimum.
    EXPECT_EQ(list_->Grid->rowCount(), 1);
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(list_->height(), 212);
}

TEST_F(AlarmListTest, ClickCountsAsOperatorActivityAndChangesNoAlert)
{
    manager_.Raise(1263, 263); // "Lost Sensor"
    list_->show();
    // The click needs a window that is really on screen, with its cells laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list_.get()));
    // Any value other than 0 will do, so that the reset by the click can be seen.
    SensorData.BnwasActivityCounter = 50;
    const QRect cell = list_->Grid->visualItemRect(list_->Grid->item(0, 1));
    QTest::mouseClick(list_->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(SensorData.BnwasActivityCounter, 0);
    EXPECT_FALSE(Find(263)->Acknowledged);
    EXPECT_TRUE(Find(263)->Active);
}

// One press of the key acknowledges a single alert, not both, and leaves the window open.
TEST_F(AlarmListTest, AlertKeyWithTheListOpenAcknowledgesInTheManager)
{
    manager_.Raise(1259, 259);
    Advance(1);
    manager_.Raise(1261, 261);
    list_->show();
    EXPECT_TRUE(HandleAlertKey(false, false, 0));
    list_->UpdateList();
    int acknowledged = 0;
    for (const TAlarm& a : list_->Shown())
        acknowledged += a.Acknowledged ? 1 : 0;
    EXPECT_EQ(acknowledged, 1);
    EXPECT_TRUE(list_->isVisible());
}

// Received texts keep the sentence's byte B0 for the degree sign; the system's own texts are UTF-8.
TEST_F(AlarmListTest, DegreeSignsOfReceivedAndOwnAlertsShowAlike)
{
    // The mode is set first because a change of mode empties the manager.
    manager_.SetOutputMode(2);
    // The escape ^B0 stands for the single byte B0, while the system's own text holds the degree
    // sign as the two UTF-8 bytes C2 B0; both must end up as the same character.
    ASSERT_TRUE(manager_.OnAlf("$APALF,1,1,0,,B,W,V,ANZ,18010,1,1,0,Course_over_12^B0"));
    manager_.Raise(1524, 524, "Course 12\xC2\xB0");
    list_->UpdateList();
    ASSERT_EQ(list_->Grid->rowCount(), 2);
    EXPECT_EQ(Cell(0, 1), QString::fromUtf8("Course 12\xC2\xB0"));
    EXPECT_EQ(Cell(1, 1), QString::fromUtf8("Course over 12\xC2\xB0"));
}

} // namespace
