// Output threads: named events, wake-ups that write real bytes, the lowest priority, collapsing wake-ups,
// and the stop path.
#include "sensors/tests/SerialTestSupport.h"

#include "platform/sys/NamedEvent.h"
#include "platform/sys/Thread.h"
#include "sensors/MainOutput.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <sys/resource.h>

#include <condition_variable>
#include <mutex>

namespace {

using sensortest::SerialPortFixture;
using sensortest::WithChecksum;

// Checks the threads that write output to the serial ports. A trigger sets a thread's named event,
// the thread wakes, runs one pass and waits again; the tests see this either as bytes on a port or
// through PassProbe, which stands in for the pass. The start functions work on shared thread
// instances, so a test that counts starts has to stop them before it counts again. Other tests
// build a ComOutThread of their own to look at priority, collapsed wake-ups, exceptions and
// stopping.
class OutputThreadsTest : public SerialPortFixture {};

// Counts passes and lets a test hold a pass until it releases it.
struct PassProbe {
    // Guards all the fields below, which the output thread and the test thread both use.
    std::mutex mutex;
    std::condition_variable changed;
    int passes = 0;
    bool hold = false;
    int niceInPass = 0;
    // Number of the first pass that saw the marker set; 0 means none has yet.
    int markerSeenInPass = 0;
    bool marker = false;

    // Runs on the output thread as the body of a pass. It records the pass, tells the waiting test
    // and then blocks while hold is set. The wait gives the mutex back, so the test can change
    // hold in the meantime.
    void Run()
    {
        std::unique_lock lock(mutex);
        ++passes;
        // On Linux the nice value belongs to a single thread, and passing a thread id to
        // getpriority reads that thread's value.
        niceInPass = getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadId()));
        if (marker && markerSeenInPass == 0)
            markerSeenInPass = passes;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return !hold; });
    }
    // Evaluates the condition with the mutex held, so callers may read the probe's fields in it
    // without locking. Returns false if it does not come true within 30 seconds, so a lost wake-up
    // fails the test and does not hang it.
    bool WaitFor(const std::function<bool()>& done)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), done);
    }
};

TEST_F(OutputThreadsTest, StartCreatesEachThreadOnceWithItsNamedEvent)
{
    struct Case {
        int (*start)();
        const char* eventName;
    } cases[] = {
        {StartComOutThread, kComOutEventName},
        {StartAlarmComOutThread, kAlarmComOutEventName},
        {StartVdrComOutThread, kVdrComOutEventName},
        {StartInsComOutThread, kInsComOutEventName},
        {StartMonitorComOutThread, kMonitorComOutEventName},
        {StartMonFwdComOutThread, kMonFwdComOutEventName},
        {StartNP5000ComOutThread, kNP5000ComOutEventName},
    };
    for (const Case& c : cases) {
        // The event must not exist before the start, which shows that the start itself creates it.
        EXPECT_EQ(OpenNamedEvent(c.eventName), nullptr) << c.eventName;
        EXPECT_EQ(c.start(), 1) << c.eventName;
        EXPECT_EQ(c.start(), 0) << c.eventName; // already there
        const auto event = OpenNamedEvent(c.eventName);
        ASSERT_NE(event, nullptr) << c.eventName;
        // An auto-reset event releases one wait per signal and then clears itself; with a
        // manual-reset event the thread would keep waking until someone reset it.
        EXPECT_FALSE(event->IsManualReset());
    }
    EXPECT_STREQ(kComOutEventName, "DRAVN_ComOutReadyEvent");
    EXPECT_NE(ComOutThreadInstance(), nullptr);
    EXPECT_NE(MonitorComOutThreadInstance(), nullptr);
    StopOutputThreads();
    // The event variable above was local to its loop pass, so the test no longer holds one when it
    // checks that the names are gone.
    for (const Case& c : cases)
        EXPECT_EQ(OpenNamedEvent(c.eventName), nullptr) << c.eventName << " outlived its thread";
    EXPECT_EQ(ComOutThreadInstance(), nullptr);
}

