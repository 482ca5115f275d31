// SAFEARRAY creation, bounds, element storage kinds, copying and lock counting.
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/com/tests/CountingObject.h"

#include <gtest/gtest.h>

#include <cstring>

// Exercises the SafeArray functions on arrays of one and two dimensions: creation and its limits,
// element access through index arrays, locks, copies and null arguments. The element type decides
// the store: fixed-size numbers are bytes in data, texts sit in strings, variants in variants, and
// interface pointers are held as counted references. SafeArrayHolder owns most of the arrays and
// frees them at scope end; the locking test also handles a raw pointer, because the results of
// SafeArrayDestroy are what it checks. CountingObject makes references visible, so a missing
// AddRef or Release shows up as a wrong count.
TEST(SafeArray, FixedSizeVectorsOfEveryType)
{
    struct Case {
        VARTYPE vt;
        std::uint32_t size;
    } cases[] = {{VT_I1, 1},   {VT_UI1, 1}, {VT_I2, 2},   {VT_UI2, 2}, {VT_BOOL, 2},  {VT_I4, 4},
                 {VT_UI4, 4},  {VT_INT, 4}, {VT_UINT, 4}, {VT_R4, 4},  {VT_ERROR, 4}, {VT_R8, 8},
                 {VT_DATE, 8}, {VT_CY, 8},  {VT_I8, 8},   {VT_UI8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vt);
        // Lower bound -2 and 5 elements give the indexes -2 to 2, since the upper bound is lower +
        // count - 1.
        SafeArrayHolder a(SafeArrayCreateVector(c.vt, -2, 5));
        ASSERT_NE(a.Get(), nullptr);
        EXPECT_EQ(SafeArrayGetDim(a.Get()), 1u);
        EXPECT_EQ(SafeArrayGetElemsize(a.Get()), c.size);
        VARTYPE vt = VT_EMPTY;
        EXPECT_EQ(SafeArrayGetVartype(a.Get(), &vt), S_OK);
        EXPECT_EQ(vt, c.vt);
        std::int32_t lo = 0, hi = 0;
        EXPECT_EQ(SafeArrayGetLBound(a.Get(), 1, &lo), S_OK);
        EXPECT_EQ(SafeArrayGetUBound(a.Get(), 1, &hi), S_OK);
        EXPECT_EQ(lo, -2);
        EXPECT_EQ(hi, 2);
        // The store is packed: 5 elements of VT_R8 take exactly 40 bytes.
        EXPECT_EQ(a.Get()->data.size(), 5u * c.size);

        // Every element starts zeroed; a put element reads back with its own bytes only.
        std::uint8_t pattern[8], back[8] = {};
        for (std::uint32_t i = 0; i < 8; ++i)
            pattern[i] = static_cast<std::uint8_t>(0xA0 + i);
        const std::int32_t at = 1;
        EXPECT_EQ(SafeArrayPutElement(a.Get(), &at, pattern), S_OK);
        EXPECT_EQ(SafeArrayGetElement(a.Get(), &at, back), S_OK);
        // Only the first c.size bytes matter: for VT_I2 these are A0 A1, and the rest of back is
        // not checked.
        EXPECT_EQ(std::memcmp(pattern, back, c.size), 0);
        const std::int32_t other = 0;
        // Filled with a non-zero byte so that the zeros checked below must come from the array and
        // not from an earlier value of back.
        std::memset(back, 0x55, sizeof back);
        EXPECT_EQ(SafeArrayGetElement(a.Get(), &other, back), S_OK);
        for (std::uint32_t i = 0; i < c.size; ++i)
            EXPECT_EQ(back[i], 0);
    }
}

TEST(SafeArray, CreationRefusesWhatItCannotHold)
{
    const SAFEARRAYBOUND one{3, 0};
    // 0x10000 * 0x10001 is 4295032832, which cut to 32 bits is 65536; a wrapped product would pass
    // as a small array.
    const SAFEARRAYBOUND huge[2] = {{0x10000, 0}, {0x10001, 0}};
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 3), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_DECIMAL, 0, 3), nullptr);
    // A vector is asked for by its bare element type; the array and by-reference flags are
    // refused.
    EXPECT_EQ(SafeArrayCreateVector(VT_ARRAY | VT_I4, 0, 3), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_BYREF | VT_I4, 0, 3), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &one), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 1, nullptr), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_UI1, 2, huge), nullptr); // more than 2^32 elements

    SafeArrayHolder empty(SafeArrayCreateVector(VT_UI1, 1, 0));
    ASSERT_NE(empty.Get(), nullptr);
    std::int32_t hi = 99;
    EXPECT_EQ(SafeArrayGetUBound(empty.Get(), 1, &hi), S_OK);
    EXPECT_EQ(hi, 0); // one below the lower bound
    // Index 1 equals the lower bound, yet no index is valid in an array of zero elements.
    const std::int32_t at = 1;
    std::uint8_t b = 0;
    EXPECT_EQ(SafeArrayGetElement(empty.Get(), &at, &b), DISP_E_BADINDEX);
}

