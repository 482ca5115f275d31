// The notification manager: listeners by name, shared by every manager object, called synchronously.
#include "engine/ChartEngineClasses.h"
#include "engine/ChartEngineIds.h"
#include "engine/INotify.h"
#include "engine/INotifyManager.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Keeps what it was told: codes and arguments grow together, so the same index in both belongs to
// one call. NotifyData is not recorded.
class Listener : public ComObject<Listener, INotify> {
public:
    HRESULT Notify(std::int32_t code, std::int32_t argument) override
    {
        codes.push_back(code);
        arguments.push_back(argument);
        // Called after the recording, so a hook finds the call already counted. An empty
        // std::function throws when called, hence the test.
        if (hook)
            hook();
        return S_OK;
    }
    HRESULT NotifyData(std::int32_t, const Variant&) override { return S_OK; }

    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> arguments;
    std::function<void()> hook;
};

// The classes are registered again on each call, which the registry has to tolerate, as a test may
// want two managers. EXPECT is used because ASSERT needs a function that returns void.
RefPtr<INotifyManager> NewManager()
{
    RegisterChartEngineClasses();
    RefPtr<INotifyManager> manager;
    EXPECT_EQ(CoCreateInstance(CLSID_NotifyManager, &manager), S_OK);
    return manager;
}

TEST(NotifyManager, NotifiesListenersOfTheNameOnly)
{
    RefPtr<INotifyManager> registering = NewManager();
    RefPtr<INotifyManager> notifying = NewManager(); // another object: same registrations
    // Both names start with the same prefix, so a manager that compared less than the full name
    // would reach b as well.
    const std::u16string world = std::u16string(kDatabaseUpdatingNotification) + u"World";
    const std::u16string other = std::u16string(kDatabaseUpdatingNotification) + u"(S57)";

    RefPtr<Listener> a = MakeComObject<Listener>();
    RefPtr<Listener> b = MakeComObject<Listener>();
    std::uint32_t cookieA = 0, cookieB = 0;
    ASSERT_EQ(registering->Register(world, 0x80000003u, a.Get(), &cookieA), S_OK);
    ASSERT_EQ(registering->Register(other, 0x80000003u, b.Get(), &cookieB), S_OK);
    EXPECT_NE(cookieA, cookieB);

    EXPECT_EQ(notifying->Notify(world, kNotifyUpdating, 5), S_OK);
    EXPECT_EQ(a->codes, (std::vector<std::int32_t>{kNotifyUpdating}));
    EXPECT_EQ(a->arguments, (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(b->codes.empty());
    EXPECT_EQ(notifying->Notify(u"nobody", 0, 0), S_FALSE);

    // A cookie belongs to the shared registrations, so an object other than the registering one
    // can use it, but just once. From Notify, S_OK means a listener was reached and S_FALSE that
    // there was none.
    EXPECT_EQ(notifying->Unregister(cookieA), S_OK);
    EXPECT_EQ(notifying->Unregister(cookieA), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(notifying->Notify(world, 2, 0), S_FALSE);
    EXPECT_EQ(a->codes.size(), 1u);
    EXPECT_EQ(a->RefCount(), 1u); // the manager let go of it
    registering->Unregister(cookieB);
}

TEST(NotifyManager, ListenerMayUnregisterItselfWhileNotified)
{
    RefPtr<INotifyManager> manager = NewManager();
    RefPtr<Listener> listener = MakeComObject<Listener>();
    std::uint32_t cookie = 0;
    ASSERT_EQ(manager->Register(u"self", 0, listener.Get(), &cookie), S_OK);
    // Set after Register has filled in the cookie, which is captured by reference. The hook runs
    // inside Notify, so the manager is entered again in the middle of a notification and must cope
    // with the entry going away.
    listener->hook = [&] { EXPECT_EQ(manager->Unregister(cookie), S_OK); };
    EXPECT_EQ(manager->Notify(u"self", 0, 0), S_OK);
    EXPECT_EQ(manager->Notify(u"self", 0, 0), S_FALSE);
    EXPECT_EQ(listener->codes.size(), 1u);
}

TEST(NotifyManager, RegistrationArguments)
{
    RefPtr<INotifyManager> manager = NewManager();
    // Starts at 7 so that the reset to 0 by a refused registration can be seen.
    std::uint32_t cookie = 7;
    EXPECT_EQ(manager->Register(u"x", 0, nullptr, &cookie), E_INVALIDARG);
    EXPECT_EQ(cookie, 0u);
    RefPtr<Listener> listener = MakeComObject<Listener>();
    EXPECT_EQ(manager->Register(u"x", 0, listener.Get(), nullptr), S_OK); // cookie not wanted
    EXPECT_EQ(manager->Notify(u"x", 1, 2), S_OK);
    EXPECT_EQ(listener->codes.size(), 1u);
}

} // namespace