TEST_F(OutputThreadsTest, StartUpSequenceStartsTheAutopilotQueueOnlyForIec62065)
{
    struct Case {
        std::uint8_t apType;
        // Six threads start for each type, and type 2 adds the autopilot queue as the seventh.
        int started;
        bool autopilot;
    } cases[] = {{0, 6, false}, {1, 6, false}, {2, 7, true}, {3, 6, false}};
    for (const Case& c : cases) {
        SetupParameters.tc_ap_type = c.apType;
        EXPECT_EQ(StartOutputThreads(), c.started) << int(c.apType);
        EXPECT_EQ(NP5000ComOutThreadInstance() != nullptr, c.autopilot) << int(c.apType);
        EXPECT_NE(ComOutThreadInstance(), nullptr);
        EXPECT_NE(AlarmComOutThreadInstance(), nullptr);
        EXPECT_NE(VdrComOutThreadInstance(), nullptr);
        EXPECT_NE(InsComOutThreadInstance(), nullptr);
        EXPECT_NE(MonitorComOutThreadInstance(), nullptr);
        EXPECT_NE(MonFwdComOutThreadInstance(), nullptr);
        EXPECT_EQ(StartOutputThreads(), 0); // all there already
        // The next case counts from zero again; threads left running would make its start report
        // fewer.
        StopOutputThreads();
    }
}

TEST_F(OutputThreadsTest, WakeUpsWithoutThreadsDoNothing)
{
    TriggerComOut();
    TriggerAlarmComOut();
    TriggerVdrComOut();
    TriggerInsComOut();
    TriggerNP5000ComOut();
    SetAudibleAlarmState(true, true);
    RepeatWarningSoundNow();
    // Reaching this line is the result: each call above has to return although there is no thread
    // or event to signal.
    SUCCEED();
}

TEST_F(OutputThreadsTest, MainThreadWokenByNameWritesTheRmcToItsPort)
{
    OpenPort(2);
    // Ports are numbered from 1 but this array from 0, so element 1 belongs to port 2 opened
    // above.
    SetupParameters.port_xmit[1] = 0x4; // RMC
    MainOutputLinks links;
    links.collect = [](MainOutputValues& v) {
        v.utcHour = 10;
        v.utcMinute = 11;
        v.utcSecond = 12;
        v.positionText = "5430.123,N,01020.456,E";
        v.quality = 1;
        v.sog = 12.5f;
        v.cog = 45.3f;
        v.dataAge[15] = 10;
        v.sensorDay = 5;
        v.sensorMonth = 3;
        v.sensorYear = 2024;
    };
    SetMainOutputLinks(links);
    // Has to come before the event is opened by name, since the name exists only while the thread
    // does and the next line uses the result without a check.
    ASSERT_EQ(StartComOutThread(), 1);
    OpenNamedEvent("DRAVN_ComOutReadyEvent")->Set(); // as any party that knows the name
    // Built from the collected values: 10:11:12 becomes 101112, and day 5, month 3, year 2024
    // becomes 050324.
    const std::string expected = "$EIRMC,101112,A,5430.123,N,01020.456,E,12.5,45.3,050324,,,A*6B\r\n";
    EXPECT_EQ(ReadPort(2, expected.size()), expected);
    TriggerComOut();
    // The first read took the first sentence off the port, so these bytes can only come from the
    // second wake-up.
    EXPECT_EQ(ReadPort(2, expected.size()), expected);
}

