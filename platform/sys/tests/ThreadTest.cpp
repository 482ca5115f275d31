// Named threads, priorities and thread ids.
#include "platform/sys/Thread.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <pthread.h>
#include <sys/resource.h>

namespace {

// The buffer starts zeroed, so a failed call yields an empty name. Linux needs room for 16 bytes
// here, and 32 is enough.
std::string CurrentThreadName()
{
    char buf[32] = {};
    pthread_getname_np(pthread_self(), buf, sizeof buf);
    return buf;
}

int CurrentNice()
{
    errno = 0;
    // On Linux a thread id passed with PRIO_PROCESS selects that one thread, so this reads the
    // caller's own nice value and not the process's.
    return getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadId()));
}

} // namespace

// Linux keeps 15 characters of a thread name, so the 19 of "AntiGroundingWorker" come back as
// "AntiGroundingWo".
TEST(Thread, StartsNamedThreadAtPriority)
{
    struct Case {
        std::string name, expectedName;
        ThreadPriority priority;
        int niceIncrement;
    } cases[] = {
        {"MapBGDraw", "MapBGDraw", ThreadPriority::Lowest, 10},
        {"AntiGroundingWorker", "AntiGroundingWo", ThreadPriority::Lower, 5},
        {"Plain", "Plain", ThreadPriority::Normal, 0},
        {"Eager", "Eager", ThreadPriority::Highest, 0}, // never raised
    };
    // The run itself may already be niced, so expectations are relative to this value.
    const int mainNice = CurrentNice();
    const std::uint32_t mainId = GetCurrentThreadId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string seenName;
        int seenNice = 0;
        std::uint32_t seenId = 0;
        std::thread t = StartThread(c.name, c.priority, [&] {
            seenName = CurrentThreadName();
            seenNice = CurrentNice();
            seenId = GetCurrentThreadId();
        });
        // The thread writes the three locals through references; joining first makes reading them
        // below free of a race.
        t.join();
        EXPECT_EQ(seenName, c.expectedName);
        // Nice values stop at 19: from a main value of 12, Lowest would give 22 and is expected as
        // 19.
        EXPECT_EQ(seenNice, std::min(mainNice + c.niceIncrement, 19));
        EXPECT_NE(seenId, mainId);
    }
    EXPECT_EQ(CurrentNice(), mainNice); // only the started threads changed
}

TEST(Thread, PriorityLevels)
{
    struct Case {
        int level;
        ThreadPriority priority;
    } cases[] = {
        {THREAD_PRIORITY_IDLE, ThreadPriority::Idle},
        {THREAD_PRIORITY_LOWEST, ThreadPriority::Lowest},
        {THREAD_PRIORITY_BELOW_NORMAL, ThreadPriority::Lower},
        {THREAD_PRIORITY_NORMAL, ThreadPriority::Normal},
        {THREAD_PRIORITY_ABOVE_NORMAL, ThreadPriority::Higher},
        {THREAD_PRIORITY_HIGHEST, ThreadPriority::Highest},
        {THREAD_PRIORITY_TIME_CRITICAL, ThreadPriority::TimeCritical},
        {-7, ThreadPriority::Lowest},
        {7, ThreadPriority::Highest},
    };
    // The last two rows are levels without a constant in the table: -7 is expected to give Lowest
    // and 7 Highest, not Idle or TimeCritical.
    for (const Case& c : cases)
        EXPECT_EQ(PriorityFromLevel(c.level), c.priority) << c.level;
}
