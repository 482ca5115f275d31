#include "safety/ZoneDangerObjects.h"
#include "safety/AntiGroundingData.h"
#include "safety/DatasetDanger.h"

#include "DemoDatabase.h"

#include <gtest/gtest.h>

namespace {

class ZoneDangerObjectsTest : public cetest::DemoDatabaseSuite {
protected:
    static ULONG RefsOf(IUnknown* object)
    {
        object->AddRef();
        return object->Release();
    }
    static RefPtr<ZoneDangerObjects> NewZone() { return RefPtr<ZoneDangerObjects>(new ZoneDangerObjects); }
};

TEST_F(ZoneDangerObjectsTest, CopyMovesTheResultsAndEmptiesTheSource)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSetIterator> datasets;
    ASSERT_EQ(Database()->EnumDataSets(datasets.Put()), S_OK);
    const ULONG baseRefs = RefsOf(Database());
    RefPtr<ZoneDangerObjects> source = NewZone();
    RefPtr<ZoneDangerObjects> target = NewZone();
    GUID wreck{};
    reinterpret_cast<unsigned char*>(&wreck)[0] = 1;

    source->polygon.points = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
    source->bounds = {0, 0, 100, 100};
    source->depthLimit = 12.5;
    source->checkFailed = 1;
    source->reserved = 7;
    source->halfWidth = 0.5;
    source->objects.push_back({RefPtr<IGeoDatabase>(Database()), wreck});
    source->otherObjects.push_back({RefPtr<IGeoDatabase>(Database()), GUID{}});
    source->soundingIndices[wreck] = {2, 5};
    source->datasetIterators[RefPtr<IGeoDatabase>(Database())] = datasets;
    // The target's earlier results are given back by the move.
    target->objects.push_back({RefPtr<IGeoDatabase>(Database()), GUID{}});
    EXPECT_EQ(RefsOf(Database()), baseRefs + 4);

    CopyDangerObject(source.Get(), target.Get());
    EXPECT_EQ(target->polygon.count(), 4);
    EXPECT_EQ(target->bounds, (GeoRect{0, 0, 100, 100}));
    EXPECT_EQ(target->depthLimit, 12.5);
    EXPECT_EQ(target->checkFailed, 1);
    EXPECT_EQ(target->reserved, 7);
    EXPECT_EQ(target->halfWidth, 0.5);
    ASSERT_EQ(target->objects.size(), 1u);
    EXPECT_EQ(target->objects[0].guid, wreck);
    EXPECT_EQ(target->EntryCount(), 2u);
    EXPECT_EQ(target->soundingIndices.at(wreck), (std::vector<unsigned>{2, 5}));
    EXPECT_EQ(target->datasetIterators.size(), 1u);

    EXPECT_EQ(source->polygon.count(), 0);
    EXPECT_EQ(source->EntryCount(), 0u);
    EXPECT_TRUE(source->soundingIndices.empty());
    EXPECT_TRUE(source->datasetIterators.empty());
    EXPECT_EQ(RefsOf(Database()), baseRefs + 3);

    CopyDangerObject(nullptr, target.Get());
    CopyDangerObject(target.Get(), target.Get());
    EXPECT_EQ(target->EntryCount(), 2u);
}

TEST_F(ZoneDangerObjectsTest, CurrentDemoCellsAreNoDanger)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSet> dataset;
    ASSERT_EQ(Database()->OpenDataSet(DatasetKey(cetest::kHarbourCell), dataset.Put()), S_OK);
    EXPECT_FALSE(HasDangerAttribute(dataset.Get()));
    EXPECT_FALSE(HasDangerAttribute(nullptr));
}

TEST(DangerLock, IsReentrant)
{
    std::lock_guard outer(danger_cs);
    std::lock_guard inner(danger_cs);
    SUCCEED();
}

} // namespace

namespace {

TEST(MapAGNDData, StartsEmptyOverTheWholeWorldAndEmptiesUnderTheLock)
{
    EXPECT_EQ(&MapAGNDData.lock, &danger_cs);
    EXPECT_EQ(MapAGNDData.zone.bounds, GeoRect{});
    EXPECT_EQ(MapAGNDData.EntryCount(), 0u);
    MapAGNDData.zone.objects.push_back({nullptr, GUID{}});
    MapAGNDData.zone.otherObjects.push_back({nullptr, GUID{}});
    EXPECT_EQ(MapAGNDData.EntryCount(), 2u);
    MapAGNDData.Clear();
    EXPECT_EQ(MapAGNDData.EntryCount(), 0u);
}

} // namespace