TEST_F(OutputThreadsTest, QueueThreadsRunTheirBodiesWhenWoken)
{
    struct Case {
        SentenceQueue queue;
        int (*start)();
        void (*trigger)();
        int port;
    } cases[] = {
        {SentenceQueue::AlarmPort, StartAlarmComOutThread, TriggerAlarmComOut, 3},
        {SentenceQueue::Vdr, StartVdrComOutThread, TriggerVdrComOut, 4},
        {SentenceQueue::Ins, StartInsComOutThread, TriggerInsComOut, 5},
        {SentenceQueue::Autopilot, StartNP5000ComOutThread, TriggerNP5000ComOut, 6},
    };
    for (const Case& c : cases) {
        OpenPort(c.port);
        // WriteComPort counts from 0, the opened port from 1. The lambda copies the index because
        // it runs on the output thread, where a reference to this loop's variable could outlive
        // it.
        const int index = c.port - 1;
        // Installed before the thread starts, so the first wake-up already finds the body it
        // should run.
        SetQueueOutputBody(c.queue, [index](char* buffer, int limit) {
            EXPECT_EQ(limit, QueueComOutThread::kWriteLimit);
            std::snprintf(buffer, QueueComOutThread::kBufferSize, "$EIALR,port %d", index + 1);
            WriteComPort(index, buffer, std::strlen(buffer));
        });
        ASSERT_EQ(c.start(), 1);
        c.trigger();
        const std::string expected = "$EIALR,port " + std::to_string(c.port);
        EXPECT_EQ(ReadPort(c.port, expected.size()), expected);
    }
}

TEST_F(OutputThreadsTest, PassesRunAtTheLowestPriority)
{
    PassProbe probe;
    // Declared after the probe and so destroyed before it, because the lambda refers to the probe.
    ComOutThread thread([&] { probe.Run(); });
    ASSERT_TRUE(thread.Start());
    thread.Signal();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.passes == 1; }));
    const int mine = getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadId()));
    // The pass runs ten nice steps below the test thread, capped at the Linux maximum of 19: 0
    // gives 10, and 15 gives 19.
    EXPECT_EQ(probe.niceInPass, std::min(mine + 10, 19));
}

TEST_F(OutputThreadsTest, WakeUpsDuringAPassGiveOneFurtherPass)
{
    PassProbe probe;
    ComOutThread thread([&] { probe.Run(); });
    ASSERT_TRUE(thread.Start());
    {
        std::lock_guard lock(probe.mutex);
        // Set before the first signal, so that pass 1 is certain to block inside Run while the
        // further wake-ups arrive.
        probe.hold = true;
    }
    thread.Signal();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.passes == 1; }));
    // The event is either set or not and keeps no count, so ten signals leave one pending wake-up.
    for (int i = 0; i < 10; ++i)
        thread.Signal(); // ten wake-ups while the first pass runs
    {
        std::lock_guard lock(probe.mutex);
        probe.hold = false;
    }
    probe.changed.notify_all();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.passes == 2; }));
    {
        std::lock_guard lock(probe.mutex);
        // Set once pass 2 has been counted. The next signal should then give pass 3; a higher
        // number would show that some of the ten wake-ups had run passes of their own.
        probe.marker = true;
    }
    thread.Signal();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.markerSeenInPass != 0; }));
    EXPECT_EQ(probe.markerSeenInPass, 3); // the ten collapsed into pass 2
}

TEST_F(OutputThreadsTest, AFailingPassEndsOnlyThatPass)
{
    PassProbe probe;
    ComOutThread thread([&] {
        probe.Run();
        // Thrown after Run, so the pass is already counted. The second signal below is answered
        // only if the thread caught the exception and went back to waiting.
        throw std::runtime_error("pass failed");
    });
    ASSERT_TRUE(thread.Start());
    thread.Signal();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.passes == 1; }));
    thread.Signal();
    EXPECT_TRUE(probe.WaitFor([&] { return probe.passes == 2; }));
}

TEST_F(OutputThreadsTest, StopEndsAWaitingThread)
{
    PassProbe probe;
    ComOutThread thread([&] { probe.Run(); });
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.Running());
    thread.Stop();
    EXPECT_FALSE(thread.Running());
    EXPECT_TRUE(thread.Terminated());
    // Read without the mutex, which is fine because the thread has ended and no pass can run at
    // the same time.
    EXPECT_EQ(probe.passes, 0);  // the wake-up of the stop runs no pass
    EXPECT_TRUE(thread.Start()); // and it can run again
    thread.Signal();
    EXPECT_TRUE(probe.WaitFor([&] { return probe.passes == 1; }));
}

} // namespace
