// ComObject and ComOwnedObject: QueryInterface over the listed interfaces, counting and lifetime.
#include "platform/com/ComObject.h"
#include "TestInterfaces.h"
#include "platform/com/QuerySelf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Checks how objects built on ComObject answer QueryInterface, share one count across their
// interfaces and end their life. TestObject is the plain case, while the other classes here pass a
// query on to a second object, answer with their own address, or count without being deleted.
// Tests follow lifetime from outside the object: a test may pass in an int that the destructor
// bumps, and a static counter holds the number of living objects. Both outlive the object, so they
// can be read after the last release.
class TestObject : public ComObject<TestObject, ITestDerived, ITestBase, ITestOther> {
public:
    explicit TestObject(int* deletions = nullptr, int value = 7) : deletions_(deletions), value_(value)
    {
        ++live;
    }
    ~TestObject() override
    {
        --live;
        if (deletions_)
            ++*deletions_;
    }
    int Value() override { return value_; }
    int Twice() override { return 2 * value_; }
    int Other() override { return -value_; }

    static inline std::atomic<int> live{0};

private:
    int* deletions_;
    int value_;
};

// Answers ITestOther through a second object it owns (a tear-off).
class Outer : public ComObject<Outer, ITestBase> {
public:
    int Value() override { return 1; }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override
    {
        // The pointer handed out belongs to inner_, so its references are counted there and not on
        // the Outer.
        if (iid == IID_ITestOther)
            return inner_->QueryInterface(iid, out);
        if (iid == IID_ITestAbsent)
            throw 42; // must not escape QueryInterface
        return E_NOINTERFACE;
    }

private:
    RefPtr<TestObject> inner_ = MakeComObject<TestObject>(nullptr, 5);
};

// Reachable behind its interface through a private identifier; the data base comes first, so the object's
// own address differs from its COM base's.
struct Payload {
    int payload = 11;
};
class SelfAnswering : public Payload, public ComObject<SelfAnswering, ITestBase> {
public:
    int Value() override { return 2; }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** out) override
    {
        // Hands out this as a SelfAnswering address, not as an ITestBase one, with a reference
        // added; other identifiers end in E_NOINTERFACE.
        return QuerySelf(this, iid, IID_ITestAbsent, out);
    }
};

// A window-like object: counts references but its owner decides when it goes.
class OwnedObject : public ComOwnedObject<OwnedObject, ITestOther> {
public:
    int Other() override { return 3; }
};

TEST(ComObjectTest, QueryInterfaceAnswersListedInterfacesOnly)
{
    int deletions = 0;
    RefPtr<TestObject> object = MakeComObject<TestObject>(&deletions);
    ASSERT_TRUE(object);
    // The object has one IUnknown through ITestDerived and another through ITestOther, so the cast
    // names the path that leads to the one QueryInterface must return.
    IUnknown* identity = static_cast<ITestDerived*>(object.Get());
    struct Case {
        const IID* iid;
        HRESULT expected;
        void* pointer;
    } cases[] = {
        {&IID_IUnknown, S_OK, identity},
        {&IID_ITestBase, S_OK, static_cast<ITestBase*>(static_cast<ITestDerived*>(object.Get()))},
        {&IID_ITestDerived, S_OK, static_cast<ITestDerived*>(object.Get())},
        {&IID_ITestOther, S_OK, static_cast<ITestOther*>(object.Get())},
        {&IID_ITestAbsent, E_NOINTERFACE, nullptr},
    };
    for (const Case& c : cases) {
        // A non-null start value proves that a refused query writes null instead of leaving the
        // pointer alone.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(object->QueryInterface(*c.iid, &out), c.expected) << c.iid->ToString();
        EXPECT_EQ(out, c.pointer) << c.iid->ToString();
        // Each success added a reference; releasing through identity works for every row because
        // the interfaces share one count.
        if (out)
            static_cast<IUnknown*>(identity)->Release();
    }
    EXPECT_EQ(object->QueryInterface(IID_ITestBase, nullptr), E_POINTER);
    EXPECT_EQ(object->RefCount(), 1u);
    EXPECT_EQ(deletions, 0);
}

TEST(ComObjectTest, EveryInterfaceGivesTheSameIdentity)
{
    RefPtr<TestObject> object = MakeComObject<TestObject>();
    RefPtr<ITestOther> other = object.As<ITestOther>();
    RefPtr<ITestBase> base = object.As<ITestBase>();
    ASSERT_TRUE(other && base);
    // The ITestOther and ITestBase pointers have different addresses, so identity is compared only
    // after both are asked for IUnknown.
    EXPECT_EQ(other.As<IUnknown>(), base.As<IUnknown>());
    EXPECT_EQ(base.As<ITestDerived>()->Twice(), 14);
    EXPECT_EQ(other->Other(), -7);
}

