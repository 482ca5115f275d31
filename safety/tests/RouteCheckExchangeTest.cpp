// The merge of an area's references from the route check record's exchange slots into the view's lists.
#include "safety/RouteCheckExchange.h"

#include "chartengine/MapView.h"
#include "chartengine/ThreadData.h"
#include "safety/DangerQuery.h"
#include "safety/RouteResultMerge.h"

#include "DemoDatabase.h"
#include "ViewHarness.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"

#include <gtest/gtest.h>

namespace {

class RouteCheckExchangeTest : public cetest::DemoDatabaseSuite {
protected:
    // Walks the harbour cell's iterator and returns the id of the first object whose own class
    // code matches, checking it again on each object. An all-zero GUID means none was found.
    static GUID FirstOfClass(std::int32_t classCode)
    {
        RefPtr<IGeoDataSet> ds;
        EXPECT_EQ(Database()->OpenDataSet(DatasetKey(cetest::kHarbourCell), ds.Put()), S_OK);
        RefPtr<IGeoObjectIterator> it;
        EXPECT_EQ(ds->GetObjectIterator(classCode, 0, it.Put()), S_OK);
        it->Reset();
        IGeoObject* raw = nullptr;
        while (it->Next(1, &raw, nullptr) == S_OK && raw) {
            // Takes over the reference that Next handed out, so it is released on every pass and
            // on the early return.
            RefPtr<IGeoObject> o = RefPtr<IGeoObject>::Attach(raw);
            std::int32_t c = 0;
            GUID id{};
            if (SUCCEEDED(o->GetClassCode(&c)) && c == classCode && SUCCEEDED(o->GetGuid(&id)))
                return id;
        }
        return GUID{};
    }
    // Reads the current count: the AddRef is undone at once, and Release reports what is left.
    static std::uint32_t References(IGeoDatabase* d)
    {
        d->AddRef();
        return d->Release();
    }
};

} // namespace

TEST_F(RouteCheckExchangeTest, MergesThePackedSlotUnderTheLegOfSlotBAndGivesTheReferencesBack)
{
    ASSERT_NE(Database(), nullptr);
    viewtest::ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    MapView& view = h.view;
    CThreadData* record = view.RouteCheckRecord();
    ASSERT_NE(record, nullptr);
    const std::uint32_t before = References(Database());

    // A contour list handed by reference, then a danger list after slot B lost its type.
    record->parameters[1] = Variant::I4(4);
    Variant packed;
    std::vector<goGUID> contour{{RefPtr<IGeoDatabase>(Database()), FirstOfClass(42)}};
    ASSERT_EQ(PackObjectReferences(&contour, &packed), S_OK);
    // The slot only refers to packed, so packed has to outlive the merge and the slot is cleared
    // before it.
    record->parameters[0] = Variant::RefToVariant(&packed);
    MergeRouteCheckResults(&view, kMergeContourList, 2, nullptr);
    record->parameters[0].Clear();
    packed.Clear();
    // Only the type tag is emptied; the 4 stays in the value, and the danger list merged next is
    // still expected under leg 4.
    record->parameters[1].vt = VT_EMPTY;

    // The second entry has no database and carries the failure marker as its id. The merge must
    // turn it into a record of class kCheckFailureClass, not skip it.
    std::vector<goGUID> dangers{{RefPtr<IGeoDatabase>(Database()), FirstOfClass(159)},
                                {RefPtr<IGeoDatabase>(), CheckFailedMarker()}};
    ASSERT_EQ(PackObjectReferences(&dangers, &record->parameters[0]), S_OK);
    MergeRouteCheckResults(&view, kMergeDangerList, 2, nullptr);
    record->parameters[0].Clear();
    // Packing moved the lists' references into the arrays and the merges must have released them,
    // so the count is back where it began. A merge that kept one would show up here.
    EXPECT_EQ(References(Database()), before);

    ASSERT_EQ(view.RouteContourList().size(), 1u);
    EXPECT_EQ(view.RouteContourList()[0].classCode, 42);
    ASSERT_EQ(view.RouteDangerList().size(), 2u);
    EXPECT_EQ(view.RouteDangerList()[0].classCode, 159);
    EXPECT_EQ(view.RouteDangerList()[1].classCode, kCheckFailureClass);
    // The leg comes from slot B and the piece from the merge's third argument, for both lists
    // alike.
    for (const std::vector<TDangerObject>* list : {&view.RouteContourList(), &view.RouteDangerList()})
        for (const TDangerObject& d : *list)
            EXPECT_TRUE(d.leg == 4 && d.piece == 2 && !d.isTurn);
}

TEST_F(RouteCheckExchangeTest, NothingWithoutAnArrayInSlotAOrForAnotherKind)
{
    ASSERT_NE(Database(), nullptr);
    viewtest::ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    MapView& view = h.view;
    CThreadData* record = view.RouteCheckRecord();
    record->parameters[1] = Variant::I4(1);
    // An error value stands in slot A where an array is expected, so this merge must add nothing.
    record->parameters[0] = Variant::Error(E_FAIL);
    MergeRouteCheckResults(&view, kMergeDangerList, 1, nullptr);
    std::vector<goGUID> dangers{{RefPtr<IGeoDatabase>(Database()), FirstOfClass(159)}};
    ASSERT_EQ(PackObjectReferences(&dangers, &record->parameters[0]), S_OK);
    // An unknown kind must leave the packed array alone as well as the lists; the same array is
    // merged with a valid kind below and still yields its one record.
    MergeRouteCheckResults(&view, 5, 1, nullptr);
    EXPECT_TRUE(view.RouteContourList().empty());
    EXPECT_TRUE(view.RouteDangerList().empty());
    MergeRouteCheckResults(&view, kMergeDangerList, 1, nullptr);
    EXPECT_EQ(view.RouteDangerList().size(), 1u);
    record->parameters[0].Clear();
}
