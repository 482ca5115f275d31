// The alert panel's choice of the most urgent alert and its flags.
#include "alerts/tests/AlarmTestSupport.h"

namespace {

using alerttest::AlarmTest;

// Checks what the panel shows for a given alert list: which alert is chosen, its text and font
// size, and the flags for sounding, acknowledged and chart alerts. Tests raise alerts, move the
// clock or change the manager's state, then call GetAlarmPanelState, which returns a result record
// or fills separate out parameters.
class AlertPanelTest : public AlarmTest {};

constexpr int kAlarmA = 259; // "Ship CPA"
constexpr int kAlarmB = 261; // "OFF TRACK"
constexpr int kWarning = 524;
constexpr int kCaution = 1025;

// An open warning ranks above an alarm that has already been acknowledged, although its priority
// is lower. The panel and the sounding flags then describe the warning.
TEST_F(AlertPanelTest, UnacknowledgedWarningBeatsAnAcknowledgedAlarm)
{
    manager_.Raise(kAlarmA + 1000, kAlarmA);
    manager_.Acknowledge(kAlarmA + 1000, kAlarmA);
    Advance(1);
    manager_.Raise(kWarning + 1000, kWarning, "area");
    const AlarmPanelResult r = manager_.GetAlarmPanelState();
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(r.text, "Area with\nspecial conditions");
    EXPECT_EQ(r.fontSize, 15);
    EXPECT_FALSE(r.AlarmShown);
    EXPECT_FALSE(r.ShownAcknowledged);
    EXPECT_TRUE(r.WarningSounding);
    EXPECT_FALSE(r.AlarmSounding);
}

TEST_F(AlertPanelTest, AcknowledgedAlarmsShowTheirTitleOrAlarms)
{
    manager_.Raise(kAlarmA + 1000, kAlarmA);
    manager_.Acknowledge(kAlarmA + 1000, kAlarmA);
    AlarmPanelResult r = manager_.GetAlarmPanelState();
    EXPECT_EQ(r.text, "Ship CPA");
    EXPECT_TRUE(r.AlarmShown);
    EXPECT_TRUE(r.ShownAcknowledged);

    // With one acknowledged alarm the panel shows its title; a second one turns the text into the
    // collective "ALARMS", while the copied-out alert is still a single one.
    manager_.Raise(kAlarmB + 1000, kAlarmB);
    manager_.Acknowledge(kAlarmB + 1000, kAlarmB);
    TAlarm shown;
    r = manager_.GetAlarmPanelState(&shown);
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(r.text, "ALARMS");
    EXPECT_EQ(r.fontSize, 32);
    EXPECT_TRUE(r.AlarmShown);
    EXPECT_EQ(shown.Id, kAlarmB); // the later raise of equal priority
}

TEST_F(AlertPanelTest, AcknowledgedCautionLeavesThePanelAfterTheSilencePeriod)
{
    manager_.Raise(kCaution + 1000, kCaution);
    Advance(10);
    AlarmPanelResult r = manager_.GetAlarmPanelState();
    EXPECT_TRUE(r.shown);
    EXPECT_TRUE(r.CautionShown);
    EXPECT_EQ(r.text, "All time limited chart\nobjects shown");
    // Makes 31 seconds since the raise. The caution was still shown at 10, so it leaves the panel
    // somewhere between those two times.
    Advance(21);
    r = manager_.GetAlarmPanelState();
    EXPECT_FALSE(r.shown);
    EXPECT_TRUE(r.text.empty());
}

TEST_F(AlertPanelTest, ReplayWithoutAlarms)
{
    // Suspended with an empty list, the panel still shows a text and sets the alarm flag.
    manager_.SetSuspended(true);
    const AlarmPanelResult r = manager_.GetAlarmPanelState();
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(r.text, "  Replay !");
    EXPECT_EQ(r.fontSize, 32);
    EXPECT_TRUE(r.AlarmShown);
}

TEST_F(AlertPanelTest, SilencedAlarmDoesNotSoundAndChartAlertIsReported)
{
    manager_.Raise(1257, 257);
    // Silencing stops the sound but is not an acknowledgement, so the alarm keeps its place on the
    // panel and remains unacknowledged.
    manager_.SilenceAll();
    const AlarmPanelResult r = manager_.GetAlarmPanelState();
    EXPECT_EQ(r.text, "Crossing\nSafety Contour");
    EXPECT_FALSE(r.AlarmSounding);
    EXPECT_TRUE(r.ChartAlertActive);
    EXPECT_FALSE(r.ShownAcknowledged);
}

TEST_F(AlertPanelTest, MissingOutParameterWritesNothing)
{
    manager_.Raise(kAlarmA + 1000, kAlarmA);
    // The start values of as and sa are the opposite of what the sounding, unacknowledged alarm
    // yields, so a write to either can be told from none.
    bool a = true, c = true, as = false, ws = true, sa = true, ch = true;
    std::string text = "unchanged";
    int size = 7;
    // One null pointer, here the font size, makes the whole call fail before the other outputs are
    // touched.
    EXPECT_FALSE(manager_.GetAlarmPanelState(&a, &c, &as, &ws, &sa, &ch, &text, nullptr));
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(as);
    EXPECT_TRUE(manager_.GetAlarmPanelState(&a, &c, &as, &ws, &sa, &ch, &text, &size));
    EXPECT_EQ(text, "Ship CPA");
    EXPECT_EQ(size, 32);
    EXPECT_TRUE(as);
    EXPECT_FALSE(sa);
}

} // namespace
