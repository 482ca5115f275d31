/*
 * Checks the record that links a view to one worker thread: starting, waking, stopping and the
 * lifetime of the record. A worker loops while the run flag is 1 and sleeps on the record's wake
 * event between rounds; stopping has to end that loop from another thread. Several tests use
 * workers that end late, or only with help from the stopping thread, to fix how long each kind of
 * stop waits. Values shared between the threads are atomic.
 */
#include "chartengine/ThreadData.h"

#include "engine/IGeoInfo.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

RefPtr<CThreadData> NewRecord()
{
    return RefPtr<CThreadData>(new CThreadData);
}

// The worker loop as the workers of the view run it: wait, then work, while the run flag is 1.
struct LoopingWorker {
    CThreadData* data = nullptr;
    std::atomic<int> cycles{0};
    std::atomic<void*> argument{nullptr};

    void Run(void* arg)
    {
        argument = arg;
        // Holding a shared pointer keeps the event alive for as long as the loop may wait on it.
        std::shared_ptr<Event> wake = data->WakeEvent();
        while (data->runFlag == 1) {
            // Returns on a wake or when the interval has run out, so the loop also turns without
            // being woken. The event is a manual-reset one and stays signalled until the Reset
            // below; without that, no later wait would block.
            wake->Wait(static_cast<std::uint32_t>(data->waitInterval.load()));
            wake->Reset();
            ++cycles;
        }
    }
};

TEST(CThreadData, StartsWithItsDefaults)
{
    RefPtr<CThreadData> data = NewRecord();
    EXPECT_EQ(data->lookAhead, 300.0);
    EXPECT_EQ(data->waitInterval, 1000);
    EXPECT_EQ(data->runFlag, 0);
    ASSERT_NE(data->WakeEvent(), nullptr);
    EXPECT_TRUE(data->WakeEvent()->IsManualReset());
    // The event starts signalled, so a worker's first wait returns at once instead of after the
    // full interval.
    EXPECT_TRUE(data->WakeEvent()->IsSignalled());
    EXPECT_TRUE(data->parameters[0].IsEmpty());
    EXPECT_FALSE(data->IsRunning());
    // With no worker to stop, Stop answers false.
    EXPECT_FALSE(data->Stop());

    RefPtr<IUnknown> unknown = data.As<IUnknown>();
    EXPECT_NE(unknown, nullptr);
    // Starts as a non-null value to show that a refused interface request clears the output
    // pointer.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(data->QueryInterface(IID_IGeoInfo, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST(CThreadData, WorkerRunsUntilStoppedAndCanStartAgain)
{
    RefPtr<CThreadData> data = NewRecord();
    LoopingWorker worker;
    worker.data = data.Get();
    int view = 0;
    const auto body = [&worker](void* arg) { worker.Run(arg); };

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(StartWorkerThread(data.Get(), &view, body));
        EXPECT_EQ(data->runFlag, 1);
        EXPECT_FALSE(StartWorkerThread(data.Get(), &view, body)); // one worker per record
        // The count is taken before the wake, so the loop below ends only after the worker has
        // completed another cycle.
        const int before = worker.cycles;
        data->Wake();
        while (worker.cycles == before)
            std::this_thread::yield();
        EXPECT_TRUE(data->Stop());
        EXPECT_FALSE(data->IsRunning());
        EXPECT_EQ(data->runFlag, 0);
        EXPECT_EQ(data->threadId, 0u);
        EXPECT_EQ(worker.argument.load(), &view);
        EXPECT_FALSE(data->Stop());
    }
    // Each of the two rounds waits for at least one more cycle, which makes 2 the smallest
    // possible count.
    EXPECT_GE(worker.cycles.load(), 2);
}

TEST(CThreadData, StopGivesUpOnAWorkerThatDoesNotEnd)
{
    RefPtr<CThreadData> data = NewRecord();
    // Shared with the worker by value, because that thread can still be waiting on it when the
    // test has returned.
    auto release = std::make_shared<Event>(true, false);
    ASSERT_TRUE(StartWorkerThread(data.Get(), nullptr, [release](void*) { release->Wait(); }));
    // The worker never looks at the run flag, so the 50 ms run out. Stop still answers true, and
    // the record no longer counts as running.
    EXPECT_TRUE(data->Stop(50));
    EXPECT_FALSE(data->IsRunning());
    // The abandoned worker still holds the record; it ends on its own.
    release->Set();
}

TEST(CThreadData, StopAndAwaitWaitsForALateWorkerToEnd)
{
    // The worker ends well after the stop's first wait has run out.
    RefPtr<CThreadData> data = NewRecord();
    auto release = std::make_shared<Event>(true, false);
    std::atomic<bool> ended{false};
    // The local flag can be captured by reference because StopAndAwait returns only after the
    // worker has ended.
    ASSERT_TRUE(StartWorkerThread(data.Get(), nullptr, [&, release](void*) {
        release->Wait();
        ended = true;
    }));
    std::thread releaser([release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release->Set();
    });
    // The first wait is 10 ms and the worker is released after about 200 ms, so a stop that gave
    // up after its first wait would return with ended still false.
    EXPECT_TRUE(data->StopAndAwait(10));
    EXPECT_TRUE(ended) << "the stop returned while the worker still ran";
    EXPECT_FALSE(data->IsRunning());
    // A std::thread must be joined before it is destroyed, or the program is terminated.
    releaser.join();
}

TEST(CThreadData, StopKeepsServingTheCallingThreadsEvents)
{
    // The worker ends only after a call it makes onto the stopping thread has run there.
    RefPtr<CThreadData> data = NewRecord();
    std::atomic<bool> served{false};
    ASSERT_TRUE(StartWorkerThread(data.Get(), nullptr, [&](void*) {
        while (data->runFlag == 1)
            data->WakeEvent()->Wait(10);
        // The blocking call holds the worker until the application's thread has run the function.
        // That thread is the one inside Stop, so a stop that waited without handling events would
        // keep the worker from ending.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&served] { served = true; }, Qt::BlockingQueuedConnection);
    }));
    EXPECT_TRUE(data->Stop());
    EXPECT_TRUE(served);
}

TEST(CThreadData, DeletingTheRecordStopsItsWorker)
{
    auto* data = new CThreadData;
    // The reference is held by hand so that the test can give up its own while the worker is still
    // running.
    data->AddRef();
    std::atomic<bool> ended{false};
    ASSERT_TRUE(StartWorkerThread(data, nullptr, [data, &ended](void*) {
        while (data->runFlag == 1)
            data->WakeEvent()->Wait(10);
        ended = true;
    }));
    data->Release(); // the worker's reference keeps it alive
    EXPECT_FALSE(ended);
    // The pointer may still be used here: the run flag is 1 until this call, so the worker has not
    // ended and still holds its reference. After it, the record can vanish at any time and must
    // not be touched.
    data->RequestStop();
    // The worker ends and the last reference goes with it; nothing is left to stop or leak.
    while (!ended)
        std::this_thread::yield();
}

TEST(WaitPumpingMessages, ReturnsAtOnceForASignalledEventAndTimesOutOtherwise)
{
    Event signalled(true, true);
    // The event is already signalled, so the long limit of 1000 ms is never used up; the idle
    // event below has to run out its 20 ms.
    EXPECT_EQ(WaitPumpingMessages(signalled, 1000), WAIT_OBJECT_0);
    Event idle(true, false);
    EXPECT_EQ(WaitPumpingMessages(idle, 20), WAIT_TIMEOUT);
}

} // namespace
