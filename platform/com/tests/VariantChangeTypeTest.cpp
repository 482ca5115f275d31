// VariantChangeType between numeric types, booleans and texts.
#include "platform/com/Variant.h"
#include "platform/com/tests/CountingObject.h"

#include <gtest/gtest.h>

namespace {

// Converts variants between types and compares the outcome, mostly row by row from one table of
// sources, target types and expected results. The helpers in front build variants by setting the
// type tag and the matching value field by hand. A second test covers conversion in place, sources
// held by reference, arrays and interface pointers. The table loop also checks that a failed
// conversion leaves the destination as it was.
Variant UI8(std::uint64_t v)
{
    Variant r;
    r.vt = VT_UI8;
    r.ullVal = v;
    return r;
}

Variant Null()
{
    // Not the same as an empty variant: VT_NULL to VT_I4 is a type mismatch, while an empty one
    // gives 0.
    Variant r;
    r.vt = VT_NULL;
    return r;
}

// The value counts ten-thousandths: Cy(-25000) stands for -2.5, and 1.23456 becomes 12346 because
// 12345.6 is rounded.
Variant Cy(std::int64_t scaled)
{
    Variant r;
    r.vt = VT_CY;
    r.llVal = scaled;
    return r;
}

} // namespace

TEST(VariantChangeType, Table)
{
    // Reals become integers by rounding half to even: 2.5 gives 2 and 3.5 gives 4, while
    // 2147483647.5 would round to 2147483648, one past the top of VT_I4, and overflows. True is
    // -1, all bits set, so it becomes 255 as VT_UI1 although a plain VT_I4 of -1 overflows there.
    struct Case {
        const char* name;
        // A text may have spaces around it, a sign, an exponent or a prefix: &H1F is 16 + 15 = 31
        // and &O17 is 8 + 7 = 15. The whole text has to be a number, so 12abc and an empty text
        // are mismatches, while 300 as VT_UI1 is a number above 255 and overflows.
        Variant source;
        // VT_DECIMAL and VT_VARIANT are refused as targets with DISP_E_BADVARTYPE, a by-reference
        // target with DISP_E_TYPEMISMATCH.
        VARTYPE vt;
        // Zero apart from one row, where VARIANT_ALPHABOOL turns a boolean into the word False;
        // without the flag true becomes the text -1.
        std::uint16_t flags;
        HRESULT hr;
        Variant expected; // checked only on success
    } cases[] = {
        // Between numeric types, with range checks.
        {"I4 to I2", Variant::I4(-300), VT_I2, 0, S_OK, Variant::I2(-300)},
        {"I4 to I2 overflow", Variant::I4(40000), VT_I2, 0, DISP_E_OVERFLOW, {}},
        {"I4 to UI1 negative", Variant::I4(-1), VT_UI1, 0, DISP_E_OVERFLOW, {}},
        {"I4 to UI1 top", Variant::I4(255), VT_UI1, 0, S_OK, Variant::UI1(255)},
        {"UI4 to I4 overflow", Variant::UI4(0x80000000u), VT_I4, 0, DISP_E_OVERFLOW, {}},
        {"UI8 max to I8", UI8(~0ull), VT_I8, 0, DISP_E_OVERFLOW, {}},
        {"UI8 max to R8", UI8(~0ull), VT_R8, 0, S_OK, Variant::R8(18446744073709551615.0)},
        {"I8 to UI8", Variant::I8(5), VT_UI8, 0, S_OK, UI8(5)},
        {"I2 to R8", Variant::I2(-7), VT_R8, 0, S_OK, Variant::R8(-7)},
        {"R8 to R4", Variant::R8(0.5), VT_R4, 0, S_OK, Variant::R4(0.5f)},
        {"R8 to R4 overflow", Variant::R8(1e300), VT_R4, 0, DISP_E_OVERFLOW, {}},
        {"R8 to DATE", Variant::R8(36526.5), VT_DATE, 0, S_OK, Variant::Date(36526.5)},
        {"R8 to DATE out of range", Variant::R8(3e6), VT_DATE, 0, DISP_E_OVERFLOW, {}},
        {"DATE to I4", Variant::Date(36526.75), VT_I4, 0, S_OK, Variant::I4(36527)},
        {"R8 to CY", Variant::R8(1.23456), VT_CY, 0, S_OK, Cy(12346)},
        {"CY to R8", Cy(-25000), VT_R8, 0, S_OK, Variant::R8(-2.5)},
        // Reals to integers round half to even.
        {"2.5 to I4", Variant::R8(2.5), VT_I4, 0, S_OK, Variant::I4(2)},
        {"3.5 to I4", Variant::R8(3.5), VT_I4, 0, S_OK, Variant::I4(4)},
        {"-2.5 to I4", Variant::R8(-2.5), VT_I4, 0, S_OK, Variant::I4(-2)},
        {"2.6 to I4", Variant::R8(2.6), VT_I4, 0, S_OK, Variant::I4(3)},
        {"-0.4 to I4", Variant::R4(-0.4f), VT_I4, 0, S_OK, Variant::I4(0)},
        {"R8 to I4 overflow", Variant::R8(2147483647.5), VT_I4, 0, DISP_E_OVERFLOW, {}},
        {"R8 to I4 lowest", Variant::R8(-2147483648.0), VT_I4, 0, S_OK, Variant::I4(INT32_MIN)},
        {"R8 2^63 to I8", Variant::R8(9223372036854775808.0), VT_I8, 0, DISP_E_OVERFLOW, {}},
        // Booleans.
        {"I4 to BOOL", Variant::I4(7), VT_BOOL, 0, S_OK, Variant::Bool(true)},
        {"R8 0 to BOOL", Variant::R8(0.0), VT_BOOL, 0, S_OK, Variant::Bool(false)},
        {"BOOL to I4", Variant::Bool(true), VT_I4, 0, S_OK, Variant::I4(-1)},
        {"BOOL to UI1", Variant::Bool(true), VT_UI1, 0, S_OK, Variant::UI1(255)},
        {"BOOL to UI2", Variant::Bool(true), VT_UI2, 0, S_OK, Variant::UI2(65535)},
        {"BOOL false to R8", Variant::Bool(false), VT_R8, 0, S_OK, Variant::R8(0)},
        // Texts.
        {"I4 to BSTR", Variant::I4(-42), VT_BSTR, 0, S_OK, Variant::Bstr(u"-42")},
        {"UI8 to BSTR", UI8(~0ull), VT_BSTR, 0, S_OK, Variant::Bstr(u"18446744073709551615")},
        {"R8 to BSTR", Variant::R8(0.1), VT_BSTR, 0, S_OK, Variant::Bstr(u"0.1")},
        {"R8 big to BSTR", Variant::R8(1e20), VT_BSTR, 0, S_OK, Variant::Bstr(u"1E+20")},
        {"R8 third to BSTR", Variant::R8(1.0 / 3), VT_BSTR, 0, S_OK, Variant::Bstr(u"0.333333333333333")},
        {"R4 to BSTR", Variant::R4(0.1f), VT_BSTR, 0, S_OK, Variant::Bstr(u"0.1")},
        {"BOOL to BSTR", Variant::Bool(true), VT_BSTR, 0, S_OK, Variant::Bstr(u"-1")},
        {"BOOL to BSTR alpha", Variant::Bool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK,
         Variant::Bstr(u"False")},
        {"BSTR to I4", Variant::Bstr(u" 17 "), VT_I4, 0, S_OK, Variant::I4(17)},
        {"BSTR plus to I2", Variant::Bstr(u"+17"), VT_I2, 0, S_OK, Variant::I2(17)},
        {"BSTR real to I4", Variant::Bstr(u"2.5"), VT_I4, 0, S_OK, Variant::I4(2)},
        {"BSTR to R8", Variant::Bstr(u"-1.5E3"), VT_R8, 0, S_OK, Variant::R8(-1500)},
        {"BSTR hex to I4", Variant::Bstr(u"&H1F"), VT_I4, 0, S_OK, Variant::I4(31)},
        {"BSTR octal to I4", Variant::Bstr(u"&O17"), VT_I4, 0, S_OK, Variant::I4(15)},
        {"BSTR overflow", Variant::Bstr(u"300"), VT_UI1, 0, DISP_E_OVERFLOW, {}},
        {"BSTR garbage", Variant::Bstr(u"12abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {"BSTR empty", Variant::Bstr(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {"BSTR inf", Variant::Bstr(u"inf"), VT_R8, 0, DISP_E_TYPEMISMATCH, {}},
        {"BSTR non-ASCII", Variant::Bstr(u"1\u00B0"), VT_R8, 0, DISP_E_TYPEMISMATCH, {}},
        {"BSTR True to BOOL", Variant::Bstr(u"TRUE"), VT_BOOL, 0, S_OK, Variant::Bool(true)},
        {"BSTR false to BOOL", Variant::Bstr(u"false"), VT_BOOL, 0, S_OK, Variant::Bool(false)},
        {"BSTR number to BOOL", Variant::Bstr(u"2"), VT_BOOL, 0, S_OK, Variant::Bool(true)},
        {"BSTR yes to BOOL", Variant::Bstr(u"yes"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, {}},
        {"DATE to BSTR", Variant::Date(1.0), VT_BSTR, 0, DISP_E_TYPEMISMATCH, {}},
        // Empty, null, errors, same type.
        {"EMPTY to I4", Variant(), VT_I4, 0, S_OK, Variant::I4(0)},
        {"EMPTY to BSTR", Variant(), VT_BSTR, 0, S_OK, Variant::Bstr(u"")},
        {"EMPTY to BOOL", Variant(), VT_BOOL, 0, S_OK, Variant::Bool(false)},
        {"I4 to EMPTY", Variant::I4(3), VT_EMPTY, 0, S_OK, Variant()},
        {"NULL to I4", Null(), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {"I4 to NULL", Variant::I4(3), VT_NULL, 0, DISP_E_TYPEMISMATCH, {}},
        {"ERROR to I4", Variant::Error(E_FAIL), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {"BSTR to BSTR", Variant::Bstr(u"x"), VT_BSTR, 0, S_OK, Variant::Bstr(u"x")},
        {"I4 to DECIMAL", Variant::I4(1), VT_DECIMAL, 0, DISP_E_BADVARTYPE, {}},
        {"I4 to VARIANT", Variant::I4(1), VT_VARIANT, 0, DISP_E_BADVARTYPE, {}},
        {"I4 to BYREF I4", Variant::I4(1), VT_BYREF | VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a value, so a success has to replace it and a failure has something to
        // preserve.
        Variant dest = Variant::Bstr(u"untouched");
        EXPECT_EQ(VariantChangeType(&dest, &c.source, c.flags, c.vt), c.hr);
        if (SUCCEEDED(c.hr))
            EXPECT_EQ(dest, c.expected);
        else
            EXPECT_EQ(dest, Variant::Bstr(u"untouched")); // unchanged on failure
    }
}

TEST(VariantChangeType, InPlaceByReferenceArraysAndInterfaces)
{
    int deletions = 0; // outlives every variant below that may hold the counted object
    Variant v = Variant::Bstr(u"12");
    // Source and destination are one object, so the text 12 has to be read before the result
    // overwrites it.
    EXPECT_EQ(VariantChangeType(&v, &v, VT_I4), S_OK);
    EXPECT_EQ(v, Variant::I4(12));

    Variant target = Variant::R8(6.5);
    Variant ref = Variant::RefToVariant(&target);
    Variant out;
    // The conversion follows the reference to 6.5, which lies halfway and goes to the even 6; the
    // target itself stays a VT_R8.
    EXPECT_EQ(VariantChangeType(&out, &ref, VT_I2), S_OK);
    EXPECT_EQ(out, Variant::I2(6));
    EXPECT_EQ(target, Variant::R8(6.5));

    std::u16string text = u"3";
    Variant byrefText;
    byrefText.vt = VT_BYREF | VT_BSTR;
    // Only the address is stored, so text must outlive the uses of byrefText.
    byrefText.byref = &text;
    EXPECT_EQ(VariantChangeType(&out, &byrefText, VT_UI1), S_OK);
    EXPECT_EQ(out, Variant::UI1(3));

    Variant array = Variant::Array(SafeArrayCreateVector(VT_I4, 0, 2));
    // Asking for the array's own type makes a copy: the contents compare equal, but parray points
    // to a separate array.
    EXPECT_EQ(VariantChangeType(&out, &array, VT_ARRAY | VT_I4), S_OK);
    EXPECT_EQ(out, array);
    EXPECT_NE(out.parray, array.parray);
    // Elements are not converted one by one, so a VT_I4 array goes neither to a VT_R8 array nor to
    // a single number.
    EXPECT_EQ(VariantChangeType(&out, &array, VT_ARRAY | VT_R8), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &array, VT_I4), DISP_E_TYPEMISMATCH);

    RefPtr<CountingObject> obj(new CountingObject(&deletions));
    Variant dispatch = Variant::Unknown(obj.Get());
    // Only the tag changes; the variant still holds the same counted pointer in punkVal.
    dispatch.vt = VT_DISPATCH;
    EXPECT_EQ(VariantChangeType(&out, &dispatch, VT_UNKNOWN), S_OK);
    EXPECT_EQ(out.vt, VT_UNKNOWN);
    EXPECT_EQ(out.punkVal.Get(), obj.Get());
    // One reference each for obj, dispatch and out.
    EXPECT_EQ(obj->Count(), 3u);
    EXPECT_EQ(VariantChangeType(&out, &dispatch, VT_I4), DISP_E_TYPEMISMATCH);
    // The mismatch is reported in place too: an interface pointer has no text form.
    EXPECT_EQ(VariantChangeType(&out, &out, VT_BSTR), DISP_E_TYPEMISMATCH);
}
