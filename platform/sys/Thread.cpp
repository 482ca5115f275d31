// Threads with a name and a scheduling priority.
#include "platform/sys/Thread.h"

#include <algorithm>
#include <cerrno>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How much nicer than its creator a thread of the level runs.
int NiceIncrement(ThreadPriority priority)
{
    switch (priority) {
    case ThreadPriority::Idle:
        return 19;
    case ThreadPriority::Lowest:
        return 10;
    case ThreadPriority::Lower:
        return 5;
    default:
        return 0;
    }
}

} // namespace

ThreadPriority PriorityFromLevel(int level)
{
    // The outer levels also take in what lies beyond them: -20 gives Idle and 20 gives
    // TimeCritical.
    if (level <= THREAD_PRIORITY_IDLE)
        return ThreadPriority::Idle;
    if (level >= THREAD_PRIORITY_TIME_CRITICAL)
        return ThreadPriority::TimeCritical;
    switch (level) {
    case THREAD_PRIORITY_LOWEST:
        return ThreadPriority::Lowest;
    case THREAD_PRIORITY_BELOW_NORMAL:
        return ThreadPriority::Lower;
    case THREAD_PRIORITY_ABOVE_NORMAL:
        return ThreadPriority::Higher;
    case THREAD_PRIORITY_HIGHEST:
        return ThreadPriority::Highest;
    default:
        // Numbers between the named levels go by their sign, so -7 becomes Lowest and 7 becomes
        // Highest.
        return level < 0   ? ThreadPriority::Lowest
               : level > 0 ? ThreadPriority::Highest
                           : ThreadPriority::Normal;
    }
}

bool SetCurrentThreadPriority(ThreadPriority priority)
{
    const int increment = NiceIncrement(priority);
    if (increment == 0)
        return true;
    // On Linux the nice value belongs to the thread named by its kernel id.
    const id_t tid = static_cast<id_t>(GetCurrentThreadId());
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure from a
    // result.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0)
        return false;
    // A thread at nice 15 that asks for Lowest gets 19, not 25.
    const int wanted = std::min(current + increment, 19);
    return setpriority(PRIO_PROCESS, tid, wanted) == 0;
}

void SetCurrentThreadName(const std::string& name)
{
    // Linux allows 16 bytes including the closing zero and refuses a longer name instead of
    // cutting it.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

std::uint32_t GetCurrentThreadId()
{
    return static_cast<std::uint32_t>(syscall(SYS_gettid));
}

std::thread StartThread(std::string name, ThreadPriority priority, std::function<void()> body)
{
    // The closure owns the name and the body, so they outlive this call. The caller must join or
    // detach the returned thread before its object is destroyed.
    return std::thread([name = std::move(name), priority, body = std::move(body)] {
        SetCurrentThreadName(name);
        // The result is not used: a refused priority does not keep the body from running.
        SetCurrentThreadPriority(priority);
        if (body)
            body();
    });
}