TEST(ComObjectTest, CountsFromZeroAndDeletesAtTheLastRelease)
{
    int deletions = 0;
    auto* raw = new TestObject(&deletions);
    EXPECT_EQ(raw->RefCount(), 0u);
    EXPECT_EQ(raw->AddRef(), 1u);
    EXPECT_EQ(raw->AddRef(), 2u);
    EXPECT_EQ(raw->Release(), 1u);
    EXPECT_EQ(deletions, 0);
    // raw dangles after this call, so the outcome is read from deletions and not from the object.
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(deletions, 1);
}

TEST(ComObjectTest, ConcurrentReferencesDeleteExactlyOnce)
{
    int deletions = 0;
    {
        RefPtr<ITestBase> shared(static_cast<ITestDerived*>(new TestObject(&deletions)));
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&shared] {
                // Each pass takes two references and drops both, 160000 in all across the 8
                // threads; shared keeps its own throughout, so the count can't reach zero before
                // the block ends.
                for (int i = 0; i < 10000; ++i) {
                    RefPtr<ITestBase> copy = shared;
                    RefPtr<ITestOther> other = copy.As<ITestOther>();
                    ASSERT_TRUE(other);
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(ComObjectTest, OtherInterfacesComeFromTheHook)
{
    RefPtr<Outer> outer = MakeComObject<Outer>();
    RefPtr<ITestOther> other = outer.As<ITestOther>();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Other(), -5);
    void* out = reinterpret_cast<void*>(1);
    // The hook throws an int for this identifier; the caller sees an HRESULT and a null pointer
    // instead of an exception.
    EXPECT_EQ(outer->QueryInterface(IID_ITestAbsent, &out), E_UNEXPECTED);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outer->QueryInterface(IID_ITestDerived, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST(ComObjectTest, PrivateIdentifierAnswersTheObjectItself)
{
    RefPtr<SelfAnswering> object = MakeComObject<SelfAnswering>();
    RefPtr<ITestBase> base = object.As<ITestBase>();
    ASSERT_TRUE(base);
    const ULONG before = object->RefCount();
    void* out = nullptr;
    ASSERT_EQ(base->QueryInterface(IID_ITestAbsent, &out), S_OK);
    // Holds only if the hook starts from the SelfAnswering address: Payload comes first, so the
    // ITestBase pointer used for the query has another one.
    EXPECT_EQ(out, static_cast<void*>(object.Get()));
    EXPECT_EQ(static_cast<SelfAnswering*>(out)->payload, 11);
    EXPECT_EQ(object->RefCount(), before + 1);
    // The cast back must name the exact type that went into the void pointer; ITestBase here would
    // take Payload's bytes for a vtable pointer.
    static_cast<SelfAnswering*>(out)->Release();
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(base->QueryInterface(IID_ITestOther, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->RefCount(), before);
}

TEST(ComObjectTest, OwnedObjectCountsButIsNeverDeleted)
{
    OwnedObject owned; // lives on the stack: deleting it would crash
    {
        RefPtr<ITestOther> a(&owned);
        RefPtr<IUnknown> b = a.As<IUnknown>();
        EXPECT_EQ(owned.RefCount(), 2u);
    }
    EXPECT_EQ(owned.RefCount(), 0u);
    EXPECT_EQ(owned.AddRef(), 1u);
    EXPECT_EQ(owned.Release(), 0u);
    EXPECT_EQ(owned.Other(), 3);
}

TEST(ComObjectTest, CreateInstanceIsAClassFactory)
{
    // live is shared by the tests in this program, so it is compared with its value at the start
    // and not with zero.
    const int before = TestObject::live;
    void* out = nullptr;
    ASSERT_EQ(TestObject::CreateInstance(IID_ITestOther, &out), S_OK);
    {
        // Attach adopts the reference CreateInstance already added; a RefPtr built from the plain
        // pointer would add a second and keep the object alive.
        RefPtr<ITestOther> other = RefPtr<ITestOther>::Attach(static_cast<ITestOther*>(out));
        EXPECT_EQ(other->Other(), -7);
        EXPECT_EQ(TestObject::live, before + 1);
    }
    EXPECT_EQ(TestObject::live, before);

    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(TestObject::CreateInstance(IID_ITestAbsent, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(TestObject::live, before); // the object that lacked the interface is gone again
    EXPECT_EQ(TestObject::CreateInstance(IID_ITestOther, nullptr), E_POINTER);
}

} // namespace
