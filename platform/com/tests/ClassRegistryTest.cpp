// Class registry: registration, CoCreateInstance results and use from several threads.
#include "platform/com/ClassRegistry.h"
#include "TestInterfaces.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Tests the registry with real factories: the fixture registers three of them before each test and
// removes them afterwards, while a fourth is registered during static initialisation. Widget is
// the object being created and gLive counts the living ones, so a test can compare the count
// before and after to find a lost reference. Tests that register kClassReplaced must unregister it
// themselves, because the fixture does not and another test expects to find it absent.
constexpr CLSID kClassA =
    MakeGuid(0x1D5E9A01, 0x77C2, 0x4E0B, {0x8F, 0x3A, 0x52, 0x10, 0x9C, 0x6B, 0xE4, 0x01});
constexpr CLSID kClassThrows =
    MakeGuid(0x1D5E9A02, 0x77C2, 0x4E0B, {0x8F, 0x3A, 0x52, 0x10, 0x9C, 0x6B, 0xE4, 0x02});
constexpr CLSID kClassNull =
    MakeGuid(0x1D5E9A03, 0x77C2, 0x4E0B, {0x8F, 0x3A, 0x52, 0x10, 0x9C, 0x6B, 0xE4, 0x03});
// Must stay unregistered: the "unknown class" case depends on it.
constexpr CLSID kClassUnknown =
    MakeGuid(0x1D5E9A04, 0x77C2, 0x4E0B, {0x8F, 0x3A, 0x52, 0x10, 0x9C, 0x6B, 0xE4, 0x04});
constexpr CLSID kClassStatic =
    MakeGuid(0x1D5E9A05, 0x77C2, 0x4E0B, {0x8F, 0x3A, 0x52, 0x10, 0x9C, 0x6B, 0xE4, 0x05});
constexpr CLSID kClassReplaced =
    MakeGuid(0x1D5E9A06, 0x77C2, 0x4E0B, {0x8F, 0x3A, 0x52, 0x10, 0x9C, 0x6B, 0xE4, 0x06});

// Atomic because the concurrency test creates and destroys Widgets on several threads at once.
std::atomic<int> gLive{0};

class Widget : public ComObject<Widget, ITestBase> {
public:
    // The default of 11 is the value the tests expect from kClassA; factories that need to be told
    // apart pass another one.
    explicit Widget(int value = 11) : value_(value) { ++gLive; }
    ~Widget() override { --gLive; }
    int Value() override { return value_; }

private:
    int value_;
};

// Registered before main from this file's initialiser; the file is linked, so it runs.
const ClassRegistration gStaticRegistration(kClassStatic, &Widget::CreateInstance);

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterClassFactory(kClassA, &Widget::CreateInstance);
        RegisterClassFactory(kClassThrows,
                             [](REFIID, void**) -> HRESULT { throw std::runtime_error("boom"); });
        // Reports success without writing out, to check that the registry does not pass such a
        // result on to its caller.
        RegisterClassFactory(kClassNull, [](REFIID, void**) { return S_OK; });
    }
    void TearDown() override
    {
        UnregisterClassFactory(kClassA);
        UnregisterClassFactory(kClassThrows);
        UnregisterClassFactory(kClassNull);
    }
};

TEST_F(ClassRegistryTest, CreationResults)
{
    int dummy = 0;
    // Any non-null pointer serves here, as long as nothing calls through it.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&dummy); // never used: aggregation is refused first
    struct Case {
        const char* name;
        const CLSID* clsid;
        IUnknown* outer;
        const IID* iid;
        HRESULT expected;
    } cases[] = {
        {"registered", &kClassA, nullptr, &IID_ITestBase, S_OK},
        {"as IUnknown", &kClassA, nullptr, &IID_IUnknown, S_OK},
        {"unknown class", &kClassUnknown, nullptr, &IID_ITestBase, REGDB_E_CLASSNOTREG},
        {"missing interface", &kClassA, nullptr, &IID_ITestOther, E_NOINTERFACE},
        {"aggregation", &kClassA, outer, &IID_ITestBase, CLASS_E_NOAGGREGATION},
        {"factory throws", &kClassThrows, nullptr, &IID_ITestBase, E_UNEXPECTED},
        {"success without object", &kClassNull, nullptr, &IID_ITestBase, E_UNEXPECTED},
        {"static registration", &kClassStatic, nullptr, &IID_ITestBase, S_OK},
    };
    for (const Case& c : cases) {
        const int before = gLive;
        // Starts with a non-null value so that the check below fails unless an unsuccessful call
        // really sets out to null.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(*c.clsid, c.outer, CLSCTX_INPROC_SERVER, *c.iid, &out), c.expected)
            << c.name;
        EXPECT_EQ(out != nullptr, c.expected == S_OK) << c.name;
        // The call hands over one reference; dropping it must destroy the object, or the count
        // below stays one too high.
        if (out)
            static_cast<IUnknown*>(out)->Release();
        EXPECT_EQ(gLive, before) << c.name; // nothing kept alive, nothing leaked
    }
    EXPECT_EQ(CoCreateInstance(kClassA, nullptr, CLSCTX_ALL, IID_ITestBase, nullptr), E_POINTER);
}

