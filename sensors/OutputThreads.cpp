// Output threads, their events and wake-ups.
#include "sensors/OutputThreads.h"

#include "platform/sys/Clock.h"
#include "platform/sys/NamedEvent.h"
#include "platform/sys/Thread.h"
#include "sensors/AlertSoundOutput.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/MainOutput.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Runs the serial output threads, each asleep on its own named event until a trigger or, for the
// two monitor threads, a one-second timeout wakes it. The queue threads look up an installed body
// in a shared table and run it on their own buffer, while the monitor threads collect frames under
// a lock and write them once their port is open. One holder per thread, guarded by instancesMutex,
// connects starting, triggering and stopping, so a trigger for a thread that does not exist has no
// effect. A queue's body has to be installed before a wake-up can produce output.
std::mutex bodiesMutex;
std::map<SentenceQueue, QueueOutputBody>& Bodies()
{
    // Never destroyed: the output threads may still read it while the process exits.
    static auto* bodies = new std::map<SentenceQueue, QueueOutputBody>;
    return *bodies;
}

// The copy has no check of its own, so length must already fit the 80-byte array. QueueCommand
// admits at most 20 bytes and the buzzer frames have 9.
TMonitorComData Frame(const std::uint8_t* bytes, int length, int delay)
{
    TMonitorComData record;
    std::memcpy(record.data, bytes, static_cast<std::size_t>(length));
    record.length = length;
    record.delay = delay;
    return record;
}

// Buzzer on and off frames of the bridge monitor.
constexpr std::uint8_t kBuzzerOn[] = {0x07, 0xFF, 0x42, 0x5A, 0x5A, 0x01, 0x02, 0xFF, 0x00};
constexpr std::uint8_t kBuzzerOff[] = {0x07, 0xFF, 0x42, 0x5A, 0x5A, 0x01, 0x02, 0x00, 0xFF};

// Index 0..11 of the bridge monitor's port, -1 when it is not an open serial port.
int MonitorPortIndex()
{
    // Ports count from 1 and the table from 0, so port 5 becomes index 4; a port of 0 or less
    // fails the first test before the table is read.
    const int port = ComPortOfSlot(kMonitorPortSlot);
    return port > 0 && SerialPorts.open[port - 1] ? port - 1 : -1;
}

// Same conversion as for the monitor port, but from a setting: 3 gives index 2. The range test
// comes first so that a setting outside 1 to kComPortCount never indexes the table.
int ForwardPortIndex()
{
    const int port = SensorInputSettings.monitor_forward_port;
    return port >= 1 && port <= kComPortCount && SerialPorts.open[port - 1] ? port - 1 : -1;
}

// Termination is tested once, before the first frame, and not between frames. A sequence that has
// begun is therefore written to its end, and a buzzer pattern cannot stop after an "on" frame and
// leave the buzzer sounding. The price is that Stop waits for the remaining delays.
void WriteFrames(int portIndex, const std::vector<TMonitorComData>& sequence, const FrameSleep& sleep,
                 const std::atomic<bool>& terminated)
{
    if (terminated)
        return;
    for (const TMonitorComData& record : sequence) {
        if (record.length <= 0)
            continue;
        // A length above the array size is cut to 80 bytes, so the write does not read past the
        // record.
        WriteComPort(portIndex, reinterpret_cast<const char*>(record.data),
                     static_cast<std::size_t>(std::min<std::int32_t>(record.length, sizeof record.data)));
        if (record.delay > 0)
            sleep(static_cast<std::uint32_t>(record.delay));
    }
}

FrameSleep DefaultSleep()
{
    return [](std::uint32_t ms) { Sleep(ms); };
}

} // namespace

// --- OutputThread ---

OutputThread::OutputThread(std::string threadName, std::string eventName)
    : event_(CreateNamedEvent(eventName, false, false)), threadName_(std::move(threadName)),
      eventName_(std::move(eventName))
{
}

// Joins the thread before the event and the other members go. Where a derived destructor has
// already stopped it, the thread is no longer joinable and this call changes nothing more.
OutputThread::~OutputThread()
{
    Stop();
}

