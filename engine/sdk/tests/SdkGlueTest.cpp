// The glue the overlay talks to the SDK through: numbers out of variants by type tag, byte-wise texts,
// component creation and interface queries by name, and date-and-time texts with their part flags.
#include "engine/sdk/SdkGlue.h"
#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/ISENCBuilder.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkTimeText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// Copies the raw bytes of v into a zeroed variant without regard to the tag, so a test can pair
// any tag with any content. Bytes beyond the size of v stay zero, and v must fit into the value.
template <class T>
SDKAny Any(std::uint16_t type, T v)
{
    SDKAny a{};
    a.type = type;
    std::memcpy(a.value.bytes, &v, sizeof v);
    return a;
}

// Each variant is read as three integer types. Widening follows the sign of the stored type: the
// unsigned byte 0xF0 stays 240, while the signed byte -2 becomes 0xFFFFFFFE in 32 bits. A null
// variant reads as 0 even with 77 in its value.
TEST(SdkGlueTest, NumbersOfVariantsByTypeTag)
{
    struct Case {
        const char* what;
        SDKAny any;
        std::uint32_t u32;
        std::int64_t i64;
    } cases[] = {
        {"null", Any<std::int64_t>(kSDKAnyNull, 77), 0, 0},
        {"unsigned byte", Any<std::uint8_t>(kSDKAnyUInt8, 0xF0), 0xF0, 0xF0},
        {"unsigned 16", Any<std::uint16_t>(kSDKAnyUInt16, 0xFFFE), 0xFFFE, 0xFFFE},
        {"unsigned 32", Any<std::uint32_t>(kSDKAnyUInt32, 0xFFFFFFF0u), 0xFFFFFFF0u, 0xFFFFFFF0ll},
        {"signed byte", Any<std::int8_t>(kSDKAnyInt8, -2), 0xFFFFFFFEu, -2},
        {"one byte", Any<std::int8_t>(kSDKAnyBool, -1), 0xFFFFFFFFu, -1},
        {"signed 16", Any<std::int16_t>(kSDKAnyInt16, -300), static_cast<std::uint32_t>(-300), -300},
        {"signed 32", Any<std::int32_t>(kSDKAnyInt32, -5), 0xFFFFFFFBu, -5},
        {"64-bit above 32 bits", Any<std::int64_t>(kSDKAnyInt64, 0x123456789ll), 0x23456789u, 0x123456789ll},
        {"time", Any<std::int64_t>(kSDKAnyTime, 1000), 1000, 1000},
        {"float truncated", Any<float>(kSDKAnyFloat, -2.9f), 0xFFFFFFFEu, -2},
        {"double truncated", Any<double>(kSDKAnyDouble, 7.99), 7, 7},
        {"double far beyond", Any<double>(kSDKAnyDouble, 1e300), 0xFFFFFFFFu, INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sdk::GetAnyValue<std::uint32_t>(c.any), c.u32);
        EXPECT_EQ(sdk::GetAnyValue<std::int64_t>(c.any), c.i64);
        // The 16-bit result is the low half of the 32-bit one: 0x123456789 gives 0x23456789 and
        // then 0x6789. For 1e300 the 64-bit result is INT64_MAX, whose low bits are all ones.
        EXPECT_EQ(sdk::GetAnyValue<std::uint16_t>(c.any), c.u32 & 0xFFFF);
    }
    // Tags without a numeric reading must throw instead of returning 0. The pointer is null, so
    // there is no text behind any of them.
    for (const std::uint16_t tag : {0, 14, 15, 16, 17, 18, 20, 99}) {
        SCOPED_TRACE(tag);
        SDKAny a{};
        a.type = tag;
        a.value.str = nullptr;
        EXPECT_THROW(sdk::GetAnyValue<std::uint32_t>(a), std::runtime_error);
    }
    // A default variant has tag 0, which is not the null tag and so throws. The message is
    // compared word for word, and ADD_FAILURE reports the case where nothing is thrown.
    try {
        sdk::GetAnyValue<std::int64_t>(SDKAny{});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported type is used to get SDKAny value in GetAnyValue<T>()");
    }
}

