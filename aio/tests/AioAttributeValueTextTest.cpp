// Attribute value texts of the notices window: enumerated codes and lists of codes by their catalogue names,
// numbers, dates and the fixed texts; the installed overlay's list attribute read through the workspace.
#include "aio/inspector/AioInfoRecords.h"
#include "aio/inspector/AioNoticeSearch.h"
#include "aio/tests/AIOTestKit.h"
#include "engine/sdk/IGdbFeatures.h"
#include "engine/sdk/SdkGlue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace sdk::gdb;
using ostrel::aio_info::Attribute;
using sdk::SDKRefPtr;

// Gives FormatAttributeValue attributes and catalogue classes made in memory and checks the text
// and the value it leaves in a record. Number and List build raw values, and ValueTextOf wraps
// such a value in an attribute, chooses the class that answers for the catalogue and returns the
// text. The classes differ in whether they can look up codes and in the value type they report.
// The last test uses none of these and follows a status list from an installed overlay through its
// workspace to the real catalogue names.
class FakeAttribute : public sdk::ComponentImpl<IAttribute> {
public:
    explicit FakeAttribute(const SDKAny& v, std::uint64_t flags = 0) : flags_(flags) { value_.CopyFrom(v); }
    // The comma expression fills the output and then returns the result code. 149 is also the code
    // by which the overlay test asks for its status list.
    SDKResult GetCode(std::int32_t* code) override { return *code = 149, sdkr::kOk; }
    SDKResult GetValue(SDKAny* value) override
    {
        // Tested before the caller's value is cleared, so a failed read leaves that value as it
        // was.
        if (unreadable)
            return sdkr::kCannotPerform;
        // Releases what the caller's value held, so the caller must pass an initialised one.
        SDKAnyClear(value);
        sdk::SDKAnyHandler copy(value_);
        *value = *copy.Get();
        // The line above moved the contents out bit by bit. Resetting the local handler keeps its
        // destructor from releasing the string or array that now belongs to the caller.
        SDKAnyInit(copy.Get());
        return sdkr::kOk;
    }
    SDKResult GetValueFlags(std::uint64_t* flags) override { return *flags = flags_, sdkr::kOk; }
    bool unreadable = false;

private:
    sdk::SDKAnyHandler value_;
    std::uint64_t flags_;
};

class FakeListed : public sdk::ComponentImpl<IClassListedValue> {
public:
    explicit FakeListed(std::string name) : name_(std::move(name)) {}
    SDKResult GetProperty(std::int32_t index, SDKAny* value) override
    {
        if (index != kClassName)
            return sdkr::kOutOfRange;
        // The value must be a string value before its text is created in it, since
        // SDKStringCreateA fills the string member directly.
        SDKAnyInitString(value);
        return SDKStringCreateA(value->value.str, name_.c_str(), static_cast<std::int32_t>(name_.size()));
    }

private:
    std::string name_;
};

// Codes 1 "permanent", 3 "recommended", 4 with an empty name, 9 "mandatory"; others unlisted.
class FakeClass : public sdk::ComponentImpl<IClass, IAttributeClass> {
public:
    // The reported type is chosen per case, because a single code is replaced by its name only
    // when the class says its values are enumerated.
    explicit FakeClass(std::int32_t type) : type_(type) {}
    SDKResult GetProperty(std::int32_t, SDKAny*) override { return sdkr::kOutOfRange; }
    SDKResult GetValueType(std::int32_t* type) override { return *type = type_, sdkr::kOk; }
    // An unlisted code gives kNotFound, while code 4 succeeds with an empty name. The formatter
    // has to show the number in both cases.
    SDKResult GetListedValue(std::uint64_t code, IClassListedValue** value) override
    {
        static const std::map<std::uint64_t, std::string> names{
            {1, "permanent"}, {3, "recommended"}, {4, ""}, {9, "mandatory"}};
        const auto it = names.find(code);
        if (it == names.end())
            return sdkr::kNotFound;
        return sdk::HandOver(new FakeListed(it->second), value);
    }

private:
    std::int32_t type_;
};

// Offers no IAttributeClass, so no code can be looked up: a single code then shows as its number
// and a list as empty text.
class PlainClass : public sdk::ComponentImpl<IClass> {
public:
    SDKResult GetProperty(std::int32_t, SDKAny*) override { return sdkr::kOutOfRange; }
};

// The type tag must match T; nothing here checks it. Copying bytes avoids any demand on alignment
// in the packed record, and bytes beyond the size of T stay zero.
template <class T> SDKAny Number(std::uint16_t type, T v)
{
    SDKAny a{};
    a.type = type;
    std::memcpy(a.value.bytes, &v, sizeof v);
    return a;
}

template <class T> sdk::SDKAnyHandler List(std::uint16_t elementType, std::vector<T> elements)
{
    sdk::SDKAnyHandler h;
    SDKArray* array = nullptr;
    EXPECT_EQ(SDKArrayCreate(&array, elementType, sizeof(T), static_cast<std::uint32_t>(elements.size()),
                             elements.data()),
              sdkr::kOk);
    // The tag is set together with the array pointer, so the handler knows that it holds an array
    // and releases it as one.
    h.Get()->type = kSDKAnyArray;
    h.Get()->value.array = array;
    return h;
}

