// Owning arrays: child tables, arrays and multitudes are deleted, interface pointers released exactly once.
#include "common/cArray.h"
#include "common/cTable.h"
#include "platform/com/Unknown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {
// An interface object that only counts; the test owns its storage.
struct Counted : IUnknown {
    // Starts with the one reference its creator holds, which the tests then hand to an array.
    ULONG refs = 1;
    bool throwOnRelease = false;
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        // COM requires the out pointer to be null when the interface is not supported.
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override
    {
        // The count drops before the throw, so a test can see that Release was reached. ULONG is
        // unsigned: one release too many wraps from 0 to a huge number and fails a check for 0.
        --refs;
        if (throwOnRelease)
            throw std::runtime_error("release");
        return refs;
    }
};

// A table that reports its deletion.
struct TrackedTable : cTable {
    // The counter belongs to the test and must outlive the table, because the destructor writes to
    // it.
    explicit TrackedTable(int* deleted) : deleted_(deleted) {}
    ~TrackedTable() override { ++*deleted_; }
    int* deleted_;
};

// A pointer with all bits set, equal to -1. The owning arrays treat it as an empty element and
// must not follow it.
void* const kMinusOne = reinterpret_cast<void*>(UINTPTR_MAX);

// Add wants the address of the element, here the address of a pointer. Naming T makes a derived
// pointer convert to the base type before that address is taken.
template <class T> void AddPointer(cArray& a, T* p)
{
    a.Add(&p);
}
} // namespace

TEST(cIUnknownArray, HoldsOneReferencePerElement)
{
    // Declared outside the block because the array's destructor still calls Release on them.
    Counted a, b, c;
    {
        cIUnknownArray arr;
        AddPointer<IUnknown>(arr, &a); // adopted: the caller's reference now belongs to the array
        AddPointer<IUnknown>(arr, &b);
        AddPointer<IUnknown>(arr, &c);
        EXPECT_EQ(a.refs, 1u);
        EXPECT_EQ(arr.GetValue(1), &b);

        // Removing the element gives up the array's reference, so b goes from 1 to 0.
        arr.RemoveAt(1);
        EXPECT_EQ(b.refs, 0u);
        EXPECT_EQ(arr.Count(), 2);

        // Replacing releases the replaced pointer; storing the same pointer again replaces its reference.
        b.refs = 1;
        // From here the test plays a new owner, handing b over with one fresh reference.
        IUnknown* pb = &b;
        arr.SetAt(&pb, 0);
        EXPECT_EQ(a.refs, 0u);
        // Each store hands over one reference. This raises b to 2 and SetAt releases the one held
        // before, leaving 1. Without it the count would reach 0 while the array still holds b.
        b.AddRef();
        arr.SetAt(&pb, 0);
        EXPECT_EQ(b.refs, 1u);

        // A copy takes one reference of every non-empty pointer; empty elements stay empty.
        arr.Add(&kMinusOne);
        arr.Add(static_cast<const void*>(nullptr));
        EXPECT_EQ(arr.GetValue(2), nullptr);
        EXPECT_EQ(arr.GetValue(3), nullptr);
        {
            // The inner block ends the copy's life, so the counts after it show that the copy
            // returned its references.
            cIUnknownArray copy;
            EXPECT_TRUE(copy.CopyFrom(arr));
            EXPECT_EQ(copy.Count(), 4);
            EXPECT_EQ(b.refs, 2u);
            EXPECT_EQ(c.refs, 2u);
            // A copied interface array holds the same objects, not duplicates of them.
            EXPECT_EQ(copy.Find(&pb), 0);
        }
        EXPECT_EQ(b.refs, 1u);
        EXPECT_EQ(c.refs, 1u);
    }
    // Destruction releases what is left, once.
    EXPECT_EQ(b.refs, 0u);
    EXPECT_EQ(c.refs, 0u);
}

TEST(cIUnknownArray, ResetAndRemoveAllReleaseOnce)
{
    Counted objs[3];
    cIUnknownArray arr;
    for (auto& o : objs)
        AddPointer<IUnknown>(arr, &o);
    arr.Reset();
    for (auto& o : objs)
        EXPECT_EQ(o.refs, 0u);
    EXPECT_EQ(arr.Count(), 0);
    EXPECT_EQ(arr.ElementSize(), int(sizeof(void*)));

    // The array must be usable again after Reset.
    for (auto& o : objs) {
        o.refs = 1;
        AddPointer<IUnknown>(arr, &o);
    }
    // For an owning array -1 means remove everything, releasing each element once.
    arr.RemoveAt(-1);
    for (auto& o : objs)
        EXPECT_EQ(o.refs, 0u);
    EXPECT_EQ(arr.Count(), 0);
}

TEST(cIUnknownArray, ThrowingReleaseStillRemoves)
{
    Counted bad;
    bad.throwOnRelease = true;
    cIUnknownArray arr;
    AddPointer<IUnknown>(arr, &bad);
    // The exception must not leave RemoveAt, and the element must go all the same. If it stayed,
    // the array's destructor would call Release a second time.
    EXPECT_NO_THROW(arr.RemoveAt(0));
    EXPECT_EQ(arr.Count(), 0);
    EXPECT_EQ(bad.refs, 0u);
}

