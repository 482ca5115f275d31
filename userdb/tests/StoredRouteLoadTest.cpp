// Stored routes loaded into the route buffer: forward and reversed, notes, great circles, extra points,
// joined to a route in the buffer.
#include "userdb/tests/StoredRouteFixture.h"

#include "state/StartupSteps.h"
#include "userdb/StoredRouteLoad.h"

#include <cmath>

namespace {

// Checks what LoadStoredRoute makes of the stored records in the route buffer. Each test stores a
// route, asks for it, usually with RequestStoredRoute, and then loads it, which carries out the
// request and clears it. Direction and joining are settled by the request, while notes, chart
// scales, great circle sections and extra points are worked out during the load. A request made
// while the buffer holds a route appends to it, so tests that load several separate routes clear
// the buffer in between.
TEST_F(StoredRouteLoadTest, RetourGivesTheWaypointsReversedWithTheirCoursesRecomputed)
{
    StoreRoute(1, {{10.0, 54.0}, {10.1, 54.0}, {10.1, 54.1}});
    RequestStoredRoute(PrimaryRoute, 1, true, "");
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, 1, nullptr));
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_NEAR(Lat(PrimaryRoute.wp[0]), 54.1, 1e-6);
    EXPECT_NEAR(Lon(PrimaryRoute.wp[1]), 10.1, 1e-6);
    EXPECT_NEAR(Lat(PrimaryRoute.wp[1]), 54.0, 1e-6);
    EXPECT_NEAR(Lon(PrimaryRoute.wp[2]), 10.0, 1e-6);
    // The first leg now runs south from 54.1 to 54.0 degrees, 0.1 degree or 6 NM, and the second
    // one west.
    EXPECT_NEAR(PrimaryRoute.wp[0].course, 180.0, 0.01);
    EXPECT_NEAR(PrimaryRoute.wp[1].course, 270.0, 0.1);
    EXPECT_NEAR(PrimaryRoute.wp[0].legDist, 6.0, 0.05);
    EXPECT_EQ(PrimaryRoute.wp[0].forward, 0);
    EXPECT_STREQ(PrimaryRoute.name, "Channel (Retour)");
    EXPECT_FALSE(PrimaryRoute.loadRequest);
    // Each leg keeps its values at its new starting waypoint; the last waypoint starts no leg.
    EXPECT_EQ(PrimaryRoute.wp[0].speed, 120);
    EXPECT_EQ(PrimaryRoute.wp[2].speed, 0);

    // Without this the second request would find a route in the buffer and be appended to it.
    ClearRoute(PrimaryRoute);
    RequestStoredRoute(PrimaryRoute, 1, false, "");
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, 1, nullptr));
    EXPECT_NEAR(Lon(PrimaryRoute.wp[0]), 10.0, 1e-6);
    EXPECT_NEAR(PrimaryRoute.wp[0].course, 90.0, 0.1);
    EXPECT_STREQ(PrimaryRoute.name, "Channel");
    EXPECT_EQ(PrimaryRoute.defaultSpeed, SetupParameters.wp_spd_std);
    // Taken from the 123 in the route's record; the two legs themselves measure only about 3.5 + 6
    // NM.
    EXPECT_NEAR(PrimaryRoute.length, 12.3, 1e-4);
}

