// The stored points of a route edited on the chart: waypoints inserted and removed with their notes, the
// index lines of the legs and the extra points' references following them; gaps in the numbers repaired.
#include "userdb/tests/UserDbFixture.h"

#include "platform/geodesy/cmgbase.h"
#include "state/RouteRecords.h"
#include "state/SetupParameters.h"
#include "userdb/RoutePointStore.h"

#include <set>

namespace {

// Checks the stored side of editing a route, where a change to one waypoint must reach several
// kinds of record. Points carry numbers, notes are kept by route and number, index lines name a
// leg counted from 0, and extra points from 501 on name a waypoint. The tests store a small route,
// insert, remove or repair points, and read every kind back through the same store. The last two
// tests cover the record of the route itself, when it is created and when its count or time
// changes.
constexpr std::int32_t kRoute = 42;

// The helpers write straight to the record files, so the functions under test meet data they did
// not make themselves. Their route argument lets one test keep several routes apart in the same
// store.
class RoutePointStoreTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        // The store has to be open before the record can be added. Route 42 starts with an object
        // record but no points; each test adds those it needs.
        UserDbFixture::SetUp();
        Open();
        const UserObjectRecord object = Object(kObjRoute, kRoute, 0, 0);
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &object), kIsamOk);
    }
    // Waypoints 1..n at longitudes 10.0, 10.1, ... with a note each naming its place.
    static void StoreWaypoints(int n, std::int32_t route = kRoute)
    {
        for (int i = 1; i <= n; ++i) {
            // Waypoint 3, for example, lies at 10.0 + 0.1 * 2 = 10.2 degrees, so a point can be
            // recognised by its longitude after it has been renumbered.
            ObjectPointRecord p = Point(route, static_cast<std::uint16_t>(i), DegreesToFileUnits(59.0),
                                        DegreesToFileUnits(10.0 + 0.1 * (i - 1)));
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
            DbObj.SaveObjectNotes(route, i, "at " + std::to_string(i));
        }
    }
    // An index line is an object of its own that keeps the route's id in its time field and the
    // leg in its type field. Leg 0 runs from waypoint 1 to waypoint 2, so leg n starts at waypoint
    // n + 1.
    static void StoreIndexLine(std::int32_t id, int leg, std::int32_t route = kRoute)
    {
        UserObjectRecord line = Object(kObjWaypointMark, id, id, id);
        line.time = static_cast<std::uint32_t>(route);
        line.type = static_cast<std::uint16_t>(leg);
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &line), kIsamOk);
    }
    // The cog field of an extra point holds the number of the waypoint it belongs to, counted from
    // 1, unlike the leg of an index line. The position stays 0 because these tests look only at
    // numbers and references.
    static void StoreExtraPoint(int number, int leg, std::int32_t route = kRoute)
    {
        ObjectPointRecord p = Point(route, static_cast<std::uint16_t>(number), 0, 0);
        p.cog = static_cast<std::uint16_t>(leg);
        ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
    }
    // Gives -1 when the index line is no longer stored, which is how the tests recognise a deleted
    // one.
    static int IndexLineLeg(std::int32_t id)
    {
        UserObjectRecord r{};
        return DbObj.ReadObject(kObjWaypointMark, id, &r) ? r.type : -1;
    }
    static int ExtraPointLeg(int number, std::int32_t route = kRoute)
    {
        for (const ObjectPointRecord& p : Points(route))
            if (p.number == number)
                return p.cog;
        return -1;
    }
};

