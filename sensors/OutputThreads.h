// The seven serial output threads: each sleeps on its own named event and does one pass of work when it is
// woken. They run at the lowest priority and are started once at start-up, before the ports open.
#pragma once

#include "platform/sys/CriticalSection.h"
#include "platform/sys/Event.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

inline constexpr const char kComOutEventName[] = "DRAVN_ComOutReadyEvent";
inline constexpr const char kAlarmComOutEventName[] = "DRAVN_AlarmComOutReadyEvent";
inline constexpr const char kVdrComOutEventName[] = "DRAVN_VdrComOutReadyEvent";
inline constexpr const char kInsComOutEventName[] = "DRAVN_InsComOutReadyEvent";
inline constexpr const char kNP5000ComOutEventName[] = "DRAVN_NP5000ComOutReadyEvent";
inline constexpr const char kMonitorComOutEventName[] = "DRAVN_MonitorComOutReadyEvent";
inline constexpr const char kMonFwdComOutEventName[] = "DRAVN_MonFwdComOutReadyEvent";

// One queued frame for the bridge monitor or its second controller.
struct TMonitorComData {
    std::uint8_t data[80] = {}; // frame bytes; at most 20 are used
    std::int32_t length = 0;    // bytes to write; a record of length 0 is skipped
    std::int32_t delay = 0;     // milliseconds to wait after writing it (0 none)
};

// Longest frame the queueing operations take.
constexpr int kMonitorFrameMax = 20;

// Common frame of the output threads: a thread with its auto-reset named event. The program never stops
// them; Stop (also run by the destructor) ends a thread for tests and for an orderly shutdown: it marks
// the thread terminated, wakes it and waits for it, which is at most the end of the pass it is in.
class OutputThread {
public:
    virtual ~OutputThread();
    OutputThread(const OutputThread&) = delete;
    OutputThread& operator=(const OutputThread&) = delete;

    // Starts the thread at the lowest priority; false when it already runs or could not start.
    bool Start();
    void Stop();
    bool Running() const { return thread_.joinable(); }
    bool Terminated() const { return terminated_; }

    // Wakes the thread; several wake-ups before a pass give one pass.
    void Signal() { event_->Set(); }
    Event& ReadyEvent() { return *event_; }
    const std::string& EventName() const { return eventName_; }

protected:
    OutputThread(std::string threadName, std::string eventName);
    virtual void Execute() = 0;

    std::atomic<bool> terminated_{false};
    std::shared_ptr<Event> event_;

private:
    std::string threadName_;
    std::string eventName_;
    std::thread thread_;
};

// The main output: one pass of BuildMainOutput per wake-up (every 100 ms tick), at least 10 ms apart.
class ComOutThread final : public OutputThread {
public:
    // The pass is BuildMainOutput unless another is given.
    explicit ComOutThread(std::function<void()> pass = {});
    ~ComOutThread() override { Stop(); }

protected:
    void Execute() override;

private:
    std::function<void()> pass_;
};

// Which of the alert manager's sentence queues a queue thread drains.
enum class SentenceQueue { AlarmPort, Vdr, Ins, Autopilot };
constexpr int kSentenceQueueCount = 4;

// The body a queue thread runs on each wake-up, with its text buffer and the byte limit of one write.
using QueueOutputBody = std::function<void(char* buffer, int limit)>;

// Installs the body of a queue (the alert manager's queue output); until one is installed a wake-up does
// nothing. Install before the threads start.
void SetQueueOutputBody(SentenceQueue queue, QueueOutputBody body);

// A thread that drains one of the alert manager's queues to its port.
class QueueComOutThread : public OutputThread {
public:
    static constexpr int kBufferSize = 4804;
    static constexpr int kWriteLimit = 4800;
    ~QueueComOutThread() override { Stop(); }
    SentenceQueue Queue() const { return queue_; }

protected:
    QueueComOutThread(SentenceQueue queue, std::string threadName, std::string eventName);
    void Execute() override;

private:
    SentenceQueue queue_;
    std::vector<char> buffer_;
};

class AlarmComOutThread final : public QueueComOutThread {
public:
    AlarmComOutThread();
};
class VdrComOutThread final : public QueueComOutThread {
public:
    VdrComOutThread();
};
class InsComOutThread final : public QueueComOutThread {
public:
    InsComOutThread();
};
class NP5000ComOutThread final : public QueueComOutThread {
public:
    NP5000ComOutThread();
};

// Sleep between frames; the monitor threads call it after each frame that has a delay.
using FrameSleep = std::function<void(std::uint32_t ms)>;

