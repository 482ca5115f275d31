// Event objects with automatic or manual reset and timed waits, after the original platform's events.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// Wait results and the endless time-out, with the original platform's values.
constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;
constexpr std::uint32_t WAIT_OBJECT_0 = 0;
constexpr std::uint32_t WAIT_TIMEOUT = 258;
constexpr std::uint32_t WAIT_FAILED = 0xFFFFFFFFu;

class Event {
public:
    // An auto-reset event lets one waiter through per Set and is then unsignalled again;
    // a manual-reset event stays signalled, letting every waiter through, until Reset.
    explicit Event(bool manualReset = false, bool initiallySignalled = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // WAIT_OBJECT_0 when signalled within the time-out (an auto-reset event is consumed),
    // WAIT_TIMEOUT otherwise. INFINITE waits without end; 0 only tests.
    std::uint32_t Wait(std::uint32_t timeoutMs = INFINITE);
    // The state without consuming it.
    bool IsSignalled() const;
    bool IsManualReset() const { return manualReset_; }

private:
    mutable std::mutex mutex_;
    std::condition_variable cond_;
    const bool manualReset_;
    bool signalled_;
};

// Waits like Event::Wait in slices of `sliceMs`, calling `pump` between the slices (for a thread that must
// keep serving its own queue while it waits). WAIT_OBJECT_0 or WAIT_TIMEOUT.
std::uint32_t WaitWithPump(Event& event, std::uint32_t timeoutMs, const std::function<void()>& pump,
                           std::uint32_t sliceMs = 10);

// The classic free functions over an event; a null event gives WAIT_FAILED or false.
std::uint32_t WaitForSingleObject(Event* event, std::uint32_t timeoutMs);
bool SetEvent(Event* event);
bool ResetEvent(Event* event);