TEST_F(RoutePointStoreTest, AnInsertMovesTheLaterPointsTheirNotesIndexLinesAndExtraPoints)
{
    StoreWaypoints(4);
    StoreIndexLine(9001, 0);
    StoreIndexLine(9002, 1); // the leg that is split
    StoreIndexLine(9003, 2);
    StoreExtraPoint(501, 1);
    StoreExtraPoint(502, 3);
    // GeoPoint takes the longitude first, then the latitude.
    const GeoPoint at{deg2nrm(10.05), deg2nrm(59.1)};
    // The 2 is the waypoint after which the new one goes, so it becomes number 3 and the old 3 and
    // 4 become 4 and 5. The final 1 is the leg type, found again in the low byte of windDirection.
    InsertRoutePoint(kRoute, 2, at, 1);

    EXPECT_EQ(PointNumbers(kRoute), (std::vector<int>{1, 2, 3, 4, 5, 501, 502}));
    const std::vector<ObjectPointRecord> points = Points(kRoute);
    // The unary plus hands the macro a copy of the field's value, not the field itself.
    EXPECT_NEAR(+points[2].lat, DegreesToFileUnits(59.1), 1);
    EXPECT_EQ(points[2].windDirection & 0xFF, 1);
    EXPECT_EQ(+points[3].lon, DegreesToFileUnits(10.2)) << "the old third waypoint is now the fourth";
    EXPECT_EQ(DbObj.ReadObjectNotes(kRoute, 4), "at 3");
    // The new waypoint must start without a note; "at 3" left here would mean the note had been
    // copied and not moved.
    EXPECT_EQ(DbObj.ReadObjectNotes(kRoute, 3), "");
    // Leg 0 lies before the new point and stays. Leg 1, from waypoint 2 to 3, no longer exists as
    // one leg, so its line is deleted. Leg 2 becomes leg 3.
    EXPECT_EQ(IndexLineLeg(9001), 0);
    EXPECT_EQ(IndexLineLeg(9002), -1);
    EXPECT_EQ(IndexLineLeg(9003), 3);
    // The reference to waypoint 1 lies before the insertion and stays, while the one to waypoint 3
    // follows it to 4.
    EXPECT_EQ(ExtraPointLeg(501), 1);
    EXPECT_EQ(ExtraPointLeg(502), 4);
}

