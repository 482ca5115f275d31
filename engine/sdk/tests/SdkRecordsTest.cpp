// The SDK's records and holders: strings, variants, counted references, names, times, configuration.
#include "devtools/testsupport/TestSupport.h"
#include "engine/sdk/ComponentNames.h"
#include "engine/sdk/ISDKConfiguration.h"
#include "engine/sdk/SdkConfiguration.h"
#include "engine/sdk/SdkHolders.h"
#include "engine/sdk/SdkRefPtr.h"
#include "platform/vcl/IniFile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An interface made up for these tests. Thing implements it through ComponentImpl, so the
// reference counting and the answers to QueryInterface under test come from the SDK's own base,
// not from test code.
class ITestThing : public sdk::ISDKComponent {
public:
    // The query test asks for this exact text, so a change made only here breaks it.
    static constexpr const char* kInterfaceName = "ITestThing";
    virtual int Value() = 0;
};

class Thing : public sdk::ComponentImpl<ITestThing> {
public:
    // The object only ever sets the flag to true, so the caller starts it at false and keeps it
    // alive longer than the object.
    explicit Thing(bool* destroyed) : destroyed_(destroyed) {}
    ~Thing() override { *destroyed_ = true; }
    int Value() override { return 7; }
    // Reads the count by raising and lowering it: with one holder it goes from 1 to 2 and back,
    // and Release returns 1. A holder must exist during the call, or this Release would be the
    // last one.
    std::int32_t Count() { AddRef(); return Release(); }

private:
    bool* destroyed_;
};

TEST(SdkRecordsTest, HolderCountsAndTheLastReleaseDestroys)
{
    bool destroyed = false;
    auto* raw = new Thing(&destroyed);
    {
        // The count is 1 after wrapping, so the holder owns the object alone and no explicit
        // Release follows. From here on raw only observes.
        sdk::SDKRefPtr<Thing> first(raw);
        EXPECT_EQ(raw->Count(), 1);
        sdk::SDKRefPtr<Thing> second = first;
        EXPECT_EQ(raw->Count(), 2);
        second = first; // the same pointer changes nothing
        EXPECT_EQ(raw->Count(), 2);
        second.Reset();
        EXPECT_EQ(raw->Count(), 1);
        EXPECT_FALSE(destroyed);
    }
    // The end of the block took the count from 1 to 0. Only the flag may be read now, because raw
    // points to a destroyed object.
    EXPECT_TRUE(destroyed);
}

TEST(SdkRecordsTest, QueryInterfaceAnswersItsNamesOnly)
{
    bool destroyed = false;
    sdk::SDKRefPtr<Thing> thing(new Thing(&destroyed));
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(thing->QueryInterface(SDKInterfaceID::Of("ISDKComponent"), &out), 0);
    ASSERT_NE(out, nullptr);
    // A successful query hands out a counted reference, one here on top of the holder's own, so
    // the caller has to release what it was given.
    EXPECT_EQ(thing->Count(), 2);
    static_cast<sdk::ISDKComponent*>(out)->Release();

    EXPECT_EQ(thing->QueryInterface(SDKInterfaceID::Of("ITestThing"), &out), 0);
    EXPECT_EQ(static_cast<ITestThing*>(out)->Value(), 7);
    static_cast<ITestThing*>(out)->Release();

    // The non-null start value lets the check below prove that a refused query clears the pointer
    // instead of leaving it as it was.
    out = reinterpret_cast<void*>(1);
    // The name lacks only its last letter, so a prefix match would show up here.
    EXPECT_EQ(thing->QueryInterface(SDKInterfaceID::Of("ITestThin"), &out), static_cast<SDKResult>(0x80000009u));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(thing->Count(), 1);
    EXPECT_EQ(thing->QueryInterface(SDKInterfaceID::Of("ITestThing"), nullptr), static_cast<SDKResult>(0x80000005u));
}

