// Alert sentences from the manager's queues through the real output threads to pseudo-terminals.
#include "alerts/tests/AlarmTestSupport.h"

#include "alerts/AlertQueueOutput.h"
#include "sensors/MainOutput.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"
#include "sensors/tests/SerialTestSupport.h"
#include "state/SetupParameters.h"

using alerttest::ChecksumValid;
using alerttest::WithChecksum;

namespace {

// Pushes alert sentences out of an AlarmManager's queues, through the serial output code, and
// compares what arrives at the ports. SetUp puts manager_ on the frozen clock now_ and publishes
// it through the global AlarmMgr, so the output side and the test work on the same queues. Tests
// open ports and choose a mode first, then either start output threads and let a wake-up send the
// queue, or call a Send...Queue function directly to run one pass. Port numbers and alert mode
// live in global settings, which is why they are reset before and after a test.
class AlarmOutputTest : public sensortest::SerialPortFixture {
protected:
    void SetUp() override
    {
        SerialPortFixture::SetUp();
        alerttest::ResetAlertGlobals();
        manager_.SetClock([this] { return now_; });
        manager_.Reset(true);
        AlarmMgr = &manager_;
        InstallAlertQueueOutput();
    }
    void TearDown() override
    {
        SerialPortFixture::TearDown(); // the threads stop before the manager goes
        alerttest::ResetAlertGlobals();
    }
    // Alarm port COM3, VDR COM4, INS COM5, track control COM6, all open, in the given alert mode.
    void OpenAlertPorts(int mode)
    {
        SetupParameters.alarm_com_type = static_cast<std::int16_t>(mode);
        // This setting counts from zero, so 2 means COM3, while the VDR, INS and track-control
        // settings below hold the COM number itself.
        SetupParameters.port_alarm = 2;
        OutputSettings.VdrPort = 4;
        SensorInputSettings.ins_port = 5;
        SetupParameters.sensor_port[kTrackControlPortSlot] = 6;
        for (int port = 3; port <= 6; ++port)
            OpenPort(port);
    }