enum ClassKindOfCase { kNoClass, kEnumClass, kIntegerClass, kNotAttributeClass };

// Pass a record to look at the stored value afterwards; without one a local record is used and
// only the text comes back. Formatting is expected to succeed, so an unreadable attribute has to
// be tested without this helper.
std::wstring ValueTextOf(const SDKAny& v, ClassKindOfCase kind, std::uint64_t flags = 0,
                    Attribute* record = nullptr)
{
    SDKRefPtr<IAttribute> attribute(new FakeAttribute(v, flags));
    SDKRefPtr<IClass> cls;
    // The object carries two interfaces; the cast picks the IClass side, which is the one the
    // formatter receives.
    if (kind == kEnumClass)
        cls = SDKRefPtr<IClass>(static_cast<IClass*>(new FakeClass(kValueEnumerated)));
    else if (kind == kIntegerClass)
        cls = SDKRefPtr<IClass>(static_cast<IClass*>(new FakeClass(kValueInteger)));
    else if (kind == kNotAttributeClass)
        cls = SDKRefPtr<IClass>(new PlainClass);
    Attribute own;
    Attribute* r = record ? record : &own;
    EXPECT_TRUE(ostrel::aio_info::FormatAttributeValue(attribute.Get(), cls.Get(), r));
    return r->text;
}

