// The monitor output thread: alert sound scheduling, buzzer patterns and queued frames on the monitor port,
// and the relay of frames to the second controller.
#include "sensors/tests/SerialTestSupport.h"

#include "sensors/AlertSoundOutput.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

namespace {

using sensortest::SerialPortFixture;

// The length 9 is given because both frames hold a zero byte: built from the plain literal, kOn
// would lose its last byte and kOff would end after seven. The frames differ in their last two
// bytes, FF 00 against 00 FF.
const std::string kOn("\x07\xFF\x42\x5A\x5A\x01\x02\xFF\x00", 9);
const std::string kOff("\x07\xFF\x42\x5A\x5A\x01\x02\x00\xFF", 9);

// Drives a MonitorComOutThread by hand: a test passes its own tick count to RunPass, sound calls
// land in a recorder and frame delays in sleeps_, so intervals of minutes are checked without
// waiting.
class MonitorThreadTest : public SerialPortFixture {
protected:
    void SetUp() override
    {
        SerialPortFixture::SetUp();
        // The flag tells the recorder that a keyboard is present; without it the "panel" calls do
        // not appear.
        sounds_ = std::make_shared<RecordingAlertSoundOutput>(true);
        SetAlertSoundOutput(sounds_);
        SetupParameters.alarm_sound_pc = true;
        SetupParameters.alarm_sound_monitor = true;
        SetupParameters.alarm_sound_keyboard = true;
        SetupParameters.alarm_volume = 7;
        // This assigns the port but does not open it. A test that expects bytes on the monitor
        // port has to call OpenPort(4) itself.
        SetupParameters.sensor_port[kMonitorPortSlot] = 4;
        thread_.SetFrameSleep([this](std::uint32_t ms) { sleeps_.push_back(ms); });
    }
    // Sound calls of one pass at `now`.
    std::vector<std::string> Pass(std::uint32_t now)
    {
        // Clearing first also drops what SetAudibleAlarmState recorded since the last pass, such
        // as a "stop", so the result holds the calls of this pass alone.
        sounds_->Clear();
        thread_.RunPass(now);
        return sounds_->Calls();
    }

    std::shared_ptr<RecordingAlertSoundOutput> sounds_;
    MonitorComOutThread thread_; // not started: the test runs its passes
    std::vector<std::uint32_t> sleeps_;
};

using Calls = std::vector<std::string>;

// Even entries switch the buzzer on, odd ones off, each with its own delay: the alarm is three
// times 400 ms on and 250 ms off, 1950 ms in all; the warning is twice 250 and 250, 1000 ms.
TEST_F(MonitorThreadTest, BuzzerPatternsAreThreeLongAndTwoShortBeeps)
{
    struct Case {
        const std::vector<TMonitorComData>& pattern;
        std::vector<int> delays;
    } cases[] = {{thread_.AlarmPattern(), {400, 250, 400, 250, 400, 250}},
                 {thread_.WarningPattern(), {250, 250, 250, 250}}};
    for (const Case& c : cases) {
        // An ASSERT, because the loop below indexes delays with the pattern's size and would read
        // past its end on a mismatch.
        ASSERT_EQ(c.pattern.size(), c.delays.size());
        for (std::size_t i = 0; i < c.pattern.size(); ++i) {
            EXPECT_EQ(c.pattern[i].length, 9);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.pattern[i].data), 9),
                      i % 2 == 0 ? kOn : kOff);
            EXPECT_EQ(c.pattern[i].delay, c.delays[i]);
        }
    }
}