TEST(SafeArray, MultiDimensionalIndexing)
{
    const SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 10}}; // first dimension 1..2, second 10..12
    SafeArrayHolder a(SafeArrayCreate(VT_I4, 2, bounds));
    ASSERT_NE(a.Get(), nullptr);
    EXPECT_EQ(SafeArrayGetDim(a.Get()), 2u);
    EXPECT_EQ(a.Get()->ElementCount(), 6u);
    for (std::int32_t j = 10; j <= 12; ++j) {
        for (std::int32_t i = 1; i <= 2; ++i) {
            // Indexes are given first dimension first, the same order as the bounds.
            const std::int32_t idx[2] = {i, j};
            const std::int32_t value = i * 100 + j;
            ASSERT_EQ(SafeArrayPutElement(a.Get(), idx, &value), S_OK);
        }
    }
    // The first dimension varies fastest in the storage.
    void* raw = nullptr;
    ASSERT_EQ(SafeArrayAccessData(a.Get(), &raw), S_OK);
    const auto* data = static_cast<const std::int32_t*>(raw);
    // The position is (i - 1) + 2 * (j - 10): for i = 2 and j = 11 that is 1 + 2 = 3, and
    // expected[3] is 211.
    const std::int32_t expected[6] = {110, 210, 111, 211, 112, 212};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(data[k], expected[k]);
    EXPECT_EQ(SafeArrayUnaccessData(a.Get()), S_OK);

    struct Case {
        std::int32_t i, j;
        HRESULT hr;
    } cases[] = {
        {1, 10, S_OK},           {2, 12, S_OK},           {0, 10, DISP_E_BADINDEX}, {3, 10, DISP_E_BADINDEX},
        {1, 9, DISP_E_BADINDEX}, {1, 13, DISP_E_BADINDEX}};
    for (const Case& c : cases) {
        const std::int32_t idx[2] = {c.i, c.j};
        std::int32_t v = 0;
        // The value read is put back unchanged, so the two valid rows alter nothing; a refused
        // index fails the same way for reading and writing.
        EXPECT_EQ(SafeArrayGetElement(a.Get(), idx, &v), c.hr) << c.i << "," << c.j;
        EXPECT_EQ(SafeArrayPutElement(a.Get(), idx, &v), c.hr) << c.i << "," << c.j;
    }
    std::int32_t bound = 0;
    EXPECT_EQ(SafeArrayGetLBound(a.Get(), 2, &bound), S_OK);
    EXPECT_EQ(bound, 10);
    EXPECT_EQ(SafeArrayGetUBound(a.Get(), 1, &bound), S_OK);
    EXPECT_EQ(bound, 2);
    // Dimensions are numbered from 1, so 0 and 3 are both outside this two-dimensional array.
    EXPECT_EQ(SafeArrayGetLBound(a.Get(), 0, &bound), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(a.Get(), 3, &bound), DISP_E_BADINDEX);
}

TEST(SafeArray, LockCounting)
{
    SAFEARRAY* a = SafeArrayCreateVector(VT_R8, 0, 4);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SafeArrayUnlock(a), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayLock(a), S_OK);
    void* data = nullptr;
    // Access takes a lock of its own on top of the explicit one, which makes cLocks 2.
    EXPECT_EQ(SafeArrayAccessData(a, &data), S_OK);
    EXPECT_EQ(data, a->data.data());
    EXPECT_EQ(a->cLocks, 2u);
    // A refused destroy leaves the array whole, so a stays valid for the calls below. Destroying
    // works only once both locks are gone.
    EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(a), S_OK);
    EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnlock(a), S_OK);
    // The count stops at zero instead of wrapping below it.
    EXPECT_EQ(SafeArrayUnlock(a), E_UNEXPECTED);
    EXPECT_EQ(a->cLocks, 0u);

    // A copy of a locked array starts unlocked.
    EXPECT_EQ(SafeArrayLock(a), S_OK);
    SafeArrayHolder copy;
    EXPECT_EQ(SafeArrayCopy(a, copy.Put()), S_OK);
    EXPECT_EQ(copy.Get()->cLocks, 0u);
    EXPECT_EQ(SafeArrayUnlock(a), S_OK);
    EXPECT_EQ(SafeArrayDestroy(a), S_OK);

    // The holder gives up its locks before destroying.
    SafeArrayHolder held(SafeArrayCreateVector(VT_I4, 0, 1));
    EXPECT_EQ(SafeArrayLock(held.Get()), S_OK);
    // A lock still held would make SafeArrayDestroy refuse and leak the array, hence the unlocking
    // inside Reset.
    held.Reset();
    EXPECT_EQ(held.Get(), nullptr);
}

