// The notes of a waypoint and the extra points of a stored route follow a waypoint inserted or removed.
#include "userdb/tests/UserDbFixture.h"

#include "state/RouteRecords.h"
#include "userdb/RouteRecordRenumbering.h"

#include <map>

namespace {

// Checks that extra points and notes keep to their waypoint when the waypoints are renumbered. An
// extra point's reference exists twice, in the stored record and in the slot of the route in
// memory, and ShiftExtraPointReferences has to treat both. The fixture therefore fills both sides
// alike, and the tests compare the stored references as a map from point number to waypoint. Notes
// are moved separately by RenumberWaypointNotes, which needs only the store.
class RouteRecordRenumberingTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        Open();
        ClearRoute(route);
    }
    // Extra points 501, 502, 503 of route 7 belonging to the waypoints given, in the store and in the slots.
    void StoreExtraPoints(const std::vector<int>& waypoints)
    {
        // Must agree with the points stored below, as a count of 0 makes ShiftExtraPointReferences
        // leave the store alone.
        route.extraCount = static_cast<std::int16_t>(waypoints.size());
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            ObjectPointRecord p = Point(7, static_cast<std::uint16_t>(501 + i), 100, 200);
            p.cog = static_cast<std::uint16_t>(waypoints[i]);
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
            // The slot index equals the point number, so record 502 and wp[502] describe the same
            // extra point.
            WP_typ& slot = route.wp[501 + i];
            slot.number = static_cast<std::uint16_t>(waypoints[i]);
            // A kind other than 0, so that a slot hidden by the shift can be told from the others.
            slot.warnKind = 1;
        }
    }
    // Point number -> waypoint it belongs to, as stored.
    static std::map<int, int> StoredReferences()
    {
        std::map<int, int> refs;
        for (const ObjectPointRecord& p : Points(7))
            refs[p.number] = p.cog;
        return refs;
    }
    R_typ route;
};

TEST_F(RouteRecordRenumberingTest, RemovedWaypointTakesItsExtraPointAndMovesLaterOnesBack)
{
    StoreExtraPoints({2, 3, 5});
    // The reference to 2 stays, the point of waypoint 3 is deleted, and 5 becomes 4. The extra
    // points keep their own numbers: 503 does not move up to 502.
    ShiftExtraPointReferences(route, 7, 3, false);
    EXPECT_EQ(StoredReferences(), (std::map<int, int>{{501, 2}, {503, 4}}));
    EXPECT_EQ(route.wp[501].warnKind, 1);
    EXPECT_EQ(route.wp[502].warnKind, 0) << "hidden in memory";
    EXPECT_EQ(route.wp[503].warnKind, 1);
}

TEST_F(RouteRecordRenumberingTest, InsertedWaypointMovesTheReferencesFromItOn)
{
    StoreExtraPoints({2, 3, 5});
    // The new waypoint takes number 3, so the old 3 and 5 become 4 and 6, and nothing is deleted.
    ShiftExtraPointReferences(route, 7, 3, true);
    EXPECT_EQ(StoredReferences(), (std::map<int, int>{{501, 2}, {502, 4}, {503, 6}}));
}

TEST_F(RouteRecordRenumberingTest, RouteWithoutExtraPointsTouchesNothing)
{
    StoreExtraPoints({2, 3});
    // The records stay in the store; only the count in memory says that there are none.
    route.extraCount = 0;
    ShiftExtraPointReferences(route, 7, 1, true);
    ShiftExtraPointReferences(route, 7, 2, false);
    EXPECT_EQ(StoredReferences(), (std::map<int, int>{{501, 2}, {502, 3}}));
}

TEST_F(RouteRecordRenumberingTest, NotesOfAWaypointAreRenumberedOrDeleted)
{
    DbObj.SaveObjectNotes(7, 3, "Pilot on board");
    DbObj.SaveObjectNotes(7, 4, "Anchorage");
    // No notes at waypoint 2: nothing happens.
    RenumberWaypointNotes(7, 2, 5);
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 5), "");
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 3), "Pilot on board");

    // A move, not a copy: the text appears under 2 and is gone from 3.
    RenumberWaypointNotes(7, 3, 2);
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 2), "Pilot on board");
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 3), "");

    // A new number of -1 deletes the note, and that of waypoint 2 must survive it.
    RenumberWaypointNotes(7, 4, -1);
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 4), "");
    EXPECT_EQ(DbObj.ReadObjectNotes(7, 2), "Pilot on board");
}

} // namespace
