// Checking attribute values and the error entries it raises.
#include "common/IntGeoObject.h"
#include "common/tests/BlobBuilder.h"
#include "common/tests/FakeGeoObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace IntGeoObject;

namespace {

// elementSize < 0 keeps the size the array was created with.
Variant ArrayAttributeValidateTest(VARTYPE elem, std::uint32_t count, std::int64_t elementSize = -1)
{
    SAFEARRAY* a = SafeArrayCreateVector(elem, 0, count);
    if (elementSize >= 0)
        a->cbElements = static_cast<std::uint32_t>(elementSize);
    return Variant::Array(a);
}

} // namespace

TEST(AttributeValidate, ValuesAndMessages)
{
    struct Case {
        const char* name;
        Variant value;
        const char* message; // null: valid
    } cases[] = {
        {"empty", Variant(), nullptr},
        {"I2", Variant::I2(1), nullptr},
        {"I4", Variant::I4(1), nullptr},
        {"R4", Variant::R4(1), nullptr},
        {"R8", Variant::R8(1), nullptr},
        {"DATE", Variant::Date(1), nullptr},
        {"I1", Variant::I1(1), nullptr},
        {"UI1", Variant::UI1(1), nullptr},
        {"UI2", Variant::UI2(1), nullptr},
        {"UI4", Variant::UI4(1), nullptr},
        {"INT", Variant::Int(1), nullptr},
        {"text", Variant::Bstr(u"x"), nullptr},
        {"I2 array", ArrayAttributeValidateTest(VT_I2, 2), nullptr},
        {"empty R8 array", ArrayAttributeValidateTest(VT_R8, 0), nullptr},
        {"empty string", Variant::Bstr(u""), "Empty string attribute"},
        {"BOOL", Variant::Bool(true), "Invalid atrribute type"},
        {"I8", Variant::I8(1), "Invalid atrribute type"},
        {"BOOL array", ArrayAttributeValidateTest(VT_BOOL, 1), "Invalid safe array value"},
        {"DATE array", ArrayAttributeValidateTest(VT_DATE, 1), "Invalid safe array value"},
        {"string array", ArrayAttributeValidateTest(VT_BSTR, 1), "Invalid safe array value"},
        {"I2 array with 4-byte elements", ArrayAttributeValidateTest(VT_I2, 1, 4),
         "Invalid safe array value"},
        {"I4 array with element size 0", ArrayAttributeValidateTest(VT_I4, 1, 0), "Invalid safe array value"},
    };
    FakeGeoObject* object = new FakeGeoObject;
    object->id = TestGuid(0x40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAttributeEntry e(17, c.value);
        CErrorListEntry::CList errors;
        const HRESULT hr = e.Validate(object, &errors);
        if (!c.message) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(errors.Count(), 0);
            continue;
        }
        EXPECT_EQ(hr, S_FALSE);
        ASSERT_EQ(errors.Count(), 1);
        const CErrorListEntry* err = errors.Head();
        EXPECT_EQ(err->message, c.message);
        EXPECT_EQ(err->severity, 1);
        EXPECT_EQ(err->code, 5);
        EXPECT_EQ(err->source, "IntGeoObject::CAttributeEntry");
        EXPECT_EQ(err->objectId, TestGuid(0x40));
        const auto src = err->sourceId.Bytes();
        EXPECT_EQ(std::string(src.begin() + 8, src.end()), "Internal");
        EXPECT_EQ(std::string(src.begin(), src.begin() + 8), std::string(8, '\0'));
        // Without an error list only the result tells.
        EXPECT_EQ(e.Validate(object, nullptr), S_FALSE);
    }
    object->Release();
}

TEST(AttributeValidate, ContextWithoutObjectGivesZeroIdentifierAndNewErrorsGoFirst)
{
    CErrorListEntry::CList errors;
    CAttributeEntry a(1, Variant::Bstr(u""));
    CAttributeEntry b(2, Variant::Bool(false));
    EXPECT_EQ(a.Validate(nullptr, &errors), S_FALSE);
    EXPECT_EQ(b.Validate(nullptr, &errors), S_FALSE);
    ASSERT_EQ(errors.Count(), 2);
    EXPECT_EQ(errors.Head()->message, "Invalid atrribute type");
    EXPECT_EQ(errors.Tail()->message, "Empty string attribute");
    EXPECT_TRUE(errors.Head()->objectId.IsNull());
}

TEST(ErrorListEntry, CopiesOnlyShortNonEmptyTexts)
{
    const std::string t254(254, 'm');
    const std::string t255(255, 'm');
    struct Case {
        const char* name;
        const char* text;
        std::string kept;
    } cases[] = {
        {"null", nullptr, ""},
        {"empty", "", ""},
        {"short", "Bad value", "Bad value"},
        {"254 characters", t254.c_str(), t254},
        {"255 characters", t255.c_str(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GUID id = TestGuid(3);
        CErrorListEntry e(2, 9, c.text, c.text, &id, nullptr);
        EXPECT_EQ(e.message, c.kept);
        EXPECT_EQ(e.source, c.kept);
        EXPECT_EQ(e.severity, 2);
        EXPECT_EQ(e.code, 9);
        EXPECT_EQ(e.objectId, id);
        EXPECT_TRUE(e.sourceId.IsNull());
    }
}
