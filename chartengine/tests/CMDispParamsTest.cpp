/*
 * Exercises the free functions that work on a CMDispParams, a store of two parallel arrays in
 * which ids[i] names values[i]. The cases go from single entries (put, find, get, set) to whole
 * stores (clear, free, assign, merge). The return codes are pinned as a contract: S_FALSE where
 * there was nothing to act on, E_INVALIDARG for a missing argument the call cannot do without. The
 * arrays and counts are also read directly, so the order of entries is part of what is fixed here.
 */
#include "chartengine/CMDispParams.h"

#include <gtest/gtest.h>

namespace {

// Builds the list from the pointer pair ids and ids + idCount, so one comparison checks both the
// number of entries and their order.
std::vector<std::int32_t> IdsOf(const CMDispParams& store)
{
    return {store.ids, store.ids + store.idCount};
}

TEST(CMDispParams, PutAddsOnceAndReplacesTheValue)
{
    CMDispParams store;
    const Variant day = Variant::UI4(0);
    const Variant night = Variant::UI4(4);
    EXPECT_EQ(DispParamsPut(&store, 85, &day), S_OK);
    // An ASSERT and not an EXPECT, because the next checks index the arrays and would read past
    // them if nothing had been added.
    ASSERT_EQ(store.valueCount, 1u);
    EXPECT_EQ(store.idCount, 1u);
    EXPECT_EQ(store.ids[0], 85);
    // The second put finds id 85 already there and overwrites its value: the count stays at 1
    // while ulVal goes from 0 to 4.
    EXPECT_EQ(DispParamsPut(&store, 85, &night), S_OK);
    ASSERT_EQ(store.valueCount, 1u);
    EXPECT_EQ(store.values[0].vt, VT_UI4);
    EXPECT_EQ(store.values[0].ulVal, 4u);
}

TEST(CMDispParams, KeepsTheOrderOfInsertionAndTheValuesWhenGrowing)
{
    CMDispParams store;
    const Variant text = Variant::Bstr(u"S52");
    const Variant depth = Variant::R4(30.0f);
    // The ids go in unsorted on purpose. A store that sorted them would give 1, 7, 123 and fail
    // the comparison below.
    DispParamsPut(&store, 123, &text);
    DispParamsPut(&store, 1, &depth);
    DispParamsPut(&store, 7, &depth);
    EXPECT_EQ(IdsOf(store), (std::vector<std::int32_t>{123, 1, 7}));
    // The text was put first and has since lived through two more puts, so this shows that a
    // string value survives the growth of the array.
    const Variant* found = DispParamsFind(&store, 123);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->bstrVal, u"S52");
    EXPECT_EQ(DispParamsFind(&store, 2), nullptr);
    // A null store is searched like an empty one and gives null, so callers need no check of their
    // own.
    EXPECT_EQ(DispParamsFind(static_cast<CMDispParams*>(nullptr), 1), nullptr);
}

TEST(CMDispParams, PutOfANullValueAddsAnEmptyEntry)
{
    CMDispParams store;
    // A null value is no error: the id still gets its entry, holding an empty variant. Only the
    // missing store in the last check is refused.
    EXPECT_EQ(DispParamsPut(&store, 80, nullptr), S_OK);
    ASSERT_EQ(store.valueCount, 1u);
    EXPECT_TRUE(store.values[0].IsEmpty());
    EXPECT_EQ(DispParamsPut(nullptr, 80, nullptr), E_INVALIDARG);
}

TEST(CMDispParams, GetCopiesOrLeavesTheOutValueAlone)
{
    CMDispParams store;
    const Variant on = Variant::I4(1);
    DispParamsPut(&store, 118, &on);
    // 77 is stored nowhere, so the check after the failed lookup would show it if a miss wrote to
    // the out value.
    Variant out = Variant::I4(77);
    EXPECT_EQ(DispParamsGet(&store, 5, &out), S_FALSE);
    EXPECT_EQ(out.lVal, 77);
    EXPECT_EQ(DispParamsGet(&store, 118, &out), S_OK);
    EXPECT_EQ(out.lVal, 1);
    EXPECT_EQ(DispParamsGet(&store, 118, nullptr), E_INVALIDARG);
    // A null store counts as one that lacks the id and gives S_FALSE, whereas a null out pointer
    // is a wrong argument.
    EXPECT_EQ(DispParamsGet(nullptr, 118, &out), S_FALSE);
}

TEST(CMDispParams, SetExistingChangesOnlyPresentIds)
{
    CMDispParams store;
    const Variant zero = Variant::I4(0);
    const Variant one = Variant::I4(1);
    DispParamsPut(&store, 12, &zero);
    // Unlike DispParamsPut, a set on the absent id 27 adds nothing, so the store keeps its single
    // entry.
    EXPECT_EQ(DispParamsSetExisting(&store, 27, &one), S_FALSE);
    EXPECT_EQ(store.valueCount, 1u);
    EXPECT_EQ(DispParamsSetExisting(&store, 12, &one), S_OK);
    EXPECT_EQ(store.values[0].lVal, 1);
    EXPECT_EQ(DispParamsSetExisting(&store, 12, nullptr), E_INVALIDARG);
    EXPECT_EQ(DispParamsSetExisting(nullptr, 12, &one), S_FALSE);
}