TEST_F(StoredRouteLoadTest, ChartScaleFromAWaypointNote)
{
    // Scales from 1000 to 500000 count; 999 and 500001 just miss and give 0. The words must open
    // the note, but an {IM} line before them is taken off first, so the last case still gives
    // 12000.
    struct Case {
        std::string note;
        std::uint32_t scale;
    } cases[] = {
        {"Scale 1:25000\r\nbuoyed channel", 25000},
        {"Scale 1:25000", 25000},
        {"Scale 1:999 at the bar", 0},
        {"Scale 1:500000 coastal", 500000},
        {"Scale 1:500001 coastal", 0},
        {"Call VTS, Scale 1:25000", 0},
        {"Scale 1:2", 0},
        {"{IM}important\r\nScale 1:12000 inner", 12000},
    };
    std::int32_t id = 100;
    for (const Case& c : cases) {
        ++id;
        // The note belongs to the second waypoint, hence wp[1] below.
        StoreRoute(id, {{10.0 + id * 0.01, 54.0}, {10.1, 54.0, 0, c.note}, {10.1, 54.1}});
        ClearRoute(PrimaryRoute);
        RequestStoredRoute(PrimaryRoute, id, false, "");
        ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, id, nullptr));
        EXPECT_EQ(PrimaryRoute.wp[1].scale, c.scale) << c.note;
        EXPECT_EQ(PrimaryRoute.wp[1].notes.find("{IM}"), std::string::npos);
    }
}

TEST_F(StoredRouteLoadTest, FirstWaypointTagsAreRemovedFromItsNotes)
{
    // The tagged lines go together with their line ends, also the one behind the plain text, so
    // only "keep this" and its own line end remain.
    StoreRoute(2, {{10.0, 54.0, 0, "{FR}Kiel\r\n{TO}Oslo\r\nkeep this\r\n{TG}tag\r\n"}, {10.1, 54.0}});
    RequestStoredRoute(PrimaryRoute, 2, false, "");
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, 2, nullptr));
    EXPECT_EQ(PrimaryRoute.wp[0].notes, "keep this\r\n");
}

TEST_F(StoredRouteLoadTest, AGreatCircleLegOf1000NmBecomesFourSections)
{
    // On the equator 1000 / 60 degrees of longitude are about 1000 NM. Three points put in between
    // make four sections of 250 NM and five waypoints.
    StoreRoute(3, {{0.0, 0.0, 1}, {1000.0 / 60.0, 0.0}});
    RequestStoredRoute(PrimaryRoute, 3, false, "");
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, 3, nullptr));
    ASSERT_EQ(PrimaryRoute.count, 5);
    EXPECT_EQ(PrimaryRoute.wp[0].legType, 1);
    // The points put in are marked with leg type 2, while the waypoint that starts the great
    // circle keeps 1. They take over the speed of the leg they divide.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(PrimaryRoute.wp[i].legType, 2) << i;
        EXPECT_EQ(PrimaryRoute.wp[i].speed, 120) << i;
        EXPECT_NEAR(PrimaryRoute.wp[i - 1].legDist, 250.0, 1.5) << i;
    }
}

TEST_F(StoredRouteLoadTest, ExtraPointIsPlacedBackAlongItsLeg)
{
    StoreRoute(4, {{10.0, 54.0}, {10.0, 54.2}, {10.2, 54.2}});
    ObjectPointRecord extra = Point(4, 501, 0, 0);
    extra.cog = 1;   // on the leg from waypoint 1
    extra.sog = 150; // 1.5 NM before waypoint 2
    ASSERT_EQ(UserIsam.AddRecord(kPointFile, &extra), kIsamOk);
    RequestStoredRoute(PrimaryRoute, 4, false, "");
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, 4, nullptr));
    ASSERT_EQ(PrimaryRoute.extraCount, 1);
    const WP_typ& e = PrimaryRoute.wp[kFirstExtraPointSlot];
    EXPECT_NEAR(nrm2deg(e.lon), 10.0, 1e-5);
    // The first leg runs due north, so 1.5 NM before its end is 54.2 - 0.025 = 54.175 degrees.
    EXPECT_NEAR(nrm2deg(e.lat), 54.2 - 1.5 / 60.0, 2e-4);
    EXPECT_EQ(e.forward, 1);
}

