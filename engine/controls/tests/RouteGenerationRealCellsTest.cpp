// Routes over the shared NOAA cells of Kachemak Bay: from off Homer Spit to Port Graham the generated route
// keeps the clearance from every danger of the engine's own danger search at the safety contour, and its
// length is close to the reference: the same search on a grid three times finer. Start on land and a
// closed passage give their reasons.
#include "engine/controls/CRoutesComponent.h"
#include "engine/controls/RouteObstacles.h"
#include "platform/geodesy/cmgbase.h"

#include "KachemakDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr double kContour = 10.0;
// In metres, 1852 to the nautical mile: 0.2 * 1852 = 370.4 m.
constexpr double kClearance = 0.2 * 1852.0; // lane and turn radius of 0.1 NM each

// The database is imported once and shared by the whole suite, while the component is a member and
// so new for each test. Restrictions and closed passages set by one test therefore do not reach
// the next.
class RouteGenerationRealCellsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<kachemak::Database>(); }
    static void TearDownTestSuite() { database.reset(); }
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so the tests may use the database
        // without checking it again.
        if (!database || !database->Get())
            GTEST_SKIP() << "shared Kachemak cells not present";
        ASSERT_EQ(component.SetChartDatabase(database->Get()), S_OK);
        ASSERT_EQ(component.SetParameter(kCRoutesParamSafetyContour, Variant::R8(kContour)), S_OK);
        ASSERT_EQ(component.SetParameter(kCRoutesParamClearance, Variant::R8(kClearance)), S_OK);
    }
    // Takes the positions out of the packed route: each record of kCRoutesRecordSize bytes begins
    // with the longitude and then the latitude, four bytes each. They are copied with memcpy
    // because a byte buffer promises no alignment, and the loop bound leaves out an incomplete
    // record at the end.
    static std::vector<GeoPoint> Positions(const std::vector<std::uint8_t>& records)
    {
        std::vector<GeoPoint> out;
        for (std::size_t k = 0; k + kCRoutesRecordSize <= records.size(); k += kCRoutesRecordSize) {
            GeoPoint p;
            std::memcpy(&p.lon, records.data() + k, 4);
            std::memcpy(&p.lat, records.data() + k + 4, 4);
            out.push_back(p);
        }
        return out;
    }

    static std::unique_ptr<kachemak::Database> database;
    CRoutesComponent component;
};
std::unique_ptr<kachemak::Database> RouteGenerationRealCellsTest::database;

TEST_F(RouteGenerationRealCellsTest, HomerToPortGrahamKeepsClearAndIsNearTheReference)
{
    std::vector<std::uint8_t> records;
    ASSERT_EQ(component.CreateRoute(kachemak::kHomerLat, kachemak::kHomerLon, kachemak::kPortGrahamLat,
                                    kachemak::kPortGrahamLon, &records),
              S_OK);
    const std::vector<GeoPoint> route = Positions(records);
    ASSERT_GE(route.size(), 3u) << "the way round Point Pogibshi needs turns";
    // The ends are compared exactly: the route must begin and end at the requested points
    // themselves, not at the nearest grid cell.
    EXPECT_EQ(route.front(), (GeoPoint{deg2nrm(kachemak::kHomerLon), deg2nrm(kachemak::kHomerLat)}));
    EXPECT_EQ(route.back(), (GeoPoint{deg2nrm(kachemak::kPortGrahamLon), deg2nrm(kachemak::kPortGrahamLat)}));

    // Every danger of the area, read independently of the search, stays at the clearance.
    const routegrid::LocalPlane plane(route.front());
    std::vector<routegrid::XY> path;
    // The box starts inverted, so the first point sets both corners.
    routegrid::XY low{1e12, 1e12}, high{-1e12, -1e12};
    for (const GeoPoint& p : route) {
        path.push_back(plane.ToXY(p));
        low = {std::min(low.x, path.back().x), std::min(low.y, path.back().y)};
        high = {std::max(high.x, path.back().x), std::max(high.y, path.back().y)};
    }
    // The margin of 2 NM, 3704 m, is ten times the clearance, so dangers beside the outermost
    // waypoints are gathered too.
    const double pad = 2.0 * 1852.0;
    low = {low.x - pad, low.y - pad};
    high = {high.x + pad, high.y + pad};
    routegrid::Obstacles obstacles;
    ASSERT_EQ(routegrid::GatherChartObstacles(database->Get(), plane, low, high, kContour, &obstacles), S_OK);
    // With no areas gathered the clearance check below would prove little.
    ASSERT_FALSE(obstacles.areas.empty());
    // The plane here is referenced at Homer, not at the route's middle: allow its scale change.
    EXPECT_GE(routegrid::PathClearance(obstacles, path, kClearance), kClearance * 0.99);

    const double length = routegrid::PathLength(path) / 1852.0;
    // The straight distance is only reported, for comparison with the two lengths; no check uses
    // it.
    const double straight =
        std::hypot(path.back().x - path.front().x, path.back().y - path.front().y) / 1852.0;
    EXPECT_GT(length, 17.0);
    EXPECT_LT(length, 30.0);

    // Reference: the same obstacles searched on a grid three times finer than the component's.
    const double cell = std::max(
        {kClearance / 4.0, 10.0, std::sqrt((high.x - low.x + 2 * pad) * (high.y - low.y + 2 * pad) / 6.0e6)});
    // The clearance term of the cell size is 370.4 / 4 = 92.6 m. The area term, which holds the
    // grid to about six million cells, exceeds it only for a box of more than some 51,000 square
    // kilometres. The reference thus uses cells of about 30.9 m, nine times as many for the same
    // box.
    std::vector<routegrid::XY> reference;
    // The search is asked for slightly more than the clearance, 370.4 * 1.02 + 1 = 378.8 m. Low
    // and high are the padded box from above, so the reference may leave the route's own extent by
    // up to 2 NM.
    ASSERT_EQ(routegrid::FindPath(obstacles,
                                  {path.front(), path.back(), low, high, cell / 3.0, kClearance * 1.02 + 1.0},
                                  &reference),
              routegrid::SearchResult::Found);
    const double referenceLength = routegrid::PathLength(reference) / 1852.0;
    RecordProperty("route_nm", std::to_string(length));
    RecordProperty("reference_nm", std::to_string(referenceLength));
    RecordProperty("straight_nm", std::to_string(straight));
    std::cout << "route " << length << " NM, finer-grid reference " << referenceLength << " NM, straight "
              << straight << " NM, " << route.size() << " waypoints\n";
    // The bound is one-sided: the route may be up to 5 % longer than the reference, 23.1 NM
    // against 22 for example, and a shorter one passes.
    EXPECT_LT(length, referenceLength * 1.05);
}

