/*
 * Runs the danger query against the demo chart database. A search around a charted place gives an
 * enumerator of results, QueryDatabaseDangers splits these into contour and danger references, and
 * the references are then turned into display records or packed into a Variant array. The fixture
 * ties one navigation object to one contour filter, and the searching tests go through that pair.
 * The zone carries the search outline in and brings sounding points and the too-many flag back
 * out, so those tests each make their own.
 */
#include "safety/DangerQuery.h"

#include "engine/ChartEngineClasses.h"
#include "engine/store/ObjectId.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"
#include "platform/geodesy/cmgbase.h"

#include "DemoDatabase.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The same result handed out `count` times.
class RepeatedResults final : public ComObject<RepeatedResults, IEnumSafetyResults> {
public:
    RepeatedResults(RefPtr<ISafetyResult> result, std::size_t count)
        : result_(std::move(result)), count_(count)
    {
    }
    // Keeps the COM enumerator contract: S_OK only when all n items were given, S_FALSE for a
    // short batch whose items still count. With count_ 3 and n 2, the first call gives 2 and S_OK,
    // the second gives 1 and S_FALSE.
    HRESULT Next(ULONG n, ISafetyResult** out, ULONG* fetched) override
    {
        ULONG given = 0;
        while (given < n && position_ < count_) {
            // The temporary RefPtr adds a reference and Detach leaves it with the caller, so every
            // slot must be released separately while result_ keeps its own.
            out[given++] = RefPtr<ISafetyResult>(result_).Detach();
            ++position_;
        }
        if (fetched)
            *fetched = given;
        return given == n ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        position_ = 0;
        return S_OK;
    }

private:
    RefPtr<ISafetyResult> result_;
    std::size_t count_;
    std::size_t position_ = 0;
};

class DangerQueryTest : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        ASSERT_NE(Database(), nullptr);
        // Registration has to come before the two CoCreateInstance calls, which look the classes
        // up by their CLSID.
        RegisterChartEngineClasses();
        ASSERT_EQ(CoCreateInstance(CLSID_SafetyNavigation, &navigation_), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_SafetyContour, &contour_), S_OK);
        navigation_->SetQueryFilter(contour_.As<IGeoDatabaseQueryFilter>().Get());
        // The two limits differ on purpose of range: the depths the tests expect to find, 4.8 m
        // and 3.2 m, lie below both 10 and 5.
        contour_->SetSafetyContour(10.0);
        contour_->SetContourParameter(kContourParamDepth, Variant::R8(5.0));
    }
    // The engine's results in a square of `half` degrees around a place.
    RefPtr<IEnumSafetyResults> Search(demochart::GeoPoint c, double half, ZoneDangerObjects* zone)
    {
        // Walks the corners from the south-west round and repeats the first, giving a closed ring
        // of five points; half 0.0004 makes a square 0.0008 degrees wide. The points are appended,
        // so the zone must arrive with an empty area.
        for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}})
            zone->checkArea.points.push_back({deg2nrm(c.lon + dx * half), deg2nrm(c.lat + dy * half)});
        navigation_->SetSearchArea(&zone->checkArea);
        navigation_->AttachDatabase(Database());
        RefPtr<IEnumSafetyResults> results;
        // A failed expectation here does not stop the test, so the caller may get a null
        // enumerator back.
        EXPECT_EQ(navigation_->GetDangerResults(results.Put()), S_OK);
        return results;
    }
    RefPtr<ISafetyNavigation2> navigation_;
    RefPtr<ISafetyContourCM93v3> contour_;
};

TEST_F(DangerQueryTest, SplitsTheResultsAndFillsTheirRecords)
{
    RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
    RefPtr<IEnumSafetyResults> results = Search(demochart::kObstruction, 0.0004, zone.Get());
    std::vector<goGUID> contour, dangers;
    ASSERT_EQ(QueryDatabaseDangers(results.Get(), &contour, &dangers, zone.Get()), S_OK);
    // The obstruction is charted in the harbour cell and in the approach cell around it: it comes once, from
    // the harbour cell.
    ASSERT_EQ(dangers.size(), 1u);
    EXPECT_EQ(ce::CellNameOf(dangers[0].objectId), std::string(demochart::kHarbourCellName));
    EXPECT_TRUE(contour.empty()); // it lies in depth area 10-20 m, not shallower than the 10 m contour
    for (const goGUID& reference : dangers) {
        TDangerObject record;
        FillDangerObject(&record, reference);
        EXPECT_EQ(record.classCode, 86);
        EXPECT_EQ(record.depthText, "4.8");
        EXPECT_EQ(record.databaseName, "Demo");
        EXPECT_TRUE(record.isHazard);
        EXPECT_FALSE(record.isArea || record.isExpired || record.isNotYetValid || record.datasetNotUpToDate);
    }
    // A missing enumerator is refused with an error code instead of being treated as an empty
    // result.
    EXPECT_EQ(QueryDatabaseDangers(nullptr, &contour, &dangers, zone.Get()), E_POINTER);
}