TEST_F(StoredRouteLoadTest, AppendingAtWaypoint5ReplacesWaypoints5Onward)
{
    // Buffered route: six waypoints northwards.
    StoreRoute(10, {{10.0, 54.0}, {10.0, 54.1}, {10.0, 54.2}, {10.0, 54.3}, {10.0, 54.4}, {10.0, 54.5}});
    RequestStoredRoute(PrimaryRoute, 10, false, "");
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, 10, nullptr));
    ASSERT_EQ(PrimaryRoute.count, 6);
    // A route starting 0.1 NM east of waypoint 5 and going east.
    const double east = 0.1 / 60.0 / std::cos(54.4 * M_PI / 180);
    StoreRoute(11, {{10.0 + east, 54.4}, {10.5, 54.4}, {10.8, 54.4}}, "East");
    RequestStoredRoute(PrimaryRoute, 11, false, "East leg list text that is long");
    // The request sets this because the buffer already holds six waypoints.
    EXPECT_TRUE(PrimaryRoute.append);
    ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, 11, nullptr));
    // Waypoints 1 to 4 stay and the three new ones follow. The start of the new route takes the
    // place of the nearby waypoint 5, and waypoint 6 is dropped: 4 + 3 = 7.
    ASSERT_EQ(PrimaryRoute.count, 7);
    EXPECT_NEAR(Lat(PrimaryRoute.wp[3]), 54.3, 1e-6);
    EXPECT_NEAR(Lon(PrimaryRoute.wp[4]), 10.0 + east, 2e-6); // file units are 1/600000 degree
    EXPECT_NEAR(Lon(PrimaryRoute.wp[6]), 10.8, 1e-6);
    // The list text is cut to 30 characters.
    EXPECT_STREQ(PrimaryRoute.name2, "East leg list text that is lon");
    EXPECT_NEAR(PrimaryRoute.wp[4].course, 90.0, 0.5);
}

// The safety contour is what the check used; the safety depth alone does not ask for a new one.
TEST_F(StoredRouteLoadTest, AnotherSafetyContourAsksForANewCheck)
{
    // The stored value is the contour, plus 100 if ag_world was off during the check. So 110 is
    // good enough while ag_world is off and asks for a new check once it is on. A contour of 12
    // against a stored 10 asks for one too; a depth of 25 does not.
    struct Case {
        std::int16_t safety;
        std::int16_t depth;
        bool worldNow;
        std::uint16_t stored;
        bool recheck;
    } cases[] = {{10, 10, false, 10, false}, {12, 10, false, 10, true}, {10, 10, false, 110, false},
                 {10, 10, true, 110, true},  {10, 25, false, 10, false}};
    StoreRoute(6, {{10.0, 54.0}, {10.1, 54.0}});
    for (const Case& c : cases) {
        ObjectPointRecord p{};
        // The key is the route's id in four bytes followed by the point number in two;
        // TransformKey must bring it into the form of the index before the lookup.
        std::uint8_t key[6] = {};
        const std::int32_t id = 6;
        const std::uint16_t one = 1;
        std::memcpy(key, &id, 4);
        std::memcpy(key + 4, &one, 2);
        UserIsam.TransformKey(kPointByObject, key);
        ASSERT_EQ(UserIsam.GetRecord(kPointByObject, key, &p), kIsamOk);
        // The record was read first, so that rewriting it changes this field and keeps the others.
        p.cog = c.stored;
        ASSERT_EQ(UserIsam.ReWriteRecord(kPointFile, &p), kIsamOk);
        SetupParameters.safety = c.safety;
        SetupParameters.safety_depth = c.depth;
        SetupParameters.ag_world = c.worldNow;
        ClearRoute(PrimaryRoute);
        // Sets the request by hand; the load needs only the id and the flag.
        PrimaryRoute.id = 6;
        PrimaryRoute.loadRequest = true;
        ASSERT_TRUE(LoadStoredRoute(PrimaryRoute, 6, nullptr));
        EXPECT_EQ(PrimaryRoute.recheck, c.recheck) << c.safety << " " << c.stored;
    }
}

} // namespace
