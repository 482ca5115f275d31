// The route check worker of the main chart view: areas of the primary or secondary route are searched in
// the view's databases and the dangers come back per leg and piece, in the order of the alerts window.
#include "safety/RouteCheckWorker.h"
#include "safety/RouteCheckStart.h"

#include "chartengine/MapManagerLink.h"
#include "chartengine/ThreadData.h"
#include "engine/store/ObjectId.h"
#include "routes/RouteComputation.h"
#include "routes/tests/RouteTestSupport.h"
#include "safety/RouteCheckLegs.h"
#include "safety/RouteResultMerge.h"
#include "safety/SafetyWorkers.h"

#include "ChartDatabases.h"
#include "DemoDatabase.h"
#include "ViewHarness.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <tuple>

namespace {

using routetest::MakeRoute;
using routetest::Waypoint;

struct CheckResult {
    bool finished = false;
    int contourCount = -1, dangerCount = -1; // as event 5 told them
    std::vector<TDangerObject> contour, dangers;
    RouteZoneMap legs; // the per-leg map of the checked route
};

int FinishedEvents(viewtest::ViewHarness& h)
{
    const auto events = h.Events();
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [](const viewtest::Event& e) { return e.code == 5; }));
}

// Serves the GUI thread until the n-th completion event.
bool WaitForCheck(viewtest::ViewHarness& h, int n)
{
    for (int i = 0; i < 12000 && FinishedEvents(h) < n; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return FinishedEvents(h) >= n;
}

// Checks `route` (made the current route) and takes what the view holds afterwards.
CheckResult Check(viewtest::ViewHarness& h, R_typ& route)
{
    CheckResult out;
    const int before = FinishedEvents(h);
    CurrentRoute = &route;
    RouteCheckStartState start;
    EXPECT_TRUE(CheckRoute(&h.view, start));
    EXPECT_EQ(route.checkState, kRouteCheckRunning);
    out.finished = WaitForCheck(h, before + 1);
    for (const viewtest::Event& e : h.Events())
        if (e.code == 5)
            out.contourCount = e.value;
    EXPECT_EQ(h.view.TakeRouteCheckResults(&out.contour, &out.dangers), 0);
    {
        std::lock_guard lock(*h.view.RouteResultsLock());
        const RouteCheckResults& r = h.view.RouteResults();
        out.legs = &route == &PrimaryRoute ? r.route1 : r.route2;
    }
    route.checkState = 0;
    return out;
}

// A bound view over the database with the given safety contour (and half of it as safety depth).
void SetUpView(viewtest::ViewHarness& h, IGeoDatabase* database, float safetyContour)
{
    GiveSafetyWorkers(h.view);
    ASSERT_TRUE(h.InitAndAttach());
    h.Bind(database);
    h.view.PutDisplayParam(1, Variant::R4(safetyContour));
    h.view.PutDisplayParam(7, Variant::R4(safetyContour / 2));
    h.view.PutDisplayParam(50, Variant::I4(0));
    h.view.PutDisplayParam(51, Variant::R8(0.0));
    h.view.PutDisplayParam(52, Variant::R8(0.0));
}

// The chart object a record names: feature number and subdivision of the cell's FOID.
struct Foid {
    std::uint32_t fidn = 0;
    std::uint16_t fids = 0;
    friend auto operator<=>(const Foid&, const Foid&) = default;
};
Foid FoidOf(const GUID& id)
{
    std::uint8_t b[16];
    std::memcpy(b, &id, 16);
    Foid f;
    f.fidn =
        static_cast<std::uint32_t>(b[2] | b[3] << 8 | b[4] << 16 | static_cast<std::uint32_t>(b[5]) << 24);
    f.fids = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    return f;
}

class RouteCheckWorkerTest : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
    }
    void TearDown() override
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
    }
};

} // namespace