// The repeat needs more than 8000 ms since the last sound, not since the first: after the sound at
// 8001 the next one is due at 16002, and 16001 is still silent.
TEST_F(MonitorThreadTest, AlarmSoundsAtOnceThenEveryEightSecondsAndHoldsWarningsBack)
{
    const std::uint32_t t0 = 100000;
    thread_.SetAudibleAlarmState(true, false);
    struct Step {
        std::uint32_t at;
        bool warningsToo;
        Calls expected;
    } steps[] = {
        {t0, false, {"wave new_alarm.wav", "panel TA,7"}},
        {t0 + 4000, true, {}}, // a warning raised meanwhile is not sounded
        {t0 + 8000, true, {}},
        {t0 + 8001, true, {"wave new_alarm.wav", "panel TA,7"}},
        {t0 + 16001, true, {}},
        {t0 + 16002, true, {"wave new_alarm.wav", "panel TA,7"}},
    };
    for (const Step& s : steps) {
        // Setting the same alarm state again before each pass must not restart the interval, or
        // the alarm would sound at 4000 already.
        if (s.warningsToo)
            thread_.SetAudibleAlarmState(true, true);
        EXPECT_EQ(Pass(s.at), s.expected) << "at " << s.at - t0;
    }
    // The last alarm was 998 ms ago, yet the warning sounds: the alarm's interval does not hold it
    // back. The "stop" caused by this change is cleared inside Pass.
    thread_.SetAudibleAlarmState(false, true); // alarms gone: the waiting warning sounds
    EXPECT_EQ(Pass(t0 + 17000), (Calls{"wave new_warning.wav", "panel TW,7", "repeat"}));
}

// Like the alarm, the warning repeats when strictly more than its interval has gone by, 60 s or
// 288 s by the setting.
TEST_F(MonitorThreadTest, WarningRepeatsAfterItsIntervalAndAtOnceWhenAsked)
{
    struct Case {
        bool repeat60s;
        std::uint32_t interval;
    } cases[] = {{true, 60000}, {false, 288000}};
    for (const Case& c : cases) {
        OutputSettings.WarningRepeat60s = c.repeat60s;
        // A new thread for each case, so that neither the time of the last sound nor a repeat
        // request carries over from the case before.
        MonitorComOutThread thread;
        thread.SetFrameSleep([](std::uint32_t) {});
        auto pass = [&](std::uint32_t now) {
            sounds_->Clear();
            thread.RunPass(now);
            return sounds_->Calls();
        };
        const Calls sound = {"wave new_warning.wav", "panel TW,7", "repeat"};
        const std::uint32_t t0 = 500000;
        thread.SetAudibleAlarmState(false, true);
        EXPECT_EQ(pass(t0), sound);
        EXPECT_EQ(pass(t0 + c.interval), Calls{});
        EXPECT_EQ(pass(t0 + c.interval + 1), sound);
        // The request beats the interval, as the last sound is just 999 ms old at the next pass.
        // It is used up by that pass: 1000 ms later nothing sounds.
        thread.RepeatWarningSoundNow(); // a new alert: the next pass sounds
        EXPECT_EQ(pass(t0 + c.interval + 1000), sound);
        EXPECT_EQ(pass(t0 + c.interval + 2000), Calls{});
    }
}

// The "stop" comes from SetAudibleAlarmState itself, without a pass. What counts is the kind that
// sounds, and an alarm covers a warning: dropping the warning under a standing alarm stops
// nothing, while dropping the alarm stops the sound even if a warning remains.
TEST_F(MonitorThreadTest, SilencedSoundStopsAtOnce)
{
    struct Change {
        bool alarms, warnings;
        bool stops;
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
    } cases[] = {
        {"alarm silenced", {{true, false, false}, {false, false, true}}},
        {"alarm silenced, warning left", {{true, true, false}, {false, true, true}}},
        {"warning silenced", {{false, true, false}, {false, false, true}}},
        {"warning silenced under an alarm", {{true, true, false}, {true, false, false}}},
        {"nothing sounding", {{false, false, false}, {false, false, false}}},
        {"alarm stays", {{true, false, false}, {true, false, false}}},
    };
    for (const Case& c : cases) {
        MonitorComOutThread thread;
        for (const Change& change : c.changes) {
            // Cleared before each change, so a "stop" is charged to the change that caused it.
            sounds_->Clear();
            thread.SetAudibleAlarmState(change.alarms, change.warnings);
            EXPECT_EQ(sounds_->Calls(), change.stops ? Calls{"stop"} : Calls{}) << c.name;
        }
    }
}

// The silent pass in the middle must not move the time of the last sound: counted from there the
// third pass would be 7745 ms later, under the 8000 limit, and stay silent.
TEST_F(MonitorThreadTest, TickCountWrapIsAnUnsignedDifference)
{
    thread_.SetAudibleAlarmState(true, false);
    EXPECT_FALSE(Pass(0xFFFFF000u).empty());
    EXPECT_TRUE(Pass(0x00000100u).empty());  // 4352 ms later across the wrap
    EXPECT_FALSE(Pass(0x00001F41u).empty()); // 12097 ms later
}