// The bridge monitor's commands and buzzer, and the repetition of the alert sounds. Runs once a second
// without a wake-up.
class MonitorComOutThread final : public OutputThread {
public:
    static constexpr std::uint32_t kAlarmRepeatMs = 8000;
    static constexpr std::uint32_t kWarningRepeatShortMs = 60000;
    static constexpr std::uint32_t kWarningRepeatLongMs = 288000;

    MonitorComOutThread();
    ~MonitorComOutThread() override;

    // Queues a frame of 1..20 bytes (delay 250 ms) and wakes the thread; it also becomes the last command,
    // pending when relayed (relay 1). Refused (false) for a bad frame or while the monitor port is not an
    // open port 1..12.
    bool QueueCommand(const std::uint8_t* frame, int length, int relay);
    // The pending relayed command, once: true and the record when one was pending.
    bool TakeLastCommand(TMonitorComData& out);

    // The alert state of the alert manager; sounds at the next pass when a kind becomes active.
    void SetAudibleAlarmState(bool alarmsActive, bool warningsActive);
    // Sounds the warning again at the next pass.
    void RepeatWarningSoundNow();

    // One pass after the wait, with the tick count `now`: alert sounds, then the monitor port's writes.
    void RunPass(std::uint32_t now);
    void SetFrameSleep(FrameSleep sleep) { sleep_ = std::move(sleep); }

    const std::vector<TMonitorComData>& AlarmPattern() const { return alarmPattern_; }
    const std::vector<TMonitorComData>& WarningPattern() const { return warningPattern_; }

protected:
    void Execute() override;

private:
    void WriteSequence(int portIndex, const std::vector<TMonitorComData>& sequence);

    CriticalSection lock_;
    std::vector<TMonitorComData> commandQueue_;
    std::vector<TMonitorComData> alarmPattern_;
    std::vector<TMonitorComData> warningPattern_;
    TMonitorComData lastCommand_;
    std::int32_t lastCommandPending_ = 0;
    std::atomic<std::uint32_t> lastAlarmSoundTime_{0};
    std::atomic<std::uint32_t> lastWarningSoundTime_{0};
    std::atomic<bool> alarmActive_{false};
    std::atomic<bool> warningActive_{false};
    // A buzzer pattern waits here until the monitor port can take it.
    bool alarmBuzzerMarked_ = false;
    bool warningBuzzerMarked_ = false;
    FrameSleep sleep_;
};

// Relays the monitor's answers to the second monitor controller on the monitor-forward port.
class MonFwdComOutThread final : public OutputThread {
public:
    MonFwdComOutThread();
    ~MonFwdComOutThread() override;

    // Queues a frame of 1..20 bytes (delay 50 ms) and wakes the thread. Refused (false) for a bad frame or
    // while the forward port is not set or not open.
    bool QueueCommand(const std::uint8_t* frame, int length);

    // One pass after the wait: the queued frames to the forward port.
    void RunPass();
    void SetFrameSleep(FrameSleep sleep) { sleep_ = std::move(sleep); }

protected:
    void Execute() override;

private:
    CriticalSection lock_;
    std::vector<TMonitorComData> commandQueue_;
    FrameSleep sleep_;
};

// The single instances; null while not started.
ComOutThread* ComOutThreadInstance();
AlarmComOutThread* AlarmComOutThreadInstance();
VdrComOutThread* VdrComOutThreadInstance();
InsComOutThread* InsComOutThreadInstance();
NP5000ComOutThread* NP5000ComOutThreadInstance();
MonitorComOutThread* MonitorComOutThreadInstance();
MonFwdComOutThread* MonFwdComOutThreadInstance();

// Each creates and starts its thread: 1 when it did, 0 when the thread already exists or failed to start.
// The start-up calls them in this order, NP5000 only for the IEC 62065 autopilot (tc_ap_type 2).
int StartComOutThread();
int StartAlarmComOutThread();
int StartVdrComOutThread();
int StartInsComOutThread();
int StartMonitorComOutThread();
int StartMonFwdComOutThread();
int StartNP5000ComOutThread();

// The start-up's sequence: the six threads above in order, then NP5000 only for the IEC 62065 autopilot
// (tc_ap_type 2). Returns how many it started.
int StartOutputThreads();

// Ends and frees every started output thread (tests, orderly shutdown before the ports close).
void StopOutputThreads();

// Wake-ups; each returns at once and does nothing while its thread does not exist.
void TriggerComOut();
void TriggerAlarmComOut();
void TriggerVdrComOut();
void TriggerInsComOut();
void TriggerNP5000ComOut();
void SetAudibleAlarmState(bool alarmsActive, bool warningsActive);
void RepeatWarningSoundNow();