namespace {

// The alerts window's order, written out: leg, piece, contour results first, areas first, then the
// identifier's four parts as unsigned numbers.
auto LegOrderKey(const TDangerObject& d)
{
    return std::make_tuple(
        d.leg, d.piece, !d.isContourResult, !d.isArea, d.objectId.Data1, d.objectId.Data2, d.objectId.Data3,
        std::vector<std::uint8_t>(std::begin(d.objectId.Data4), std::end(d.objectId.Data4)));
}

void ExpectLegOrder(const std::vector<TDangerObject>& list, const char* which)
{
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(LegOrderKey(list[i - 1]), LegOrderKey(list[i])) << which << " record " << i;
}

// One chart object expected in one check area.
struct Expected {
    int leg, piece;
    bool contour; // in the contour list, else in the danger list
    std::int32_t classCode;
    std::uint32_t fidn;
    std::uint16_t fids;
    const char* depthText;
    const char* what;
};

using Row = std::tuple<int, int, bool, std::int32_t, Foid, std::string>;

Row RowOf(const Expected& e)
{
    return {e.leg, e.piece, e.contour, e.classCode, Foid{e.fidn, e.fids}, e.depthText};
}
Row RowOf(const TDangerObject& d)
{
    return {d.leg, d.piece, d.isContourResult, d.classCode, FoidOf(d.objectId), d.depthText};
}

} // namespace

// US4MD81M (Chesapeake Bay), safety contour 3 m, lane 0.05 NM. Leg 0 runs east along 38.7606 N across the
// charted shoal at 76.41 W (depth area 1.8 to 3.6 m in 18 m water), ending clear of the shallows; leg 1 runs
// ENE across the shallows and the island at 76.39 to 76.36 W and over the wreck with 2.1 m at
// 76.338929 W 38.781521 N. Worked out from the cell with GDAL (OGR SQLite dialect, spatialite
// ST_Intersects of the check areas with the cell's objects): depth areas and dredged areas with DRVAL1 below
// 3 m, depth contours below 3 m, land, shoreline constructions, wrecks, obstructions and rocks with VALSOU
// below 3 m or unknown, soundings below 3 m, and special areas whose outline the area crosses. The caution
// area 728153143 holds the whole turn area at waypoint 1, so that area reports nothing.
const Expected kChesapeakeDangers[] = {
    {0, 1, true, 42, 304079455, 9999, "1.8 to 3.6", "the shoal"},
    {0, 1, false, 27, 728153143, 7320, "", "caution area entered"},
    {1, 1, true, 42, 486662494, 7320, "0 to 1.8", "drying edge"},
    {1, 1, true, 42, 743530877, 2038, "1.8 to 3.6", "shallows round the island"},
    {1, 1, true, 42, 32649470, 50, "0 to 1.8", "drying edge east"},
    {1, 1, true, 43, 94633020, 3339, "1.8", "1.8 m contour"},
    {1, 1, true, 43, 32656101, 50, "1.8", "1.8 m contour east"},
    {1, 1, true, 71, 32653491, 50, "", "island"},
    {1, 1, true, 71, 22360216, 50, "", "land"},
    {1, 1, true, 122, 576613343, 7320, "", "shoreline construction on the island"},
    {1, 1, false, 159, 32545987, 50, "2.1", "wreck"},
    {1, 1, false, 27, 728153143, 7320, "", "caution area left"},
    {1, 1, false, 129, 2314905719u, 43509, "", "sounding of 2.7 m"},
};