TEST_F(DangerQueryTest, SoundingPointsGoIntoTheZone)
{
    RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
    RefPtr<IEnumSafetyResults> results = Search(demochart::kShoal, 0.0004, zone.Get());
    std::vector<goGUID> contour, dangers;
    ASSERT_EQ(QueryDatabaseDangers(results.Get(), &contour, &dangers, zone.Get()), S_OK);
    // The shoal's sounding is in both cells' sounding groups: it comes once, from the harbour cell's group.
    ASSERT_EQ(zone->pointIndices.size(), 1u);
    // The map is keyed by the reference of the sounding group, and its value holds the points
    // picked from that group.
    EXPECT_EQ(ce::CellNameOf(zone->pointIndices.begin()->first), std::string(demochart::kHarbourCellName));
    for (const auto& [id, points] : zone->pointIndices)
        EXPECT_EQ(points.size(), 1u); // the 3.2 m sounding only
}

TEST_F(DangerQueryTest, StopsPastTheObjectLimit)
{
    RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
    RefPtr<IEnumSafetyResults> one = Search(demochart::kObstruction, 0.0001, zone.Get());
    RefPtr<ISafetyResult> result;
    ISafetyResult* raw = nullptr;
    ASSERT_EQ(one->Next(1, &raw, nullptr), S_OK);
    // Next left one reference in raw; Attach takes it over without adding another, so it is
    // released with result.
    result = RefPtr<ISafetyResult>::Attach(raw);

    // The limit itself still passes and one more fails. The repeated object is counted each time,
    // so the lists together hold exactly count references on success, and nothing on failure.
    for (const auto& [count, expected] :
         {std::pair{kDangerQueryObjectLimit, S_OK}, std::pair{kDangerQueryObjectLimit + 1, E_FAIL}}) {
        // Both rounds share the zone, so the flag is cleared to show that each round sets it by
        // itself.
        zone->tooManyObjects = false;
        std::vector<goGUID> contour, dangers;
        RefPtr<IEnumSafetyResults> many(MakeComObject<RepeatedResults>(result, count));
        EXPECT_EQ(QueryDatabaseDangers(many.Get(), &contour, &dangers, zone.Get()), expected) << count;
        EXPECT_EQ(contour.size() + dangers.size(), expected == S_OK ? count : 0u);
        EXPECT_EQ(zone->tooManyObjects, expected != S_OK);
    }
}

TEST_F(DangerQueryTest, PackingHandsTheReferencesOver)
{
    Variant v = Variant::I4(3);
    std::vector<goGUID> none;
    // An empty list fails and also wipes the target: the 3 stored in v before the call must be
    // gone.
    EXPECT_EQ(PackObjectReferences(&none, &v), E_FAIL);
    EXPECT_TRUE(v.IsEmpty());

    Database()->AddRef();
    // Release returns the count that remains, so the pair reads the current count without changing
    // it.
    const ULONG before = Database()->Release();
    GUID id{};
    id.Data1 = 9;
    // The list takes one reference on the database after the count was read. The second entry has
    // no database and must still be packed as an element.
    std::vector<goGUID> list{{RefPtr<IGeoDatabase>(Database()), id}, {nullptr, GUID{}}};
    ASSERT_EQ(PackObjectReferences(&list, &v), S_OK);
    EXPECT_TRUE(list.empty());
    ASSERT_TRUE(v.IsArray());
    ASSERT_EQ(v.parray->ElementCount(), 2u);
    PackedObjectReference first;
    std::memcpy(&first, v.parray->data.data(), sizeof first);
    EXPECT_EQ(first.database, Database());
    EXPECT_EQ(first.objectId, id);
    Database()->AddRef();
    EXPECT_EQ(Database()->Release(), before + 1); // the array's reference
    // Gives back by hand the reference that moved from the list into the array, which brings the
    // count down to its starting value.
    Database()->Release();
}

} // namespace
