/*
 * Drives the safety navigation object through its COM interfaces against a database of the demo
 * cells. The database is shared by the whole suite, while each test gets new navigation and
 * contour objects, with the contour object set as the query filter. Searches set the limits, the
 * area and the database in that order, then copy the results into plain structs that the tests
 * reduce to class codes. The other tests check which calls fail before a search or after a reset,
 * how the filter passes on its values, and whether the cells cover the area.
 */
#include "engine/core/SafetyNavigation.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDataSet.h"
#include "engine/ISafetyNavigation.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/cmgbase.h"

#include "ChartDatabases.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

// Both point types take longitude first, so exchanging the two would still compile and would move
// the place.
GeoPoint Deg(demochart::GeoPoint p)
{
    return {deg2nrm(p.lon), deg2nrm(p.lat)};
}

// A closed square of `half` degrees around a place.
TGeoPolygone Square(demochart::GeoPoint c, double half)
{
    // Runs counter-clockwise from the south-west corner and repeats it as the fifth point. `half`
    // is degrees on both axes, so at 58.9 N a value of 0.0004 reaches about 44 m north but only 23
    // m east.
    TGeoPolygone area;
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}})
        area.points.push_back(Deg({c.lon + dx * half, c.lat + dy * half}));
    return area;
}

// What the tests need from one result, copied so that the result object can be released at once.
// `points` stays empty when the result carries no index array.
struct Found {
    std::int32_t classCode = 0;
    std::vector<std::uint32_t> points;
};

class SafetyNavigationTest : public testing::Test {
protected:
    // Static because gtest makes a new fixture object for every test, and the cells need to be
    // built only once.
    static void SetUpTestSuite() { demo_ = new chartdb::TestDatabase("Demo", chartdb::DemoCells()); }
    static void TearDownTestSuite()
    {
        delete demo_;
        demo_ = nullptr;
    }

    void SetUp() override
    {
        RegisterChartEngineClasses();
        ASSERT_EQ(CoCreateInstance(CLSID_SafetyNavigation, &navigation_), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_SafetyContour, &contour_), S_OK);
        // The same object seen through its filter interface. Search can therefore change the
        // limits through `contour_` without setting the filter again.
        filter_ = contour_.As<IGeoDatabaseQueryFilter>();
        ASSERT_TRUE(filter_);
        ASSERT_EQ(navigation_->SetQueryFilter(filter_.Get()), S_OK);
    }

    // Classes found in the area under the safety contour and depth.
    std::vector<Found> Search(const TGeoPolygone& area, double contour, double depth)
    {
        // The contour object keeps its values between searches, so both limits are set each time
        // and none is left over from the search before.
        contour_->SetSafetyContour(contour);
        contour_->SetContourParameter(kContourParamDepth, Variant::R4(static_cast<float>(depth)));
        EXPECT_EQ(navigation_->SetSearchArea(&area), S_OK);
        EXPECT_EQ(navigation_->AttachDatabase(demo_->Get()), S_OK);
        RefPtr<IEnumSafetyResults> results;
        // gtest's ASSERT macros need a void function, so failures here are only recorded. The loop
        // tests `results` for null, and a failed query then gives an empty list.
        EXPECT_EQ(navigation_->GetDangerResults(results.Put()), S_OK);
        std::vector<Found> found;
        ISafetyResult* raw = nullptr;
        while (results && results->Next(1, &raw, nullptr) == S_OK) {
            // Attach takes over the reference that Next handed out without adding one, so each
            // result is released at the end of its turn.
            RefPtr<ISafetyResult> r = RefPtr<ISafetyResult>::Attach(raw);
            RefPtr<IGeoObject> object;
            EXPECT_EQ(r->GetObject(object.Put()), S_OK);
            Found f;
            object->GetClassCode(&f.classCode);
            Variant v;
            // The index array is optional. ElementCount gives elements, not bytes, and the numbers
            // are copied because `v` ends with this turn.
            if (r->GetValue(kSafetyResultPointIndices, &v) == S_OK && v.IsArray()) {
                const auto* p = reinterpret_cast<const std::uint32_t*>(v.parray->data.data());
                f.points.assign(p, p + v.parray->ElementCount());
            }
            found.push_back(f);
        }
        return found;
    }

    // A set drops duplicates, so count() on it gives 0 or 1 however many objects of the class were
    // found.
    static std::set<std::int32_t> Classes(const std::vector<Found>& found)
    {
        std::set<std::int32_t> s;
        for (const Found& f : found)
            s.insert(f.classCode);
        return s;
    }

    static inline chartdb::TestDatabase* demo_ = nullptr;
    RefPtr<ISafetyNavigation2> navigation_;
    RefPtr<ISafetyContourCM93v3> contour_;
    RefPtr<IGeoDatabaseQueryFilter> filter_;
};