TEST(SdkRecordsTest, NamesCompareOverAllBytes)
{
    SDKInterfaceID padded = SDKInterfaceID::Of("ISENCBuilder");
    EXPECT_EQ(padded, SDKInterfaceID::Of("ISENCBuilder"));
    // Index 40 lies well behind the 12 letters of the name. Equality covers those bytes too, so a
    // name filled in by hand needs the same padding that Of gives it.
    padded.name[40] = 'x';
    EXPECT_FALSE(padded == SDKInterfaceID::Of("ISENCBuilder"));
    // A name longer than the field is cut, not overrun.
    EXPECT_EQ(SDKInterfaceID::Of(std::string(60, 'A')).name[47], 'A');
}

TEST(SdkRecordsTest, StringsKeepLowBytesWhenNarrowed)
{
    const auto wide = sdk::SDKStringHandler::FromWide(L"A\x0141z");
    EXPECT_EQ(wide.GetPtr()->length, 3);
    // 0x0141 loses its high byte and becomes 0x41, the letter A, so the text reads "AAz".
    // Different wide strings can therefore narrow to the same text.
    EXPECT_EQ(wide.Text(), std::string("A\x41z"));
    EXPECT_EQ(wide.Wide(), std::wstring(L"A\x0141z"));
    // A length of 0 takes the text up to its terminator, while 2 takes just the first two
    // characters.
    EXPECT_EQ(sdk::SDKStringHandler("abc", 0).Text(), "abc");
    EXPECT_EQ(sdk::SDKStringHandler("abcdef", 2).Text(), "ab");
    EXPECT_EQ(sdk::SDKStringHandler::FromText("").GetPtr()->chars, nullptr);
    // The record claims 5 characters but has no buffer. The null pointer outweighs the length, and
    // the result is empty text.
    SDKString empty{5, nullptr};
    EXPECT_EQ(sdk::SDKStringToString(empty), "");

    auto copy = sdk::SDKStringHandler::Empty();
    EXPECT_EQ(SDKStringDuplicate(copy.Get(), wide.GetPtr()), 0);
    EXPECT_EQ(copy.Wide(), wide.Wide());
}

TEST(SdkRecordsTest, VariantsConvertToTextOrRefuse)
{
    struct Case {
        const char* what;
        SDKAny any;
        bool throws;
        std::string text;
    };
    SDKAny number{};
    number.type = kSDKAnyInt32;
    number.value.i32 = 5;
    // The type says string but the record pointer is null, which counts as empty text and not as
    // an error.
    SDKAny strayString{};
    strayString.type = kSDKAnyString;
    strayString.value.str = nullptr;
    SDKAny null{};
    null.type = kSDKAnyNull;
    for (const Case& c : {Case{"empty", SDKAny{}, false, ""}, Case{"null", null, false, ""},
                          Case{"string without record", strayString, false, ""}, Case{"integer", number, true, ""}}) {
        SCOPED_TRACE(c.what);
        if (c.throws) {
            EXPECT_THROW(sdk::GetAnyValue<std::string>(c.any), std::runtime_error);
            EXPECT_THROW(sdk::GetAnyValue<std::wstring>(c.any), std::runtime_error);
        } else {
            EXPECT_EQ(sdk::GetAnyValue<std::string>(c.any), c.text);
        }
    }
    try {
        sdk::GetAnyValue<std::string>(number);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported any type in GetAnyValue<std::string>()");
    }

    sdk::SDKAnyHandler text(std::string("42"));
    std::string out;
    EXPECT_TRUE(text.GetString(out));
    EXPECT_EQ(out, "42");
    EXPECT_EQ(text.ChangeType(kSDKAnyInt32), 0);
    const std::int32_t converted = text.GetConst()->value.i32; // a copy: the record is packed
    EXPECT_EQ(converted, 42);
    EXPECT_FALSE(text.GetString(out)); // no longer text
    EXPECT_EQ(text.ChangeType(kSDKAnyString), 0);
    EXPECT_TRUE(text.GetString(out));
    EXPECT_EQ(out, "42");
    sdk::SDKAnyHandler word(std::string("forty"));
    EXPECT_LT(word.ChangeType(kSDKAnyInt32), 0);
    // The text is a number, but far above 2147483647, the largest 32-bit integer. The conversion
    // must fail and not wrap.
    sdk::SDKAnyHandler huge(std::string("1e300"));
    EXPECT_LT(huge.ChangeType(kSDKAnyInt32), 0);
    sdk::SDKAnyHandler empty;
    // GetString refuses an empty variant, although GetAnyValue turns the same variant into empty
    // text.
    EXPECT_FALSE(empty.GetString(out));
}

