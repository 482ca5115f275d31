/*
 * Pins the rules that decide which chart objects count as dangers, and the names shown for object
 * class codes. Codes are sorted into hazards and special areas, and overhead objects are dropped
 * when the ship passes below them. The sets are checked by sweeping a wide range of codes, the
 * other rules by short tables of cases.
 */
#include "chartengine/DangerClassification.h"
#include "chartengine/ObjectClassNames.h"

#include "chartengine/ViewRoutines.h"

#include <gtest/gtest.h>

namespace {

TEST(DangerClassification, ClassSets)
{
    int hazards = 0, areas = 0;
    // The totals catch a code added or lost anywhere in the sweep, even one not listed below. As
    // the two sets never overlap, 31 hazards and 11 areas make 42 danger classes.
    for (int code = -1; code < 60000; ++code) {
        hazards += IsHazardClassCode(code);
        areas += IsSpecialAreaClassCode(code);
        EXPECT_FALSE(IsHazardClassCode(code) && IsSpecialAreaClassCode(code)) << code;
        EXPECT_EQ(IsDangerObjectClassCode(code), IsHazardClassCode(code) || IsSpecialAreaClassCode(code))
            << code;
    }
    EXPECT_EQ(hazards, 31);
    EXPECT_EQ(areas, 11);
    EXPECT_FALSE(IsSpecialAreaClassCode(20)); // cable area
    for (int code : {159, 86, 153, 129, 11, 21})
        EXPECT_TRUE(IsDangerObjectClassCode(code)) << code;
    for (int code : {42, 43, 46, 71, 154})
        EXPECT_FALSE(IsDangerObjectClassCode(code)) << code;
    EXPECT_TRUE(IsNonEncDatabaseName("World"));
    EXPECT_TRUE(IsNonEncDatabaseName("Professional+"));
    EXPECT_FALSE(IsNonEncDatabaseName("(S57 Baltic)"));
    EXPECT_FALSE(IsHazardObjectClass(nullptr));
    EXPECT_FALSE(IsExcludedOverviewData(nullptr));
}

TEST(DangerClassification, OverheadClearanceAgainstTheShipHeight)
{
    struct Case {
        const char* text;
        bool dropped;
    };
    const Case cases[] = {
        {"-35", true},    // 35 m clearance over a 30 m ship: passes under
        {"-25", false},   // too low
        {"-35.5", false}, // not a whole number: counts as 0
        {"12.3", false},  {"", false}, {"5 to 10", false},
    };
    // The ship height is 30 in each case. Text that gives no usable clearance leaves the object
    // in, so only a clear pass such as 35 over 30 drops it.
    for (const Case& c : cases)
        EXPECT_EQ(PassesUnderneath(c.text, 30), c.dropped) << c.text;
}

TEST(ObjectClassNames, NamesAndTheDefault)
{
    EXPECT_EQ(GetS57ClassName(129), "Sounding");
    EXPECT_EQ(GetS57ClassName(137), "Tidal stream - non-harmonic predic");
    // 17009 and 144 are separate entries whose names differ only in the case of one letter, so
    // their spelling must not be unified.
    EXPECT_EQ(GetS57ClassName(17009), "Top Mark");
    EXPECT_EQ(GetS57ClassName(144), "Top mark");
    EXPECT_EQ(GetS57ClassName(27270), "Check failure");
    EXPECT_EQ(GetS57ClassName(27274), "Check failure (too many objects)");
    EXPECT_EQ(GetS57ClassName(27272), "No chart coverage");
    // Codes without a name, zero and negative ones among them, get a text that carries the number.
    // 27271 lies between two named codes, so that block cannot be treated as a plain range.
    for (int code : {164, 8196, 27271, 0, -3})
        EXPECT_EQ(GetS57ClassName(code), "Unknwown (" + std::to_string(code) + ")");
}

} // namespace