// What the demo cells hold at each place (DemoChartPlaces.h), under safety contour 10 m and safety depth
// 5 m, in an area of about 50 m around the place.
TEST_F(SafetyNavigationTest, FindsTheDemoDangersByTheirDepths)
{
    struct Case {
        const char* name;
        demochart::GeoPoint place;
        std::set<std::int32_t> expected; // classes found
    };
    // The limits matter at their edges: water of 10-20 m starts exactly at the 10 m contour and is
    // no danger, while the wreck is one although its 7.5 m exceed the 5 m safety depth.
    const Case cases[] = {
        {"open water 10-20 m", demochart::kStartCentre, {}},
        {"wreck, 7.5 m over it", demochart::kWreck, {159}},
        {"obstruction, 4.8 m over it", demochart::kObstruction, {86}},
        {"shoal: 3.2 m sounding in depth area 2-5 m", demochart::kShoal, {42, 129}},
        {"island land", demochart::kIslandLand, {71}},
        {"deep water 20-50 m", demochart::kHarbourDeepWater, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Found> found = Search(Square(c.place, 0.0004), 10.0, 5.0);
        const std::set<std::int32_t> classes = Classes(found);
        for (std::int32_t code : c.expected)
            EXPECT_TRUE(classes.count(code)) << c.name << ": class " << code << " missing";
        // Class 42 is not in this list, so a depth area found beside an expected danger does not
        // fail the case. Where nothing is expected, the check below allows no result at all.
        for (std::int32_t code : {159, 86, 129, 71}) {
            if (!c.expected.count(code)) {
                EXPECT_FALSE(classes.count(code)) << c.name << ": class " << code << " found";
            }
        }
        if (c.expected.empty()) {
            EXPECT_TRUE(found.empty()) << c.name;
        }
    }
}

TEST_F(SafetyNavigationTest, DepthsAreJudgedAgainstTheSafetyValues)
{
    // Under a 4 m safety contour the 4.8 m obstruction and the 10-20 m area are not dangerous.
    EXPECT_TRUE(Search(Square(demochart::kObstruction, 0.0004), 4.0, 3.0).empty());
    // Under 30 m the start centre's depth area 10-20 m is.
    EXPECT_EQ(Classes(Search(Square(demochart::kStartCentre, 0.0004), 30.0, 3.0)).count(42), 1u);
    // The shoal's 3.2 m sounding is a danger under a safety depth of 5 m, not of 3 m; only its own point.
    const std::vector<Found> shallow = Search(Square(demochart::kShoal, 0.0004), 10.0, 5.0);
    // Without this flag the loop would pass when no sounding was found.
    bool sounding = false;
    for (const Found& f : shallow)
        if (f.classCode == 129) {
            sounding = true;
            EXPECT_EQ(f.points.size(), 1u);
        }
    EXPECT_TRUE(sounding);
    // Only the safety depth differs from the search above, so the sounding's absence is due to
    // that value and not to the contour.
    EXPECT_EQ(Classes(Search(Square(demochart::kShoal, 0.0004), 10.0, 3.0)).count(129), 0u);
}

TEST_F(SafetyNavigationTest, ALineAreaWithoutWidthIsStillSearched)
{
    // Goes 0.001 degrees either side of the wreck and back to its start, a closed ring that
    // encloses nothing.
    TGeoPolygone line;
    const demochart::GeoPoint w = demochart::kWreck;
    line.points = {Deg({w.lon - 0.001, w.lat}), Deg({w.lon + 0.001, w.lat}), Deg({w.lon - 0.001, w.lat})};
    EXPECT_EQ(Classes(Search(line, 10.0, 5.0)).count(159), 1u);
}

TEST_F(SafetyNavigationTest, CoveredDatasetsAndFailures)
{
    RefPtr<IGeoDataSetIterator> datasets;
    EXPECT_EQ(navigation_->GetDataSetIterator(datasets.Put()), E_UNEXPECTED);
    RefPtr<IEnumSafetyResults> results;
    EXPECT_EQ(navigation_->GetDangerResults(results.Put()), E_UNEXPECTED); // no area, no database
    TGeoPolygone one;
    one.points = {{0, 0}};
    EXPECT_EQ(navigation_->SetSearchArea(&one), E_INVALIDARG);

    // The results are dropped; the search is run because the dataset iterator is refused until one
    // has been made.
    Search(Square(demochart::kWreck, 0.0004), 10.0, 5.0);
    ASSERT_EQ(navigation_->GetDataSetIterator(datasets.Put()), S_OK);
    ULONG count = 0;
    EXPECT_EQ(datasets->GetCount(&count), S_OK);
    EXPECT_EQ(count, 2u); // the harbour cell and the approach cell around it

    EXPECT_EQ(navigation_->ResetSearch(), S_OK);
    EXPECT_EQ(navigation_->GetDataSetIterator(datasets.Put()), E_UNEXPECTED);
    EXPECT_EQ(navigation_->GetDangerResults(results.Put()), E_UNEXPECTED);
    EXPECT_EQ(contour_->SetContourParameter(9, Variant::I4(1)), E_INVALIDARG);
}

TEST_F(SafetyNavigationTest, TheFilterHandsItsValuesThroughPropertyThree)
{
    RefPtr<ISafetyNavigationFilter3> values = contour_.As<ISafetyNavigationFilter3>();
    ASSERT_TRUE(values);
    RefPtr<IGeoProperties> properties = navigation_.As<IGeoProperties>();
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->PutProperty(kSafetyNavigationFilterProperty, Variant::Unknown(values.Get())), S_OK);
    EXPECT_EQ(properties->PutProperty(kSafetyNavigationFilterProperty, Variant::I4(1)), E_INVALIDARG);
    // Set through one interface and read through another of the same object.
    contour_->SetShipHeight(25.0);
    SafetyValues v;
    ASSERT_EQ(values->GetSafetyValues(&v), S_OK);
    EXPECT_EQ(v.shipHeight, 25.0);
}

