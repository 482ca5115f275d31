// ConnectionList: cookies, references held for sinks, and firing while sinks come and go.
#include "platform/com/ConnectionList.h"
#include "TestInterfaces.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace {

// A sink: ITestBase is the event interface; Value() is the event, which runs a hook once given.
class Sink : public ComObject<Sink, ITestBase> {
public:
    explicit Sink(int* deletions = nullptr) : deletions_(deletions) {}
    ~Sink() override
    {
        if (deletions_)
            ++*deletions_;
    }
    // Counts the event before running the hook, so a hook that throws still leaves the event
    // counted.
    int Value() override
    {
        ++events;
        // An empty std::function would throw std::bad_function_call if called.
        if (hook)
            hook();
        return events;
    }

    int events = 0;
    std::function<void()> hook;

private:
    int* deletions_;
};

// Answers IUnknown but not ITestBase, which lets Advise be refused for a live object.
class NotASink : public ComObject<NotASink, ITestOther> {
public:
    int Other() override { return 0; }
};

// Raises the event on the sinks in list; the lambda drops the int that Value() returns.
void FireAll(const ConnectionList<ITestBase>& list)
{
    list.Fire([](ITestBase* sink) { sink->Value(); });
}

TEST(ConnectionListTest, AdviseResults)
{
    ConnectionList<ITestBase> list;
    RefPtr<Sink> sink = MakeComObject<Sink>();
    RefPtr<NotASink> stranger = MakeComObject<NotASink>();
    std::uint32_t cookie = 99;
    struct Case {
        const char* name;
        IUnknown* object;
        std::uint32_t* cookie;
        HRESULT expected;
    } cases[] = {
        {"sink", static_cast<ITestBase*>(sink.Get()), &cookie, S_OK},
        {"object without the interface", static_cast<ITestOther*>(stranger.Get()), &cookie,
         CONNECT_E_CANNOTCONNECT},
        {"null sink", nullptr, &cookie, E_POINTER},
        {"null cookie", static_cast<ITestBase*>(sink.Get()), nullptr, E_POINTER},
    };
    for (const Case& c : cases) {
        cookie = 99;
        EXPECT_EQ(list.Advise(c.object, c.cookie), c.expected) << c.name;
        if (c.cookie) {
            // A failed Advise must turn the 99 into 0, so that a caller can't mistake a stale
            // number for a connection.
            EXPECT_EQ(cookie != 0, c.expected == S_OK) << c.name;
        }
    }
    // Only the first row connected; the null cookie row offers the same sink again and must not
    // add it.
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(stranger->RefCount(), 1u); // the refused object was not kept
}

TEST(ConnectionListTest, CookiesAreDistinctAndUnadviseReleases)
{
    int deletions = 0;
    ConnectionList<ITestBase> list;
    std::set<std::uint32_t> cookies;
    for (int i = 0; i < 3; ++i) {
        std::uint32_t cookie = 0;
        // The temporary RefPtr dies with this statement, so from then on the list holds the only
        // reference.
        ASSERT_EQ(list.AdviseSink(MakeComObject<Sink>(&deletions).Get(), &cookie), S_OK);
        EXPECT_NE(cookie, 0u);
        cookies.insert(cookie);
    }
    EXPECT_EQ(cookies.size(), 3u);
    EXPECT_EQ(deletions, 0); // the list keeps them alive

    const std::uint32_t first = *cookies.begin();
    // Drops the list's reference, which is the last one, so the sink is deleted during the call.
    EXPECT_EQ(list.Unadvise(first), S_OK);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(list.Unadvise(first), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(list.Unadvise(0), CONNECT_E_NOCONNECTION);

    std::uint32_t again = 0;
    ASSERT_EQ(list.AdviseSink(MakeComObject<Sink>(&deletions).Get(), &again), S_OK);
    EXPECT_EQ(cookies.count(again), 0u); // a cookie is not handed out twice
    list.Clear();
    // One sink went at Unadvise; Clear releases the other two of the first three and the later
    // one, giving 4.
    EXPECT_EQ(deletions, 4);
    EXPECT_EQ(list.Count(), 0u);
}

TEST(ConnectionListTest, FireReachesSinksInAdviseOrder)
{
    ConnectionList<ITestBase> list;
    std::vector<int> order;
    std::vector<RefPtr<Sink>> sinks;
    for (int i = 0; i < 3; ++i) {
        sinks.push_back(MakeComObject<Sink>());
        // i is captured by value because the hook runs after the loop; order is shared by
        // reference.
        sinks.back()->hook = [&order, i] { order.push_back(i); };
        std::uint32_t cookie = 0;
        list.Advise(static_cast<ITestBase*>(sinks.back().Get()), &cookie);
    }
    FireAll(list);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(ConnectionListTest, SinksMayChangeTheListFromInsideAnEvent)
{
    int deletions = 0; // outlives the list, whose end releases the sinks
    ConnectionList<ITestBase> list;
    RefPtr<Sink> leaving = MakeComObject<Sink>(&deletions);
    RefPtr<Sink> staying = MakeComObject<Sink>(&deletions);
    std::uint32_t leavingCookie = 0, stayingCookie = 0, addedCookie = 0;
    list.AdviseSink(leaving.Get(), &leavingCookie);
    list.AdviseSink(staying.Get(), &stayingCookie);
    // The first sink unadvises itself and advises a newcomer while the event is being fired.
    leaving->hook = [&] {
        // The list drops its reference while the hook is still running inside this sink; only the
        // reference in the firing copy keeps the sink and its hook alive until Value() returns.
        EXPECT_EQ(list.Unadvise(leavingCookie), S_OK);
        list.AdviseSink(MakeComObject<Sink>(&deletions).Get(), &addedCookie);
    };
    leaving.Reset(); // from now on only the list (and the firing copy) hold it
    FireAll(list);
    EXPECT_EQ(deletions, 1); // released once the firing copy went
    EXPECT_EQ(staying->events, 1);
    // staying and the newcomer remain; leaving is gone, so the second round does not run its hook
    // again.
    EXPECT_EQ(list.Count(), 2u);
    FireAll(list);
    EXPECT_EQ(staying->events, 2);
}

TEST(ConnectionListTest, ThrowingSinkDoesNotStopTheEvent)
{
    ConnectionList<ITestBase> list;
    RefPtr<Sink> thrower = MakeComObject<Sink>();
    RefPtr<Sink> after = MakeComObject<Sink>();
    // Fire has to catch this itself: thrower is advised first, so an escaping exception would skip
    // after and fail the test.
    thrower->hook = [] { throw 1; };
    std::uint32_t cookie = 0;
    list.AdviseSink(thrower.Get(), &cookie);
    list.AdviseSink(after.Get(), &cookie);
    FireAll(list);
    EXPECT_EQ(after->events, 1);
}

TEST(ConnectionListTest, ConcurrentAdviseUnadviseAndFire)
{
    ConnectionList<ITestBase> list;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 2000; ++i) {
                RefPtr<Sink> sink = MakeComObject<Sink>();
                std::uint32_t cookie = 0;
                ASSERT_EQ(list.AdviseSink(sink.Get(), &cookie), S_OK);
                FireAll(list);
                // Each thread removes just the sink it added, so its cookie must stay valid while
                // the other threads advise, fire and unadvise.
                ASSERT_EQ(list.Unadvise(cookie), S_OK);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // All 8000 connections were paired with an Unadvise, so one left over means a lost update.
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
