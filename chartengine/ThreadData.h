// CThreadData: the reference-counted record a view shares with one of its worker threads (the anti-grounding
// look-ahead and the route check), with the start, stop and the message-serving wait of those threads.
#pragma once

#include "platform/com/UnknownObject.h"
#include "platform/com/Variant.h"
#include "platform/sys/Event.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// How long a stop waits for its worker before giving up on it.
constexpr std::uint32_t kWorkerStopTimeoutMs = 10000;

// The body of a worker thread; it gets the argument given to StartWorkerThread (the view).
using WorkerThreadFunction = std::function<void(void* argument)>;

// The worker loop relies on: while runFlag is 1, wait for the wake event up to waitInterval ms (-1: the
// event only), then work; end when runFlag is 0.
class CThreadData final : public UnknownObject<> {
public:
    // Reference count 0; the creator takes the first reference.
    CThreadData();
    CThreadData(const CThreadData&) = delete;
    CThreadData& operator=(const CThreadData&) = delete;

    // False when no thread is recorded. Otherwise asks the worker to end, wakes it, waits for it up to
    // timeoutMs while serving the calling thread's events, and forgets the thread (a worker that did not end
    // in time is left to end on its own); true.
    bool Stop(std::uint32_t timeoutMs = kWorkerStopTimeoutMs);
    // As Stop, but a worker that does not end within timeoutMs is waited for again, however long it takes:
    // for an owner that is going away, as the worker still works on it. Each further wait is logged.
    bool StopAndAwait(std::uint32_t timeoutMs = kWorkerStopTimeoutMs);
    // Asks the worker to end without waiting.
    void RequestStop() { runFlag = 0; }

    // The wake event the worker waits on: manual-reset, signalled when made, kept for the record's life so a
    // worker never waits on an event a stop has freed.
    std::shared_ptr<Event> WakeEvent() const;
    // Sets the wake event, when there is one.
    void Wake();
    bool IsRunning() const;

    std::atomic<double> lookAhead{300.0}; // written by the view's anti-grounding settings, read by the worker
    std::atomic<std::uint8_t> runFlag{0};
    std::atomic<std::uint32_t> threadId{0};
    Variant parameters[2]; // exchange slots A and B (the route check hands an area's references through them)
    std::atomic<std::int32_t> waitInterval{1000};

private:
    friend bool StartWorkerThread(CThreadData* data, void* argument, WorkerThreadFunction function);
    ~CThreadData() override;
    bool StopWorker(std::uint32_t timeoutMs, bool awaitEnd);

    mutable std::mutex mutex_; // guards the members below
    std::shared_ptr<Event> wakeEvent_;
    std::thread thread_;
    std::shared_ptr<Event> finished_; // set by the thread as its last act
};

// False when a thread is already recorded or cannot be made. Otherwise signals the wake event, sets the run
// flag, and starts `function` with `argument` on a thread of the lowest
// priority; true. The thread holds a reference to the record while it runs.
bool StartWorkerThread(CThreadData* data, void* argument, WorkerThreadFunction function);

// Waits for the event up to timeoutMs while serving the calling thread's events (so a stopping GUI thread
// keeps painting and answering its workers' synchronised calls). WAIT_OBJECT_0 or WAIT_TIMEOUT.
std::uint32_t WaitPumpingMessages(Event& event, std::uint32_t timeoutMs);