TEST(SafeArray, NullArguments)
{
    SafeArrayHolder a(SafeArrayCreateVector(VT_I4, 0, 1));
    const std::int32_t at = 0;
    std::int32_t value = 0;
    void* data = nullptr;
    VARTYPE vt = 0;
    // The calls run while the table is built, in row order, and the loop below only compares the
    // stored results.
    struct Case {
        const char* call;
        HRESULT got;
        HRESULT want;
    } cases[] = {
        {"Destroy(null)", SafeArrayDestroy(nullptr), S_OK},
        {"Copy(x, null)", SafeArrayCopy(a.Get(), nullptr), E_INVALIDARG},
        {"Lock(null)", SafeArrayLock(nullptr), E_INVALIDARG},
        {"Unlock(null)", SafeArrayUnlock(nullptr), E_INVALIDARG},
        {"AccessData(null, p)", SafeArrayAccessData(nullptr, &data), E_INVALIDARG},
        {"AccessData(a, null)", SafeArrayAccessData(a.Get(), nullptr), E_INVALIDARG},
        {"UnaccessData(null)", SafeArrayUnaccessData(nullptr), E_INVALIDARG},
        {"GetLBound(null)", SafeArrayGetLBound(nullptr, 1, &value), E_INVALIDARG},
        {"GetLBound(a, 1, null)", SafeArrayGetLBound(a.Get(), 1, nullptr), E_INVALIDARG},
        {"GetUBound(null)", SafeArrayGetUBound(nullptr, 1, &value), E_INVALIDARG},
        {"GetVartype(null)", SafeArrayGetVartype(nullptr, &vt), E_INVALIDARG},
        {"GetVartype(a, null)", SafeArrayGetVartype(a.Get(), nullptr), E_INVALIDARG},
        {"GetElement(null)", SafeArrayGetElement(nullptr, &at, &value), E_INVALIDARG},
        {"GetElement(a, null, v)", SafeArrayGetElement(a.Get(), nullptr, &value), E_INVALIDARG},
        {"GetElement(a, i, null)", SafeArrayGetElement(a.Get(), &at, nullptr), E_INVALIDARG},
        {"PutElement(null)", SafeArrayPutElement(nullptr, &at, &value), E_INVALIDARG},
        {"PutElement(a, i, null)", SafeArrayPutElement(a.Get(), &at, nullptr), E_INVALIDARG},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.call;
    // These two return a number and no HRESULT, so zero is their answer for a missing array.
    EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
    EXPECT_EQ(SafeArrayGetElemsize(nullptr), 0u);
    EXPECT_EQ(a.Get()->cLocks, 0u); // failed calls took no lock

    // out starts non-null to show that copying a null array succeeds and clears the result; the
    // array itself still belongs to a.
    SAFEARRAY* out = a.Get();
    EXPECT_EQ(SafeArrayCopy(nullptr, &out), S_OK);
    EXPECT_EQ(out, nullptr);
}

TEST(SafeArray, StringElementsAreCopiedDeeply)
{
    SafeArrayHolder a(SafeArrayCreateVector(VT_BSTR, 0, 2));
    ASSERT_NE(a.Get(), nullptr);
    // The element is the string object itself, so the size does not depend on the text.
    EXPECT_EQ(SafeArrayGetElemsize(a.Get()), sizeof(std::u16string));
    const std::int32_t first = 0, second = 1;
    const std::u16string text = u"Fairway";
    EXPECT_EQ(SafeArrayPutElement(a.Get(), &first, &text), S_OK);
    EXPECT_EQ(SafeArrayPutElement(a.Get(), &second, &text), S_OK);
    EXPECT_EQ(SafeArrayPutElement(a.Get(), &second, nullptr), S_OK); // null text empties the element

    SafeArrayHolder copy;
    ASSERT_EQ(SafeArrayCopy(a.Get(), copy.Put()), S_OK);
    // Writes straight into the copy's store; a shared string would change the original's first
    // element too.
    copy.Get()->strings[0] = u"changed";
    std::u16string got;
    EXPECT_EQ(SafeArrayGetElement(a.Get(), &first, &got), S_OK);
    EXPECT_EQ(got, u"Fairway");
    EXPECT_EQ(SafeArrayGetElement(a.Get(), &second, &got), S_OK);
    EXPECT_EQ(got, u"");

    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(copy.Get(), &data), S_OK);
    EXPECT_EQ(static_cast<std::u16string*>(data)[0], u"changed");
    EXPECT_EQ(SafeArrayUnaccessData(copy.Get()), S_OK);
}

