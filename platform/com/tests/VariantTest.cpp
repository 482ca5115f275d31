// Variant ownership (copy, move, clear), interface references, equality and numeric readings.
#include "platform/com/Variant.h"
#include "platform/com/tests/CountingObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Builds a VT_I4 array with lower bound 0 and stores the values in list order, so {4, 5} has 5 at
// index 1. The caller gets the array and has to pass it on or destroy it; the tests give it to
// Variant::Array.
SAFEARRAY* MakeI4Array(std::initializer_list<std::int32_t> values)
{
    SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, static_cast<std::uint32_t>(values.size()));
    std::int32_t i = 0;
    for (std::int32_t v : values) {
        SafeArrayPutElement(a, &i, &v);
        ++i;
    }
    return a;
}

// The integers are picked so that a wrong width or sign would show: 4000000000 does not fit a
// signed 32-bit value, and minus 2^40 needs more than 32 bits. A NaN has no place here, since the
// copy test compares each sample with its copies and NaN is unequal to itself.
std::vector<Variant> SampleValues()
{
    std::vector<Variant> v;
    v.push_back(Variant());
    v.push_back(Variant::I1(-5));
    v.push_back(Variant::UI1(200));
    v.push_back(Variant::I2(-300));
    v.push_back(Variant::UI2(60000));
    v.push_back(Variant::I4(-70000));
    v.push_back(Variant::UI4(4000000000u));
    v.push_back(Variant::Int(12));
    v.push_back(Variant::I8(-(std::int64_t(1) << 40)));
    v.push_back(Variant::R4(2.5f));
    v.push_back(Variant::R8(-0.125));
    v.push_back(Variant::Date(45000.75));
    v.push_back(Variant::Bool(true));
    v.push_back(Variant::Error(E_FAIL));
    v.push_back(Variant::Bstr(u"Lighthouse"));
    v.push_back(Variant::Array(MakeI4Array({1, 2, 3})));
    return v;
}

} // namespace

TEST(Variant, CopyMoveAndClearOfEveryKind)
{
    for (const Variant& original : SampleValues()) {
        // Adds the type number to failure messages, which tells the samples apart inside the loop.
        SCOPED_TRACE(original.vt);
        Variant copy(original);
        EXPECT_EQ(copy, original);
        // Starts as an I4 so that the assignment has to replace a value already there, its type
        // included.
        Variant assigned = Variant::I4(1);
        assigned = original;
        EXPECT_EQ(assigned, original);

        Variant moved(std::move(copy));
        EXPECT_EQ(moved, original);
        // Reading a moved-from variant is intended: a move must leave the source empty, not merely
        // unspecified.
        EXPECT_TRUE(copy.IsEmpty());
        // The old text gives the move assignment something to replace, also when the sample is a
        // number or an array.
        Variant moveAssigned = Variant::Bstr(u"old");
        moveAssigned = std::move(moved);
        EXPECT_EQ(moveAssigned, original);
        EXPECT_TRUE(moved.IsEmpty());

        moveAssigned.Clear();
        EXPECT_TRUE(moveAssigned.IsEmpty());
        // The string is a member of its own beside vt, so an empty type alone would not show that
        // the text is gone.
        EXPECT_TRUE(moveAssigned.bstrVal.empty());
        EXPECT_EQ(moveAssigned, Variant());

        // The free functions take the same path as the members but report a status, so both the
        // result and S_OK are checked.
        Variant viaFree;
        EXPECT_EQ(VariantCopy(&viaFree, &original), S_OK);
        EXPECT_EQ(viaFree, original);
        EXPECT_EQ(VariantClear(&viaFree), S_OK);
        EXPECT_TRUE(viaFree.IsEmpty());
    }
}

TEST(Variant, StringsAndArraysAreCopiedDeeply)
{
    Variant text = Variant::Bstr(u"Wreck");
    Variant textCopy = text;
    textCopy.bstrVal += u"s";
    EXPECT_EQ(text.bstrVal, u"Wreck");

    Variant array = Variant::Array(MakeI4Array({4, 5}));
    EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
    EXPECT_TRUE(array.IsArray());
    Variant arrayCopy = array;
    // Asserted rather than expected: if both variants shared one array, the write below would
    // change the original too and the later checks would mean nothing.
    ASSERT_NE(arrayCopy.parray, array.parray);
    EXPECT_EQ(arrayCopy, array);
    // Index 1 holds 5 in both arrays. After the write the copy is {4, 99} while the original must
    // still read 5.
    const std::int32_t at = 1, value = 99;
    ASSERT_EQ(SafeArrayPutElement(arrayCopy.parray, &at, &value), S_OK);
    EXPECT_FALSE(arrayCopy == array);
    std::int32_t got = 0;
    ASSERT_EQ(SafeArrayGetElement(array.parray, &at, &got), S_OK);
    EXPECT_EQ(got, 5);

    // A null array pointer gives an empty variant, not an array type without an array.
    EXPECT_TRUE(Variant::Array(nullptr).IsEmpty());
}