TEST(RouteCheckWorkerReal, ARouteAcrossShoalLandAndWreckGetsExactlyThoseDangersAndInDeepWaterNone)
{
    CORVI_REQUIRE_SHARED(chesapeake, "enc/US4MD81M/US4MD81M.000");
    CORVI_REQUIRE_SHARED(cookInlet, "enc/US3AK12M_ENC_ROOT/US3AK12M/US3AK12M.000");
    chartdb::TestDatabase db("Noaa",
                             {QFileInfo(chesapeake).absolutePath(), QFileInfo(cookInlet).absolutePath()});
    ASSERT_NE(db.Get(), nullptr);
    viewtest::ViewHarness h;
    SetUpView(h, db.Get(), 3.0f);

    const std::vector<Waypoint> route = {{38.7606, -76.445}, {38.7606, -76.4035}, {38.783613, -76.332472}};
    MakeRoute(PrimaryRoute, route, 100, 5, 20);
    ComputeRouteGeometry(PrimaryRoute);
    const CheckResult r = Check(h, PrimaryRoute);
    ASSERT_TRUE(r.finished);

    std::multiset<Row> expected, got;
    for (const Expected& e : kChesapeakeDangers)
        expected.insert(RowOf(e));
    for (const TDangerObject& d : r.contour)
        got.insert(RowOf(d));
    for (const TDangerObject& d : r.dangers)
        got.insert(RowOf(d));
    EXPECT_EQ(got, expected);
    for (const Expected& e : kChesapeakeDangers)
        EXPECT_EQ(got.count(RowOf(e)), 1u) << e.what;

    EXPECT_EQ(r.contour.size(), 9u);
    EXPECT_EQ(r.dangers.size(), 4u);
    EXPECT_EQ(r.contourCount, 9);
    ExpectLegOrder(r.contour, "contour");
    ExpectLegOrder(r.dangers, "danger");
    for (const TDangerObject& d : r.contour) {
        EXPECT_TRUE(d.isContourResult);
        EXPECT_EQ(d.databaseName, "Noaa");
        EXPECT_EQ(ce::CellNameOf(d.objectId), "US4MD81M");
        EXPECT_FALSE(d.isTurn);
    }
    for (const TDangerObject& d : r.dangers) {
        EXPECT_FALSE(d.isContourResult);
        if (d.classCode == 129) {
            EXPECT_EQ(d.soundingIndices.size(), 1u); // the one sounding shallower than 3 m in the area
        }

        // The per-leg map: the straight piece of each leg; the turn area found nothing.
        ASSERT_EQ(r.legs.size(), 2u);
    }
    for (int leg : {0, 1}) {
        ASSERT_EQ(r.legs.count(leg), 1u);
        const auto& pieces = r.legs.at(leg);
        ASSERT_EQ(pieces.size(), 1u) << leg;
        ASSERT_EQ(pieces.count(1), 1u) << leg;
        const ZoneDangerObjects& zone = *pieces.at(1);
        EXPECT_EQ(zone.safetyContour, 3.0);
        EXPECT_DOUBLE_EQ(zone.halfWidth, 0.05);
        EXPECT_EQ(zone.checkArea.count(), 5);
        EXPECT_FALSE(zone.checkFailed);
        EXPECT_EQ(zone.dataSetIterators.size(), 1u);
        const std::size_t entries = leg == 0 ? 2u : 11u;
        EXPECT_EQ(zone.EntryCount(), entries) << leg;
    }

    // The same legs moved to the middle of Cook Inlet (US3AK12M), in deep water: nothing at all.
    std::vector<Waypoint> moved = route;
    for (Waypoint& w : moved) {
        w.lat += 59.75 - 38.7606;
        w.lon += -152.10 + 76.445;
    }
    MakeRoute(PrimaryRoute, moved, 100, 5, 20);
    ComputeRouteGeometry(PrimaryRoute);
    const CheckResult deep = Check(h, PrimaryRoute);
    ASSERT_TRUE(deep.finished);
    EXPECT_TRUE(deep.contour.empty());
    EXPECT_TRUE(deep.dangers.empty());
    EXPECT_TRUE(deep.legs.empty());
    EXPECT_EQ(deep.contourCount, 0);
}

// A route north across the cable area off Tilghman Island (US4MD81M, 38.766 to 38.769 N at 76.35 W) in
// water deeper than the safety contour: the cable area comes back as a danger-class object, not as a
// safety-contour finding.
// A cable area is neither a danger class nor a safety-contour finding: it is not listed.
TEST(RouteCheckWorkerReal, ARouteAcrossACableAreaListsNoRowForIt)
{
    CORVI_REQUIRE_SHARED(chesapeake, "enc/US4MD81M/US4MD81M.000");
    chartdb::TestDatabase db("Noaa", {QFileInfo(chesapeake).absolutePath()});
    ASSERT_NE(db.Get(), nullptr);
    viewtest::ViewHarness h;
    SetUpView(h, db.Get(), 1.0f);
    MakeRoute(PrimaryRoute, {{38.760, -76.35}, {38.775, -76.35}}, 100, 5, 20);
    ComputeRouteGeometry(PrimaryRoute);
    const CheckResult r = Check(h, PrimaryRoute);
    ASSERT_TRUE(r.finished);
    const auto cableArea = [](const TDangerObject& d) { return d.classCode == 20; };
    EXPECT_EQ(std::count_if(r.dangers.begin(), r.dangers.end(), cableArea), 0);
    EXPECT_EQ(std::count_if(r.contour.begin(), r.contour.end(), cableArea), 0);
    ClearRoute(PrimaryRoute);
}