TEST_F(ClassRegistryTest, TypedCreationGivesOneReference)
{
    RefPtr<ITestBase> object;
    ASSERT_EQ(CoCreateInstance(kClassA, &object), S_OK);
    EXPECT_EQ(object->Value(), 11);
    // AddRef returns the new count, so 2 proves that creation left exactly one reference. The
    // Release that follows undoes this one and leaves the last to the RefPtr.
    EXPECT_EQ(object->AddRef(), 2u);
    object->Release();

    RefPtr<ITestOther> other;
    EXPECT_EQ(CoCreateInstance(kClassA, &other), E_NOINTERFACE);
    EXPECT_FALSE(other);
}

TEST_F(ClassRegistryTest, RegisterReplaceAndUnregister)
{
    EXPECT_FALSE(IsClassRegistered(kClassReplaced));
    EXPECT_EQ(RegisterClassFactory(kClassReplaced, ClassFactoryFunction()), E_INVALIDARG);
    EXPECT_FALSE(IsClassRegistered(kClassReplaced));

    auto factoryOf = [](int value) {
        return [value](REFIID iid, void** out) {
            // w holds a reference of its own while QueryInterface adds the caller's. When w goes
            // out of scope just the caller's remains, or none if the interface was refused, and
            // the object is then deleted.
            RefPtr<Widget> w = MakeComObject<Widget>(value);
            return w->QueryInterface(iid, out);
        };
    };
    EXPECT_EQ(RegisterClassFactory(kClassReplaced, factoryOf(1)), S_OK);
    // S_FALSE tells a replacement from a first registration. The value 2 read below shows that the
    // later factory is the one in use.
    EXPECT_EQ(RegisterClassFactory(kClassReplaced, factoryOf(2)), S_FALSE);
    RefPtr<ITestBase> object;
    ASSERT_EQ(CoCreateInstance(kClassReplaced, &object), S_OK);
    EXPECT_EQ(object->Value(), 2);

    EXPECT_EQ(UnregisterClassFactory(kClassReplaced), S_OK);
    EXPECT_EQ(UnregisterClassFactory(kClassReplaced), S_FALSE);
    // object still holds the Widget from the earlier call, so this also checks that a failed
    // creation empties the pointer it was given.
    EXPECT_EQ(CoCreateInstance(kClassReplaced, &object), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(object);
}

TEST_F(ClassRegistryTest, FactoryMayCreateOtherObjects)
{
    // A factory that creates through the registry itself: it runs without the registry's lock.
    const CLSID nested = kClassReplaced;
    RegisterClassFactory(nested, [](REFIID iid, void** out) {
        // Passes iid and out straight through, so the result of the inner creation becomes that of
        // the outer one.
        return CoCreateInstance(kClassA, nullptr, CLSCTX_INPROC_SERVER, iid, out);
    });
    RefPtr<ITestBase> object;
    EXPECT_EQ(CoCreateInstance(nested, &object), S_OK);
    EXPECT_TRUE(object);
    // RegisterReplaceAndUnregister begins by expecting this class to be absent, so it must not
    // stay registered.
    UnregisterClassFactory(nested);
}

TEST_F(ClassRegistryTest, ConcurrentCreationAndRegistration)
{
    const int before = gLive;
    std::atomic<int> created{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&created] {
            for (int i = 0; i < 2000; ++i) {
                // Declared inside the loop, so each object is released before the next is created
                // and none outlives its thread.
                RefPtr<ITestBase> object;
                if (CoCreateInstance(kClassA, &object) == S_OK && object->Value() == 11)
                    ++created;
            }
        });
    }
    // Keeps changing the registry under a different class identifier while the others look up
    // kClassA, so those lookups must succeed throughout. Every round ends with the class
    // unregistered.
    threads.emplace_back([] {
        for (int i = 0; i < 2000; ++i) {
            RegisterClassFactory(kClassReplaced, &Widget::CreateInstance);
            UnregisterClassFactory(kClassReplaced);
        }
    });
    // Joining comes before the checks: the threads use the local counter by reference, and both
    // counts are final only when all threads have ended.
    for (std::thread& t : threads)
        t.join();
    // Six threads with 2000 rounds each make 12000 creations; a single failed lookup or wrong
    // value makes the sum fall short.
    EXPECT_EQ(created, 6 * 2000);
    EXPECT_EQ(gLive, before);
}

} // namespace
