// Threads with a name and a scheduling priority, and the current thread's identity.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// The original platform's thread priority levels.
constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// The class library's levels (tpIdle ... tpTimeCritical).
enum class ThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

ThreadPriority PriorityFromLevel(int threadPriorityLevel);

// Levels below normal raise the calling thread's nice value (this thread only; Idle by 19, Lowest by 10,
// Lower by 5, capped at 19). Normal and above change nothing, as raising needs privileges we do not ask
// for, and give true. False when the system refused.
bool SetCurrentThreadPriority(ThreadPriority priority);

// Names the calling thread for debuggers and process lists (the system keeps the first 15 bytes).
void SetCurrentThreadName(const std::string& name);

// The kernel's id of the calling thread.
std::uint32_t GetCurrentThreadId();

// Starts a thread that names itself, takes the priority and runs `body`.
std::thread StartThread(std::string name, ThreadPriority priority, std::function<void()> body);
