/*
 * Tests the container that holds one check area with its findings, the danger record made from a
 * finding, and the shared zone with its lock. Entries own counted references to their database, so
 * the move and clear tests compare the database's reference count before and after each step; a
 * leaked or doubly released reference shows as a wrong number. The remaining tests pin down record
 * equality, copying, default values and the reentrant lock that guards the shared zone.
 */
#include "chartengine/ZoneDangerObjects.h"
#include "chartengine/AntiGroundingData.h"
#include "chartengine/DangerObject.h"
#include "chartengine/DatasetDanger.h"

#include "DemoDatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

namespace {

class ZoneDangerObjectsTest : public cetest::DemoDatabaseSuite {
protected:
    // Reads the count from what Release returns after a matching AddRef, so the object's count
    // ends unchanged. The database is shared by the suite, so its counts are only meaningful
    // relative to a base.
    static ULONG RefsOf(IUnknown* object)
    {
        object->AddRef();
        return object->Release();
    }
    static RefPtr<ZoneDangerObjects> NewZone() { return RefPtr<ZoneDangerObjects>(new ZoneDangerObjects); }
};

TEST_F(ZoneDangerObjectsTest, MoveCopiesTheAreaExchangesTheResultsAndEmptiesTheSource)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSetIterator> datasets;
    ASSERT_EQ(Database()->EnumDataSets(datasets.Put()), S_OK);
    // Taken after the iterator exists, so that whatever it holds on the database is already in the
    // base.
    const ULONG baseRefs = RefsOf(Database());
    RefPtr<ZoneDangerObjects> source = NewZone();
    RefPtr<ZoneDangerObjects> target = NewZone();
    GUID wreck{};
    // A nonzero first byte sets this identifier apart from the GUID{} in the target's old entry,
    // so the check after the move can tell whose entry survived.
    reinterpret_cast<unsigned char*>(&wreck)[0] = 1;

    source->checkArea.points = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
    source->coverRect = {0, 0, 100, 100};
    source->safetyContour = 12.5;
    source->checkFailed = true;
    source->tooManyObjects = true;
    source->halfWidth = 0.5;
    source->contourObjects.push_back({RefPtr<IGeoDatabase>(Database()), wreck});
    source->dangerClassObjects.push_back({RefPtr<IGeoDatabase>(Database()), GUID{}});
    source->pointIndices[wreck] = {2, 5};
    source->dataSetIterators[RefPtr<IGeoDatabase>(Database())] = datasets;
    // The target's earlier results are given back by the move.
    target->contourObjects.push_back({RefPtr<IGeoDatabase>(Database()), GUID{}});
    target->checkArea.points = {{7, 7}};
    // Four references: the source's two list entries and its iterator map key, and the target's
    // old entry.
    EXPECT_EQ(RefsOf(Database()), baseRefs + 4);

    MoveZoneDangerObjects(source.Get(), target.Get());
    EXPECT_EQ(target->checkArea.points, (std::vector<GeoPoint>{{0, 0}, {100, 0}, {100, 100}, {0, 0}}));
    EXPECT_EQ(target->coverRect, (GeoRect{0, 0, 100, 100}));
    EXPECT_EQ(target->safetyContour, 12.5);
    EXPECT_TRUE(target->checkFailed);
    EXPECT_TRUE(target->tooManyObjects);
    EXPECT_EQ(target->halfWidth, 0.5);
    ASSERT_EQ(target->contourObjects.size(), 1u);
    EXPECT_EQ(target->contourObjects[0].objectId, wreck);
    // One contour and one danger entry; point indices and data set iterators are not counted.
    EXPECT_EQ(target->EntryCount(), 2u);
    EXPECT_EQ(target->pointIndices.at(wreck), (std::vector<std::uint32_t>{2, 5}));
    EXPECT_EQ(target->dataSetIterators.size(), 1u);

    EXPECT_EQ(source->checkArea.count(), 0);
    EXPECT_EQ(source->EntryCount(), 0u);
    EXPECT_TRUE(source->pointIndices.empty());
    EXPECT_TRUE(source->dataSetIterators.empty());
    // Down from four to three: the target's old entry was released, and the source's three
    // references changed owner without being duplicated.
    EXPECT_EQ(RefsOf(Database()), baseRefs + 3);

    // A null source changes nothing. Neither does moving a zone onto itself, where emptying the
    // source afterwards would lose the results.
    MoveZoneDangerObjects(nullptr, target.Get());
    MoveZoneDangerObjects(target.Get(), target.Get());
    EXPECT_EQ(target->EntryCount(), 2u);
}