TEST(SafeArray, InterfaceElementsHoldReferences)
{
    int deletions = 0;
    RefPtr<CountingObject> obj(new CountingObject(&deletions));
    {
        SafeArrayHolder a(SafeArrayCreateVector(VT_UNKNOWN, 0, 2));
        ASSERT_NE(a.Get(), nullptr);
        const std::int32_t first = 0, second = 1;
        // An interface element is passed as the pointer itself, not as the address of one; the
        // read below takes the address of a pointer to fill.
        EXPECT_EQ(SafeArrayPutElement(a.Get(), &first, static_cast<IUnknown*>(obj.Get())), S_OK);
        EXPECT_EQ(obj->Count(), 2u);
        EXPECT_EQ(SafeArrayPutElement(a.Get(), &second, static_cast<IUnknown*>(obj.Get())), S_OK);
        EXPECT_EQ(obj->Count(), 3u);

        IUnknown* got = nullptr;
        EXPECT_EQ(SafeArrayGetElement(a.Get(), &first, &got), S_OK);
        EXPECT_EQ(got, obj.Get());
        EXPECT_EQ(obj->Count(), 4u); // the caller owns the reference it got
        got->Release();

        SafeArrayHolder copy;
        ASSERT_EQ(SafeArrayCopy(a.Get(), copy.Put()), S_OK);
        // The copy adds one reference for each filled element: 3 + 2 = 5.
        EXPECT_EQ(obj->Count(), 5u);
        copy.Reset();
        EXPECT_EQ(obj->Count(), 3u);

        EXPECT_EQ(SafeArrayPutElement(a.Get(), &second, nullptr), S_OK); // overwriting releases
        EXPECT_EQ(obj->Count(), 2u);
        EXPECT_EQ(SafeArrayGetElement(a.Get(), &second, &got), S_OK);
        // The emptied element reads as null, so there is no reference to release here.
        EXPECT_EQ(got, nullptr);
    }
    EXPECT_EQ(obj->Count(), 1u);
    obj.Reset();
    EXPECT_EQ(deletions, 1);
}

TEST(SafeArray, VariantElements)
{
    int deletions = 0;
    RefPtr<CountingObject> obj(new CountingObject(&deletions));
    SafeArrayHolder a(SafeArrayCreateVector(VT_VARIANT, 1, 3));
    ASSERT_NE(a.Get(), nullptr);
    EXPECT_EQ(SafeArrayGetElemsize(a.Get()), sizeof(Variant));
    const Variant values[3] = {Variant::I4(7), Variant::Bstr(u"Buoy"), Variant::Unknown(obj.Get())};
    // The array starts at index 1 and values at 0, hence i - 1.
    for (std::int32_t i = 1; i <= 3; ++i)
        ASSERT_EQ(SafeArrayPutElement(a.Get(), &i, &values[i - 1]), S_OK);
    EXPECT_EQ(obj->Count(), 3u); // ours, the values array's, the safe array's

    SafeArrayHolder copy;
    ASSERT_EQ(SafeArrayCopy(a.Get(), copy.Put()), S_OK);
    EXPECT_EQ(obj->Count(), 4u);
    // Changes only the copy's text; the loop below reads the original and must still find Buoy at
    // index 2.
    copy.Get()->variants[1].bstrVal = u"Light";
    for (std::int32_t i = 1; i <= 3; ++i) {
        Variant got = Variant::R8(1.5); // replaced by the element
        ASSERT_EQ(SafeArrayGetElement(a.Get(), &i, &got), S_OK);
        EXPECT_EQ(got, values[i - 1]) << i;
    }
    copy.Reset();
    a.Reset();
    // obj and the values array still hold theirs; both safe arrays gave their references back.
    EXPECT_EQ(obj->Count(), 2u);
}
