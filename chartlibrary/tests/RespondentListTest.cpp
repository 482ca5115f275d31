// The people who made manual updates, remembered for the next one: created on the first answer, a name given
// again moves to the end and becomes the latest, and the oldest goes when twenty are kept.
#include "chartlibrary/FormMUModifiedBy.h"

#include "devtools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

} // namespace

TEST(RespondentList, RememberedInOrderOfLastUseUpToTwenty)
{
    testsupport::TempProgramFolder home;
    std::string latest = "stale";
    EXPECT_TRUE(RespondentNames(&latest).empty());
    EXPECT_EQ(latest, "");

    struct Step {
        const char* given;
        Names names;
    };
    const Step steps[] = {
        {"Mate", {"Mate"}},
        {"Master", {"Mate", "Master"}},
        {"Mate", {"Master", "Mate"}}, // moves to the end
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.given);
        ASSERT_TRUE(RememberRespondent(s.given));
        EXPECT_EQ(RespondentNames(&latest), s.names);
        EXPECT_EQ(latest, s.given);
    }

    // Twenty kept: a new name pushes out the oldest.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(RememberRespondent("Officer " + std::to_string(i)));
    Names names = RespondentNames(&latest);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(TFormMUModifiedBy::kMostRespondents));
    EXPECT_EQ(names.front(), "Officer 10");
    EXPECT_EQ(names.back(), "Officer 29");
    EXPECT_EQ(latest, "Officer 29");
    // An old name given again is kept without pushing anyone else out.
    ASSERT_TRUE(RememberRespondent("Officer 10"));
    names = RespondentNames();
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(names.back(), "Officer 10");
}