// The wave needs the PC setting; the panel call needs both the keyboard setting and a keyboard.
// The buzzer leaves no trace in the recorder, since it goes out as frames on the monitor port.
TEST_F(MonitorThreadTest, SoundSettingsChooseTheOutputs)
{
    struct Case {
        bool pc, monitor, keyboard, keyboardPresent;
        Calls expected;
    } cases[] = {
        {true, false, false, true, {"wave new_alarm.wav"}},
        {false, false, true, true, {"panel TA,7"}},
        {false, false, true, false, {}}, // no keyboard
        {false, true, false, true, {}},  // buzzer only
    };
    for (const Case& c : cases) {
        SetupParameters.alarm_sound_pc = c.pc;
        SetupParameters.alarm_sound_monitor = c.monitor;
        SetupParameters.alarm_sound_keyboard = c.keyboard;
        // Presence of the keyboard is fixed when the recorder is built, so each case registers its
        // own in place of sounds_.
        auto sounds = std::make_shared<RecordingAlertSoundOutput>(c.keyboardPresent);
        SetAlertSoundOutput(sounds);
        MonitorComOutThread thread;
        thread.SetAudibleAlarmState(true, false);
        // No sleep hook is needed here: port 4 is closed, so no frame goes out and no delay
        // follows.
        thread.RunPass(100000);
        EXPECT_EQ(sounds->Calls(), c.expected);
    }
}

// A refused command is lost and has to be queued again, whereas the buzzer pattern started by a
// sound is kept until the port opens.
TEST_F(MonitorThreadTest, ClosedMonitorPortKeepsBuzzerAndCommandsWaiting)
{
    // Port 4 is not open yet: commands are refused, sounds on the PC and keyboard still happen.
    const std::uint8_t frame[] = {0x07, 0xFF, 0x54, 0x59, 0x50, 0x00, 0xFC};
    EXPECT_FALSE(thread_.QueueCommand(frame, sizeof frame, 0));
    thread_.SetAudibleAlarmState(true, false);
    EXPECT_EQ(Pass(100000), (Calls{"wave new_alarm.wav", "panel TA,7"}));

    OpenPort(4);
    ASSERT_TRUE(thread_.QueueCommand(frame, sizeof frame, 0));
    Pass(101000); // no new sound, but the waiting buzzer and the command go out
    const std::string expected = std::string(reinterpret_cast<const char*>(frame), sizeof frame) + kOn +
                                 kOff + kOn + kOff + kOn + kOff;
    EXPECT_EQ(ReadPort(4, expected.size()), expected);
    // The command goes first with its delay of 250 ms, then the six buzzer frames with theirs.
    // Nothing was slept during the pass on the closed port.
    EXPECT_EQ(sleeps_, (std::vector<std::uint32_t>{250, 400, 250, 400, 250, 400, 250}));

    sleeps_.clear();
    Pass(102000); // written once only
    EXPECT_EQ(ReadAllBeforeMarker(4), "");
    EXPECT_TRUE(sleeps_.empty());
}

TEST_F(MonitorThreadTest, WarningBuzzerGoesOutWhenNoAlarmSounds)
{
    OpenPort(4);
    thread_.SetAudibleAlarmState(false, true);
    Pass(100000);
    // Four frames of nine bytes make the 36.
    EXPECT_EQ(ReadPort(4, 36), kOn + kOff + kOn + kOff);
}