// Follows the object's reference count through each step. The count starts at 1 for obj, and raw
// may be used just as long as some holder keeps the object alive.
TEST(Variant, InterfaceReferences)
{
    int deletions = 0;
    auto* raw = new CountingObject(&deletions);
    RefPtr<CountingObject> obj(raw);
    EXPECT_EQ(raw->Count(), 1u);
    {
        Variant v = Variant::Unknown(raw);
        EXPECT_EQ(v.vt, VT_UNKNOWN);
        // Variant::Unknown adds a reference of its own and leaves the caller's alone, so 1 becomes
        // 2.
        EXPECT_EQ(raw->Count(), 2u);
        Variant copy = v;
        EXPECT_EQ(raw->Count(), 3u);
        Variant moved = std::move(copy);
        // A move hands the reference over, so the count stays at 3 for obj, v and moved.
        EXPECT_EQ(raw->Count(), 3u);
        EXPECT_EQ(moved, v);

        // Copying over a value releases what it held.
        Variant other = Variant::I4(3);
        EXPECT_EQ(VariantCopy(&moved, &other), S_OK);
        EXPECT_EQ(raw->Count(), 2u);

        RefPtr<IUnknown> viaQuery = obj.As<IUnknown>(IID_IUnknown);
        // A successful query returns a counted reference, giving obj, v and viaQuery. The failed
        // query below must add none.
        EXPECT_EQ(raw->Count(), 3u);
        RefPtr<IUnknown> missing = obj.As<IUnknown>(MakeGuid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}));
        EXPECT_FALSE(missing);
        EXPECT_EQ(raw->Count(), 3u);
    }
    // Leaving the block drops v and viaQuery, 3 to 1. By then copy is empty and moved holds a
    // number, so neither releases anything.
    EXPECT_EQ(raw->Count(), 1u);

    // An interface held inside an array element of a variant is released with the variant.
    {
        SAFEARRAY* a = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
        const std::int32_t at = 0;
        // Storing the interface adds a reference, making 2. Variant::Array then takes over the
        // array itself without adding one, and the deep copy adds one for its own element, making
        // 3.
        SafeArrayPutElement(a, &at, static_cast<IUnknown*>(raw));
        Variant v = Variant::Array(a);
        Variant copy = v;
        EXPECT_EQ(raw->Count(), 3u);
        ASSERT_EQ(SafeArrayLock(v.parray), S_OK);
        // A locked array makes VariantClear refuse and leave the variant as it was, so the type is
        // still set afterwards.
        EXPECT_EQ(VariantClear(&v), DISP_E_ARRAYISLOCKED);
        EXPECT_EQ(v.vt, VT_ARRAY | VT_UNKNOWN);
        v.Clear(); // releases regardless of the lock
        // What remains is obj and the element in copy.
        EXPECT_EQ(raw->Count(), 2u);
    }
    EXPECT_EQ(raw->Count(), 1u);
    // Drops the last reference and destroys the object, so raw must not be used past this point.
    obj.Reset();
    EXPECT_EQ(deletions, 1);
}

// A by-reference variant stores just the address. Copying it copies the pointer, and clearing or
// destroying it leaves the target alone, so the target has to outlive its readers.
TEST(Variant, ByReferenceValuesAreNotOwned)
{
    auto target = std::make_unique<Variant>(Variant::Bstr(u"Anchorage"));
    {
        Variant ref = Variant::RefToVariant(target.get());
        EXPECT_EQ(ref.vt, VT_BYREF | VT_VARIANT);
        Variant copy = ref;
        EXPECT_EQ(copy.pvarVal, target.get());
        EXPECT_EQ(copy, ref);
        copy.Clear();
    }
    EXPECT_EQ(target->bstrVal, u"Anchorage");

    std::int32_t number = 42;
    Variant byrefI4;
    // Type and pointer are set by hand and must agree, since the reading uses vt to decide what
    // byref points to.
    byrefI4.vt = VT_BYREF | VT_I4;
    byrefI4.byref = &number;
    EXPECT_EQ(byrefI4.ToInt64(), 42);
    Variant byrefTarget = Variant::R8(2.75);
    Variant refToRef = Variant::RefToVariant(&byrefTarget);
    // The reading goes through the reference to the inner variant and converts that one's R8.
    EXPECT_DOUBLE_EQ(refToRef.ToDouble(), 2.75);

    // A cycle of references is not followed forever.
    Variant a, b;
    // Each variant now points at the other. Assigning b changes it in place, so the address held
    // by a stays good, and the reading gives up with the caller's fallback, -7.
    a = Variant::RefToVariant(&b);
    b = Variant::RefToVariant(&a);
    EXPECT_EQ(a.ToInt64(-7), -7);
}

