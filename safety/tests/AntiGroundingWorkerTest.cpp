#include "safety/AntiGroundingWorker.h"
#include "chartengine/AntiGroundingData.h"
#include "safety/RouteResultMerge.h"
#include "safety/SafetyWorkers.h"

#include "chartengine/ThreadData.h"

#include "ChartDatabases.h"
#include "DemoDatabase.h"
#include "ViewHarness.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr double kPi = 3.14159265358979323846;

GeoPoint Deg(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

// One chart object the look-ahead must see: where it is, its class and its depth as the cell gives it.
struct Target {
    const char* name;
    double lon, lat;
    std::int32_t classCode;
    const char* depthText; // "" for a sounding group
    bool dangerous;        // shallower than the 10 m safety contour (5 m safety depth for soundings)
};

struct LookAheadResult {
    std::vector<TDangerObject> contour;
    std::vector<TDangerObject> classes;
    // The shared zone as published before the worker stopped (stopping clears it).
    std::size_t publishedEntries = 0;
    int publishedVertices = 0;
    double publishedContour = 0.0;
    bool publishedFailure = false;
};

// A view over `database` with own ship 0.3 NM from the target on a bearing of 200 degrees from it, heading
// towards it (course 20) or away from it (course 200) at 10 kn; look-ahead 300 s (0.83 NM), half-width
// 0.05 NM, safety contour 10 m, safety depth 5 m. Runs the worker until its first notification.
LookAheadResult LookAhead(IGeoDatabase* database, const Target& target, bool toward)
{
    LookAheadResult out;
    viewtest::ViewHarness h;
    GiveSafetyWorkers(h.view);
    EXPECT_TRUE(h.InitAndAttach());
    h.view.SetAttached(true);
    h.view.EndUpdate();
    EXPECT_EQ(h.view.AddDatabase({"Demo", database, nullptr, nullptr, true}), S_OK);
    h.view.PutDisplayParam(1, Variant::R4(10.0f));
    h.view.PutDisplayParam(7, Variant::R4(5.0f));
    h.view.PutDisplayParam(50, Variant::I4(0));
    h.view.PutDisplayParam(51, Variant::R8(0.0));
    h.view.PutDisplayParam(52, Variant::R8(0.0));
    const GeoPoint at = Deg(target.lon, target.lat);
    GeoPoint ship;
    DirPosComputation(&at, &ship, 200.0 * kPi / 180.0, 0.3, 0);
    // Starting leaves the half-width at 0 until the settings come.
    EXPECT_EQ(h.view.StartAntiGrounding(20), S_OK);
    EXPECT_EQ(h.view.SetAntiGroundingSettings(20, 300, 0.05, 0, 0.2, 0), S_OK);
    EXPECT_EQ(h.view.SetOwnShip(ship.lon, ship.lat, toward ? 20.0 : 200.0, 10.0, 1, 0.0), 0);
    const auto notified = [&] {
        const auto events = h.Events();
        return std::any_of(events.begin(), events.end(),
                           [](const viewtest::Event& e) { return e.code == 4; });
    };
    // The worker searches once the ship has moved since it started; nudge it by one engine unit (a few
    // millimetres) until the notification comes.
    for (int i = 0; i < 6000 && !notified(); ++i) {
        if (i % 20 == 19)
            h.view.SetOwnShip(ship.lon + (i / 20) % 2, ship.lat, toward ? 20.0 : 200.0, 10.0, 1, 0.0);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(notified()) << target.name;
    // The zone is published after the notification, once the list lock is given back.
    for (int i = 0; i < 500 && CountSharedDangerObjects() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        std::lock_guard lock(danger_cs);
        out.publishedEntries = MapAGNDData.EntryCount();
        out.publishedVertices = MapAGNDData.sharedZone.checkArea.count();
        out.publishedContour = MapAGNDData.sharedZone.safetyContour;
        out.publishedFailure = MapAGNDData.sharedZone.checkFailed;
    }
    // Stop; the lists stay, the shared zone is cleared.
    EXPECT_EQ(h.view.Command(MapView::kAntiGrounding, 0), S_OK);
    EXPECT_EQ(h.view.TakeDangerLists(&out.contour, &out.classes), S_OK);
    return out;
}

bool Listed(const std::vector<TDangerObject>& list, const Target& t)
{
    return std::any_of(list.begin(), list.end(), [&](const TDangerObject& d) {
        return d.classCode == t.classCode && d.depthText == t.depthText && !d.isContourResult &&
               (t.classCode != 129 || !d.soundingIndices.empty());
    });
}

class AntiGroundingWorkerTest : public cetest::DemoDatabaseSuite {
protected:
    void TearDown() override { ClearSharedDangerZone(); }
};

// The demo harbour's dangers (DemoChartPlaces.h): a dangerous wreck with 7.5 m over it and an obstruction
// with 4.8 m, both in depth area 10-20 m, and Merrow Bank's 3.2 m sounding.
const Target kDemoTargets[] = {
    {"wreck", demochart::kWreck.lon, demochart::kWreck.lat, 159, "7.5", true},
    {"obstruction", demochart::kObstruction.lon, demochart::kObstruction.lat, 86, "4.8", true},
    {"shoal sounding", demochart::kShoal.lon, demochart::kShoal.lat, 129, "", true},
};

TEST_F(AntiGroundingWorkerTest, FindsTheDangerAheadAndNotTheOneAstern)
{
    ASSERT_NE(Database(), nullptr);
    for (const Target& t : kDemoTargets) {
        const LookAheadResult ahead = LookAhead(Database(), t, true);
        EXPECT_TRUE(Listed(ahead.classes, t)) << t.name << " ahead";
        const LookAheadResult astern = LookAhead(Database(), t, false);
        EXPECT_FALSE(Listed(astern.classes, t)) << t.name << " astern";
    }
}

TEST_F(AntiGroundingWorkerTest, StartsAndStopsOnTheViewsCommands)
{
    ASSERT_NE(Database(), nullptr);
    viewtest::ViewHarness h;
    GiveSafetyWorkers(h.view);
    ASSERT_TRUE(h.InitAndAttach());
    h.view.SetAttached(true);
    h.view.EndUpdate();
    EXPECT_EQ(h.view.Command(MapView::kAntiGroundingInterval, 0), S_OK);
    EXPECT_EQ(h.view.StartAntiGrounding(50), S_OK);
    ASSERT_NE(h.view.AntiGroundingRecord(), nullptr);
    EXPECT_TRUE(h.view.AntiGroundingRecord()->IsRunning());
    EXPECT_EQ(h.view.SuspendAntiGrounding(), S_OK);
    EXPECT_EQ(h.view.AntiGroundingRecord()->waitInterval, -1);
    EXPECT_EQ(h.view.Command(MapView::kAntiGrounding, 0), S_OK);
    EXPECT_FALSE(h.view.AntiGroundingRecord()->IsRunning());
    EXPECT_EQ(h.view.Command(5, 1), E_INVALIDARG);
}

TEST_F(AntiGroundingWorkerTest, TheShoalIsASafetyContourFindingAndTheZoneIsPublished)
{
    ASSERT_NE(Database(), nullptr);
    const LookAheadResult r = LookAhead(Database(), kDemoTargets[2], true);
    // Merrow Bank lies in depth area 2-5 m, shallower than the safety contour.
    EXPECT_TRUE(std::any_of(r.contour.begin(), r.contour.end(), [](const TDangerObject& d) {
        return d.classCode == 42 && d.depthText == "2 to 5" && d.isContourResult && d.isArea &&
               d.databaseName == "Demo" && d.leg == -1;
    }));
    for (const TDangerObject& d : r.classes)
        EXPECT_NE(d.classCode, kCheckFailureClass);
    EXPECT_GT(r.publishedEntries, 0u);
    EXPECT_EQ(r.publishedVertices, 5);
    EXPECT_EQ(r.publishedContour, 10.0);
    EXPECT_FALSE(r.publishedFailure);
    EXPECT_EQ(CountSharedDangerObjects(), 0u);
}

// Nothing found where no chart is, which is no sign of safe water: heading out across the approach cell's
// east edge (10.76 E) the look-ahead lists that no chart covers part of its area; astern, over the cell, not.
TEST_F(AntiGroundingWorkerTest, AnAreaReachingBeyondTheChartsSaysSo)
{
    ASSERT_NE(Database(), nullptr);
    const Target edge{"beyond the east edge", 10.758, 58.90, kNoChartClass, "", true};
    const auto uncharted = [](const std::vector<TDangerObject>& list) {
        return std::count_if(list.begin(), list.end(), [](const TDangerObject& d) {
            return d.classCode == kNoChartClass && d.objectId == NoChartMarker() && !d.isContourResult &&
                   d.leg == -1;
        });
    };
    const LookAheadResult ahead = LookAhead(Database(), edge, true);
    EXPECT_EQ(uncharted(ahead.classes), 1);
    EXPECT_EQ(uncharted(ahead.contour), 0);
    const LookAheadResult astern = LookAhead(Database(), edge, false);
    EXPECT_EQ(uncharted(astern.classes), 0);
}

TEST(LookAheadArea, AtRestReachesTheMinimumSpeedAhead)
{
    TGeoPolygone area;
    const GeoPoint ship = Deg(10.66, 58.9);
    BuildLookAheadArea(ship, 90.0, 0.0, 0.2, 300.0, 0.1, &area);
    ASSERT_EQ(area.count(), 5);
    EXPECT_EQ(area.points[0], area.points[4]);
    double d = 0.0, az = 0.0;
    InvPosComputation(&area.points[1], &area.points[2], &d, &az, 0);
    EXPECT_NEAR(d, 0.2 * 300 / 3600, 1e-4); // 0.0167 NM ahead of the abeam line
    InvPosComputation(&area.points[0], &area.points[1], &d, &az, 0);
    EXPECT_NEAR(d, 0.2, 1e-4);
    // Without width the area is a line along the course.
    BuildLookAheadArea(ship, 0.0, 10.0, 0.2, 360.0, 0.0, &area);
    EXPECT_EQ(area.points[0], area.points[1]);
    InvPosComputation(&area.points[1], &area.points[2], &d, &az, 0);
    EXPECT_NEAR(d, 1.0, 1e-4);
}

// Wrecks of the shared cell US4MD81M (Chesapeake Bay), positions and depths as the cell gives them.
TEST(AntiGroundingWorkerReal, FindsTheShallowWreckOfUS4MD81MAheadOnly)
{
    CORVI_REQUIRE_SHARED(cell, "enc/US4MD81M/US4MD81M.000");
    chartdb::TestDatabase db("Noaa", {QFileInfo(cell).absolutePath()});
    ASSERT_NE(db.Get(), nullptr);
    const Target targets[] = {
        {"wreck, 8.2 m", -76.4484802, 38.7945628, 159, "8.2", true},
        {"wreck, 9.8 m", -76.4281725, 38.6691408, 159, "9.8", true},
        {"wreck, 20.1 m", -76.4309793, 38.777817, 159, "20.1", false},
        {"wreck, 11.5 m", -76.4578897, 38.7458344, 159, "11.5", false},
    };
    for (const Target& t : targets) {
        EXPECT_EQ(Listed(LookAhead(db.Get(), t, true).classes, t), t.dangerous) << t.name << " ahead";
        EXPECT_FALSE(Listed(LookAhead(db.Get(), t, false).classes, t)) << t.name << " astern";
    }
    ClearSharedDangerZone();
}

} // namespace