    // A day count whose fraction is the time of day: .5 is noon, hence the 120000.000 in the
    // expected sentences. Time moves only when a test changes this value.
    double now_ = 46000.5;
    AlarmManager manager_{true};
};

TEST_F(AlarmOutputTest, AlfReachesTheAlarmVdrAndInsPorts)
{
    OpenAlertPorts(2);
    ASSERT_EQ(StartAlarmComOutThread(), 1);
    ASSERT_EQ(StartVdrComOutThread(), 1);
    ASSERT_EQ(StartInsComOutThread(), 1);
    manager_.SetOutputMode(2);
    // No tick runs before the reads below, so Raise by itself must queue the ALF for all three
    // ports and get it sent.
    manager_.Raise(1259, 259);
    const std::string expected = WithChecksum("$EIALF,1,1,0,120000.000,A,A,V,VRL,10259,,1,0,Ship CPA");
    EXPECT_EQ(ReadPort(3, expected.size()), expected);
    EXPECT_EQ(ReadPort(4, expected.size()), expected);
    EXPECT_EQ(ReadPort(5, expected.size()), expected);

    manager_.Tick(); // ALC to all three, HBT to the alarm port and the INS
    const std::string alc = WithChecksum("$EIALC,01,01,00,1,VRL,10259,,1");
    const std::string hbt = WithChecksum("$EIHBT,28.0,A,0");
    EXPECT_EQ(ReadPort(3, alc.size() + hbt.size()), alc + hbt);
    EXPECT_EQ(ReadPort(4, alc.size()), alc);
    EXPECT_EQ(ReadPort(5, alc.size() + hbt.size()), alc + hbt);
    EXPECT_TRUE(ChecksumValid(alc) && ChecksumValid(hbt));
}

TEST_F(AlarmOutputTest, LegacyAlrReachesTheAlarmPortAtTheTick)
{
    OpenAlertPorts(1);
    ASSERT_EQ(StartAlarmComOutThread(), 1);
    ASSERT_EQ(StartVdrComOutThread(), 1);
    manager_.SetOutputMode(1);
    manager_.Raise(1259, 259);
    manager_.Tick();
    // Mode 1 sends the type text "Danger CPA" here, where the mode 2 ALF for the same alert says
    // "Ship CPA".
    const std::string expected = WithChecksum("$EIALR,120000,259,A,V,Danger CPA");
    EXPECT_EQ(ReadPort(3, expected.size()), expected);
    manager_.QueueVdrSentence(WithChecksum("$EIALF,1,1,0,,,,,,1,,1,0,x"), true); // VDR only in mode 2
    EXPECT_EQ(ReadAllBeforeMarker(4), "");
}

TEST_F(AlarmOutputTest, SentencesQueuedWithoutWakingGoOutWithTheNextWakeUp)
{
    OpenAlertPorts(2);
    ASSERT_EQ(StartAlarmComOutThread(), 1);
    std::string all;
    for (int i = 0; i < 4; ++i) {
        const std::string sentence = WithChecksum("$EIHBT,28.0,A," + std::to_string(i));
        all += sentence;
        // Only the fourth call asks for a wake-up; the three sentences before it must wait in the
        // queue and leave ahead of it, in order.
        manager_.QueueAlarmPortSentence(sentence, i == 3);
    }
    EXPECT_EQ(ReadPort(3, all.size()), all);
}

TEST_F(AlarmOutputTest, OnePassWritesAtMost4800CharactersAndGivesTheRestBack)
{
    OpenAlertPorts(2);
    std::vector<std::string> sentences;
    for (int i = 0; i < 100; ++i) {
        char body[64];
        // The fixed three-digit field keeps all 100 sentences the same length, which the size
        // check and the 78 x 61 sum below depend on.
        std::snprintf(body, sizeof body, "$EIALF,1,1,0,120000.000,A,A,V,VRL,10259,%03d,1,0,Ship CPA", i);
        sentences.push_back(WithChecksum(body));
        manager_.QueueAlarmPortSentence(sentences.back(), false);
    }
    ASSERT_EQ(sentences[0].size(), 61u);
    std::vector<char> buffer(QueueComOutThread::kBufferSize);
    // Called directly, with no output thread running, so that exactly one pass is made and its
    // limit can be seen.
    SendAlarmPortQueue(buffer.data(), QueueComOutThread::kWriteLimit);
    std::string first;
    for (int i = 0; i < 78; ++i) // 78 x 61 = 4758; one more would pass 4800
        first += sentences[static_cast<std::size_t>(i)];
    EXPECT_EQ(ReadPort(3, first.size()), first);
    EXPECT_EQ(ReadAllBeforeMarker(3), "");
    // The second pass sends what the first gave back: 100 - 78 = 22 sentences, 22 x 61 = 1342
    // characters, still in their old order because nothing was queued in between.
    SendAlarmPortQueue(buffer.data(), QueueComOutThread::kWriteLimit);
    std::string rest;
    for (int i = 78; i < 100; ++i)
        rest += sentences[static_cast<std::size_t>(i)];
    EXPECT_EQ(ReadPort(3, rest.size()), rest);
}

TEST_F(AlarmOutputTest, QueuesOfPortsThatCannotBeWrittenAreDropped)
{
    OpenAlertPorts(2);
    OutputSettings.VdrPort = 0; // not configured
    manager_.QueueVdrSentence(WithChecksum("$EIALC,01,01,00,0"), false);
    std::vector<char> buffer(QueueComOutThread::kBufferSize);
    SendVdrPortQueue(buffer.data(), QueueComOutThread::kWriteLimit);
    SentenceList left;
    // An empty list after the pass shows that the sentence was discarded, not kept for a port that
    // might be configured later.
    manager_.TakeVdrQueue(&left);
    EXPECT_TRUE(left.empty());

    // The track-control queue goes out to its port whatever the alert mode.
    const std::string acn = manager_.FormatAcn("EI", "", 3015, 1, 'A');
    manager_.QueueAutopilotSentence(acn, false);
    SendAutopilotPortQueue(buffer.data(), QueueComOutThread::kWriteLimit);
    EXPECT_EQ(ReadPort(6, acn.size()), acn);
}

TEST_F(AlarmOutputTest, BackupNavigatorAlarmReachesTheWatchAlarmPort)
{
    OpenAlertPorts(0);
    SetupParameters.fitness_alarm_port = 7;
    OutputSettings.FitnessAlarmMode = 1; // sentences
    OpenPort(7);
    manager_.Raise(1285, 285); // all headings lost: escalates to the back-up navigator
    // The clock has to move before the tick, since Tick compares times; 31 seconds unacknowledged
    // is enough for this alarm to become a back-up navigator alarm.
    now_ += 31 * AlarmManager::kSecond;
    manager_.Tick();
    ASSERT_TRUE(manager_.BackupAlarmActive);
    ASSERT_EQ(StartComOutThread(), 1);
    TriggerComOut();
    const std::string on = WithChecksum("$TCALR,,260,A,V,Emergency Call");
    EXPECT_EQ(ReadPort(7, on.size()), on);
    EXPECT_TRUE(manager_.GetSentAlarmRelayState());

    manager_.Acknowledge(1285, 285);
    TriggerComOut();
    // Acknowledging changes only the second flag, from V to A. The condition flag stays A, yet the
    // relay state goes back to false.
    const std::string off = WithChecksum("$TCALR,,260,A,A,Emergency Call");
    EXPECT_EQ(ReadPort(7, off.size()), off);
    EXPECT_FALSE(manager_.GetSentAlarmRelayState());
}

} // namespace