TEST(CMDispParams, FindSearchesTheValueCountWhenNoIdCountIsSet)
{
    Variant values[2] = {Variant::I4(10), Variant::I4(20)};
    std::int32_t ids[2] = {3, 4};
    CMDispParams borrowed;
    borrowed.values = values;
    borrowed.ids = ids;
    borrowed.valueCount = 2;
    // idCount was left unset, so the search has to take its bound from valueCount. Id 4 sits at
    // index 1 and therefore yields values[1], which is 20.
    const Variant* found = DispParamsFind(&borrowed, 4);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->lVal, 20);
    // The arrays belong to this test: hand them back before the store would free them.
    DispParamsClear(&borrowed);
    EXPECT_EQ(borrowed.values, nullptr);
    EXPECT_EQ(borrowed.valueCount, 0u);
}

TEST(CMDispParams, FreeReportsEmptyStoresAndLockedValues)
{
    CMDispParams store;
    EXPECT_EQ(DispParamsFree(&store), S_FALSE);
    EXPECT_EQ(DispParamsFree(nullptr), S_FALSE);

    const Variant array = Variant::Array(SafeArrayCreateVector(VT_I4, 0, 3));
    const Variant one = Variant::I4(1);
    DispParamsPut(&store, 13, &array);
    DispParamsPut(&store, 14, &one);
    // The lock goes on the array held by the store itself, at index 0 because id 13 was put first.
    // A locked safe array cannot be destroyed, so both replacing and freeing it fail.
    SafeArrayLock(store.values[0].parray);
    // A value that cannot be replaced reports why and stays.
    EXPECT_EQ(DispParamsPut(&store, 13, &one), DISP_E_ARRAYISLOCKED);
    // The error is a report and not an early exit: the store still ends with null arrays and zero
    // counts, so there is nothing left for a second call to free.
    EXPECT_EQ(DispParamsFree(&store), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(store.values, nullptr);
    EXPECT_EQ(store.ids, nullptr);
    EXPECT_EQ(store.valueCount, 0u);
    EXPECT_EQ(store.idCount, 0u);
}

TEST(CMDispParams, AssignMakesAnIndependentDeepCopy)
{
    CMDispParams source;
    const Variant a = Variant::Bstr(u"first");
    const Variant b = Variant::R8(2.0);
    DispParamsPut(&source, 51, &a);
    DispParamsPut(&source, 52, &b);
    CMDispParams destination;
    const Variant old = Variant::I4(9);
    // The destination starts with an entry of its own so that the next check can tell replacing
    // from adding: id 99 must be gone.
    DispParamsPut(&destination, 99, &old);

    EXPECT_EQ(DispParamsAssign(&destination, &source), S_OK);
    EXPECT_EQ(IdsOf(destination), (std::vector<std::int32_t>{51, 52}));
    const Variant changed = Variant::Bstr(u"changed");
    // Changing the source after the copy must not show in the destination, which proves that the
    // string was copied and not shared.
    DispParamsSetExisting(&source, 51, &changed);
    EXPECT_EQ(DispParamsFind(&destination, 51)->bstrVal, u"first");

    CMDispParams empty;
    // Assigning an empty store is a valid way to empty the destination, and it leaves a null array
    // rather than an allocated one.
    EXPECT_EQ(DispParamsAssign(&destination, &empty), S_OK);
    EXPECT_EQ(destination.valueCount, 0u);
    EXPECT_EQ(destination.values, nullptr);
    EXPECT_EQ(DispParamsAssign(nullptr, &source), E_INVALIDARG);
    EXPECT_EQ(DispParamsAssign(&destination, nullptr), E_INVALIDARG);
}

TEST(CMDispParams, MergeConcatenatesOrCopiesTheStoreThatHasValues)
{
    CMDispParams highlight;
    CMDispParams view;
    const Variant one = Variant::I4(1);
    const Variant two = Variant::I4(2);
    // The two stores share no id, so the cases below say nothing about how a merge treats
    // duplicates.
    DispParamsPut(&highlight, 122, &one);
    DispParamsPut(&highlight, 10, &two);
    DispParamsPut(&view, 85, &one);
    CMDispParams empty;

    struct Case {
        const CMDispParams* first;
        const CMDispParams* second;
        std::vector<std::int32_t> ids;
    };
    // The entries of the first store come before those of the second: 122, 10 and then 85. An
    // empty or null store adds nothing, and the other one is copied as it is.
    const Case cases[] = {
        {&highlight, &view, {122, 10, 85}}, {&empty, &view, {85}},  {&highlight, &empty, {122, 10}},
        {&highlight, nullptr, {122, 10}},   {nullptr, &view, {85}},
    };
    for (const Case& c : cases) {
        CMDispParams merged;
        EXPECT_EQ(DispParamsMerge(&merged, c.first, c.second), S_OK);
        EXPECT_EQ(IdsOf(merged), c.ids);
        EXPECT_EQ(merged.valueCount, c.ids.size());
    }
    CMDispParams merged;
    DispParamsMerge(&merged, &highlight, &view);
    // Values travel with their ids: id 10 was put with the value 2 and still has it at index 1 of
    // the merged store.
    EXPECT_EQ(DispParamsFind(&merged, 10)->lVal, 2);
    EXPECT_EQ(DispParamsMerge(nullptr, &highlight, &view), E_INVALIDARG);
}

TEST(CMDispParams, MergeIntoOneOfItsSourcesKeepsBothParts)
{
    CMDispParams draw;
    CMDispParams highlight;
    const Variant one = Variant::I4(1);
    DispParamsPut(&draw, 90, &one);
    DispParamsPut(&highlight, 17, &one);
    // draw is both the destination and the second source. Its old entry has to be read before its
    // arrays are replaced, otherwise 90 would be lost and only 17 would remain.
    EXPECT_EQ(DispParamsMerge(&draw, &highlight, &draw), S_OK);
    EXPECT_EQ(IdsOf(draw), (std::vector<std::int32_t>{17, 90}));
}

} // namespace