// Whether the searched cells cover the area: the demo approach cell ends at 10.76 E, and nothing lies
// beyond it.
TEST_F(SafetyNavigationTest, TellsWhetherTheCellsSearchedCoverTheArea)
{
    const RefPtr<ISafetyCoverage> coverage = navigation_.As<ISafetyCoverage>();
    ASSERT_TRUE(coverage);
    const TGeoPolygone inside = Square(demochart::kStartCentre, 0.002);
    ASSERT_EQ(navigation_->SetSearchArea(&inside), S_OK);
    // An area alone gives no answer, because coverage is known only from the cells a query has
    // searched.
    EXPECT_EQ(coverage->GetUnchartedPart(), E_UNEXPECTED) << "nothing searched yet";
    TGeoPolygone line;
    line.points = {Deg({10.75, 58.90}), Deg({10.77, 58.90})};
    struct Case {
        const char* name;
        TGeoPolygone area;
        HRESULT uncharted;
    };
    // S_OK means that some part is uncharted, S_FALSE that none is. The fourth square ends at
    // 10.758 + 0.00001 + 0.002 = 10.76001 E, about half a metre past the cell at this latitude,
    // and still counts as covered.
    const Case cases[] = {
        {"inside the harbour", inside, S_FALSE},
        {"across the approach cell's east edge", Square({10.76, 58.90}, 0.002), S_OK},
        {"wholly beyond it", Square({10.80, 58.90}, 0.002), S_OK},
        {"half a metre beyond it", Square({10.758 + 0.00001, 58.90}, 0.002), S_FALSE},
        {"a line without width across the edge", line, S_OK},
    };
    for (const Case& c : cases) {
        Search(c.area, 10.0, 5.0);
        EXPECT_EQ(coverage->GetUnchartedPart(), c.uncharted) << c.name;
    }
    // A new area forgets what the last one's queries found.
    ASSERT_EQ(navigation_->SetSearchArea(&inside), S_OK);
    EXPECT_EQ(coverage->GetUnchartedPart(), E_UNEXPECTED);
    EXPECT_EQ(navigation_->ResetSearch(), S_OK);
    EXPECT_EQ(coverage->GetUnchartedPart(), E_UNEXPECTED);
}

} // namespace
