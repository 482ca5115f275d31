// The text of a list-valued attribute: each value's meaning in list order, joined with ", ".
#include "chartlibrary/ManualUpdateManager.h"

#include "engine/import/S57Dictionary.h"
#include "engine/import/S57Values.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks ManualUpdateManager::MultiValueText against texts put together from the S-57 dictionary.
// Each case wraps a list in a Variant, as 16-bit or byte values, and the result must join the
// meanings in list order; values that are no list give an empty text.
constexpr std::int32_t kColour = 75;

// Expected texts come from the dictionary itself, so a reworded meaning does not break the cases.
std::string Meaning(int value)
{
    return ce::S57Dictionary::Instance().ValueText(kColour, value);
}

Variant Bytes(const std::vector<std::uint8_t>& values)
{
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(values.size()));
    // An empty vector may have a null data pointer, so nothing is copied for it.
    if (a && !values.empty())
        std::memcpy(a->data.data(), values.data(), values.size());
    return Variant::Array(a);
}

} // namespace

TEST(ManualUpdateManager, MultiValueTextNamesEachValueInListOrder)
{
    // With an empty meaning for 3 or 4 the expected texts would shrink to bare separators, so the
    // test stops here first.
    ASSERT_FALSE(Meaning(3).empty());
    ASSERT_FALSE(Meaning(4).empty());
    struct Case {
        const char* name;
        Variant value;
        std::string text;
    };
    // The first list is 4 before 3 on purpose: a result sorted by value would fail.
    const Case cases[] = {
        {"16-bit list", ce::S57ListValue({4, 3}), Meaning(4) + ", " + Meaning(3)},
        {"byte list", Bytes({3, 4}), Meaning(3) + ", " + Meaning(4)},
        {"a value without a meaning is left out", ce::S57ListValue({3, 999}), Meaning(3)},
        {"empty list", ce::S57ListValue({}), ""},
        {"not a list", Variant::I4(3), ""},
        {"nothing", Variant(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ManualUpdateManager::MultiValueText(kColour, c.value).toStdString(), c.text);
    }
}