TEST_F(RouteGenerationRealCellsTest, ImpossibleRequestsGiveTheirReason)
{
    std::vector<std::uint8_t> records;
    // On Homer Spit's drying flats.
    EXPECT_EQ(
        component.CreateRoute(59.60, -151.42, kachemak::kPortGrahamLat, kachemak::kPortGrahamLon, &records),
        kCRoutesStartBlocked);
    EXPECT_TRUE(records.empty());
    // The same point on the flats, now as the destination, must give the other reason: the caller
    // learns which end to move.
    EXPECT_EQ(component.CreateRoute(kachemak::kHomerLat, kachemak::kHomerLon, 59.60, -151.42, &records),
              kCRoutesEndBlocked);

    // A restriction line across the whole bay closes every passage.
    const auto at = [](double lon, double lat) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; };
    // The ring runs up the meridian 151.60 W and back, so it encloses no area and its edges alone
    // must block. The meridian lies between the harbours at 151.44 W and 151.98 W, and its
    // latitudes 59.30 to 59.90 take in both of them.
    ASSERT_EQ(component.AddRestriction({at(-151.60, 59.30), at(-151.60, 59.30), at(-151.60, 59.90),
                                        at(-151.60, 59.90), at(-151.60, 59.30)}),
              S_OK);
    EXPECT_EQ(component.CreateRoute(kachemak::kHomerLat, kachemak::kHomerLon, kachemak::kPortGrahamLat,
                                    kachemak::kPortGrahamLon, &records),
              kCRoutesNoPassage);
    EXPECT_TRUE(records.empty());
}

TEST_F(RouteGenerationRealCellsTest, CancelledRouteStops)
{
    // The flag is set before the call, so the result does not depend on how fast the search runs.
    std::atomic<bool> cancel{true};
    std::vector<std::uint8_t> records;
    EXPECT_EQ(component.CreateRoute(kachemak::kHomerLat, kachemak::kHomerLon, kachemak::kPortGrahamLat,
                                    kachemak::kPortGrahamLon, &records, &cancel),
              E_ABORT);
    EXPECT_TRUE(records.empty());
}

