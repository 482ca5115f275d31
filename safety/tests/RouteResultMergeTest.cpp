/*
 * Tests how the references found in one check area become records in the contour and danger lists,
 * and how those lists are then ordered. The fixture takes identifiers of real objects from the
 * demo harbour cell, because the merge fills in the class and depth text from the database. The
 * ordering tests need no database: they compare bare records made by Record.
 */
#include "safety/RouteResultMerge.h"

#include "DemoDatabase.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"

#include <gtest/gtest.h>

namespace {

// A piece of 0 means the turn area, so isTurn is derived from piece and the two cannot disagree.
TDangerObject Record(std::uint32_t id, int leg, int piece, bool contour = false, bool area = false)
{
    TDangerObject d;
    d.objectId.Data1 = id;
    d.leg = leg;
    d.piece = piece;
    d.isTurn = piece == 0;
    d.isContourResult = contour;
    d.isArea = area;
    return d;
}

class RouteResultMergeTest : public cetest::DemoDatabaseSuite {
protected:
    // The first object of a class in the harbour cell.
    static GUID FirstOfClass(std::int32_t classCode)
    {
        RefPtr<IGeoDataSet> ds;
        EXPECT_EQ(Database()->OpenDataSet(DatasetKey(cetest::kHarbourCell), ds.Put()), S_OK);
        RefPtr<IGeoObjectIterator> it;
        EXPECT_EQ(ds->GetObjectIterator(classCode, 0, it.Put()), S_OK);
        it->Reset();
        IGeoObject* raw = nullptr;
        GUID id{};
        while (it->Next(1, &raw, nullptr) == S_OK && raw) {
            // Attach takes over the reference that Next handed out, so each object is given back
            // at the end of its turn, on break too.
            RefPtr<IGeoObject> o = RefPtr<IGeoObject>::Attach(raw);
            std::int32_t c = 0;
            if (SUCCEEDED(o->GetClassCode(&c)) && c == classCode) {
                o->GetGuid(&id);
                break;
            }
        }
        // Stays all zero when the cell has no object of the class.
        return id;
    }
};

TEST_F(RouteResultMergeTest, FilesReferencesAndMarkersIntoTheLists)
{
    ASSERT_NE(Database(), nullptr);
    const GUID wreck = FirstOfClass(159);
    const GUID depthArea = FirstOfClass(42);
    const GUID sounding = FirstOfClass(129);
    RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
    // Indices are kept by object identifier; the merge looks them up for the sounding and copies 4
    // and 7 into its record.
    zone->pointIndices[sounding] = {4, 7};
    std::vector<TDangerObject> contour, dangers;

    std::vector<goGUID> refs{{RefPtr<IGeoDatabase>(Database()), depthArea}};
    MergeRouteCheckResults(kMergeContourList, 3, 0, zone.Get(), 10, &refs, &contour, &dangers);
    EXPECT_TRUE(refs.empty());
    ASSERT_EQ(contour.size(), 1u);
    EXPECT_EQ(contour[0].classCode, 42);
    EXPECT_TRUE(contour[0].isContourResult);
    EXPECT_TRUE(contour[0].isTurn);
    EXPECT_EQ(contour[0].leg, 3);

    // Markers carry no database, only a special identifier. The records keep the order of the
    // references, which the indexed checks below rely on.
    refs = {{nullptr, CheckFailedMarker()},
            {nullptr, TooManyResultsMarker()},
            {RefPtr<IGeoDatabase>(Database()), wreck},
            {RefPtr<IGeoDatabase>(Database()), sounding}};
    MergeRouteCheckResults(kMergeDangerList, 3, 2, zone.Get(), 10, &refs, &contour, &dangers);
    ASSERT_EQ(dangers.size(), 4u);
    EXPECT_EQ(dangers[0].classCode, kCheckFailureClass);
    EXPECT_EQ(dangers[0].objectId, GUID{});
    EXPECT_EQ(dangers[1].classCode, kTooManyObjectsClass);
    EXPECT_EQ(dangers[2].classCode, 159);
    EXPECT_EQ(dangers[2].depthText, "7.5");
    EXPECT_FALSE(dangers[2].isTurn);
    EXPECT_EQ(dangers[3].classCode, 129);
    EXPECT_EQ(dangers[3].soundingIndices, (std::vector<std::uint32_t>{4, 7}));

    // Other kinds do nothing.
    refs = {{RefPtr<IGeoDatabase>(Database()), wreck}};
    // Kind 5 names neither list, so the references are not consumed: refs keeps its one entry.
    MergeRouteCheckResults(5, 3, 2, zone.Get(), 10, &refs, &contour, &dangers);
    EXPECT_EQ(refs.size(), 1u);
    EXPECT_EQ(dangers.size(), 4u);
}

TEST(RouteResultMerge, OrderingKeepsOneRecordPerObjectAndAreaTurnFirst)
{
    // Only the same object in the same area is a duplicate: identifier 5 shrinks to one record,
    // while 9 stays once for piece 0 and once for piece 1.
    std::vector<TDangerObject> contour{Record(5, 1, 1, true, true), Record(5, 1, 1, true, true),
                                       Record(2, 0, 1, true, false)};
    std::vector<TDangerObject> dangers{Record(9, 1, 1), Record(9, 1, 0), Record(3, 0, 2), Record(9, 1, 1)};
    OrderRouteCheckResults(&contour, &dangers);
    ASSERT_EQ(contour.size(), 2u);
    EXPECT_EQ(contour[0].objectId.Data1, 2u);
    ASSERT_EQ(dangers.size(), 3u);
    EXPECT_EQ(dangers[0].objectId.Data1, 3u); // leg 0
    EXPECT_EQ(dangers[1].piece, 0);           // the turn area of leg 1 before its first piece
    EXPECT_EQ(dangers[2].piece, 1);
}

TEST(RouteResultMerge, LegOrderPutsContourResultsAndAreasFirst)
{
    // Identifier 9 sorts before 1 here because the contour flag is compared first.
    EXPECT_TRUE(DangerObjectLessByLeg(Record(9, 1, 1, true), Record(1, 1, 1, false)));
    EXPECT_TRUE(DangerObjectLessByLeg(Record(9, 1, 1, false, true), Record(1, 1, 1, false, false)));
    EXPECT_TRUE(DangerObjectLessByObject(Record(1, 5, 5), Record(2, 0, 0)));
    TDangerObject high = Record(1, 0, 0);
    high.objectId.Data4[7] = 0xFF; // bytes compare unsigned
    EXPECT_TRUE(DangerObjectLessByObject(Record(1, 0, 0), high));
    // Equal records are not less than each other, as a sort's strict ordering requires.
    EXPECT_FALSE(DangerObjectLessByObject(Record(1, 0, 0), Record(1, 0, 0)));
}

} // namespace
