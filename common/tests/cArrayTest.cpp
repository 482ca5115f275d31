// cArray and the value arrays: growth, fill invariant, insertion, removal, bisection and copies.
#include "common/cArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// Every byte beyond the elements holds the fill byte.
::testing::AssertionResult FillHolds(const cArray& a)
{
    // A missing block has to end the check here, because the loop below reads through the pointer.
    if (!a.Block())
        return ::testing::AssertionFailure() << "no block";
    // Capacity and this index count bytes, not elements. With seven 4-byte elements in a 32-byte
    // block, the elements take bytes 0 to 27 and the loop checks 28 to 31. An operation that
    // shortens an array must therefore refill the bytes it frees.
    for (int i = a.Count() * a.ElementSize(); i < a.Capacity(); ++i)
        if (a.Block()[i] != a.FillByte())
            return ::testing::AssertionFailure() << "byte " << i << " is " << int(a.Block()[i]);
    return ::testing::AssertionSuccess();
}

std::vector<std::uint32_t> Values(const cUintArray& a)
{
    // The copy lets a test compare the whole content with one vector, so a wrong count fails as
    // well as a wrong value.
    std::vector<std::uint32_t> out;
    for (int i = 0; i < a.Count(); ++i)
        out.push_back(a.GetValue(i));
    return out;
}

// One row describes a freshly constructed array of one class. A new array class needs a row here
// to be covered by the invariant test.
struct Kind {
    const char* name;
    // Returns a new object that the caller owns and must delete.
    std::function<cArray*()> make;
    int elementSize;
    std::uint8_t fill;
    std::uint32_t typeCode;
};

// Pointer kinds take their element size from the platform's pointer, so the rows hold in 32-bit
// and 64-bit builds. The two text kinds expect fill 255 where the others expect 0. cArray and
// cUintArray share type code 3, so that code alone does not tell the two classes apart.
const Kind kKinds[] = {
    {"cArray", [] { return new cArray; }, 4, 0, 3},
    {"cByteArray", [] { return new cByteArray; }, 1, 0, 1},
    {"cWordArray", [] { return new cWordArray; }, 2, 0, 2},
    {"cUintArray", [] { return new cUintArray; }, 4, 0, 3},
    {"cPointArray", [] { return new cPointArray; }, 8, 0, 6},
    {"cGUIDArray", [] { return new cGUIDArray; }, 16, 0, 8},
    {"cDoubleArray", [] { return new cDoubleArray; }, 8, 0, 9},
    {"cTextArray", [] { return new cTextArray; }, 4, 255, 0},
    {"cWTextArray", [] { return new cWTextArray; }, 4, 255, 7},
    {"cTableArray", [] { return new cTableArray; }, int(sizeof(void*)), 0, 4},
    {"cMultitudeArray", [] { return new cMultitudeArray; }, int(sizeof(void*)), 0, 5},
    {"cIUnknownArray", [] { return new cIUnknownArray; }, int(sizeof(void*)), 0, 10},
    {"cArrayArray", [] { return new cArrayArray; }, int(sizeof(void*)), 0, 12},
};
} // namespace

TEST(cArray, KindsKeepTheFillInvariant)
{
    for (const Kind& k : kKinds) {
        // The checks below are the same lines for each kind; the trace adds the class name to a
        // failure.
        SCOPED_TRACE(k.name);
        // The object is deleted through a cArray pointer, which needs a virtual destructor in the
        // base.
        std::unique_ptr<cArray> a(k.make());
        EXPECT_EQ(a->ElementSize(), k.elementSize);
        EXPECT_EQ(a->FillByte(), k.fill);
        EXPECT_EQ(a->TypeCode(), k.typeCode);
        EXPECT_EQ(a->Count(), 0);
        // A new array already owns a 16-byte block: room for sixteen bytes, four 32-bit values or
        // one GUID.
        EXPECT_EQ(a->Capacity(), 16);
        EXPECT_TRUE(FillHolds(*a));

        // Null elements: zero values, empty texts, empty pointers; a gap beyond the end holds the fill.
        a->InsertAt(nullptr, 6);
        // Index 6 in an empty array makes elements 0 to 5 as a gap, so the count becomes the index
        // plus one.
        EXPECT_EQ(a->Count(), 7);
        EXPECT_TRUE(FillHolds(*a));
        // Removal moves the later elements down one place, and the vacated last place must get the
        // fill byte again.
        a->RemoveAt(2);
        EXPECT_EQ(a->Count(), 6);
        EXPECT_TRUE(FillHolds(*a));
        // Reset drops the grown block as well as the elements. Seven GUIDs need 112 bytes, for
        // example, yet the capacity returns to 16. The element size and fill byte of the kind must
        // survive it.
        a->Reset();
        EXPECT_EQ(a->Count(), 0);
        EXPECT_EQ(a->Capacity(), 16);
        EXPECT_EQ(a->ElementSize(), k.elementSize);
        EXPECT_EQ(a->FillByte(), k.fill);
        EXPECT_TRUE(FillHolds(*a));
    }
}