// Lengths 1 to 20 are accepted and a null pointer is refused. The third argument tells a relayed
// command (1) from one of the system's own (0); just the relayed kind is kept for TakeLastCommand.
TEST_F(MonitorThreadTest, QueueCommandRefusesBadFramesAndKeepsTheLastRelayedCommand)
{
    OpenPort(4);
    // One byte longer than the limit, so the refused length 21 still lies within the array.
    const std::uint8_t frame[21] = {0x07, 0xFF, 0x42, 0x52, 0x54};
    struct Case {
        const std::uint8_t* bytes;
        int length;
        bool accepted;
    } cases[] = {{nullptr, 5, false}, {frame, 0, false}, {frame, 21, false},
                 {frame, -1, false},  {frame, 20, true}, {frame, 1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(thread_.QueueCommand(c.bytes, c.length, 0), c.accepted) << c.length;

    TMonitorComData taken;
    EXPECT_FALSE(thread_.TakeLastCommand(taken)); // own commands are not pending relays
    ASSERT_TRUE(thread_.QueueCommand(frame, 5, 1));
    ASSERT_TRUE(thread_.TakeLastCommand(taken));
    EXPECT_EQ(taken.length, 5);
    // The caller gives no delay; 250 ms is set when the command is queued.
    EXPECT_EQ(taken.delay, 250);
    EXPECT_EQ(std::memcmp(taken.data, frame, 5), 0);
    EXPECT_FALSE(thread_.TakeLastCommand(taken)); // once
    ASSERT_TRUE(thread_.QueueCommand(frame, 5, 1));
    ASSERT_TRUE(thread_.QueueCommand(frame, 4, 0)); // a command of the system clears the pending relay
    EXPECT_FALSE(thread_.TakeLastCommand(taken));
}

// The test runs no pass itself: queueing must be enough to make the running thread write the
// frame. It uses the shared instance, not thread_, so the fixture's sleep hook does not apply.
TEST_F(MonitorThreadTest, StartedThreadWritesQueuedCommandsWhenWoken)
{
    OpenPort(4);
    ASSERT_EQ(StartMonitorComOutThread(), 1);
    const std::uint8_t frame[] = {0x07, 0xFF, 0x54, 0x59, 0x50, 0x00, 0xFC};
    ASSERT_TRUE(MonitorComOutThreadInstance()->QueueCommand(frame, sizeof frame, 0));
    EXPECT_EQ(ReadPort(4, sizeof frame), std::string(reinterpret_cast<const char*>(frame), sizeof frame));
}

// Frames are accepted when a forward port is set, that port is open and the length is 1 to 20. One
// pass writes all waiting frames in the order they were queued, with a delay of 50 ms each instead
// of the monitor's 250.
TEST_F(MonitorThreadTest, ForwardThreadRelaysFramesToTheForwardPort)
{
    MonFwdComOutThread forward;
    std::vector<std::uint32_t> sleeps;
    forward.SetFrameSleep([&](std::uint32_t ms) { sleeps.push_back(ms); });
    const std::uint8_t reply[] = {0x06, 0xFF, 0x42, 0x52, 0x54, 0x01, 0x00, 0x80, 0x7F};
    EXPECT_FALSE(forward.QueueCommand(reply, sizeof reply)); // no forward port
    SensorInputSettings.monitor_forward_port = 6;
    EXPECT_FALSE(forward.QueueCommand(reply, sizeof reply)); // set but not open
    OpenPort(6);
    EXPECT_FALSE(forward.QueueCommand(reply, 0));
    EXPECT_FALSE(forward.QueueCommand(reply, 21));
    ASSERT_TRUE(forward.QueueCommand(reply, sizeof reply));
    ASSERT_TRUE(forward.QueueCommand(reply, 7));
    forward.RunPass();
    const std::string bytes(reinterpret_cast<const char*>(reply), sizeof reply);
    // Sixteen bytes are the accepted frames of nine and seven; the refused ones left nothing
    // behind in the queue.
    EXPECT_EQ(ReadPort(6, 16), bytes + bytes.substr(0, 7));
    EXPECT_EQ(sleeps, (std::vector<std::uint32_t>{50, 50}));
    forward.RunPass();
    EXPECT_EQ(ReadAllBeforeMarker(6), "");
}

TEST_F(MonitorThreadTest, StartedForwardThreadRelaysWhenWoken)
{
    // The port must be set and open before QueueCommand, which otherwise refuses the frame.
    SensorInputSettings.monitor_forward_port = 6;
    OpenPort(6);
    ASSERT_EQ(StartMonFwdComOutThread(), 1);
    const std::uint8_t reply[] = {0x06, 0xFF, 0x54, 0x59, 0x50, 0x00, 0xFD};
    ASSERT_TRUE(MonFwdComOutThreadInstance()->QueueCommand(reply, sizeof reply));
    EXPECT_EQ(ReadPort(6, sizeof reply), std::string(reinterpret_cast<const char*>(reply), sizeof reply));
}

} // namespace