// Equality asks for the same type first and then the same value: arrays compare by their elements,
// interfaces by which object they point to, and text with case.
TEST(Variant, Equality)
{
    int deletions = 0;
    RefPtr<CountingObject> one(new CountingObject(&deletions));
    RefPtr<CountingObject> two(new CountingObject(&deletions));
    struct Case {
        Variant a, b;
        bool equal;
    } cases[] = {
        {Variant(), Variant(), true},
        {Variant::I4(5), Variant::I4(5), true},
        {Variant::I4(5), Variant::I4(6), false},
        {Variant::I4(5), Variant::Int(5), false}, // the type counts
        {Variant::I4(5), Variant::I2(5), false},
        {Variant::R8(0.5), Variant::R8(0.5), true},
        {Variant::R8(0.5), Variant::Date(0.5), false},
        {Variant::R4(1.0f), Variant::R4(1.0f), true},
        {Variant::R8(std::nan("")), Variant::R8(std::nan("")), false},
        {Variant::Bool(true), Variant::Bool(true), true},
        {Variant::Bool(true), Variant::Bool(false), false},
        {Variant::Bstr(u"a"), Variant::Bstr(u"a"), true},
        {Variant::Bstr(u"a"), Variant::Bstr(u"A"), false},
        {Variant::Unknown(one.Get()), Variant::Unknown(one.Get()), true},
        {Variant::Unknown(one.Get()), Variant::Unknown(two.Get()), false},
        {Variant::Array(MakeI4Array({1, 2})), Variant::Array(MakeI4Array({1, 2})), true},
        {Variant::Array(MakeI4Array({1, 2})), Variant::Array(MakeI4Array({1, 3})), false},
        {Variant::Array(MakeI4Array({1, 2})), Variant::Array(MakeI4Array({1, 2, 3})), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.vt << " vs " << c.b.vt;
        // Compared the other way round as well, so that equality is shown to be symmetric.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

// The fallbacks differ, -8 for the double and -9 for the integer, so a row with both means that
// neither reading applies. Fractions are cut toward zero: -2.75 reads as -2 and 3.99 as 3. True
// reads as -1, the COM value of VARIANT_TRUE.
TEST(Variant, NumericReadings)
{
    struct Case {
        Variant v;
        double asDouble;
        std::int64_t asInt;
    } cases[] = {
        {Variant::I1(-5), -5, -5},
        {Variant::UI1(255), 255, 255},
        {Variant::UI2(65535), 65535, 65535},
        {Variant::UI4(4000000000u), 4e9, 4000000000},
        {Variant::I8(-1234567890123), -1234567890123.0, -1234567890123},
        {Variant::R4(-2.75f), -2.75, -2},
        {Variant::R8(3.99), 3.99, 3},
        {Variant::Date(45000.5), 45000.5, 45000},
        {Variant::Bool(true), -1, -1},
        {Variant::Bool(false), 0, 0},
        {Variant::R8(1e300), 1e300, -9}, // out of integer range: fallback
        {Variant::Bstr(u"12"), -8, -9},  // texts are not numbers here
        {Variant(), -8, -9},
        {Variant::Error(E_FAIL), -8, -9},
        {Variant::Array(MakeI4Array({1})), -8, -9},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.v.ToDouble(-8), c.asDouble) << c.v.vt;
        EXPECT_EQ(c.v.ToInt64(-9), c.asInt) << c.v.vt;
    }
    Variant ui8;
    ui8.vt = VT_UI8;
    // 2^64 - 1 is beyond the signed range, so the reading must return the fallback instead of
    // wrapping to -1.
    ui8.ullVal = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(ui8.ToInt64(-9), -9);
    Variant cy;
    cy.vt = VT_CY;
    // A currency is an integer scaled by 10000, so 12345 reads as 1.2345, and as 1 once the
    // fraction is cut.
    cy.llVal = 12345; // 1.2345
    EXPECT_DOUBLE_EQ(cy.ToDouble(), 1.2345);
    EXPECT_EQ(cy.ToInt64(), 1);
}

TEST(Variant, NullArguments)
{
    Variant v;
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
    EXPECT_EQ(VariantCopy(nullptr, &v), E_INVALIDARG);
    EXPECT_EQ(VariantCopy(&v, nullptr), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(nullptr, &v, VT_I4), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(&v, nullptr, VT_I4), E_INVALIDARG);
    // Copying a variant onto itself must keep its text; clearing the destination first would wipe
    // the source as well.
    Variant self = Variant::Bstr(u"same");
    EXPECT_EQ(VariantCopy(&self, &self), S_OK);
    EXPECT_EQ(self.bstrVal, u"same");
}