TEST(cArray, Growth)
{
    cUintArray a;
    EXPECT_EQ(a.Capacity(), 16);
    // Four values of 4 bytes fill the 16 bytes exactly, and a full block must not grow yet.
    for (std::uint32_t v = 1; v <= 4; ++v)
        a.Add(&v);
    EXPECT_EQ(a.Capacity(), 16);
    const std::uint32_t five = 5;
    // Add returns the index of the new element, not the count. The fifth value needs 20 bytes, so
    // the block doubles to 32.
    EXPECT_EQ(a.Add(&five), 4);
    EXPECT_EQ(a.Capacity(), 32);
    EXPECT_TRUE(FillHolds(a));

    // Sixteen elements fit this time, which shows that the limit is in bytes.
    cByteArray b;
    for (std::uint8_t v = 0; v < 16; ++v)
        b.Add(&v);
    EXPECT_EQ(b.Capacity(), 16);
    const std::uint8_t extra = 99;
    b.Add(&extra);
    EXPECT_EQ(b.Capacity(), 32);
    EXPECT_EQ(b.GetValue(16), 99);

    // A far index grows in one step to the smallest doubling that holds it.
    cUintArray far;
    // 101 elements of 4 bytes need 404 bytes; 256 is too small, so 512 is expected.
    far.InsertAt(&five, 100);
    EXPECT_EQ(far.Count(), 101);
    EXPECT_EQ(far.Capacity(), 512);
    EXPECT_TRUE(FillHolds(far));

    // Grow may shrink, but never below the elements in use.
    far.Grow(20);
    // The 404 bytes in use outweigh the request for 20.
    EXPECT_EQ(far.Capacity(), 512);
    cUintArray small;
    // Grow takes bytes: 1000 rounds up to 1024. As a number of 4-byte elements it would have
    // needed 4000.
    small.Grow(1000);
    EXPECT_EQ(small.Capacity(), 1024);
    small.Grow(20);
    EXPECT_EQ(small.Capacity(), 32);
    // 16 bytes is the smallest block, even for a request of 3.
    small.Grow(3);
    EXPECT_EQ(small.Capacity(), 16);
    EXPECT_TRUE(FillHolds(small));
}

TEST(cArray, InsertSetRemove)
{
    cUintArray a;
    const std::uint32_t v = 7;
    // InsertAt returns the new count, 4, whereas Add returns an index.
    EXPECT_EQ(a.InsertAt(&v, 3), 4);
    EXPECT_EQ(Values(a), (std::vector<std::uint32_t>{0, 0, 0, 7}));

    // Each case runs on a new array holding 1 and 2.
    struct Case {
        const char* what;
        // Insert and set cases return what the method returned; removal cases return the count
        // afterwards.
        std::function<int(cUintArray&)> op;
        int result;
        std::vector<std::uint32_t> after;
    } cases[] = {
        {"insert in front",
         [](cUintArray& x) {
             std::uint32_t n = 9;
             return x.InsertAt(&n, 0);
         },
         3,
         {9, 1, 2}},
        {"insert in the middle",
         [](cUintArray& x) {
             std::uint32_t n = 9;
             return x.InsertAt(&n, 1);
         },
         3,
         {1, 9, 2}},
        {"insert at the end",
         [](cUintArray& x) {
             // An index equal to the count appends without a gap.
             std::uint32_t n = 9;
             return x.InsertAt(&n, 2);
         },
         3,
         {1, 2, 9}},
        {"insert negative",
         [](cUintArray& x) {
             // A negative index is refused, and the unchanged count 2 comes back.
             std::uint32_t n = 9;
             return x.InsertAt(&n, -1);
         },
         2,
         {1, 2}},
        {"set inside",
         [](cUintArray& x) {
             std::uint32_t n = 9;
             return x.SetAt(&n, 1);
         },
         2,
         {1, 9}},
        {"set far",
         [](cUintArray& x) {
             // Writing at index 10 extends the array to 11 elements, with zeros at 2 to 9.
             std::uint32_t n = 9;
             return x.SetAt(&n, 10);
         },
         11,
         {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 9}},
        {"set negative",
         [](cUintArray& x) {
             // SetAt reports a refused index with 0, while InsertAt returns the unchanged count.
             std::uint32_t n = 9;
             return x.SetAt(&n, -1);
         },
         0,
         {1, 2}},
        {"remove first",
         [](cUintArray& x) {
             x.RemoveAt(0);
             return x.Count();
         },
         1,
         {2}},
        {"remove out of range",
         [](cUintArray& x) {
             x.RemoveAt(2);
             return x.Count();
         },
         2,
         {1, 2}},
        {"remove negative",
         [](cUintArray& x) {
             // On a value array -1 is just out of range. The interface array and the array of
             // arrays empty themselves on the same call, so the two must not be confused.
             x.RemoveAt(-1);
             return x.Count();
         },
         2,
         {1, 2}},
    };
    for (auto& c : cases) {
        cUintArray x;
        const std::uint32_t one = 1, two = 2;
        x.Add(&one);
        x.Add(&two);
        EXPECT_EQ(c.op(x), c.result) << c.what;
        EXPECT_EQ(Values(x), c.after) << c.what;
        EXPECT_TRUE(FillHolds(x)) << c.what;
    }

    // The array has indexes 0 to 3. Outside them GetAt gives null and GetValue gives 0, which
    // looks the same as a stored 0.
    EXPECT_EQ(a.GetAt(-1), nullptr);
    EXPECT_EQ(a.GetAt(4), nullptr);
    EXPECT_EQ(a.GetValue(4), 0u);
    EXPECT_NE(a.GetAt(3), nullptr);
}