TEST(SdkRecordsTest, TimesSplitIntoCalendarParts)
{
    // The count is in milliseconds: 20437 whole days leave 46923456, which is 13 hours, 2 minutes
    // and 3.456 seconds.
    const SDKTime t = 1765803723456; // 2025-12-15 13:02:03.456 UTC
    SDKTimeStruct s{};
    ASSERT_EQ(SDKTimeToSDKTimeStruct(&t, &s), 0);
    EXPECT_EQ(s.year, 2025);
    EXPECT_EQ(s.month, 12);
    EXPECT_EQ(s.day, 15);
    EXPECT_EQ(s.hour, 13);
    EXPECT_EQ(s.minute, 2);
    EXPECT_EQ(s.second, 3);
    EXPECT_EQ(s.millisecond, 456);
    const SDKTime far = INT64_MAX;
    EXPECT_LT(SDKTimeToSDKTimeStruct(&far, &s), 0);
}

TEST(SdkRecordsTest, ConfigurationTakesTheFileBeforeItsDefaults)
{
    testsupport::TempProgramFolder home;
    sdk::SDKRefPtr<sdk::base::ISDKConfiguration> config;
    ASSERT_EQ(SDKGetConfig(0, nullptr, 0, 0, config.Address()), 0);
    // Hands back the result code and leaves the text in value. Whether a text was found is not
    // reported, so value means something only after a 0.
    const auto read = [&](const char* key, std::string& value) {
        sdk::SDKAnyHandler any;
        const SDKResult r = config->GetValue(sdk::SDKStringHandler(key, 0).GetPtr(), any.Get());
        any.GetString(value);
        return r;
    };
    std::string value;
    ASSERT_EQ(read(sdk::kConfigEncStorageRoot, value), 0);
    EXPECT_EQ(value, QDir(home.path()).filePath("ChartSDK/ENC").toStdString());
    ASSERT_EQ(read(sdk::kConfigGeodatabaseRoot, value), 0);
    EXPECT_EQ(value, QDir(home.path()).filePath("ChartSDK/geodatabase").toStdString());
    ASSERT_EQ(read(sdk::kConfigSdkVersion, value), 0);
    EXPECT_EQ(value, chartsdk::kSdkVersionText);
    EXPECT_EQ(read("no/such_key", value), static_cast<SDKResult>(0x80000011u));

    QDir().mkpath(home.file("ChartSDK"));
    // The file is written while config is already open, and the same object then answers 2.0.
    // Values must therefore not be fixed when the configuration is fetched.
    IniFile ini(chartsdk::ConfigurationFile());
    ini.WriteString("global/version", "sdk_version", "2.0");
    ini.WriteString("tools", "s57_senc_converter", "");
    ASSERT_EQ(read(sdk::kConfigSdkVersion, value), 0);
    EXPECT_EQ(value, "2.0");
    ASSERT_EQ(read(sdk::kConfigSencConverter, value), 0);
    // An entry that is present but empty counts as an answer: the result is 0 and the text is
    // empty.
    EXPECT_EQ(value, "");

    sdk::SDKStringHandler other("other", 0);
    sdk::SDKRefPtr<sdk::base::ISDKConfiguration> named;
    EXPECT_LT(SDKGetConfig(0, other.GetPtr(), 0, 0, named.Address()), 0);
    EXPECT_TRUE(named.IsNull());
}

} // namespace
