/*
 * Runs at most one recorded worker thread per record. StartWorkerThread stores the thread and its
 * finished event under the mutex; StopWorker takes both out under the same mutex, clears the run
 * flag, wakes the worker and waits with the lock released. The worker holds its own reference to
 * the record, which therefore outlives it even when a stop gives up waiting.
 */
#include "chartengine/ThreadData.h"

#include "platform/sys/Thread.h"

#include <QCoreApplication>
#include <QDebug>

CThreadData::CThreadData() : wakeEvent_(std::make_shared<Event>(true, true)) {}

CThreadData::~CThreadData()
{
    // Destroying a std::thread that is still joinable ends the process, so the handle has to be
    // joined or detached first.
    Stop();
    parameters[0].Clear();
    parameters[1].Clear();
}

std::shared_ptr<Event> CThreadData::WakeEvent() const
{
    std::lock_guard lock(mutex_);
    return wakeEvent_;
}

void CThreadData::Wake()
{
    if (std::shared_ptr<Event> event = WakeEvent())
        event->Set();
}

bool CThreadData::IsRunning() const
{
    std::lock_guard lock(mutex_);
    return thread_.joinable();
}

bool CThreadData::Stop(std::uint32_t timeoutMs)
{
    return StopWorker(timeoutMs, false);
}

bool CThreadData::StopAndAwait(std::uint32_t timeoutMs)
{
    return StopWorker(timeoutMs, true);
}

bool CThreadData::StopWorker(std::uint32_t timeoutMs, bool awaitEnd)
{
    std::thread thread;
    std::shared_ptr<Event> finished;
    std::shared_ptr<Event> wake;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            return false;
        // Moving the handle out makes a second stop return false and IsRunning report false from
        // here on, even while the worker is finishing. The lock must be gone before the wait,
        // whose event handlers may call back into this record.
        thread = std::move(thread_);
        finished = std::move(finished_);
        wake = wakeEvent_;
    }
    // The flag goes down before the wake-up; otherwise the worker could wake, still see 1 and
    // begin another cycle.
    runFlag = 0;
    if (wake)
        wake->Set();
    if (thread.get_id() == std::this_thread::get_id()) {
        // The worker dropped the last reference itself: it is ending already.
        thread.detach();
    } else if (finished && WaitPumpingMessages(*finished, timeoutMs) == WAIT_OBJECT_0) {
        // A join has no timeout and serves no events, so it comes only after the finished event,
        // when little of the thread is left.
        thread.join();
    } else if (finished && awaitEnd) {
        do
            qWarning().noquote() << "<CThreadData::Stop> worker still running; waiting for its end";
        while (WaitPumpingMessages(*finished, timeoutMs) != WAIT_OBJECT_0);
        thread.join();
    } else {
        thread.detach();
    }
    threadId = 0;
    return true;
}

bool StartWorkerThread(CThreadData* data, void* argument, WorkerThreadFunction function)
{
    if (!data || !function)
        return false;
    std::lock_guard lock(data->mutex_);
    // A worker that returned by itself still counts as recorded until a stop collects it.
    if (data->thread_.joinable())
        return false;
    // A new worker starts with its first cycle at once.
    data->wakeEvent_->Set();
    auto finished = std::make_shared<Event>(true, false);
    data->runFlag = 1;
    RefPtr<CThreadData> keep(data);
    try {
        // The argument is a bare pointer, so its object must outlive the worker. A stop arriving
        // now blocks on the mutex until finished_ is stored too.
        data->thread_ = std::thread([keep, finished, argument, function = std::move(function)]() mutable {
            SetCurrentThreadPriority(PriorityFromLevel(THREAD_PRIORITY_LOWEST));
            keep->threadId = GetCurrentThreadId();
            // An exception leaving a thread function would end the process; here it counts as a
            // normal end.
            try {
                function(argument);
            } catch (...) {
            }
            // Set before the reference goes, so a stopper waiting for it sees the record alive.
            finished->Set();
            keep = nullptr;
        });
    } catch (...) {
        data->runFlag = 0;
        return false;
    }
    data->finished_ = std::move(finished);
    return true;
}

std::uint32_t WaitPumpingMessages(Event& event, std::uint32_t timeoutMs)
{
    return WaitWithPump(event, timeoutMs, [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}