TEST(AioAttributeValueText, ValuesAsTheAttributePageShowsThem)
{
    // These handlers must live as long as the table below, whose rows hold plain copies of their
    // values and so point to the same string and arrays.
    const sdk::SDKAnyHandler text = sdk::SDKAnyHandler::FromWide(L"Dredging");
    const sdk::SDKAnyHandler codes8 = List<std::uint8_t>(kSDKAnyUInt8, {1, 4, 9});
    const sdk::SDKAnyHandler codes16 = List<std::uint16_t>(kSDKAnyUInt16, {9, 300, 1});
    const sdk::SDKAnyHandler codes32 = List<std::uint32_t>(kSDKAnyUInt32, {1, 9});
    SDKAny null{};
    null.type = kSDKAnyNull;
    // A single unsigned code needs an enumerated class: 3 reads "recommended" with one and "3"
    // with an integer class. A list of 16-bit codes is looked up even with the integer class, so
    // 9, 300, 1 reads "mandatory, 300, permanent". Signed values are not looked up at all.
    const struct {
        const char* what;
        SDKAny value;
        ClassKindOfCase cls;
        // Floating-point texts have six significant digits: 1234567.0 becomes 1.23457e+06, and
        // 0.1f reads 0.1 without its rounding error.
        const wchar_t* text;
    } cases[] = {
        {"enumerated code by its name", Number<std::uint8_t>(kSDKAnyUInt8, 3), kEnumClass, L"recommended"},
        {"16-bit enumerated code", Number<std::uint16_t>(kSDKAnyUInt16, 9), kEnumClass, L"mandatory"},
        {"class of another value type", Number<std::uint8_t>(kSDKAnyUInt8, 3), kIntegerClass, L"3"},
        {"empty listed name", Number<std::uint32_t>(kSDKAnyUInt32, 4), kEnumClass, L"4"},
        {"unlisted code", Number<std::uint64_t>(kSDKAnyUInt64, 7), kEnumClass, L"7"},
        {"no attribute class", Number<std::uint8_t>(kSDKAnyUInt8, 3), kNotAttributeClass, L"3"},
        {"signed, no lookup", Number<std::int32_t>(kSDKAnyInt32, -5), kEnumClass, L"-5"},
        {"signed 8-bit", Number<std::int8_t>(kSDKAnyInt8, 3), kEnumClass, L"3"},
        {"list of 8-bit codes", *codes8.GetConst(), kEnumClass, L"permanent, 4, mandatory"},
        {"list of 16-bit codes", *codes16.GetConst(), kIntegerClass, L"mandatory, 300, permanent"},
        {"list of 32-bit codes", *codes32.GetConst(), kEnumClass, L""},
        {"list without attribute class", *codes8.GetConst(), kNotAttributeClass, L""},
        {"float", Number<float>(kSDKAnyFloat, 0.1f), kNoClass, L"0.1"},
        {"double", Number<double>(kSDKAnyDouble, 1234567.0), kNoClass, L"1.23457e+06"},
        {"undefined", null, kNoClass, L"Undefined"},
        {"one byte", Number<std::uint8_t>(kSDKAnyBool, 1), kNoClass, L"Unknown"},
        {"64-bit long", Number<std::int64_t>(kSDKAnyLong, 2), kNoClass, L"Unknown"},
        {"text", *text.GetConst(), kEnumClass, L"Dredging"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueTextOf(c.value, c.cls), c.text) << c.what;
}

TEST(AioAttributeValueText, StoresTheWidenedValueAndRefusesAnUnreadableOne)
{
    // The value record is packed: its fields are read by value.
    const auto stored = [](const Attribute& a) -> std::int64_t { return a.value.GetConst()->value.i64; };
    Attribute record;
    // 200 does not fit a signed byte, where its bits would read -56. Getting 200 back shows that
    // the widening to 64 bits was unsigned.
    ValueTextOf(Number<std::uint8_t>(kSDKAnyUInt8, 200), kEnumClass, 0, &record);
    EXPECT_EQ(record.value.GetConst()->type, kSDKAnyUInt64);
    EXPECT_EQ(stored(record), 200);
    // The same record is used again, so its type has to change from unsigned to signed and -7 has
    // to keep its sign in 64 bits.
    ValueTextOf(Number<std::int16_t>(kSDKAnyInt16, -7), kEnumClass, 0, &record);
    EXPECT_EQ(record.value.GetConst()->type, kSDKAnyInt64);
    EXPECT_EQ(stored(record), -7);
    const Attribute copy = record; // records are copied into the panel's current notice
    EXPECT_EQ(stored(copy), -7);

    // Only the year: dashes for every other part.
    const SDKTime noon2026 = 1767268800000; // 2026-01-01 12:00 UTC
    // The value counts milliseconds from 1970. Only the flagged year is printed, although the time
    // itself also has a month, a day and an hour.
    EXPECT_EQ(ValueTextOf(Number<SDKTime>(kSDKAnyTime, noon2026), kNoClass, 0x01), L"-.-.2026; -:-:-");

    // Kept as a FakeAttribute pointer because the switch for unreadable values is not part of
    // IAttribute.
    SDKRefPtr<FakeAttribute> unreadable(new FakeAttribute(Number<std::int32_t>(kSDKAnyInt32, 1)));
    unreadable->unreadable = true;
    Attribute untouched;
    untouched.text = L"kept";
    // On failure the record keeps its earlier text, so a caller must go by the result and not by
    // the text.
    EXPECT_FALSE(ostrel::aio_info::FormatAttributeValue(unreadable.Get(), nullptr, &untouched));
    EXPECT_EQ(untouched.text, L"kept");
}

// Adds only a suite name; the program folder, the SDK version and InstallOverlay come from
// AIOFixture.
class AioAttributeValueFromOverlayTest : public aiotest::AIOFixture {};

// A status list of the installed overlay, read as the notices window reads attributes: through the dataset's
// workspace and its feature catalogue.
TEST_F(AioAttributeValueFromOverlayTest, StatusListShowsTheCatalogueNames)
{
    overlayset::SetOptions options;
    // The codes are deliberately out of order, 1, 10, 9: the text must keep the order of the list
    // and not sort it.
    options.notices = {
        {"aiotmp", "T 95/26 Buoyage changes", "", 10.70, 58.86, 10.71, 58.865, {{"STATUS", "1,10,9"}}}};
    InstallOverlay(options);
    SDKRefPtr<IAttribute> status;
    SDKRefPtr<IClassCatalog> catalog;
    for (const auto& notice : ostrel::aio_info::AllAIOFeatures()) {
        ostrel::aio_info::Feature f;
        ASSERT_TRUE(ostrel::aio_info::ReadFeature(notice.Get(), &f));
        // A notice without a name attribute has a negative index, so that test must stand before
        // the access to the list.
        if (f.nameAttributeIndex < 0 || f.attributes[f.nameAttributeIndex].text != L"T 95/26 Buoyage changes")
            continue;
        SDKRefPtr<IAttributeCollection> attributes;
        SDKRefPtr<IFeatureDataset> dataset;
        SDKRefPtr<IWorkspace> workspace;
        ASSERT_EQ(notice->GetAttributes(attributes.Address()), sdkr::kOk);
        ASSERT_EQ(attributes->GetAttributeByCode(149, status.Address()), sdkr::kOk);
        ASSERT_EQ(notice->GetDataset(dataset.Address()), sdkr::kOk);
        ASSERT_EQ(dataset->GetWorkspace(workspace.Address()), sdkr::kOk);
        ASSERT_EQ(workspace->GetClassCatalog(nullptr, catalog.Address()), sdkr::kOk);
    }
    // Status and catalogue are filled only for the matching notice, so without a match the test
    // has to stop before it uses them.
    ASSERT_TRUE(status.Get()) << "the notice with the status list";
    SDKRefPtr<IClass> cls;
    // 149 identifies both the attribute and its class; kAttributeClass says in which group of
    // classes to look.
    ASSERT_EQ(catalog->GetClass(kAttributeClass, 149, cls.Address()), sdkr::kOk);
    Attribute record;
    ASSERT_TRUE(ostrel::aio_info::FormatAttributeValue(status.Get(), cls.Get(), &record));
    // 10 has no name in the catalogue.
    EXPECT_EQ(record.text, L"permanent, 10, mandatory");
    // Only the text is joined; the stored value remains the list of codes.
    EXPECT_EQ(record.value.GetConst()->type, kSDKAnyArray);
}

} // namespace