TEST_F(RoutePointStoreTest, InsertAfterTheLastPointMovesNothing)
{
    StoreWaypoints(3);
    StoreIndexLine(9001, 1);
    // With three waypoints the new one becomes number 4. No leg is split, so even the line of the
    // last leg, leg 1 from waypoint 2 to 3, is kept.
    InsertRoutePoint(kRoute, 3, GeoPoint{deg2nrm(10.5), deg2nrm(59.0)}, 0);
    EXPECT_EQ(PointNumbers(kRoute), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(IndexLineLeg(9001), 1);
    EXPECT_EQ(DbObj.ReadObjectNotes(kRoute, 3), "at 3");
}

TEST_F(RoutePointStoreTest, ARemovalTakesTheTwoLegsThatMetThereAndMovesTheRestDown)
{
    // Removing waypoint 3 of 5 takes legs 1 and 2, which met there, and leg 3 becomes leg 2. At
    // either end only one leg is lost: leg 0 with waypoint 1, leg 3 with waypoint 5.
    const struct {
        int removed;
        std::vector<int> legsKept; // legs of index lines 9000 + leg 0..3 after the removal, -1 deleted
        std::vector<std::string> notes;
    } cases[] = {
        {1, {-1, 0, 1, 2}, {"at 2", "at 3", "at 4", "at 5"}},
        {3, {0, -1, -1, 2}, {"at 1", "at 2", "at 4", "at 5"}},
        {5, {0, 1, 2, -1}, {"at 1", "at 2", "at 3", "at 4"}},
    };
    for (const auto& c : cases) {
        // Each case gets its own route, 201, 203 or 205, and index line ids made from it, 2010 to
        // 2013 for the first, so that leftovers of one case cannot be taken for results of
        // another.
        const std::int32_t route = 200 + c.removed;
        StoreWaypoints(5, route);
        for (int leg = 0; leg < 4; ++leg)
            StoreIndexLine(route * 10 + leg, leg, route);
        StoreExtraPoint(501, c.removed - 1, route);
        RemoveRoutePoint(route, c.removed);
        EXPECT_EQ(PointNumbers(route), (std::vector<int>{1, 2, 3, 4})) << c.removed;
        for (int leg = 0; leg < 4; ++leg)
            EXPECT_EQ(IndexLineLeg(route * 10 + leg), c.legsKept[static_cast<std::size_t>(leg)])
                << "removed " << c.removed << " leg " << leg;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(DbObj.ReadObjectNotes(route, n), c.notes[static_cast<std::size_t>(n - 1)]) << c.removed;
        // The notes have moved down by one, so nothing may remain under the last old number.
        EXPECT_EQ(DbObj.ReadObjectNotes(route, 5), "");
        EXPECT_EQ(ExtraPointLeg(501, route), -1) << "the extra point of the removed waypoint goes";
    }
}

TEST_F(RoutePointStoreTest, GapsInTheNumbersAreClosedAndTheFirstRepairReported)
{
    // Waypoints and extra points are closed up as two separate runs, the second starting at 501.
    // The result is the first number given out anew: in the first row 4 becomes 3, which gives 3.
    // It is 0 when the numbers had no gap.
    const struct {
        std::vector<int> stored;
        std::vector<int> repaired;
        int first;
    } cases[] = {
        {{1, 2, 4, 5, 501, 503}, {1, 2, 3, 4, 501, 502}, 3},
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{2, 3, 502}, {1, 2, 501}, 1},
    };
    std::int32_t id = 100;
    for (const auto& c : cases) {
        ++id;
        for (int n : c.stored) {
            ObjectPointRecord p = Point(id, static_cast<std::uint16_t>(n), 0, 0);
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
        EXPECT_EQ(RepairRoutePointNumbers(id), c.first);
        EXPECT_EQ(PointNumbers(id), c.repaired);
    }
}

// Any number of new routes may start where others start: each is stored as a route (type 2), its start
// moved east by the smallest step; its first point carries the turn radius and the safety contour it was
// drawn with (+100 without the non-ENC check).
TEST_F(RoutePointStoreTest, ANewRouteStartsWhereAnotherStarts)
{
    const GeoPoint start{deg2nrm(10.0), deg2nrm(59.0)};
    // SetupParameters is shared state, so the old values are kept here and put back at the end.
    const TSetupParameters saved = SetupParameters;
    SetupParameters.safety = 12;
    SetupParameters.ag_world = false;
    std::set<std::int32_t> ids;
    for (int i = 0; i < 12; ++i) {
        R_typ route;
        route.defaultTurnRadius = 35;
        // Adding point 1 to a fresh R_typ creates the route record as well and returns the new id;
        // 0 would mean that nothing was stored.
        const std::int32_t id = AddRoutePoint(route, 1, start, 0);
        ASSERT_NE(id, 0) << i;
        ids.insert(id);
        EXPECT_EQ(PointNumbers(id), (std::vector<int>{1}));
        UserObjectRecord r{};
        ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &r));
        const int type = r.type;
        const std::int32_t lat = r.firstLat, lon = r.firstLon;
        EXPECT_EQ(type, 2);
        EXPECT_EQ(lat, EngineToFileUnits(start.lat));
        // The first route lies exactly on the start, the twelfth 11 file units east of it. The
        // latitude is never moved.
        EXPECT_EQ(lon, EngineToFileUnits(start.lon) + i);
        const ObjectPointRecord p = Points(id).front();
        // In a route's first point, depth holds the turn radius and cog the safety contour. With a
        // contour of 12 and ag_world off, cog is 12 + 100 = 112.
        const int radius = p.depth, depth = p.cog;
        EXPECT_EQ(radius, 35);
        EXPECT_EQ(depth, 112);
    }
    // A set drops duplicates, so a size of 12 proves that no id was given twice.
    EXPECT_EQ(ids.size(), 12u);
    SetupParameters = saved;
}

TEST_F(RoutePointStoreTest, TheRouteRecordTakesTheEditedCount)
{
    UserObjectRecord r{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, kRoute, &r));
    // Values that differ from those expected later, so that the update must really write both
    // fields.
    r.count = 7;
    r.length = 55;
    ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &r), kIsamOk);

    EXPECT_TRUE(UpdateRouteRecord(kRoute, RouteRecordUpdate::Edited, 1'780'000'100, 4));
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, kRoute, &r));
    // Copied out of the packed record before they are compared.
    const int count = r.count, length = r.length;
    const std::uint32_t time = r.time;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(length, 0) << "measured again when the route is drawn";
    EXPECT_EQ(time, 1'780'000'100u);
    // While drawing goes on the count given, 9, is not stored; the record's count becomes 0
    // instead.
    EXPECT_TRUE(UpdateRouteRecord(kRoute, RouteRecordUpdate::ContinuedDrawing, 1'780'000'200, 9));
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, kRoute, &r));
    const int continued = r.count;
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(UpdateRouteRecord(kRoute + 1, RouteRecordUpdate::ChangeTime, 1, 0)) << "no such route";
}

} // namespace