// Kept apart from the constructor because the new thread calls the virtual Execute, which needs
// the derived object to be complete. After Stop has joined the thread, Start may be called again,
// as it clears the termination mark.
bool OutputThread::Start()
{
    if (thread_.joinable())
        return false;
    terminated_ = false;
    // Wake-ups from before the start are stale; those after Start returns must not be lost, so the
    // thread does not reset its event before its first wait.
    event_->Reset();
    try {
        thread_ = StartThread(threadName_, ThreadPriority::Lowest, [this] { Execute(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// The mark is set before the event, so the thread that wakes up already sees it; in the other
// order it could go back to waiting. A thread that calls Stop on itself is only marked, since
// joining itself could never finish. Calling Stop again, or without a started thread, is harmless.
void OutputThread::Stop()
{
    terminated_ = true;
    event_->Set();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

// --- ComOutThread ---

ComOutThread::ComOutThread(std::function<void()> pass)
    : OutputThread("ComOut", kComOutEventName),
      pass_(pass ? std::move(pass) : std::function<void()>(BuildMainOutput))
{
}

// The event is reset before the pass, not after it. A wake-up that arrives while the pass runs
// leaves the event set and brings another pass, so data queued too late for this one is not left
// lying. The second look at the mark keeps the wake-up sent by Stop from running a pass.
void ComOutThread::Execute()
{
    while (!terminated_) {
        event_->Wait(INFINITE);
        event_->Reset();
        if (terminated_)
            break;
        try {
            pass_();
        } catch (...) {
            // A failed pass ends only that pass.
        }
        Sleep(10);
    }
}

// --- Queue threads ---

void SetQueueOutputBody(SentenceQueue queue, QueueOutputBody body)
{
    // Replaces an earlier body of the same queue; a pass already under way finishes with the copy
    // it took.
    std::lock_guard guard(bodiesMutex);
    Bodies()[queue] = std::move(body);
}

// The buffer is 4 bytes longer than the write limit handed to the body, 4804 against 4800.
QueueComOutThread::QueueComOutThread(SentenceQueue queue, std::string threadName, std::string eventName)
    : OutputThread(std::move(threadName), std::move(eventName)), queue_(queue), buffer_(kBufferSize, '\0')
{
}

void QueueComOutThread::Execute()
{
    while (!terminated_) {
        event_->Wait(INFINITE);
        event_->Reset();
        if (terminated_)
            break;
        QueueOutputBody body;
        {
            // The body is copied under the lock and called after it is released, so a slow port
            // write holds up neither the other queue threads nor SetQueueOutputBody. A queue
            // without an entry leaves the body empty, and the pass does nothing.
            std::lock_guard guard(bodiesMutex);
            const auto it = Bodies().find(queue_);
            if (it != Bodies().end())
                body = it->second;
        }
        try {
            if (body)
                body(buffer_.data(), kWriteLimit);
        } catch (...) {
        }
        Sleep(10);
    }
}

AlarmComOutThread::AlarmComOutThread()
    : QueueComOutThread(SentenceQueue::AlarmPort, "AlarmComOut", kAlarmComOutEventName)
{
}
VdrComOutThread::VdrComOutThread() : QueueComOutThread(SentenceQueue::Vdr, "VdrComOut", kVdrComOutEventName)
{
}
InsComOutThread::InsComOutThread() : QueueComOutThread(SentenceQueue::Ins, "InsComOut", kInsComOutEventName)
{
}
NP5000ComOutThread::NP5000ComOutThread()
    : QueueComOutThread(SentenceQueue::Autopilot, "NP5000ComOut", kNP5000ComOutEventName)
{
}

// --- MonitorComOutThread ---

MonitorComOutThread::MonitorComOutThread()
    : OutputThread("MonitorComOut", kMonitorComOutEventName), sleep_(DefaultSleep())
{
    const TMonitorComData on = Frame(kBuzzerOn, sizeof kBuzzerOn, 0);
    const TMonitorComData off = Frame(kBuzzerOff, sizeof kBuzzerOff, 0);
    auto with = [](TMonitorComData record, int delay) {
        record.delay = delay;
        return record;
    };
    // Three long beeps for an alarm, two short ones for a warning.
    alarmPattern_ = {with(on, 400),  with(off, 250), with(on, 400),
                     with(off, 250), with(on, 400),  with(off, 250)};
    // Both patterns end with an "off" frame so that the buzzer is silent afterwards. With their
    // delays the alarm takes 3 x (400 + 250) = 1950 ms and the warning 2 x (250 + 250) = 1000 ms.
    warningPattern_ = {with(on, 250), with(off, 250), with(on, 250), with(off, 250)};
}

// Stop must run here and not only in the base class: the thread uses the queue, the lock and the
// patterns, which are destroyed before the base destructor starts.
MonitorComOutThread::~MonitorComOutThread()
{
    Stop();
}

// The port is tested when the frame is queued, so callers learn at once that it cannot go out. A
// port that closes later leaves the frame in the queue until a pass finds it open again.
bool MonitorComOutThread::QueueCommand(const std::uint8_t* frame, int length, int relay)
{
    if (!frame || length <= 0 || length > kMonitorFrameMax || MonitorPortIndex() < 0)
        return false;
    {
        ScopedLock guard(lock_);
        commandQueue_.push_back(Frame(frame, length, 250));
        lastCommand_ = commandQueue_.back();
        // There is one slot for the last command, so a newer frame replaces the older one together
        // with its mark; a relay of 0 also clears a mark that nobody has taken yet.
        lastCommandPending_ = relay;
    }
    event_->Set();
    return true;
}

// Clearing the mark under the same lock as the copy makes sure that one relayed command is handed
// out once, even with several callers.
bool MonitorComOutThread::TakeLastCommand(TMonitorComData& out)
{
    ScopedLock guard(lock_);
    if (!lastCommandPending_)
        return false;
    lastCommandPending_ = 0;
    out = lastCommand_;
    return true;
}

// Compares the new state with the old one to find what has just begun or ended. Going from alarm
// and warning to warning alone stops the wave, since it may be the alarm's; going from both to
// alarm alone does not, because the alarm must keep sounding.
void MonitorComOutThread::SetAudibleAlarmState(bool alarmsActive, bool warningsActive)
{
    const bool wasAlarm = alarmActive_;
    const bool wasWarning = warningActive_;
    // Only the change to active resets the time, so repeated calls with an unchanged state do not
    // restart the sound. With time 0 the next pass compares the whole tick count with the repeat
    // interval.
    if (alarmsActive && !alarmActive_)
        lastAlarmSoundTime_ = 0;
    if (warningsActive && !warningActive_)
        lastWarningSoundTime_ = 0;
    alarmActive_ = alarmsActive;
    warningActive_ = warningsActive;
    // A silenced alert falls quiet at once, not at the end of its sound: the alarm sound when no alarm
    // sounds any more, the warning sound when nothing sounds.
    if ((wasAlarm && !alarmsActive) || (wasWarning && !alarmsActive && !warningsActive))
        AlertSounds()->StopWave();
    event_->Set();
}

void MonitorComOutThread::RepeatWarningSoundNow()
{
    lastWarningSoundTime_ = 0;
}

// Sounds come first and do not depend on the port, so alerts are heard on the PC and the panel
// even while the monitor port is closed. The intervals survive the wrap of the tick count: a last
// sound at 0xFFFFF000 and a present count of 0x1000 differ by 0x2000, or 8192 ms, which is past
// the 8000 ms of an alarm.
void MonitorComOutThread::RunPass(std::uint32_t now)
{
    const std::shared_ptr<AlertSoundOutput> sounds = AlertSounds();
    auto panel = [&](const char* format) {
        // The panel is addressed only when the setting asks for it and a keyboard is present; a
        // volume of 5 turns "TA,%d" into "TA,5".
        if (SetupParameters.alarm_sound_keyboard && sounds->OperatorKeyboardPresent()) {
            char command[32];
            std::snprintf(command, sizeof command, format, static_cast<int>(SetupParameters.alarm_volume));
            sounds->SendPanelCommand(command);
        }
    };
    // An active alarm hides the warning: the warning's time is not advanced meanwhile, so a
    // warning whose interval ran out during the alarm sounds at the first pass after it.
    if (alarmActive_) {
        // Tick counts wrap: compare by unsigned difference.
        if (now - lastAlarmSoundTime_ > kAlarmRepeatMs) {
            lastAlarmSoundTime_ = now;
            if (SetupParameters.alarm_sound_pc)
                sounds->PlayWave("new_alarm.wav");
            if (SetupParameters.alarm_sound_monitor) {
                ScopedLock guard(lock_);
                // This is a mark and not a queue entry, so repetitions that fall due while the
                // port is closed add up to one pattern, not to a long series of beeps.
                alarmBuzzerMarked_ = true;
            }
            panel("TA,%d");
        }
    } else if (warningActive_) {
        const std::uint32_t interval =
            OutputSettings.WarningRepeat60s ? kWarningRepeatShortMs : kWarningRepeatLongMs;
        if (now - lastWarningSoundTime_ > interval) {
            lastWarningSoundTime_ = now;
            if (SetupParameters.alarm_sound_pc)
                sounds->PlayWave("new_warning.wav");
            if (SetupParameters.alarm_sound_monitor) {
                ScopedLock guard(lock_);
                warningBuzzerMarked_ = true;
            }
            panel("TW,%d");
            sounds->NoteWarningRepeat();
            if (DispatcherHandlers.SensorAlerts.noteWarningRepeat)
                DispatcherHandlers.SensorAlerts.noteWarningRepeat();
        }
    }
    // After Stop no port write is begun; frames still queued are not sent.
    if (terminated_)
        return;
    const int port = MonitorPortIndex();
    if (port < 0)
        return; // commands and buzzer wait for the port
    // The lock is held from writing to clearing. A frame queued in between would otherwise be
    // erased without having been written.
    ScopedLock guard(lock_);
    if (!commandQueue_.empty()) {
        WriteSequence(port, commandQueue_);
        commandQueue_.clear();
    }
    // Commands go out before the buzzer, and the alarm pattern takes precedence over the warning
    // pattern. Both marks are cleared below, so a warning marked at the same time is not played
    // after the alarm.
    if (alarmBuzzerMarked_)
        WriteSequence(port, alarmPattern_);
    else if (warningBuzzerMarked_)
        WriteSequence(port, warningPattern_);
    alarmBuzzerMarked_ = false;
    warningBuzzerMarked_ = false;
}

void MonitorComOutThread::WriteSequence(int portIndex, const std::vector<TMonitorComData>& sequence)
{
    WriteFrames(portIndex, sequence, sleep_, terminated_);
}

// The wait ends after a second even without a wake-up, because the repeat intervals must be
// checked when no command arrives. RunPass tests the termination mark itself before it writes.
void MonitorComOutThread::Execute()
{
    while (!terminated_) {
        event_->Wait(1000);
        event_->Reset();
        RunPass(GetTickCount());
    }
}

// --- MonFwdComOutThread ---

MonFwdComOutThread::MonFwdComOutThread()
    : OutputThread("MonFwdComOut", kMonFwdComOutEventName), sleep_(DefaultSleep())
{
}

// Joins the thread while its queue, lock and sleep function still exist.
MonFwdComOutThread::~MonFwdComOutThread()
{
    Stop();
}

// Frames get a delay of 50 ms instead of the 250 ms of the bridge monitor's commands, so five of
// them take at least 250 ms to write.
bool MonFwdComOutThread::QueueCommand(const std::uint8_t* frame, int length)
{
    if (!frame || length <= 0 || length > kMonitorFrameMax || ForwardPortIndex() < 0)
        return false;
    {
        ScopedLock guard(lock_);
        commandQueue_.push_back(Frame(frame, length, 50));
    }
    event_->Set();
    return true;
}

// The port is looked up again here because it may have closed since the frame was queued; the
// queue is then kept for a later pass.
void MonFwdComOutThread::RunPass()
{
    const int port = ForwardPortIndex();
    if (port < 0)
        return;
    ScopedLock guard(lock_);
    if (!commandQueue_.empty()) {
        WriteFrames(port, commandQueue_, sleep_, terminated_);
        commandQueue_.clear();
    }
}

void MonFwdComOutThread::Execute()
{
    while (!terminated_) {
        event_->Wait(1000);
        event_->Reset();
        if (terminated_)
            break;
        // Without a usable port the loop goes straight back to its wait of up to a second, which
        // keeps it from spinning.
        if (ForwardPortIndex() < 0)
            continue;
        RunPass();
        Sleep(50);
    }
}

// --- Instances, start, stop and wake-ups ---

namespace {

// Guards the holders below whenever they are filled, emptied or used for a wake-up. The plain
// instance getters do not take it.
std::mutex instancesMutex;
// The threads run for the whole process; at its exit these holders stop and join them.
std::unique_ptr<ComOutThread> comOut;
std::unique_ptr<AlarmComOutThread> alarmComOut;
std::unique_ptr<VdrComOutThread> vdrComOut;
std::unique_ptr<InsComOutThread> insComOut;
std::unique_ptr<NP5000ComOutThread> np5000ComOut;
std::unique_ptr<MonitorComOutThread> monitorComOut;
std::unique_ptr<MonFwdComOutThread> monFwdComOut;

// The holder is filled only after the thread has started, so a failed start leaves it null and can
// be tried again. Holding the lock throughout keeps two callers from creating the same thread
// twice.
template <class T> int StartOne(std::unique_ptr<T>& slot)
{
    std::lock_guard guard(instancesMutex);
    if (slot)
        return 0;
    auto thread = std::make_unique<T>();
    if (!thread->Start())
        return 0;
    slot = std::move(thread);
    return 1;
}

// The lock keeps StopOutputThreads from taking the thread out of its holder and freeing it between
// the null test and the signal.
template <class T> void SignalOne(const std::unique_ptr<T>& slot)
{
    std::lock_guard guard(instancesMutex);
    if (slot)
        slot->Signal();
}

} // namespace

// Like the other getters, returns a pointer that stays owned by the holder. It becomes invalid
// when StopOutputThreads frees the thread, so callers must not keep it beyond that.
ComOutThread* ComOutThreadInstance()
{
    return comOut.get();
}
AlarmComOutThread* AlarmComOutThreadInstance()
{
    return alarmComOut.get();
}
VdrComOutThread* VdrComOutThreadInstance()
{
    return vdrComOut.get();
}
InsComOutThread* InsComOutThreadInstance()
{
    return insComOut.get();
}
NP5000ComOutThread* NP5000ComOutThreadInstance()
{
    return np5000ComOut.get();
}
MonitorComOutThread* MonitorComOutThreadInstance()
{
    return monitorComOut.get();
}
MonFwdComOutThread* MonFwdComOutThreadInstance()
{
    return monFwdComOut.get();
}

// The output lock and the operator-panel lock live for the whole run, so the start operations have no
// lock to create.
int StartComOutThread()
{
    return StartOne(comOut);
}
int StartAlarmComOutThread()
{
    return StartOne(alarmComOut);
}
int StartVdrComOutThread()
{
    return StartOne(vdrComOut);
}
int StartInsComOutThread()
{
    return StartOne(insComOut);
}
int StartMonitorComOutThread()
{
    return StartOne(monitorComOut);
}
int StartMonFwdComOutThread()
{
    return StartOne(monFwdComOut);
}
int StartNP5000ComOutThread()
{
    return StartOne(np5000ComOut);
}

// A start that fails or finds its thread present adds 0, so the result is at most 6, or 7 with
// autopilot type 2, and a repeated call returns 0 while all of them exist.
int StartOutputThreads()
{
    int started = StartComOutThread() + StartAlarmComOutThread() + StartVdrComOutThread() +
                  StartInsComOutThread() + StartMonitorComOutThread() + StartMonFwdComOutThread();
    if (SetupParameters.tc_ap_type == 2)
        started += StartNP5000ComOutThread();
    return started;
}

// The holders are emptied under the lock, but the threads are joined after it is released. A pass
// that triggers another output thread needs the same lock, and joining with it held would block
// both sides. From the moment the holders are empty, triggers find null and do nothing; the
// threads are freed when the vector goes out of scope.
void StopOutputThreads()
{
    std::vector<std::unique_ptr<OutputThread>> stopping;
    {
        std::lock_guard guard(instancesMutex);
        stopping.push_back(std::move(np5000ComOut));
        stopping.push_back(std::move(monFwdComOut));
        stopping.push_back(std::move(monitorComOut));
        stopping.push_back(std::move(insComOut));
        stopping.push_back(std::move(vdrComOut));
        stopping.push_back(std::move(alarmComOut));
        stopping.push_back(std::move(comOut));
    }
    for (auto& thread : stopping)
        if (thread)
            thread->Stop();
}

void TriggerComOut()
{
    SignalOne(comOut);
}
void TriggerAlarmComOut()
{
    SignalOne(alarmComOut);
}
void TriggerVdrComOut()
{
    SignalOne(vdrComOut);
}
void TriggerInsComOut()
{
    SignalOne(insComOut);
}
void TriggerNP5000ComOut()
{
    SignalOne(np5000ComOut);
}

// Called with the lock held so that the monitor thread cannot be freed during the call. A state
// reported before that thread exists is dropped and has to be reported again.
void SetAudibleAlarmState(bool alarmsActive, bool warningsActive)
{
    std::lock_guard guard(instancesMutex);
    if (monitorComOut)
        monitorComOut->SetAudibleAlarmState(alarmsActive, warningsActive);
}

void RepeatWarningSoundNow()
{
    std::lock_guard guard(instancesMutex);
    if (monitorComOut)
        monitorComOut->RepeatWarningSoundNow();
}
