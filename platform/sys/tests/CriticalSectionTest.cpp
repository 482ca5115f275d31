// Re-entrant critical sections: nesting, try-enter from another thread, mutual exclusion.
#include "platform/sys/CriticalSection.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Checks that the lock counts its owner's entries and keeps other threads out. The first test
// enters three times and probes from short-lived threads, because a try by the owner would
// succeed; the second lets several threads raise a plain counter through both kinds of guard.
TEST(CriticalSection, ReentrantAndExclusive)
{
    CriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter()); // the owner may enter again
    cs.Acquire();

    bool otherGotIn = true;
    std::thread([&] { otherGotIn = cs.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIn);

    cs.Release();
    cs.Leave();
    std::thread([&] { otherGotIn = cs.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIn); // still held once

    cs.Leave();
    std::thread([&] {
        otherGotIn = cs.TryEnter();
        // The probing thread must leave by itself, since a recursive mutex may be unlocked only by
        // its owner.
        if (otherGotIn)
            cs.Leave();
    }).join();
    EXPECT_TRUE(otherGotIn);
}

TEST(CriticalSection, GuardsSharedCounter)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    CriticalSection cs;
    long counter = 0; // deliberately not atomic
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                if (t % 2 == 0) {
                    std::lock_guard guard(cs);
                    ++counter;
                } else {
                    ScopedLock guard(cs);
                    // The nested guard makes this thread enter twice; the counter is released when
                    // both have gone.
                    ScopedLock nested(cs);
                    ++counter;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    // Lost updates would leave less than 4 * 20000 = 80000.
    EXPECT_EQ(counter, long(kThreads) * kRounds);
}