TEST(cTableArray, OwnsItsTables)
{
    int deleted = 0;
    {
        cTableArray arr;
        // The tables come from new because the array deletes them.
        for (int i = 0; i < 3; ++i)
            AddPointer<cTable>(arr, new TrackedTable(&deleted));
        arr.Reset();
        EXPECT_EQ(deleted, 3);

        cTable* keep = new TrackedTable(&deleted);
        arr.Add(&keep);
        arr.SetAt(&keep, 0); // the same table over itself stays alive
        EXPECT_EQ(deleted, 3);
        EXPECT_EQ(arr.GetValue(0), keep);
        cTable* other = new TrackedTable(&deleted);
        arr.SetAt(&other, 0);
        // Replacing keep with another table deletes it, which raises the count from 3 to 4.
        EXPECT_EQ(deleted, 4);

        arr.Add(&kMinusOne);
        arr.RemoveAt(1); // -1 element: nothing deleted
        EXPECT_EQ(deleted, 4);
        EXPECT_EQ(arr.Find(&other), 0);
        // By now keep points to a deleted table and serves as a plain value to search for.
        EXPECT_EQ(arr.Find(&keep), -1);
    }
    EXPECT_EQ(deleted, 5);
}

TEST(cTableArray, CopiesAreDeep)
{
    auto* child = new cTable;
    // Columns are separated by semicolons, each written as kind, then name.
    child->ParseSchema("T,name;U,code");
    child->SetName("child", "Child");
    child->AppendValue(0, "buoy");
    const std::uint32_t code = 7;
    child->AppendValue(1, &code);

    cTableArray src;
    // src owns child from here on, so the test does not delete it.
    src.Add(&child);
    src.Add(static_cast<const void*>(nullptr));
    cTableArray copy;
    ASSERT_TRUE(copy.CopyFrom(src));
    ASSERT_EQ(copy.Count(), 2);
    cTable* dup = copy.GetValue(0);
    ASSERT_NE(dup, nullptr);
    // A different address shows that the table was duplicated rather than shared.
    EXPECT_NE(dup, child);
    EXPECT_STREQ(dup->GetName().Text(), "child");
    EXPECT_EQ(dup->ColumnCount(), 2);
    EXPECT_EQ(dup->RowCount(), 1);
    EXPECT_STREQ(static_cast<const char*>(dup->CellAddress(0, 0)), "buoy");
    EXPECT_EQ(copy.GetValue(1), nullptr);

    // Both arrays delete their own tables.
    src.Reset();
    EXPECT_STREQ(static_cast<const char*>(dup->CellAddress(0, 0)), "buoy");

    // Kinds do not mix: an interface array is not a table array.
    cIUnknownArray other;
    // Both kinds store pointers, so the refusal cannot come from the element size. The two
    // elements of copy must survive it.
    EXPECT_FALSE(copy.CopyFrom(other));
    EXPECT_EQ(copy.Count(), 2);
}

TEST(cArrayArray, OwnsAndCopiesArrays)
{
    auto* texts = new cTextArray;
    texts->Add("a");
    auto* values = new cUintArray;
    const std::uint32_t v = 42;
    values->Add(&v);

    cArrayArray arr;
    AddPointer<cArray>(arr, texts);
    AddPointer<cArray>(arr, values);
    cArrayArray copy;
    ASSERT_TRUE(copy.CopyFrom(arr));
    // The originals are deleted before the copies are read, so shared storage would show.
    arr.RemoveAt(-1);
    EXPECT_EQ(arr.Count(), 0);

    // The casts check that each copy kept its own class instead of becoming a plain cArray.
    auto* t2 = dynamic_cast<cTextArray*>(copy.GetValue(0));
    auto* v2 = dynamic_cast<cUintArray*>(copy.GetValue(1));
    ASSERT_NE(t2, nullptr);
    ASSERT_NE(v2, nullptr);
    EXPECT_STREQ(t2->GetText(0), "a");
    EXPECT_EQ(v2->GetValue(0), 42u);
    EXPECT_EQ(copy.TypeCode(), 12u);
}

TEST(cMultitudeArray, OwnsAndClonesBlocks)
{
    auto* m = new cMultitude(4, sizeof(std::int32_t));
    ASSERT_NE(m->Data(), nullptr);
    // Writing the last of the four values makes a clone that is too short fail.
    static_cast<std::int32_t*>(m->Data())[3] = -9;

    cMultitudeArray arr;
    AddPointer<cMultitude>(arr, m);
    cMultitudeArray copy;
    ASSERT_TRUE(copy.CopyFrom(arr));
    arr.Reset();
    cMultitude* c = copy.GetValue(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Count(), 4);
    EXPECT_EQ(static_cast<std::int32_t*>(c->Data())[3], -9);

    // A multitude of no elements has no block, so users of Data must expect null.
    const cMultitude empty(0, 4);
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_EQ(empty.Count(), 0);
}
