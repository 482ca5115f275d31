#include "chartengine/DataSetRegions.h"
#include "chartengine/PackedDataSetIterator.h"

#include "DemoDatabase.h"

#include "engine/ChartEngineIds.h"
#include "engine/IDatasetRegion.h"
#include "engine/IDatasetRegionsCalculator.h"
#include "engine/IEnumDatasetRegions.h"
#include "engine/IGeoDataSet.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// The cell name fills bytes 8 to 15 of the key. A name of eight characters such as "NOSUCH01"
// leaves no room for a closing zero, hence the bounded length.
std::string CellOf(const GUID& key)
{
    const auto* bytes = reinterpret_cast<const char*>(&key);
    return std::string(bytes + 8, strnlen(bytes + 8, 8));
}

// Reads the keys one by one from the current position and leaves the iterator at its end, so it
// has to be reset before it can be read again.
std::vector<std::string> Drain(IGeoDataSetIterator* it)
{
    std::vector<std::string> cells;
    GUID key{};
    ULONG fetched = 0;
    while (it->Next(1, &key, &fetched) == S_OK && fetched == 1)
        cells.push_back(CellOf(key));
    return cells;
}

class PackedIterator : public cetest::DemoDatabaseSuite {
protected:
    // A packed iterator over the keys given, of the demo database.
    RefPtr<IGeoDataSetIterator> Packed(std::vector<GUID> keys)
    {
        return RefPtr<IGeoDataSetIterator>(
            new PackedGeoDataSetIterator(RefPtr<IGeoDatabase>(Database()), std::move(keys), 0));
    }
};

TEST_F(PackedIterator, SnapshotOfTheSourceFromItsPosition)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSetIterator> source;
    ASSERT_EQ(Database()->EnumDataSets(source.Put()), S_OK);
    const std::vector<std::string> all = Drain(source.Get());
    // Later checks read all[1], so the test stops here if the demo database does not have its two
    // datasets.
    ASSERT_EQ(all.size(), 2u);

    // Drain has left the source at its end. Without the reset the snapshot, which starts at the
    // source's position, would be empty.
    source->Reset();
    RefPtr<IGeoDataSetIterator> packed = CreatePackedGeoDataIterator(source.Get());
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(Drain(source.Get()), std::vector<std::string>{}); // the source ends exhausted
    EXPECT_EQ(Drain(packed.Get()), all);
    RefPtr<IGeoDatabase> database;
    EXPECT_EQ(packed->GetDatabase(database.Put()), S_OK);
    EXPECT_EQ(database.Get(), Database());
    EXPECT_EQ(packed->GetDatabase(nullptr), E_POINTER);

    // Started after the first key, the snapshot holds the rest only.
    source->Reset();
    source->Skip(1);
    RefPtr<IGeoDataSetIterator> rest = CreatePackedGeoDataIterator(source.Get());
    EXPECT_EQ(Drain(rest.Get()), std::vector<std::string>{all[1]});
    EXPECT_EQ(CreatePackedGeoDataIterator(nullptr), nullptr);
}