TEST_F(ZoneDangerObjectsTest, ClearTwiceReleasesEachReferenceOnceAndKeepsTheArea)
{
    ASSERT_NE(Database(), nullptr);
    const ULONG baseRefs = RefsOf(Database());
    RefPtr<ZoneDangerObjects> zone = NewZone();
    zone->contourObjects.push_back({RefPtr<IGeoDatabase>(Database()), GUID{}});
    zone->dangerClassObjects.push_back({RefPtr<IGeoDatabase>(Database()), GUID{}});
    zone->dangerClassObjects.push_back({nullptr, GUID{}}); // a marker entry
    zone->pointIndices[GUID{}] = {1};
    zone->checkArea.points = {{1, 1}, {2, 2}, {1, 1}};
    zone->coverRect = {1, 1, 2, 2};
    zone->safetyContour = 10.0;
    zone->checkFailed = true;
    zone->tooManyObjects = true;
    zone->halfWidth = 0.3;
    // Three entries but two references, as the marker entry has no database.
    EXPECT_EQ(RefsOf(Database()), baseRefs + 2);
    zone->Clear();
    // A second release of the same entries would take the count below the base.
    zone->Clear();
    EXPECT_EQ(RefsOf(Database()), baseRefs);
    EXPECT_EQ(zone->EntryCount(), 0u);
    EXPECT_TRUE(zone->pointIndices.empty());
    EXPECT_TRUE(zone->dataSetIterators.empty());
    // Clear resets checkFailed but not tooManyObjects, which stays set along with the area,
    // rectangle, contour and half width. Code that reuses a zone must set that flag itself.
    EXPECT_FALSE(zone->checkFailed);
    EXPECT_EQ(zone->checkArea.count(), 3);
    EXPECT_EQ(zone->coverRect, (GeoRect{1, 1, 2, 2}));
    EXPECT_EQ(zone->safetyContour, 10.0);
    EXPECT_TRUE(zone->tooManyObjects);
    EXPECT_EQ(zone->halfWidth, 0.3);
}

TEST_F(ZoneDangerObjectsTest, CurrentDemoCellsAreUpToDate)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSet> dataset;
    ASSERT_EQ(Database()->OpenDataSet(DatasetKey(cetest::kHarbourCell), dataset.Put()), S_OK);
    EXPECT_FALSE(HasDangerAttribute(dataset.Get()));
    // A null data set answers false rather than failing.
    EXPECT_FALSE(HasDangerAttribute(nullptr));
}

TEST(ZoneDangerObjects, AnswersOnlyIUnknown)
{
    RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
    EXPECT_EQ(zone->coverRect, GeoRect{}); // the whole world
    // Starts as a non-null value to show that a refused QueryInterface sets the pointer to null.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(zone->QueryInterface(IID_IGeoDatabase, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    zone->AddRef();
    EXPECT_EQ(zone->Release(), 1u);
    ASSERT_EQ(zone->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown*>(zone.Get()));
    // The successful QueryInterface added a reference that the raw pointer does not give back, so
    // it is released by hand, leaving the one held by zone.
    EXPECT_EQ(zone->Release(), 1u);
}

TEST(DangerObject, EqualByLegPieceTurnAndIdentifierOnly)
{
    TDangerObject a;
    a.objectId.Data1 = 7;
    a.leg = 2;
    a.piece = 1;
    TDangerObject b = a;
    b.classCode = 159;
    b.foundTime = 46000.5;
    b.depthText = "7.5";
    EXPECT_TRUE(DangerObject_equal(a, b));
    // Changes the last byte of the identifier, so equality must compare all 16 bytes and not just
    // Data1.
    reinterpret_cast<unsigned char*>(&b.objectId)[15] = 1;
    EXPECT_FALSE(DangerObject_equal(a, b));
    TDangerObject c = a;
    c.isTurn = true;
    EXPECT_FALSE(DangerObject_equal(a, c));
}

TEST(DangerObject, CopyOwnsItsSoundingIndices)
{
    TDangerObject a;
    a.soundingIndices = {1, 2};
    TDangerObject b = a;
    b.soundingIndices.push_back(3);
    EXPECT_EQ(a.soundingIndices, (std::vector<std::uint32_t>{1, 2}));
    const TDangerObject fresh;
    // The defaults are -1 because 0 is a valid leg and a valid piece (the turn area).
    EXPECT_EQ(fresh.leg, -1);
    EXPECT_EQ(fresh.piece, -1);
    EXPECT_EQ(fresh.listPosition, -1);
}

TEST(DangerLock, IsReentrant)
{
    std::lock_guard outer(danger_cs);
    // With a lock that is not reentrant, this second acquisition on the same thread could hang.
    std::lock_guard inner(danger_cs);
    SUCCEED();
}

TEST(MapAGNDData, SharedZoneCountsAndClearsUnderTheLock)
{
    // Both names must be the same object; with two separate locks, code taking one would not
    // exclude code taking the other.
    EXPECT_EQ(&MapAGNDData.lock, &danger_cs);
    // The zone is global, so it is emptied before and after to keep this test independent of
    // others.
    ClearSharedDangerZone();
    EXPECT_EQ(CountSharedDangerObjects(), 0u);
    MapAGNDData.sharedZone.contourObjects.push_back({nullptr, GUID{}});
    MapAGNDData.sharedZone.dangerClassObjects.push_back({nullptr, GUID{}});
    EXPECT_EQ(CountSharedDangerObjects(), 2u);
    ClearSharedDangerZone();
    EXPECT_EQ(CountSharedDangerObjects(), 0u);
}

} // namespace