TEST(cArray, SearchSortedBisection)
{
    cUintArray a;
    // Add does not sort, so the values go in ascending as the bisection requires.
    for (std::uint32_t v : {1u, 3u, 7u})
        a.Add(&v);
    // Without the flag an absent value gives -1. With the flag the result is the place where the
    // value would go: 5 belongs between 3 and 7, so 2, and 9 belongs at the end, so 3.
    struct Case {
        std::uint32_t value;
        int without;
        int with;
        bool notFound;
    } cases[] = {{5, -1, 2, true}, {3, 1, 1, false}, {0, -1, 0, true}, {9, -1, 3, true}, {1, 0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(a.SearchSorted(&c.value), c.without) << c.value;
        // The flag starts with the wrong answer, so a search that leaves it unwritten fails.
        bool notFound = !c.notFound;
        EXPECT_EQ(a.SearchSorted(&c.value, &notFound), c.with) << c.value;
        EXPECT_EQ(notFound, c.notFound) << c.value;
    }
    // A null value gives 0, the same result as a match on the first element.
    EXPECT_EQ(a.SearchSorted(nullptr), 0);

    // The base order is unsigned: the largest 32-bit value goes after 1.
    cArray u;
    // Compared as signed numbers, 0xFFFFFFFF and 0x80000000 would be negative and come before 1.
    for (std::uint32_t v : {0xFFFFFFFFu, 1u, 0x80000000u, 2u})
        u.InsertSorted(&v);
    std::vector<std::uint32_t> order;
    for (int i = 0; i < u.Count(); ++i)
        order.push_back(*static_cast<std::uint32_t*>(u.GetAt(i)));
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 2, 0x80000000u, 0xFFFFFFFFu}));
    EXPECT_EQ(u.Find(&order[2], 0), 2);
    // The search runs forward from the start index and does not wrap round to index 2.
    EXPECT_EQ(u.Find(&order[2], 3), -1);
}

TEST(cArray, DoubleAndPointValues)
{
    cDoubleArray d;
    // The negative values matter: compared as raw unsigned bits they would sort after the positive
    // ones.
    for (double v : {2.5, -1.0, 0.0, -7.25, 10.0})
        d.InsertSorted(&v);
    std::vector<double> got;
    for (int i = 0; i < d.Count(); ++i)
        got.push_back(d.GetValue(i));
    EXPECT_EQ(got, (std::vector<double>{-7.25, -1.0, 0.0, 2.5, 10.0}));
    const double probe = -1.0;
    EXPECT_EQ(d.SearchSorted(&probe), 1);
    EXPECT_EQ(d.GetValue(9), 0.0);

    cPointArray p;
    const cPoint a{3, -4};
    p.Add(&a);
    EXPECT_EQ(p.GetValue(0), a);
    EXPECT_EQ(p.GetValue(1), cPoint{});
    EXPECT_EQ(p.Find(&a), 0);
}

