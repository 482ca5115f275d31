/*
 * Checks how a computed route is cut into the areas that are searched for dangers: corridor pieces
 * along the straight parts and separate outlines at the turns. The helpers build small routes with
 * known lane width and turn radius, run the builder and collect what it passes to its callback, so
 * the tests can compare counts, numbering and outline points with values worked out by hand.
 */
#include "safety/RouteCheckLegs.h"

#include "platform/geodesy/cmgbase.h"
#include "routes/RouteComputation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPiRouteCheckLegsTest = 3.14159265358979323846;

// Sets a non-zero id, without which no areas are built, and the lane, radius and speed defaults
// before the geometry is computed. The route is a copy, so the caller's stays unchanged.
R_typ Computed(R_typ r)
{
    r.id = 7;
    r.defaultLane = 50;        // 0.5 NM
    r.defaultTurnRadius = 100; // 1.0 NM
    r.defaultSpeed = 100;
    ComputeRouteGeometry(r);
    return r;
}

// A computed route through the given points (degrees).
R_typ Route(std::initializer_list<std::pair<double, double>> points)
{
    R_typ r;
    for (auto [lon, lat] : points) {
        WP_typ& w = r.wp[static_cast<std::size_t>(r.count++)];
        w.lon = deg2nrm(lon);
        w.lat = deg2nrm(lat);
    }
    return Computed(r);
}

// A computed route of one leg `miles` long due north along the rhumb line.
R_typ NorthLeg(double miles)
{
    R_typ r;
    r.count = 2;
    // Must be the same position as waypoint 0, which keeps its default; otherwise the leg would
    // not have the length asked for.
    const GeoPoint start{0, 0};
    GeoPoint end;
    RL_DirPosComputation(&start, &end, 0.0, miles);
    r.wp[1].lon = end.lon;
    r.wp[1].lat = end.lat;
    return Computed(r);
}

// Collects the areas in the order the builder reports them, which the tests on consecutive pieces
// rely on.
std::vector<TRouteCheckLeg> Areas(R_typ route)
{
    std::vector<TRouteCheckLeg> out;
    BuildRouteCheckAreas(route, [&](const TRouteCheckLeg& leg) { out.push_back(leg); });
    return out;
}

double Nm(const GeoPoint& a, const GeoPoint& b)
{
    double d = 0.0, az = 0.0;
    InvPosComputation(&a, &b, &d, &az, 0);
    return d;
}

TEST(RouteCheckLegs, StraightPartsAreCutIntoPiecesOfTwentyMiles)
{
    struct Case {
        double miles;
        int pieces;
    };
    // The count is the length over 20, rounded up: 45 gives 2.25 and so 3 pieces, 65 gives 3.25
    // and so 4, and 12 stays whole.
    for (const Case& c : {Case{45.0, 3}, Case{65.0, 4}, Case{12.0, 1}}) {
        const std::vector<TRouteCheckLeg> areas = Areas(NorthLeg(c.miles));
        ASSERT_EQ(static_cast<int>(areas.size()), c.pieces) << c.miles;
        for (std::size_t k = 0; k < areas.size(); ++k) {
            const TRouteCheckLeg& a = areas[k];
            EXPECT_EQ(a.leg, 0);
            // Pieces of a straight part count from 1; 0 is what a turn area carries.
            EXPECT_EQ(a.piece, static_cast<int>(k) + 1);
            EXPECT_FALSE(a.isTurn);
            EXPECT_EQ(a.halfWidth, 0.5);
            ASSERT_EQ(a.pointCount, 5);
            EXPECT_EQ(a.outline.front(), a.outline.back());
            if (k > 0) { // consecutive pieces share their edge points exactly
                // Points 0 and 1 are the near edge and points 3 and 2 the far edge, so exact
                // equality means no gap or overlap between pieces.
                EXPECT_EQ(a.outline[0], areas[k - 1].outline[3]);
                EXPECT_EQ(a.outline[1], areas[k - 1].outline[2]);
            }
        }
        EXPECT_NEAR(Nm(areas[0].outline[0], areas[0].outline[1]), 1.0, 1e-3) << "corridor width";
    }
}

TEST(RouteCheckLegs, NothingForARouteOfOneWaypointOrWithoutId)
{
    EXPECT_TRUE(Areas(Route({{0.0, 0.0}})).empty());
    R_typ noId = NorthLeg(5.0);
    // Cleared only after the geometry was computed, so the missing id alone must stop the areas.
    noId.id = 0;
    EXPECT_TRUE(Areas(noId).empty());
    R_typ same = Route({{0.0, 0.0}, {0.0, 0.0}});
    EXPECT_TRUE(Areas(same).empty());
    std::vector<TRouteCheckLeg> out;
    // Leg 5 is beyond this route of two waypoints, and the direct call must report nothing for it.
    BuildRouteCheckLegs(same, 5, [&](const TRouteCheckLeg& l) { out.push_back(l); });
    EXPECT_TRUE(out.empty());
}

TEST(RouteCheckLegs, ARightAngleTurnGetsAnArcAreaAroundItsCentre)
{
    // North 30 NM, then east 30 NM: a 90 degree turn to starboard at waypoint 1.
    R_typ route = Route({{0.0, 0.0}, {0.0, 0.5}, {0.5, 0.5}});
    std::vector<TRouteCheckLeg> areas;
    BuildRouteCheckAreas(route, [&](const TRouteCheckLeg& leg) { areas.push_back(leg); });
    const auto turn =
        std::find_if(areas.begin(), areas.end(), [](const TRouteCheckLeg& a) { return a.isTurn; });
    ASSERT_NE(turn, areas.end());
    EXPECT_EQ(turn->leg, 1);
    EXPECT_EQ(turn->piece, 0);
    EXPECT_EQ(turn->halfWidth, 0.5);
    EXPECT_EQ(turn->outline.front(), turn->outline.back());
    double farthest = 0.0;
    for (const GeoPoint& p : turn->outline)
        farthest = std::max(farthest, Nm(route.wp[1].turnCentre, p));
    // The outer edge has radius 1.0 + 0.5 = 1.5 NM. An outline whose sides touch that circle has
    // its corners farther out, by 1 / cos of half a step; 9 degrees is half of an 18 degree step.
    EXPECT_NEAR(farthest, 1.5 / std::cos(9.0 * kPiRouteCheckLegsTest / 180.0), 2e-3); // about 1.5187 NM
    EXPECT_GT(turn->pointCount, 5);
}

TEST(RouteCheckLegs, ASmallTurnGetsAClosedCornerArea)
{
    // A 10 degree turn: no arc, a closed outline of four or five points.
    const double east = std::tan(10.0 * kPiRouteCheckLegsTest / 180.0) * 0.5;
    const std::vector<TRouteCheckLeg> areas = Areas(Route({{0.0, 0.0}, {0.0, 0.5}, {east, 1.0}}));
    const auto turn =
        std::find_if(areas.begin(), areas.end(), [](const TRouteCheckLeg& a) { return a.isTurn; });
    ASSERT_NE(turn, areas.end());
    EXPECT_TRUE(turn->pointCount == 4 || turn->pointCount == 5) << turn->pointCount;
    EXPECT_EQ(turn->outline.front(), turn->outline.back());
}

} // namespace
