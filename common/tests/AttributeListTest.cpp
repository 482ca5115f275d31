// Attribute lists: setting values, the stored value layouts and reading them back.
#include "common/IntGeoObject.h"
#include "common/tests/BlobBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace IntGeoObject;

namespace {

using ByteVector = std::vector<std::uint8_t>;

Variant ArrayAttributeListTest(VARTYPE elem, const void* data, std::uint32_t count)
{
    SAFEARRAY* a = SafeArrayCreateVector(elem, 0, count);
    if (count)
        std::memcpy(a->data.data(), data, a->data.size());
    return Variant::Array(a);
}

ByteVector Written(const CAttributeEntry::CList& list)
{
    ByteVector out(WriteAttributes(list, nullptr));
    EXPECT_EQ(WriteAttributes(list, out.data()), out.size());
    return out;
}

ByteVector Hex(std::initializer_list<int> v)
{
    ByteVector b;
    for (int x : v)
        b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

} // namespace

TEST(AttributeList, SetAttributeKeepsTheStoredType)
{
    struct Case {
        const char* name;
        bool stored;
        Variant first;
        Variant second;
        HRESULT expectHr;
        Variant expect;
    } cases[] = {
        {"absent code is added", false, Variant(), Variant::I4(7), S_OK, Variant::I4(7)},
        {"same type replaces", true, Variant::I4(5), Variant::I4(7), S_OK, Variant::I4(7)},
        {"string stays a string", true, Variant::Bstr(u"Harbour"), Variant::I4(7), S_FALSE,
         Variant::Bstr(u"Harbour")},
        {"I2 stays I2", true, Variant::I2(3), Variant::I4(3), S_FALSE, Variant::I2(3)},
        {"string replaced by string", true, Variant::Bstr(u"A"), Variant::Bstr(u"B"), S_OK,
         Variant::Bstr(u"B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAttributeEntry::CList list;
        SetAttribute(list, 1, Variant::I4(1));
        if (c.stored) {
            EXPECT_EQ(SetAttribute(list, 116, c.first), S_OK);
        }
        EXPECT_EQ(SetAttribute(list, 116, c.second), c.expectHr);
        ASSERT_EQ(list.Count(), 2);
        const CAttributeEntry* e = FindAttribute(list, 116);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->value, c.expect);
        EXPECT_EQ(list.Last(), e); // appended at the tail
    }
}

TEST(AttributeList, FindTakesTheFirstMatchAndClearEmpties)
{
    CAttributeEntry::CList list;
    list.Append(new CAttributeEntry(5, Variant::I4(1)));
    list.Append(new CAttributeEntry(5, Variant::I4(2)));
    EXPECT_EQ(FindAttribute(list, 5)->value, Variant::I4(1));
    EXPECT_EQ(FindAttribute(list, 6), nullptr);
    ClearAttributes(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
}

// Each value as stored after its code: type word, then the value bytes; and what is read back.
TEST(AttributeList, ValueLayouts)
{
    const std::int16_t i2s[] = {1, -1, 3};
    const double r8s[] = {1.5};
    const std::uint8_t none[1] = {};
    Variant bstrArray = [] {
        SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, 1);
        return Variant::Array(a);
    }();
    struct Case {
        const char* name;
        Variant value;
        ByteVector stored;
        Variant readBack;
    } cases[] = {
        {"empty", Variant(), Hex({0, 0}), Variant()},
        {"I2", Variant::I2(-2), Hex({2, 0, 0xFE, 0xFF}), Variant::I2(-2)},
        {"UI2", Variant::UI2(0xABCD), Hex({18, 0, 0xCD, 0xAB}), Variant::UI2(0xABCD)},
        {"BOOL", Variant::Bool(true), Hex({11, 0, 0xFF, 0xFF}), Variant::Bool(true)},
        {"I4", Variant::I4(-70000), Hex({3, 0, 0x90, 0xEE, 0xFE, 0xFF}), Variant::I4(-70000)},
        {"UI4", Variant::UI4(0x01020304), Hex({19, 0, 4, 3, 2, 1}), Variant::UI4(0x01020304)},
        {"INT", Variant::Int(1), Hex({22, 0, 1, 0, 0, 0}), Variant::Int(1)},
        {"R4", Variant::R4(1.0f), Hex({4, 0, 0, 0, 0x80, 0x3F}), Variant::R4(1.0f)},
        {"R8", Variant::R8(2.0), Hex({5, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}), Variant::R8(2.0)},
        {"DATE", Variant::Date(2.0), Hex({7, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}), Variant::Date(2.0)},
        {"I1", Variant::I1(-1), Hex({16, 0, 0xFF}), Variant::I1(-1)},
        {"UI1", Variant::UI1(65), Hex({17, 0, 65}), Variant::UI1(65)},
        {"BSTR", Variant::Bstr(u"ab"), Hex({8, 0, 2, 0, 0, 0, 'a', 0, 'b', 0}), Variant::Bstr(u"ab")},
        {"empty BSTR is an empty attribute", Variant::Bstr(u""), Hex({0, 0}), Variant()},
        {"I2 array", ArrayAttributeListTest(VT_I2, i2s, 3),
         Hex({2, 0x20, 3, 0, 0, 0, 1, 0, 0xFF, 0xFF, 3, 0}), ArrayAttributeListTest(VT_I2, i2s, 3)},
        {"R8 array", ArrayAttributeListTest(VT_R8, r8s, 1),
         Hex({5, 0x20, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), ArrayAttributeListTest(VT_R8, r8s, 1)},
        {"empty array", ArrayAttributeListTest(VT_UI1, none, 0), Hex({0, 0}), Variant()},
        {"string array", bstrArray, Hex({0, 0}), Variant()},
        {"DATE array is kept in the blob, read as empty", ArrayAttributeListTest(VT_DATE, r8s, 1),
         Hex({7, 0x20, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), Variant()},
        {"I8 is written empty", Variant::I8(5), Hex({0, 0}), Variant()},
        {"NULL is written empty",
         [] {
             Variant v;
             v.vt = VT_NULL;
             return v;
         }(),
         Hex({0, 0}), Variant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAttributeEntry::CList list;
        list.Append(new CAttributeEntry(9, c.value));
        ByteVector expected = BlobBuilder().I32(1).I32(9).bytes;
        expected.insert(expected.end(), c.stored.begin(), c.stored.end());
        const ByteVector blob = Written(list);
        EXPECT_EQ(blob, expected);

        CAttributeEntry::CList back;
        EXPECT_EQ(ReadAttributes(back, blob.data(), blob.size()), blob.size());
        ASSERT_EQ(back.Count(), 1);
        EXPECT_EQ(back.First()->code, 9);
        EXPECT_EQ(back.First()->value, c.readBack);
    }
}

// Values the model does not keep are skipped by their stored size, so what follows still reads right.
TEST(AttributeList, ReaderMovesPastValuesItDoesNotKeep)
{
    const ByteVector blob = BlobBuilder()
                                .I32(8)
                                .I32(1)
                                .U16(9) // dispatch: 4 bytes
                                .I32(0x11111111)
                                .I32(2)
                                .U16(10) // error code: 4 bytes
                                .I32(0x22222222)
                                .I32(3)
                                .U16(20) // 64-bit integer: 8 bytes
                                .R8(1.0)
                                .I32(0) // code 0: read as empty
                                .U16(3)
                                .I32(77)
                                .I32(-4) // negative code: read as empty
                                .U16(8)
                                .I32(1)
                                .U16('x')
                                .I32(5)
                                .U16(0x2007) // date array
                                .I32(2)
                                .R8(1.0)
                                .R8(2.0)
                                .I32(6)
                                .U16(8) // string of length 0
                                .I32(0)
                                .AttrI4(402, 4464)
                                .U8(0xEE) // trailing byte, not consumed
                                .bytes;
    CAttributeEntry::CList list;
    EXPECT_EQ(ReadAttributes(list, blob.data(), blob.size()), blob.size() - 1);
    ASSERT_EQ(list.Count(), 8);
    const std::int32_t codes[] = {1, 2, 3, 0, -4, 5, 6, 402};
    const CAttributeEntry* e = list.First();
    for (int i = 0; i < 8; ++i, e = e->link.next) {
        EXPECT_EQ(e->code, codes[i]) << i;
        if (i <= 5) {
            EXPECT_TRUE(e->value.IsEmpty()) << i;
        }
    }
    EXPECT_EQ(FindAttribute(list, 6)->value, Variant::Bstr(u""));
    EXPECT_EQ(FindAttribute(list, 402)->value, Variant::I4(4464));
}

TEST(AttributeList, ReadingReplacesTheList)
{
    CAttributeEntry::CList list;
    list.Append(new CAttributeEntry(1, Variant::I4(1)));
    const ByteVector blob = BlobBuilder().I32(1).AttrI4(2, 2).bytes;
    ReadAttributes(list, blob.data(), blob.size());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First()->code, 2);

    const ByteVector cut = BlobBuilder().I32(2).AttrI4(3, 3).I32(4).bytes;
    EXPECT_THROW(ReadAttributes(list, cut.data(), cut.size()), HResultError);
    EXPECT_EQ(list.Count(), 0);
}
