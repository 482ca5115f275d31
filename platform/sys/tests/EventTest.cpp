// Event states, resets and waits across threads.
#include "platform/sys/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Checks event states and waits, first on one thread and then between several. Wait(0) polls
// without blocking but also consumes the signal of an auto-reset event, so the order of the checks
// matters. The threaded tests hand over through events instead of sleeps; a lost signal would
// therefore leave them hanging rather than report a failure.
TEST(Event, InitialStateAndReset)
{
    struct Case {
        bool manual;
        bool initial;
        std::uint32_t first, second; // two polls in a row
    } cases[] = {
        {false, false, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {false, true, WAIT_OBJECT_0, WAIT_TIMEOUT}, // consumed by the first wait
        {true, false, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {true, true, WAIT_OBJECT_0, WAIT_OBJECT_0}, // stays signalled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manual << " initial " << c.initial);
        Event e(c.manual, c.initial);
        EXPECT_EQ(e.IsManualReset(), c.manual);
        EXPECT_EQ(e.IsSignalled(), c.initial);
        EXPECT_EQ(e.Wait(0), c.first);
        EXPECT_EQ(e.Wait(0), c.second);

        e.Set();
        EXPECT_TRUE(e.IsSignalled());
        // Reset clears a manual-reset event too, so the next poll times out in each of the four
        // cases.
        e.Reset();
        EXPECT_FALSE(e.IsSignalled());
        EXPECT_EQ(e.Wait(0), WAIT_TIMEOUT);

        e.Set();
        e.Set(); // setting twice is still one signal for an auto-reset event
        EXPECT_EQ(e.Wait(0), WAIT_OBJECT_0);
        EXPECT_EQ(e.Wait(0), c.manual ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    }
}

TEST(Event, TimedWaitTimesOut)
{
    Event e(true, false);
    EXPECT_EQ(e.Wait(20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(&e, 1), WAIT_TIMEOUT);
}

TEST(Event, SignalAcrossThreads)
{
    Event request(false, false), reply(false, false);
    std::uint32_t seen = WAIT_FAILED;
    std::thread worker([&] {
        seen = request.Wait(INFINITE);
        reply.Set();
    });
    // This may run before the worker waits; the signal is kept until it is taken.
    request.Set();
    EXPECT_EQ(reply.Wait(INFINITE), WAIT_OBJECT_0);
    // The join ends the worker before the events and the variable it refers to go out of scope.
    worker.join();
    EXPECT_EQ(seen, WAIT_OBJECT_0);
}

TEST(Event, AutoResetLetsOneWaiterThroughPerSet)
{
    constexpr int kWaiters = 3;
    Event gate(false, false);
    Event woke(false, false);
    std::atomic<int> through{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            gate.Wait(INFINITE);
            // Counted before woke is set, so the main thread sees the new value once its wait
            // returns.
            ++through;
            woke.Set();
        });
    }
    // Each round waits for woke before the next Set, because two signals in a row could merge into
    // one and leave a waiter behind.
    for (int n = 1; n <= kWaiters; ++n) {
        gate.Set();
        woke.Wait(INFINITE);
        // The signal was taken by the one waiter that went through; nothing is left for anyone else.
        EXPECT_EQ(gate.Wait(0), WAIT_TIMEOUT);
        EXPECT_EQ(through.load(), n);
    }
    for (auto& t : waiters)
        t.join();
}

TEST(Event, ManualResetReleasesEveryWaiter)
{
    constexpr int kWaiters = 4;
    Event gate(true, false);
    std::atomic<int> through{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            EXPECT_EQ(WaitForSingleObject(&gate, INFINITE), WAIT_OBJECT_0);
            ++through;
        });
    }
    // Threads that reach their wait after this call pass as well, since the event stays signalled.
    EXPECT_TRUE(SetEvent(&gate));
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(through.load(), kWaiters);
    EXPECT_TRUE(gate.IsSignalled());
    EXPECT_TRUE(ResetEvent(&gate));
    EXPECT_FALSE(gate.IsSignalled());
}

TEST(Event, NullEventAndPumpedWait)
{
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_FALSE(ResetEvent(nullptr));

    // The pump runs between slices; here the third pump call signals the event.
    Event e(false, false);
    int pumps = 0;
    // Three slices time out with a pump after each; the third pump sets the event and the fourth
    // wait takes it.
    EXPECT_EQ(WaitWithPump(
                  e, INFINITE,
                  [&] {
                      if (++pumps == 3)
                          e.Set();
                  },
                  1),
              WAIT_OBJECT_0);
    EXPECT_EQ(pumps, 3);

    pumps = 0;
    // Nothing signals here, so the 5 ms limit ends the loop. How often the pump ran depends on
    // scheduling and is not checked.
    EXPECT_EQ(WaitWithPump(
                  e, 5, [&] { ++pumps; }, 1),
              WAIT_TIMEOUT);
}