TEST_F(RouteGenerationRealCellsTest, PortsAndPassagesComeFromTheCells)
{
    const std::vector<CRoutesPortRow> ports = component.PortTable();
    ASSERT_FALSE(ports.empty());
    // A generic lambda, because it checks the order of both the port rows and the passage rows.
    const auto byName = [](const auto& a, const auto& b) { return a.name < b.name; };
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end(), byName));
    for (const char* name : {"Homer", "Port Graham", "Seldovia"}) {
        const auto port =
            std::find_if(ports.begin(), ports.end(), [&](const CRoutesPortRow& p) { return p.name == name; });
        // An assertion, since the iterator is dereferenced right after it.
        ASSERT_NE(port, ports.end()) << name;
        EXPECT_EQ(port->country, "US") << name;
        EXPECT_GE(port->maxDepth, 5.0) << name;
        // Bit 0 marks a port a route can end in; the request below confirms it by generating such
        // a route.
        EXPECT_EQ(port->flags & 1, 1) << name;
        // The port lies in water a route can end in.
        std::vector<std::uint8_t> records;
        EXPECT_EQ(component.CreateRoute(kachemak::kPortGrahamLat, kachemak::kPortGrahamLon,
                                        nrm2deg(port->position.lat), nrm2deg(port->position.lon), &records),
                  S_OK)
            << name;
    }
    // A place inland, with no charted water near it, is not a port a route can end in.
    const auto inland = std::find_if(ports.begin(), ports.end(),
                                     [](const CRoutesPortRow& p) { return p.name == "Old Iliamna"; });
    ASSERT_NE(inland, ports.end());
    // The inland place stays in the table, only with bit 0 clear, so users of the table have to
    // test the bit before routing to a port.
    EXPECT_EQ(inland->flags & 1, 0);
    const std::vector<CRoutesPassageRow> passages = component.PassageTable();
    // Asserted first, because the loop below would check nothing in an empty table.
    ASSERT_FALSE(passages.empty());
    EXPECT_TRUE(std::is_sorted(passages.begin(), passages.end(), byName));
    for (const CRoutesPassageRow& p : passages) {
        EXPECT_TRUE(IsPassageName(p.name)) << p.name;
        EXPECT_FALSE(p.closed) << p.name;
        EXPECT_FALSE(p.rings.empty()) << p.name;
    }
}

// Goes through the passages until one has a usable test point, then requests the same route with
// the passage open, closed and open again. Only that one passage is tested.
TEST_F(RouteGenerationRealCellsTest, ClosedPassageIsKeptOutOf)
{
    const std::vector<CRoutesPassageRow> passages = component.PassageTable();
    // A point of open water inside a passage that a route from Homer reaches while the passage is open.
    for (std::size_t row = 0; row < passages.size(); ++row) {
        const std::vector<GeoPoint>& outer = passages[row].rings.front();
        // Each passage gets its own plane, referenced at the first point of its outer ring, so the
        // distances stay local to it.
        const routegrid::LocalPlane plane(outer.front());
        std::vector<std::vector<routegrid::XY>> chains(1);
        routegrid::XY low{1e12, 1e12}, high{-1e12, -1e12};
        for (const GeoPoint& p : outer) {
            const routegrid::XY q = plane.ToXY(p);
            chains[0].push_back(q);
            low = {std::min(low.x, q.x), std::min(low.y, q.y)};
            high = {std::max(high.x, q.x), std::max(high.y, q.y)};
        }
        const routegrid::XY middle{(low.x + high.x) / 2, (low.y + high.y) / 2};
        // The middle of the bounding box can lie outside a curved passage, as with a horseshoe;
        // such a passage is passed over.
        if (!routegrid::InsideArea(chains, middle))
            continue;
        const GeoPoint inside = plane.ToGeo(middle);
        std::vector<std::uint8_t> records;
        // The point must be reachable while the passage is open. Otherwise a blocked end later
        // could come from shallow water or land and not from the closing.
        if (component.CreateRoute(kachemak::kHomerLat, kachemak::kHomerLon, nrm2deg(inside.lat),
                                  nrm2deg(inside.lon), &records) != S_OK)
            continue;
        // The row number is the index in PassageTable, so the table must not be reordered between
        // reading it and closing a row.
        ASSERT_EQ(component.SetPassageClosed(static_cast<std::int32_t>(row), true), S_OK);
        EXPECT_EQ(component.CreateRoute(kachemak::kHomerLat, kachemak::kHomerLon, nrm2deg(inside.lat),
                                        nrm2deg(inside.lon), &records),
                  kCRoutesEndBlocked)
            << passages[row].name;
        // Opening the passage again must bring the route back, which shows that closing leaves
        // nothing behind in the component.
        ASSERT_EQ(component.SetPassageClosed(static_cast<std::int32_t>(row), false), S_OK);
        EXPECT_EQ(component.CreateRoute(kachemak::kHomerLat, kachemak::kHomerLon, nrm2deg(inside.lat),
                                        nrm2deg(inside.lon), &records),
                  S_OK);
        return;
    }
    // Reached only when no passage qualified; without it the test would pass without having closed
    // any.
    FAIL() << "no passage of the cells is reached from Homer";
}

} // namespace
