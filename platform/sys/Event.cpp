// Event objects with automatic or manual reset and timed waits.
#include "platform/sys/Event.h"

#include <algorithm>
#include <chrono>

// Builds events from a flag, a mutex and a condition variable. Set raises the flag and wakes
// waiters; Wait sleeps until it is up and, for an auto-reset event, lowers it under the same lock,
// so one signal cannot pass two waiters. WaitWithPump repeats short waits with a callback between
// them, and the remaining free functions add a null check.
Event::Event(bool manualReset, bool initiallySignalled)
    : manualReset_(manualReset), signalled_(initiallySignalled)
{
}

void Event::Set()
{
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    // One wake-up is enough for an auto-reset event, as a second waiter would find the flag
    // lowered again.
    if (manualReset_)
        cond_.notify_all();
    else
        cond_.notify_one();
}

void Event::Reset()
{
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

std::uint32_t Event::Wait(std::uint32_t timeoutMs)
{
    std::unique_lock lock(mutex_);
    // Testing the flag covers spurious wake-ups and a Set that came before the wait.
    const auto ready = [this] { return signalled_; };
    if (timeoutMs == INFINITE)
        cond_.wait(lock, ready);
    else if (!cond_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return WAIT_TIMEOUT;
    if (!manualReset_)
        signalled_ = false;
    return WAIT_OBJECT_0;
}

bool Event::IsSignalled() const
{
    std::lock_guard lock(mutex_);
    return signalled_;
}

std::uint32_t WaitWithPump(Event& event, std::uint32_t timeoutMs, const std::function<void()>& pump,
                           std::uint32_t sliceMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // A slice of 0 would turn the loop into busy polling.
    sliceMs = std::max<std::uint32_t>(sliceMs, 1);
    for (;;) {
        std::uint32_t slice = sliceMs;
        if (timeoutMs != INFINITE) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // With 3 ms left and slices of 10 this waits 3; past the deadline it becomes a poll.
            slice = static_cast<std::uint32_t>(std::clamp<long long>(left, 0, sliceMs));
        }
        if (event.Wait(slice) == WAIT_OBJECT_0)
            return WAIT_OBJECT_0;
        if (timeoutMs != INFINITE && Clock::now() >= deadline)
            return WAIT_TIMEOUT;
        if (pump)
            pump();
    }
}

std::uint32_t WaitForSingleObject(Event* event, std::uint32_t timeoutMs)
{
    return event ? event->Wait(timeoutMs) : WAIT_FAILED;
}

bool SetEvent(Event* event)
{
    if (!event)
        return false;
    event->Set();
    return true;
}

bool ResetEvent(Event* event)
{
    if (!event)
        return false;
    event->Reset();
    return true;
}