// A fresh handler refuses each getter and leaves the target as it was, while a null variant
// succeeds with an empty text or 0. The preset values "kept" and 9 are there to tell the two
// apart.
TEST(SdkGlueTest, HandlerGettersNeverThrow)
{
    sdk::SDKAnyHandler empty, null, text(std::string("abc"));
    null.Get()->type = kSDKAnyNull;
    std::string s = "kept";
    std::wstring w = L"kept";
    std::uint32_t n = 9;
    EXPECT_FALSE(empty.GetString(s));
    EXPECT_FALSE(empty.GetWString(w));
    EXPECT_FALSE(empty.GetNumber(n));
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(n, 9u);
    EXPECT_TRUE(null.GetString(s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(null.GetNumber(n));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(text.GetNumber(n));
    EXPECT_TRUE(text.GetWString(w));
    EXPECT_EQ(w, L"abc");
    EXPECT_EQ(sdk::AnyToWString(*text.GetConst()), L"abc");
    // Unlike the throwing GetAnyValue, a variant that holds no text gives an empty string here.
    EXPECT_EQ(sdk::AnyToWString(Any<std::int32_t>(kSDKAnyInt32, 1)), L"");
}

// Texts are converted byte by byte without a code page. "\xE9" is -23 as a signed char and widens
// to 0xFFE9; narrowing keeps the low byte, so 0x0141 becomes 0x41, the letter A.
TEST(SdkGlueTest, TextsByteWise)
{
    EXPECT_EQ(sdk::WidenString("\xE9"), std::wstring(1, static_cast<wchar_t>(0xFFE9)));
    EXPECT_EQ(sdk::NarrowString(std::wstring(1, static_cast<wchar_t>(0xFFE9))), "\xE9");
    EXPECT_EQ(sdk::NarrowString(std::wstring(1, static_cast<wchar_t>(0x0141))), "A");
    EXPECT_EQ(sdk::NarrowString(sdk::WidenString("AIO\\root")), "AIO\\root");
    EXPECT_EQ(sdk::SDKStringHandler::FromWide(L"").Wide(), L"");
    EXPECT_EQ(sdk::SDKStringHandler::FromWideText(L"abcdef", 3).Wide(), L"abc");
}

// The factory has to be created first, since the interface queries ask that object. A null out
// pointer is refused, and an unknown component name leaves the reference empty.
TEST(SdkGlueTest, ComponentsAndInterfacesByName)
{
    EXPECT_EQ(sdk::CreateWorkspaceFactory(nullptr), sdkr::kWrongArgument);
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> factory;
    ASSERT_EQ(sdk::CreateWorkspaceFactory(&factory), 0);
    ASSERT_TRUE(factory.Get());
    EXPECT_TRUE(sdk::QueryWorkspaceFactoryUtil(factory).Get());
    EXPECT_FALSE(sdk::QueryWorkspaceFactoryUtil({}).Get()); // nothing to ask
    EXPECT_FALSE(sdk::QueryAs<sdk::gdb::IWorkspace>(factory).Get()); // not answered
    sdk::SDKRefPtr<sdk::gdb::senc::ISENCBuilder> builder;
    EXPECT_EQ(sdk::CreateSENCBuilder(&builder), 0);
    EXPECT_TRUE(builder.Get());
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> unknown;
    EXPECT_EQ(sdk::CreateComponentAs("NoSuchComponentCID", &unknown), sdkr::kNotRegistered);
    EXPECT_FALSE(unknown.Get());
}

// Flags choose the parts shown: 0x01 the year, 0x07 the whole date, 0x38 the time. Parts left out
// become "-", numbers have no leading zeros, and the extra bits 0x40 and 0x100 change nothing. The
// space after the semicolon appears only in the cases with the year flag.
TEST(SdkGlueTest, DateAndTimeTexts)
{
    const SDKTime t = 1394010307000; // 2014-03-05 09:05:07 UTC
    struct Case {
        std::uint64_t flags;
        const wchar_t* text;
    } cases[] = {
        {0x3F, L"5.3.2014; 9:5:7"}, {0x07, L"5.3.2014; -:-:-"}, {0x01, L"-.-.2014; -:-:-"},
        {0, L"-.-.-;-:-:-"},        {0x38, L"-.-.-;9:5:7"},     {0x3F | 0x40 | 0x100, L"5.3.2014; 9:5:7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdk::SDKTimeToText(Any(kSDKAnyTime, t), c.flags), c.text) << c.flags;
    // A time too large for a calendar date gives an empty text even with the date and time flags
    // set.
    EXPECT_EQ(sdk::SDKTimeToText(Any<SDKTime>(kSDKAnyTime, INT64_MAX), 0x3F), L"");
}

} // namespace
