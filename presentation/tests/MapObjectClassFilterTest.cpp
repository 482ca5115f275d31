// The object-class filter: which codes have a flag, where it lies, and the spare slot that takes the rest.
#include "chartengine/MapObjectClassFilter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <vector>

namespace {

// The first and last code of every run with the flag position each must have.
struct Edge {
    std::int32_t code;
    // Zero-based index into the flags array.
    int position;
};
// The runs are packed without holes: 163 ends at position 162 and 300 starts at 163. Within a run
// the position grows with the code, so 17018 lies 18 after 17000, at 184 + 18 = 202.
const Edge kRunEdges[] = {
    {1, 0},       {163, 162},   {300, 163},   {312, 175},   {400, 176},   {402, 178},
    {500, 179},   {504, 183},   {17000, 184}, {17018, 202}, {17050, 203}, {17065, 218},
    {53351, 219}, {53355, 223}, {53357, 224}, {53358, 225}, {54000, 226},
};

// Codes just outside the runs, the gap inside the further classes, and negatives.
const std::int32_t kCodesWithoutFlag[] = {0,     164,   299,   313,     399,    403,   499,
                                          505,   17019, 17049, 17066,   53350,  53356, 53359,
                                          53999, 54001, -1,    INT_MIN, INT_MAX};

TEST(MapObjectClassFilter, TheRunEdgesHaveTheirFlagPositions)
{
    for (const Edge& edge : kRunEdges) {
        EXPECT_EQ(TMapObjectClassFilter::FlagIndex(edge.code), edge.position) << edge.code;
        // A new filter for each code, so a flag set by an earlier edge cannot hide a wrong
        // position.
        TMapObjectClassFilter filter;
        filter.Clear();
        *filter.FlagAddress(edge.code) = -1;
        EXPECT_EQ(filter.flags[edge.position], -1) << edge.code;
        EXPECT_EQ(filter.Get(edge.code), -1) << edge.code;
        EXPECT_EQ(filter.spare, 0) << edge.code;
        EXPECT_TRUE(filter.AnySet()) << edge.code;
    }
}

TEST(MapObjectClassFilter, CodesBetweenTheRunsWriteOnlyTheSpareSlot)
{
    for (std::int32_t code : kCodesWithoutFlag) {
        // FlagIndex reports -1 for a code without a flag, while FlagAddress still returns a
        // writable address, that of the spare slot. Callers can therefore write without checking
        // the code first.
        EXPECT_EQ(TMapObjectClassFilter::FlagIndex(code), -1) << code;
        TMapObjectClassFilter filter;
        filter.Clear();
        *filter.FlagAddress(code) = -1;
        EXPECT_EQ(filter.spare, -1) << code;
        EXPECT_FALSE(filter.AnySet()) << code;
        EXPECT_EQ(filter.Get(code), 0) << code << ": the spare slot is never returned";
        for (std::int32_t flag : filter.flags)
            ASSERT_EQ(flag, 0) << code;
    }
}

TEST(MapObjectClassFilter, EveryCodeOfTheRunsHasItsOwnFlagInCodeOrder)
{
    std::vector<int> positions;
    // The scan starts below the first code and ends beyond the last, so a run that reaches too far
    // at either end adds extra positions.
    for (std::int32_t code = -10; code <= 54010; ++code)
        if (const int index = TMapObjectClassFilter::FlagIndex(code); index >= 0)
            positions.push_back(index);
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(TMapObjectClassFilter::kClasses));
    // Requiring position i at place i rules out duplicates, holes and a wrong order in one pass.
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(positions[i], static_cast<int>(i));
    // 227 flags at positions 0 to 226 plus the spare slot make 228 integers, with no padding.
    EXPECT_EQ(sizeof(TMapObjectClassFilter), 228 * sizeof(std::int32_t)) << "copied whole between owners";
}

TEST(MapObjectClassFilter, ClearKeepsTheSpareSlotAndAnySetIgnoresIt)
{
    TMapObjectClassFilter filter;
    // Set directly, because a write through FlagAddress would need a code without a flag.
    filter.spare = 5;
    filter.flags[10] = 1;
    // Position 226 is the last flag, so a Clear that stops one short is caught.
    filter.flags[226] = -1;
    filter.Clear();
    EXPECT_EQ(filter.spare, 5);
    EXPECT_FALSE(filter.AnySet());

    *filter.FlagAddress(54000) = 1;
    EXPECT_TRUE(filter.AnySet());
    EXPECT_EQ(filter.Get(54000), 1);
    // Codes 53358 and 54000 are neighbours in the array, at 225 and 226, so this shows that the
    // write touched only its own flag.
    EXPECT_EQ(filter.Get(53358), 0);
}

} // namespace