TEST(cArray, GuidsOrderByBytes)
{
    // Data1 is little-endian in memory: byte order differs from field order.
    const GUID low = MakeGuid(0x00000100, 0, 0, {0, 0, 0, 0, 0, 0, 0, 9});
    const GUID high = MakeGuid(0x00000001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1});
    const GUID mid = MakeGuid(0x00000080, 0, 0, {0, 0, 0, 0, 0, 0, 0, 5});
    cGUIDArray g;
    // The last bytes 9, 1 and 5 give a different order from the leading bytes, so the two searches
    // cannot be mistaken for each other.
    for (const GUID* x : {&low, &high, &mid})
        g.InsertSorted(x);
    // In memory: low 00 01.., high 01 00.., mid 80 00..; by fields it would be high, mid, low.
    EXPECT_EQ(g.GetValue(0), low);
    EXPECT_EQ(g.GetValue(1), high);
    EXPECT_EQ(g.GetValue(2), mid);
    EXPECT_EQ(g.SearchSorted(&mid), 2);
    EXPECT_EQ(g.Find(&high), 1);
    EXPECT_EQ(g.GetValue(3), GUID{});

    // The tail search compares bytes 8 to 15 only; the array sorted by tails: high (1), mid (5), low (9).
    cGUIDArray tails;
    // Add keeps the given order; InsertSorted would order by the whole GUID and break the tail
    // bisection.
    for (const GUID* x : {&high, &mid, &low})
        tails.Add(x);
    // Its first eight bytes match none of the stored GUIDs, so the hit at 1 rests on the tail
    // alone.
    const GUID probe = MakeGuid(0xDEADBEEF, 1, 2, {0, 0, 0, 0, 0, 0, 0, 5});
    EXPECT_EQ(tails.SearchSortedTail(&probe), 1);
    // Tail 7 falls between 5 and 9, which makes 2 the place to insert.
    const GUID absent = MakeGuid(0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 7});
    bool notFound = false;
    EXPECT_EQ(tails.SearchSortedTail(&absent), -1);
    EXPECT_EQ(tails.SearchSortedTail(&absent, &notFound), 2);
    EXPECT_TRUE(notFound);
    EXPECT_EQ(tails.SearchSortedTail(nullptr), 0);
}

TEST(cArray, UintOrderSearchAndDecrement)
{
    cUintArray cells;
    for (std::uint32_t v : {30u, 10u, 20u, 10u})
        cells.Add(&v);
    cUintArray order; // positions show rows 1, 3, 2, 0
    for (std::uint32_t r : {1u, 3u, 2u, 0u})
        order.Add(&r);
    // With an order, both start and expected are positions in it, not rows. Value 30 is in row 0,
    // which the order shows last, so position 3 is expected. Value 20 is at position 2 and is
    // missed when starting from 3.
    struct Case {
        std::uint32_t value;
        int start;
        bool ordered;
        int expected;
    } cases[] = {
        {10, 0, false, 1}, {10, 2, false, 3}, {10, 0, true, 0},  {10, 1, true, 1},
        {30, 0, true, 3},  {20, 3, true, -1}, {99, 0, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cells.FindInOrder(&c.value, c.start, -1, c.ordered ? &order : nullptr), c.expected)
            << c.value << " from " << c.start;
    // A word search finds nothing in numeric cells, although two of them hold 10.
    EXPECT_EQ(cells.FindWord("10", 0, -1, '\0'), -1);

    // The limit itself is left alone: 30 and 20 drop by 5, both tens stay.
    cells.DecrementAbove(10, 5);
    EXPECT_EQ(Values(cells), (std::vector<std::uint32_t>{25, 10, 15, 10}));
    cArray base;
    base.DecrementAbove(0, 1); // nothing in the base
    EXPECT_EQ(base.FindInOrder(&cases[0].value, 0, -1), -1);
}

TEST(cArray, CopyFromSameKindOnly)
{
    cUintArray src;
    for (std::uint32_t v = 0; v < 10; ++v)
        src.Add(&v);
    cUintArray dst;
    EXPECT_TRUE(dst.CopyFrom(src));
    EXPECT_EQ(Values(dst), Values(src));
    // The copy may have a larger block than the source; it just has to be large enough.
    EXPECT_GE(dst.Capacity(), src.Capacity());
    EXPECT_TRUE(FillHolds(dst));

    // Assign copies over a larger array, leaving the fill beyond.
    cUintArray big;
    // Forty values take 160 bytes, the ten copied over them 40. The old values from byte 40 on
    // must be overwritten with the fill.
    for (std::uint32_t v = 0; v < 40; ++v)
        big.Add(&v);
    big.Assign(src);
    EXPECT_EQ(Values(big), Values(src));
    EXPECT_TRUE(FillHolds(big));

    // Different kinds do not copy into each other.
    cByteArray bytes;
    const std::uint8_t b = 1;
    bytes.Add(&b);
    // A refused copy leaves the target's elements and element size as they were.
    EXPECT_FALSE(bytes.CopyFrom(src));
    EXPECT_EQ(bytes.Count(), 1);
    EXPECT_EQ(bytes.ElementSize(), 1);
    // Copying an array onto itself counts as success.
    EXPECT_TRUE(dst.CopyFrom(dst));
}
