// The notices window's records: notice order, name lists, and the readout of the installed overlay's
// notices (attribute order, the "Type" entry, the name's position).
#include "aio/inspector/AioInfoRecords.h"
#include "aio/data/AIOFeatureQuery.h"
#include "aio/inspector/AioNoticeSearch.h"
#include "aio/tests/AIOTestKit.h"
#include "engine/sdk/SdkGlue.h"

#include <gtest/gtest.h>

namespace {

using ostrel::aio_info::Attribute;
using ostrel::aio_info::Feature;

// With a null name the attribute list stays empty and nameAttributeIndex keeps its default, so the
// comparison meets a notice without a name. With a name, the text sits only in the one attribute
// the index points to; f.name is left unset.
Feature Named(std::int32_t code, const wchar_t* name)
{
    Feature f;
    f.code = code;
    if (name) {
        f.attributes.push_back({ostrel::kAttrOBJNAM, L"Object name", name, {}, {}});
        f.nameAttributeIndex = 0;
    }
    return f;
}

TEST(AioInfoRecords, NoticeOrder)
{
    // `less` is the expected answer for a before b. Several pairs also appear mirrored, since a
    // comparison that is true both ways, or true for equal names, breaks the strict weak ordering
    // that the standard library's sorts need.
    struct Case {
        Feature a, b;
        bool less;
    };
    // L"C" against L"b" tells a comparison by character code from one that ignores case: 'C' is 67
    // and 'b' is 98, so C comes first, while a case-blind order would put b first.
    const Case cases[] = {
        {Named(1, L"A"), Named(1, L"AB"), true}, // a prefix first
        {Named(1, L"AB"), Named(1, L"A"), false},
        {Named(1, L"C"), Named(1, L"b"), true}, // capitals before small letters
        {Named(1, L"Area 1"), Named(1, L"Buoy"), true},
        {Named(1, L"Same"), Named(1, L"Same"), false},      // equal names are equal
        {Named(21386, nullptr), Named(21385, L"A"), false}, // without a name: by class code only
        {Named(21385, nullptr), Named(21386, L"A"), true},
        {Named(21386, L"A"), Named(21385, nullptr), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ostrel::aio_info::NoticeOrderLess(c.a, c.b), c.less)
            << c.a.code << " " << c.b.code << " " << (c.a.attributes.empty() ? "-" : "named");
}

TEST(AioInfoRecords, NameListsSplitAtBlanksCommasAndSemicolons)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> words;
    };
    // A run of separators counts as one and never yields an empty word: L"A;;B ;C" gives three
    // names, and a text made only of separators gives none, just like the empty text.
    const Case cases[] = {
        {L"", {}},
        {L"GB100001", {L"GB100001"}},
        {L"A,B", {L"A", L"B"}},
        {L"A, B", {L"A", L"B"}}, // comma and blank give the same names as a comma alone
        {L"A;;B ;C", {L"A", L"B", L"C"}},
        {L" ,; ", {}},
        {L"a A a", {L"a", L"A", L"a"}}, // duplicates and letter case kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(ostrel::aio_info::SplitNameList(c.text), c.words) << sdk::NarrowString(c.text);
}

TEST(AioInfoRecords, NoticeTextLinesEndAtTheNulAndNeverShowTheLastByte)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The last byte is dropped whatever it is, so "AB" shows as "A" and a single byte shows
    // nothing. The lengths are passed explicitly because a std::string made from a plain literal
    // would end at the first NUL; in some rows the count takes in the literal's own terminator as
    // well.
    const Case cases[] = {
        {"empty", "", {}},
        {"one byte", "A", {}},
        {"two bytes, no NUL or line feed", "AB", {"A"}},
        {"CR LF lines ending in LF and NUL", std::string("one\r\ntwo\r\n\0", 11), {"one\r", "two\r"}},
        {"empty line between two", std::string("a\n\nb\n\0", 7), {"a", "", "b"}},
        {"cut at the first NUL", std::string("a\0b\nc\0", 7), {"a"}},
        {"last piece without line feed", std::string("a\nbc\0", 6), {"a", "bc"}},
        {"high bytes kept as they are", std::string("\xe6\xf8\0", 3), {"\xe6\xf8"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> data(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(ostrel::aio_info::NoticeTextLines(data), c.lines) << c.what;
    }
}

TEST(AioInfoRecords, DatasetReadersRefuseAMissingDataset)
{
    // The outputs start at 7 rather than 0, so a reader that cleared its output before refusing
    // the null dataset would be caught by the last three checks.
    std::int32_t i = 7;
    std::uint16_t w = 7;
    std::int64_t t = 7;
    EXPECT_EQ(ostrel::aio_info::ReadDatasetInt(nullptr, 8, &i), sdkr::kWrongArgument);
    EXPECT_EQ(ostrel::aio_info::ReadDatasetWord(nullptr, 8, &w), sdkr::kWrongArgument);
    EXPECT_EQ(ostrel::aio_info::ReadDatasetTime(nullptr, 10, &t), sdkr::kWrongArgument);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(t, 7);
}

// Adds nothing to the fixture; it only gives the tests that need an installed overlay a suite name
// of their own.
class AioReadoutTest : public aiotest::AIOFixture {};

TEST_F(AioReadoutTest, NoticesReadInDisplayOrderWithTheirType)
{
    InstallOverlay();
    const auto notices = ostrel::aio_info::AllAIOFeatures();
    ASSERT_EQ(notices.size(), 7u) << "the notice classes only";
    for (const auto& n : notices) {
        Feature f;
        ASSERT_TRUE(ostrel::aio_info::ReadFeature(n.Get(), &f));
        SCOPED_TRACE(f.code);
        EXPECT_GE(f.code, ostrel::kAIOClassNoInformation);
        EXPECT_LE(f.code, ostrel::kAIOClassPreliminary);
        EXPECT_FALSE(f.objectId.IsNone());
        // This has to be an ASSERT, because the checks below index attributes[1], which would be
        // undefined behaviour on a shorter list.
        ASSERT_GE(f.attributes.size(), 2u);
        // The name comes first and the "Type" entry directly after it; the text of that entry
        // repeats the record's own name member.
        EXPECT_EQ(f.nameAttributeIndex, 0) << "every demo notice is named";
        EXPECT_EQ(f.attributes[1].code, ostrel::aio_info::kAttrType);
        EXPECT_EQ(f.attributes[1].text, f.name);
        // Later attributes keep the display order.
        const auto& order = ostrel::aio_info::ShownAttributeCodes();
        // `at` is the position just after the previous match. Each search starts there, so a code
        // that is repeated or out of order is not found. With a display order of a, b, c and a
        // record holding b, a: b sets `at` to 2, and the search for a from there reaches the end.
        std::size_t at = 0;
        for (const Attribute& a : f.attributes) {
            const auto it = std::find(order.begin() + static_cast<long>(at), order.end(), a.code);
            // Stopping here matters: going on from end() would set `at` to one past the list's
            // size, and the next search would start outside it.
            ASSERT_NE(it, order.end()) << a.code;
            at = static_cast<std::size_t>(it - order.begin()) + 1;
        }
    }
    Feature unread;
    EXPECT_FALSE(ostrel::aio_info::ReadFeature(nullptr, &unread));
}

TEST_F(AioReadoutTest, WithoutTheSdkTheStatusSaysDisabledAndNothingIsFound)
{
    InstallOverlay();
    // Cleared only after the overlay is installed, so the empty results below come from the
    // version code and not from a lack of data.
    sdkVersions.SdkVersionCode = 0;
    EXPECT_EQ(ostrel::aio_info::AIOStatusLines(), std::vector<std::string>{"AIO is disabled"});
    ostrel::aio_info::FoundNotice found;
    EXPECT_FALSE(ostrel::aio_info::FindNotice("Firing", true, true, true, &found));
    EXPECT_TRUE(found.cells.empty());
    EXPECT_TRUE(ostrel::aio_info::AllAIOFeatures().empty());
}

TEST_F(AioReadoutTest, FoundNoticeReportsItsCellsAndCentre)
{
    InstallOverlay();
    ostrel::aio_info::FoundNotice found;
    ASSERT_TRUE(ostrel::aio_info::FindNotice("New survey", true, true, false, &found));
    ASSERT_EQ(found.cells.size(), 2u);
    // The centre is the middle of the range given by the outer bounds: 10.6775 for the longitude
    // and 58.908 for the latitude.
    EXPECT_NEAR(found.longitude, (10.670 + 10.685) / 2, 1e-4);
    EXPECT_NEAR(found.latitude, (58.904 + 58.912) / 2, 1e-4);
    // `found` still holds the previous result at this point, so only the return value is checked.
    EXPECT_FALSE(ostrel::aio_info::FindNotice("", true, true, true, &found)) << "an empty text finds nothing";
}

} // namespace