TEST_F(PackedIterator, NextSkipAndResetCountAsTheEngineDoes)
{
    ASSERT_NE(Database(), nullptr);
    // The third key names no dataset of the database. Next hands out keys without opening them, so
    // it counts like the others.
    RefPtr<IGeoDataSetIterator> it =
        Packed({DatasetKey(cetest::kApproachCell), DatasetKey(cetest::kHarbourCell), DatasetKey("NOSUCH01")});
    GUID keys[2];
    // 99 is no possible result, so a count that was left unwritten would show.
    ULONG fetched = 99;
    EXPECT_EQ(it->Next(2, keys, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(CellOf(keys[1]), cetest::kHarbourCell);
    // Two keys are asked for and one is left: the call delivers it in keys[0] and says S_FALSE. A
    // caller that looks only at the result code would miss the last key.
    EXPECT_EQ(it->Next(2, keys, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(CellOf(keys[0]), "NOSUCH01");
    EXPECT_EQ(it->Reset(), S_OK);
    // Skipping four of three keys gives S_FALSE and still moves to the end, so the next read finds
    // nothing. Skipping exactly three also ends there but is a full success.
    EXPECT_EQ(it->Skip(4), S_FALSE);
    EXPECT_EQ(it->Next(1, keys, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    it->Reset();
    EXPECT_EQ(it->Skip(3), S_OK);
    EXPECT_EQ(it->RestrictToCover(nullptr), E_NOTIMPL);
    ULONG count = 0;
    EXPECT_EQ(it->GetCount(&count), E_NOTIMPL);
}

TEST_F(PackedIterator, NextDataSetsPassesOverDatasetsThatDoNotOpen)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSetIterator> it =
        Packed({DatasetKey("NOSUCH01"), DatasetKey(cetest::kHarbourCell), DatasetKey(cetest::kApproachCell)});
    IGeoDataSet* datasets[2] = {};
    ULONG fetched = 0;
    // The first key does not open and is passed over without counting, so the one dataset asked
    // for is the harbour cell. Next would have returned the first key.
    EXPECT_EQ(it->NextDataSets(1, datasets, &fetched), S_OK);
    ASSERT_EQ(fetched, 1u);
    GUID key{};
    datasets[0]->GetIdentifier(&key);
    EXPECT_EQ(CellOf(key), cetest::kHarbourCell);
    // Each dataset handed out carries a reference that belongs to the caller.
    datasets[0]->Release();
    EXPECT_EQ(it->NextDataSets(2, datasets, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    datasets[0]->Release();
}

TEST_F(PackedIterator, ClonesMoveOnTheirOwn)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSetIterator> it =
        Packed({DatasetKey(cetest::kApproachCell), DatasetKey(cetest::kHarbourCell)});
    GUID key{};
    // Moving on before cloning shows that the clone takes over the position. Draining the clone
    // then leaves the original where it was, so both still give the harbour cell. The count
    // pointer may be null here, as a single key is asked for.
    it->Next(1, &key, nullptr);
    RefPtr<IGeoDataSetIterator> clone;
    ASSERT_EQ(it->Clone(clone.Put()), S_OK);
    EXPECT_EQ(Drain(clone.Get()), std::vector<std::string>{cetest::kHarbourCell});
    EXPECT_EQ(Drain(it.Get()), std::vector<std::string>{cetest::kHarbourCell});
}

TEST_F(PackedIterator, AnswersOnlyItsInterfaceAndIUnknown)
{
    RefPtr<IGeoDataSetIterator> it = Packed({});
    EXPECT_NE(it.As<IUnknown>(), nullptr);
    EXPECT_NE(it.As<IGeoDataSetIterator>(), nullptr);
    EXPECT_EQ(it.As<IGeoDataSet>(), nullptr);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(it->QueryInterface(IID_IGeoDatabase, &out), E_NOINTERFACE);
}

// Stand-in for the engine's calculator: dataset i of the walk shows as the rectangle (10 i, 0, 10, 10) of
// the picture; a walk whose first key names "FAILCALC" fails.
class StripCalculator final : public ComObject<StripCalculator, IDatasetRegionsCalculator> {
    class Region final : public ComObject<Region, IDatasetRegion> {
    public:
        Region(GUID key, QRegion region) : key_(key), region_(std::move(region)) {}
        HRESULT GetRegion(QRegion* region) override
        {
            *region = region_;
            // An empty region is still handed over, and only the result code tells it apart.
            return region_.isEmpty() ? S_FALSE : S_OK;
        }
        HRESULT GetDataSetId(GUID* key) override
        {
            *key = key_;
            return S_OK;
        }

    private:
        GUID key_;
        QRegion region_;
    };
    // Holds a reference to each region. Next adds one more for the caller, and at the end it sets
    // the pointer to null and answers S_FALSE.
    class Regions final : public ComObject<Regions, IEnumDatasetRegions> {
    public:
        std::vector<RefPtr<IDatasetRegion>> items;
        std::size_t next = 0;
        HRESULT Next(IDatasetRegion** region) override
        {
            if (next >= items.size()) {
                *region = nullptr;
                return S_FALSE;
            }
            *region = items[next++].Get();
            (*region)->AddRef();
            return S_OK;
        }
        HRESULT Reset() override
        {
            next = 0;
            return S_OK;
        }
    };

public:
    HRESULT Calc(const GeoDrawContext* context, IGeoDataSetIterator* datasets,
                 IEnumDatasetRegions** out) override
    {
        if (!context || !datasets)
            return E_INVALIDARG;
        RefPtr<Regions> regions(new Regions);
        GUID key{};
        ULONG fetched = 0;
        int i = 0;
        while (datasets->Next(1, &key, &fetched) == S_OK && fetched == 1) {
            // The key is looked for at each step of the walk. When it turns up, the regions
            // gathered so far are released and the out pointer is left untouched.
            if (CellOf(key) == "FAILCALC")
                return E_FAIL;
            // The offset counts keys and not distinct datasets, so a key that occurs twice gets
            // two different rectangles.
            regions->items.push_back(RefPtr<IDatasetRegion>(new Region(key, QRegion(10 * i, 0, 10, 10))));
            ++i;
        }
        *out = regions.Detach();
        return S_OK;
    }
};

class DataSetRegionsTest : public PackedIterator {
protected:
    void SetUp() override
    {
        ReleaseDatasetRegionsCalculator();
        RegisterClassFactory(CLSID_DatasetRegionsCalculator, &StripCalculator::CreateInstance);
    }
    void TearDown() override
    {
        ReleaseDatasetRegionsCalculator();
        UnregisterClassFactory(CLSID_DatasetRegionsCalculator);
    }
    // DataSetRegions was given keys only, so its lookup has to work from the database and key of
    // the object opened here.
    RefPtr<IGeoDataSet> Open(const char* cell)
    {
        RefPtr<IGeoDataSet> dataset;
        EXPECT_EQ(Database()->OpenDataSet(DatasetKey(cell), dataset.Put()), S_OK);
        return dataset;
    }
    GeoDrawContext context_;
};

TEST_F(DataSetRegionsTest, KeepsACopyOfEachDatasetsRegion)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDataSetIterator> it =
        Packed({DatasetKey(cetest::kApproachCell), DatasetKey(cetest::kHarbourCell)});
    it->Skip(2); // the regions walk every dataset: the iterator is reset first
    ZoneDatasetIterators datasets;
    datasets[RefPtr<IGeoDatabase>(Database())] = it;
    DataSetRegions regions(datasets, &context_);
    EXPECT_EQ(regions.Count(), 2u);
    const QRegion* approach = regions.RegionOf(Open(cetest::kApproachCell).Get());
    const QRegion* harbour = regions.RegionOf(Open(cetest::kHarbourCell).Get());
    ASSERT_NE(approach, nullptr);
    ASSERT_NE(harbour, nullptr);
    // The approach cell is first in the walk and gets x = 0, the harbour cell second and gets x =
    // 10.
    EXPECT_EQ(*approach, QRegion(0, 0, 10, 10));
    EXPECT_EQ(*harbour, QRegion(10, 0, 10, 10));
    EXPECT_EQ(regions.RegionOf(nullptr), nullptr);
}

TEST_F(DataSetRegionsTest, TheLaterRegionOfADatasetWins)
{
    ASSERT_NE(Database(), nullptr);
    ZoneDatasetIterators datasets;
    // The harbour cell is at positions 0 and 2 of the walk, so its rectangles start at x = 0 and x
    // = 20. The later one replaces the earlier, which leaves two entries and not three.
    datasets[RefPtr<IGeoDatabase>(Database())] =
        Packed({DatasetKey(cetest::kHarbourCell), DatasetKey(cetest::kApproachCell),
                DatasetKey(cetest::kHarbourCell)});
    DataSetRegions regions(datasets, &context_);
    EXPECT_EQ(regions.Count(), 2u);
    const QRegion* harbour = regions.RegionOf(Open(cetest::kHarbourCell).Get());
    ASSERT_NE(harbour, nullptr);
    EXPECT_EQ(*harbour, QRegion(20, 0, 10, 10));
}

TEST_F(DataSetRegionsTest, AFailedDatabaseAddsNothingAndTheOthersStillDo)
{
    ASSERT_NE(Database(), nullptr);
    // A second database object over the same installed database stands for another chart database.
    RefPtr<IGeoDatabase2> other = chartdb::NewDatabaseObject();
    ASSERT_EQ(other->Open(u"Demo"), S_OK);
    ZoneDatasetIterators datasets;
    // The calculation fails at the first key, so the harbour cell behind it gets no region from
    // this database.
    datasets[RefPtr<IGeoDatabase>(Database())] =
        Packed({DatasetKey("FAILCALC"), DatasetKey(cetest::kHarbourCell)});
    // The same harbour key under the other database object. Its region must be found only for a
    // dataset opened from that object, which shows that regions are kept by database and key
    // together.
    datasets[RefPtr<IGeoDatabase>(other.Get())] = RefPtr<IGeoDataSetIterator>(new PackedGeoDataSetIterator(
        RefPtr<IGeoDatabase>(other.Get()), {DatasetKey(cetest::kHarbourCell)}, 0));
    datasets[RefPtr<IGeoDatabase>()] = nullptr; // an entry without iterator is passed over
    DataSetRegions regions(datasets, &context_);
    EXPECT_EQ(regions.Count(), 1u);
    EXPECT_EQ(regions.RegionOf(Open(cetest::kHarbourCell).Get()), nullptr);
    RefPtr<IGeoDataSet> fromOther;
    ASSERT_EQ(other->OpenDataSet(DatasetKey(cetest::kHarbourCell), fromOther.Put()), S_OK);
    EXPECT_NE(regions.RegionOf(fromOther.Get()), nullptr);
}

TEST_F(DataSetRegionsTest, NoCalculatorGivesNoRegions)
{
    ASSERT_NE(Database(), nullptr);
    // SetUp has already dropped any held calculator, so with the factory gone none can be created.
    // The constructor must cope with that and leave an empty set.
    UnregisterClassFactory(CLSID_DatasetRegionsCalculator);
    ZoneDatasetIterators datasets;
    datasets[RefPtr<IGeoDatabase>(Database())] = Packed({DatasetKey(cetest::kHarbourCell)});
    DataSetRegions regions(datasets, &context_);
    EXPECT_EQ(regions.Count(), 0u);
    EXPECT_EQ(regions.RegionOf(Open(cetest::kHarbourCell).Get()), nullptr);
}

} // namespace