namespace {

// A short east-going route over the demo harbour's wreck (7.5 m, safety contour 10 m).
void RouteOverTheWreck(R_typ& route)
{
    const double lat = demochart::kWreck.lat, lon = demochart::kWreck.lon;
    MakeRoute(route, {{lat, lon - 0.004}, {lat, lon + 0.004}}, 100, 5, 20);
    ComputeRouteGeometry(route);
}

bool HasWreck(const CheckResult& r)
{
    return std::any_of(r.dangers.begin(), r.dangers.end(), [](const TDangerObject& d) {
        return d.classCode == 159 && d.depthText == "7.5" && d.leg == 0 && d.piece == 1;
    });
}

} // namespace

TEST_F(RouteCheckWorkerTest, EmptyCheckAreasPublishAnEmptyResultAndEmptyTheRoutesMap)
{
    ASSERT_NE(Database(), nullptr);
    viewtest::ViewHarness h;
    SetUpView(h, Database(), 10.0f);
    RouteOverTheWreck(PrimaryRoute);
    CheckResult first = Check(h, PrimaryRoute);
    ASSERT_TRUE(first.finished);
    EXPECT_TRUE(HasWreck(first));
    EXPECT_EQ(first.legs.size(), 1u);

    // Outside every chart nothing is found, which is no clear result: each area says that no chart
    // covers it (leg 0's straight piece, leg 1's turn and straight piece).
    struct Case {
        const char* name;
        std::vector<Waypoint> points;
        std::vector<std::pair<int, int>> uncharted; // leg, piece
    };
    const Case cases[] = {
        {"one waypoint", {{demochart::kWreck.lat, demochart::kWreck.lon}}, {}},
        {"outside every chart", {{10.0, -30.0}, {10.1, -30.0}, {10.1, -29.9}}, {{0, 1}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        MakeRoute(PrimaryRoute, c.points, 100, 5, 20);
        ComputeRouteGeometry(PrimaryRoute);
        const CheckResult r = Check(h, PrimaryRoute);
        ASSERT_TRUE(r.finished) << c.name;
        EXPECT_EQ(r.contourCount, 0) << c.name;
        EXPECT_TRUE(r.contour.empty()) << c.name;
        std::vector<std::pair<int, int>> uncharted;
        for (const TDangerObject& d : r.dangers) {
            EXPECT_EQ(d.classCode, kNoChartClass) << c.name;
            EXPECT_EQ(d.objectId, NoChartMarker()) << c.name;
            uncharted.emplace_back(d.leg, d.piece);
        }
        EXPECT_EQ(uncharted, c.uncharted) << c.name;
        EXPECT_TRUE(r.legs.empty()) << c.name;
    }
    EXPECT_EQ(h.view.Manager()->routeCheckBusy.load(), 0);
}

TEST_F(RouteCheckWorkerTest, OneRouteIsCheckedAtATimeAndEachKeepsItsOwnMap)
{
    ASSERT_NE(Database(), nullptr);
    viewtest::ViewHarness h;
    SetUpView(h, Database(), 10.0f);
    RouteOverTheWreck(SecondaryRoute);
    RouteOverTheWreck(PrimaryRoute);
    RouteCheckStartState start;

    // While the primary route's check runs, the secondary route's request waits.
    PrimaryRoute.checkState = kRouteCheckRunning;
    CurrentRoute = &SecondaryRoute;
    EXPECT_FALSE(CheckRoute(&h.view, start));
    EXPECT_EQ(SecondaryRoute.checkState, kRouteCheckWaiting);
    PrimaryRoute.checkState = 0;
    SecondaryRoute.checkState = 0;
    // A route without id is not checked.
    R_typ blank;
    ClearRoute(blank);
    CurrentRoute = &blank;
    EXPECT_FALSE(CheckRoute(&h.view, start));
    EXPECT_EQ(blank.checkState, 0);

    const CheckResult second = Check(h, SecondaryRoute);
    ASSERT_TRUE(second.finished);
    EXPECT_TRUE(HasWreck(second));
    {
        std::lock_guard lock(*h.view.RouteResultsLock());
        EXPECT_TRUE(h.view.RouteResults().route1.empty());
        EXPECT_EQ(h.view.RouteResults().route2.size(), 1u);
    }
    // The route slots swap, and the shown route's results are cleared.
    h.view.SwapRouteCheckResults();
    {
        std::lock_guard lock(*h.view.RouteResultsLock());
        EXPECT_EQ(h.view.RouteResults().route1.size(), 1u);
        EXPECT_TRUE(h.view.RouteResults().route2.empty());
    }
    h.view.SetShownRouteCheck(0);
    EXPECT_EQ(h.view.ShownRouteCheck(), 1);
    h.view.ClearRouteCheckResults(0);
    {
        std::lock_guard lock(*h.view.RouteResultsLock());
        EXPECT_TRUE(h.view.RouteResults().route1.empty());
    }
}

TEST_F(RouteCheckWorkerTest, NonEncDatabasesAreLeftOutWhileTheOperatorSaysSo)
{
    ASSERT_NE(Database(), nullptr);
    viewtest::ViewHarness h;
    GiveSafetyWorkers(h.view);
    ASSERT_TRUE(h.InitAndAttach());
    h.Bind(nullptr);
    ASSERT_EQ(h.view.AddDatabase({"World", Database(), nullptr, nullptr, false}), S_OK);
    h.view.PutDisplayParam(1, Variant::R4(10.0f));
    h.view.PutDisplayParam(50, Variant::I4(0));
    h.view.PutDisplayParam(51, Variant::R8(0.0));
    h.view.PutDisplayParam(52, Variant::R8(0.0));
    RouteOverTheWreck(PrimaryRoute);
    for (std::uint8_t skip : {1, 0}) {
        ASSERT_EQ(h.view.SetAntiGroundingSettings(20, 300, 0.05, 0, 0.2, skip), S_OK);
        const CheckResult r = Check(h, PrimaryRoute);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(HasWreck(r), skip == 0) << int(skip);
    }
}

TEST_F(RouteCheckWorkerTest, AStoppedBatchIsAbandonedBeforeItsFirstArea)
{
    ASSERT_NE(Database(), nullptr);
    viewtest::ViewHarness h;
    SetUpView(h, Database(), 10.0f);
    RouteOverTheWreck(PrimaryRoute);
    std::vector<TRouteCheckLeg> areas;
    BuildRouteCheckAreas(PrimaryRoute, [&](const TRouteCheckLeg& leg) { areas.push_back(leg); });
    ASSERT_FALSE(areas.empty());
    RouteCheckEngine engine;
    ASSERT_TRUE(CreateRouteCheckEngine(&engine));
    ASSERT_TRUE(SetUpRouteCheckEngine(&h.view, engine));

    RouteZoneMap map;
    const std::atomic<std::uint8_t> stopped{0};
    EXPECT_FALSE(RunRouteCheckBatch(&h.view, engine, areas, stopped, &map));
    EXPECT_TRUE(map.empty());
    std::vector<TDangerObject> contour, dangers;
    EXPECT_EQ(h.view.TakeRouteCheckResults(&contour, &dangers), 0);
    EXPECT_TRUE(contour.empty() && dangers.empty());

    // Running, the same areas find the wreck.
    h.view.RouteCheckRecord()->parameters[1] = Variant::I4(-1);
    const std::atomic<std::uint8_t> running{1};
    EXPECT_TRUE(RunRouteCheckBatch(&h.view, engine, areas, running, &map));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(h.view.TakeRouteCheckResults(&contour, &dangers), 0);
    CheckResult r;
    r.dangers = dangers;
    EXPECT_TRUE(HasWreck(r));
    // The lists went through the record's exchange slots: the packed references are gone, the leg stays.
    const CThreadData* record = h.view.RouteCheckRecord();
    EXPECT_FALSE(record->parameters[0].IsArray());
    EXPECT_EQ(record->parameters[1].lVal, areas.back().leg);
}
