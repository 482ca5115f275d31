// Geodesic and rhumb-line problems against GeographicLib's own results on the same positions.
#include "platform/geodesy/cmgbase.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>

namespace {

// Compares the geodesic and rhumb-line functions with GeographicLib, first on named positions and
// then, for rhumb lines, on many generated ones. Positions are rounded to engine units before use,
// and the reference receives those units converted back to degrees, so rounding of the input does
// not count as a difference. Results are brought to common units, miles and radians for inverse
// problems and engine units for direct ones. One engine unit is about 9 mm along a meridian, which
// gives the scale of the tolerances. Separate tests cover equal points, poles, null pointers and
// non-finite input, and a last one feeds inverse results into the direct function.
constexpr double kNm = 1852.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

GeoPoint PtGeodesicTest(double lonDeg, double latDeg)
{
    GeoPoint p;
    p.lon = deg2nrm(lonDeg);
    p.lat = deg2nrm(latDeg);
    return p;
}

// Azimuth difference folded into [0, pi].
double AngleDiff(double a, double b)
{
    // Directions on either side of south are close: 3.1 and -3.1 differ by 6.2, which folds to
    // about 0.083.
    return std::fabs(std::remainder(a - b, 2.0 * std::numbers::pi));
}

// Engine-unit difference, longitude wrapped.
long long UnitDiff(std::int32_t a, std::int32_t b)
{
    // The unsigned subtraction wraps, so the highest and lowest values are 1 apart. Widening
    // before abs keeps the lowest 32-bit value representable.
    return std::abs(static_cast<long long>(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b))));
}

struct Pair {
    const char* name;
    double lon1, lat1, lon2, lat2;
};

// Shared by both inverse tests and the round trip, where the two pole rows need their own
// treatment.
const Pair kPairs[] = {
    {"short equatorial", 10.0, 0.0, 10.5, 0.0},
    {"mid latitude", -0.12, 51.5, -74.0, 40.7},
    {"across 180 eastward", 179.5, 10.0, -179.5, 11.0},
    {"across 180 westward", -179.9, -40.0, 179.7, -40.2},
    {"due south", 20.0, 10.0, 20.0, -10.0},
    {"high latitude", 10.0, 86.0, 100.0, 88.5},
    {"to the north pole", 0.0, 89.0, 45.0, 90.0},
    {"from the south pole", 0.0, -90.0, 30.0, -80.0},
    {"nearly antipodal", 0.0, 0.5, 179.7, -0.5},
};

TEST(Geodesic, InverseMatchesGeographicLib)
{
    const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
    for (const Pair& c : kPairs) {
        const GeoPoint a = PtGeodesicTest(c.lon1, c.lat1), b = PtGeodesicTest(c.lon2, c.lat2);
        double s12 = 0, azi1 = 0, azi2 = 0;
        // The reference gets the rounded positions, not the degrees of the table; half a unit is
        // over 4 mm, far above the tolerance below.
        g.Inverse(nrm2deg(a.lat), nrm2deg(a.lon), nrm2deg(b.lat), nrm2deg(b.lon), s12, azi1, azi2);
        // Start values outside the valid ranges, so an output that was not written fails.
        double dist = -1, az = -100;
        ASSERT_EQ(InvPosComputation(&a, &b, &dist, &az, 0), 0) << c.name;
        // 1e-9 mile is about 2 micrometres.
        EXPECT_NEAR(dist, s12 / kNm, 1e-9) << c.name;
        EXPECT_GT(az, -std::numbers::pi) << c.name;
        EXPECT_LE(az, std::numbers::pi) << c.name;
        EXPECT_LT(AngleDiff(az, azi1 * std::numbers::pi / 180.0), 1e-12) << c.name;

        float fd = -1, fa = -100;
        ASSERT_EQ(InvPosComputation_f(&a, &b, &fd, &fa, 0), 0);
        // The tolerance grows with the distance because a float keeps about seven digits: at 3000
        // miles it allows 0.003, while neighbouring floats there are 0.00024 apart.
        EXPECT_NEAR(fd, dist, 1e-6 * dist + 1e-6) << c.name;
        EXPECT_LT(AngleDiff(fa, az), 1e-6) << c.name;
    }
}

TEST(Geodesic, InverseEdgeCases)
{
    const GeoPoint p = PtGeodesicTest(12.0, 55.0);
    double dist = -1, az = -1;
    EXPECT_EQ(InvPosComputation(&p, &p, &dist, &az, 0), 0);
    EXPECT_EQ(dist, 0.0);
    EXPECT_EQ(az, 0.0);
    // Outputs may be absent; null positions fail.
    const GeoPoint q = PtGeodesicTest(13.0, 55.0);
    EXPECT_EQ(InvPosComputation(&p, &q, nullptr, nullptr, 0), 0);
    EXPECT_NE(InvPosComputation(nullptr, &q, &dist, &az, 0), 0);
    // Due south is pi, not -pi.
    const GeoPoint n = PtGeodesicTest(20.0, 10.0), s = PtGeodesicTest(20.0, -10.0);
    EXPECT_EQ(InvPosComputation(&n, &s, nullptr, &az, 0), 0);
    EXPECT_NEAR(az, std::numbers::pi, 1e-12);
    // A latitude beyond the pole is read as the pole.
    GeoPoint beyond = p;
    // 0x50000000 is 112.5 degrees.
    beyond.lat = 0x50000000;
    const GeoPoint pole = PtGeodesicTest(12.0, 90.0);
    // Different start values, so two outputs left unwritten would not compare equal.
    double d1 = -1, d2 = -2;
    InvPosComputation(&p, &beyond, &d1, nullptr, 0);
    InvPosComputation(&p, &pole, &d2, nullptr, 0);
    EXPECT_DOUBLE_EQ(d1, d2);
}

struct Leg {
    const char* name;
    double lon, lat, azimuthDeg, distanceNm;
};

// With 200 miles north from latitude 89 the pole is passed after about 60, so the point lies near
// latitude 87.7 on the opposite meridian, at -150. A negative distance goes backwards along the
// azimuth.
const Leg kLegs[] = {
    {"east along equator", 10.0, 0.0, 90.0, 120.0},        {"across 180", 179.0, 20.0, 80.0, 200.0},
    {"westward across 180", -179.0, -20.0, -100.0, 150.0}, {"over the north pole", 30.0, 89.0, 0.0, 200.0},
    {"high latitude", -60.0, 87.0, 135.0, 300.0},          {"zero distance", 5.0, 5.0, 33.0, 0.0},
    {"negative distance", 5.0, 5.0, 33.0, -10.0},          {"from the south pole", 0.0, -90.0, 10.0, 60.0},
    {"half the world", 0.0, 0.0, 45.0, 10000.0},
};

TEST(Geodesic, DirectMatchesGeographicLib)
{
    const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
    for (const Leg& c : kLegs) {
        const GeoPoint a = PtGeodesicTest(c.lon, c.lat);
        double lat2 = 0, lon2 = 0;
        g.Direct(nrm2deg(a.lat), nrm2deg(a.lon), c.azimuthDeg, c.distanceNm * kNm, lat2, lon2);
        GeoPoint b;
        ASSERT_EQ(DirPosComputation(&a, &b, deg2rad(c.azimuthDeg), c.distanceNm, 0), 0) << c.name;
        // One unit is allowed because the two results can fall on either side of a rounding
        // boundary.
        EXPECT_LE(UnitDiff(b.lat, deg2nrm(lat2)), 1) << c.name;
        EXPECT_LE(std::abs(b.lat), 0x40000000) << c.name;
        // Close to a pole a tiny displacement turns the longitude by a large angle, so only the
        // latitude is compared there.
        if (std::fabs(lat2) < 89.999) {
            EXPECT_LE(UnitDiff(b.lon, deg2nrm(lon2)), 1) << c.name;
        }

        GeoPoint f;
        ASSERT_EQ(DirPosComputation_f(&a, &f, static_cast<float>(deg2rad(c.azimuthDeg)),
                                      static_cast<float>(c.distanceNm), 0),
                  0);
        // 2000 units are about 19 m.
        EXPECT_LE(UnitDiff(f.lat, b.lat), 2000) << c.name; // float inputs: metres, not units

        // With one object for both arguments, writing the latitude before the longitude has been
        // read would change the result.
        GeoPoint same = a; // `to` may alias `from`
        ASSERT_EQ(DirPosComputation(&same, &same, deg2rad(c.azimuthDeg), c.distanceNm, 0), 0);
        EXPECT_EQ(same, b) << c.name;
    }
}

TEST(Geodesic, DirectRejectsBadInput)
{
    const GeoPoint a = PtGeodesicTest(1.0, 2.0);
    struct Case {
        double azimuth, distance;
    } cases[] = {{kNaN, 1.0}, {1.0, kNaN}, {kInf, 1.0}, {1.0, -kInf}};
    for (const Case& c : cases) {
        // A known position that must survive the failed call.
        GeoPoint b = PtGeodesicTest(7.0, 7.0);
        EXPECT_NE(DirPosComputation(&a, &b, c.azimuth, c.distance, 0), 0);
        EXPECT_EQ(b, PtGeodesicTest(7.0, 7.0));
    }
    GeoPoint b;
    EXPECT_NE(DirPosComputation(nullptr, &b, 0.0, 1.0, 0), 0);
    EXPECT_NE(DirPosComputation(&a, nullptr, 0.0, 1.0, 0), 0);
    // Absurd but finite input gives a result code, never a crash.
    (void)DirPosComputation(&a, &b, 1e300, 1e300, 0);
}

TEST(RhumbLine, InverseMatchesGeographicLib)
{
    const GeographicLib::Rhumb& r = GeographicLib::Rhumb::WGS84();
    for (const Pair& c : kPairs) {
        const GeoPoint a = PtGeodesicTest(c.lon1, c.lat1), b = PtGeodesicTest(c.lon2, c.lat2);
        // A rhumb line reaches a pole only in the limit, along the meridian: the reference answer is the
        // meridian arc (the library answers for a latitude just short of the pole).
        const bool pole = std::fabs(c.lat1) == 90.0 || std::fabs(c.lat2) == 90.0;
        double s12 = 0, azi12 = 0;
        // For the row from 89 north to the pole both longitudes become 0, so the expected answer
        // is azimuth 0 and about 60.3 miles. Without this the reference would spread the 45
        // degrees of longitude over the line.
        r.Inverse(nrm2deg(a.lat), nrm2deg(a.lon), nrm2deg(b.lat), pole ? nrm2deg(a.lon) : nrm2deg(b.lon), s12,
                  azi12);
        double dist = -1, az = -100;
        ASSERT_EQ(RL_InvPosComputation(&a, &b, &dist, &az), 0) << c.name;
        EXPECT_NEAR(dist, s12 / kNm, 1e-9) << c.name;
        EXPECT_GT(az, -std::numbers::pi) << c.name;
        EXPECT_LE(az, std::numbers::pi) << c.name;
        EXPECT_LT(AngleDiff(az, azi12 * std::numbers::pi / 180.0), 1e-12) << c.name;
    }
}

// Lines of every length and direction, short east-west ones too, where the meridian arc over the isometric
// latitude is a quotient of small differences.
TEST(RhumbLine, InverseMatchesGeographicLibOverManyLines)
{
    const GeographicLib::Rhumb& r = GeographicLib::Rhumb::WGS84();
    // A fixed seed makes the same lines on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    // Only the largest differences are kept and tested after the loop, which gives one figure
    // instead of thousands of messages.
    double worstDist = 0.0, worstAz = 0.0;
    for (int i = 0; i < 20000; ++i) {
        // Latitudes within 85 degrees; longitudes anywhere, wrapping.
        GeoPoint a;
        // 0x3C71C71C is 85 degrees, and the modulus is twice that.
        a.lat = static_cast<std::int32_t>(next() % 0x78E38E38u) - 0x3C71C71C;
        a.lon = static_cast<std::int32_t>(next());
        // A quarter far away, the rest within a few miles down to a few units, some on one parallel.
        const int kind = i % 4;
        // The spreads are 22.5 degrees, about 5 miles, about 38 m and about 15 cm.
        const std::int32_t spread = kind == 0 ? 0x10000000 : (kind == 1 ? 0x100000 : (kind == 2 ? 0x1000 : 16));
        GeoPoint b;
        // The offset runs from -spread to spread - 1. The sum fits 32 bits: 85 degrees plus twice
        // the widest spread is 130, below 180.
        b.lat = std::clamp(a.lat + static_cast<std::int32_t>(next() % (2u * spread)) - spread, -0x3C71C71C,
                           0x3C71C71C);
        b.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.lon) + next() % (2u * spread) - spread);
        // Picks half of the shortest lines, since 3, 11, 19 and so on are also of kind 3. With no
        // difference in latitude the quotient of meridian arc and isometric latitude would be 0 /
        // 0.
        if (i % 8 == 3)
            b.lat = a.lat;
        // Among the shortest lines the second point can fall on the first, where there is no
        // direction to compare.
        if (a == b)
            continue;
        double s12 = 0, azi12 = 0;
        r.Inverse(nrm2deg(a.lat), nrm2deg(a.lon), nrm2deg(b.lat), nrm2deg(b.lon), s12, azi12);
        double dist = -1, az = -100;
        ASSERT_EQ(RL_InvPosComputation(&a, &b, &dist, &az), 0);
        worstDist = std::max(worstDist, std::fabs(dist - s12 / kNm));
        // Lines a few units long: the reference's degree inputs carry their direction to about 1e-8.
        if (kind != 3)
            worstAz = std::max(worstAz, AngleDiff(az, azi12 * std::numbers::pi / 180.0));
    }
    EXPECT_LT(worstDist, 1e-7); // well under a millimetre
    EXPECT_LT(worstAz, 1e-9);
}

// The quick estimate against the full evaluation: its real differences stay far inside the bounds it
// gives, which callers rely on to round the same way; where it gives none, the full evaluation is needed.
TEST(RhumbLine, EstimateStaysFarWithinItsBounds)
{
    std::uint32_t seed = 4711;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    double worstDist = 0.0, worstAz = 0.0;
    int estimated = 0;
    for (int i = 0; i < 100000; ++i) {
        // Latitudes anywhere up to the poles, the second point near or far.
        GeoPoint a;
        a.lat = static_cast<std::int32_t>(next() % 0x80000001u) - 0x40000000;
        a.lon = static_cast<std::int32_t>(next());
        // Far, near, within 1e-3 radian of latitude (where the estimate integrates instead) and a few
        // metres long.
        const std::int32_t kSpreads[] = {0x40000000, 0x1000000, 0x50000, 0x400};
        const std::int32_t spread = kSpreads[i % 4];
        GeoPoint b;
        // In 64 bits: a latitude near the pole plus the widest spread leaves 32 bits before the clamp.
        b.lat = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{a.lat} + static_cast<std::int64_t>(next() % (2u * spread)) - spread, -0x40000000,
            0x40000000));
        // Unsigned arithmetic lets the longitude run across 180 without overflow.
        b.lon =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(a.lon) + next() % (2u * spread) - spread);
        // 7 and 4 share no factor, so each of the four spreads gets its lines along a parallel.
        if (i % 7 == 0)
            b.lat = a.lat; // along a parallel
        double dist = 0, az = 0, distError = 0, azError = 0;
        // A refusal is legitimate, so the line is passed over; the count after the loop catches an
        // estimate that refuses too often.
        if (RL_InvPosEstimate(a, b, dist, az, distError, azError) != 0)
            continue;
        ++estimated;
        double fullDist = -1, fullAz = -100;
        ASSERT_EQ(RL_InvPosComputation(&a, &b, &fullDist, &fullAz), 0);
        // Divided by the bound, so 1 would mean that the whole bound is used up.
        worstDist = std::max(worstDist, std::fabs(dist - fullDist) / distError);
        // Not folded with AngleDiff: callers use the number as it stands, so an estimate near -pi
        // where the full result is pi must fail.
        worstAz = std::max(worstAz, std::fabs(az - fullAz) / azError);
    }
    std::printf("%d estimates; worst differences: %.3g of the distance bound, %.3g of the azimuth bound\n",
                estimated, worstDist, worstAz);
    EXPECT_GT(estimated, 70000);
    // One twentieth of the bound, leaving a wide margin for lines that were not generated.
    EXPECT_LT(worstDist, 0.05);
    EXPECT_LT(worstAz, 0.05);

    // 0x3A000000 is 81.5625 degrees and 0x40000000 is the pole; either end of the line being too
    // far north is enough for a refusal.
    struct Case {
        const char* name;
        GeoPoint a, b;
    } none[] = {
        {"equal points", {100, 200}, {100, 200}},
        {"beyond 80 degrees", {0, 0x3A000000}, {0x1000000, 0}},
        {"to a pole", {0, 0}, {0, 0x40000000}},
    };
    for (const Case& c : none) {
        double dist = 0, az = 0, distError = 0, azError = 0;
        EXPECT_NE(RL_InvPosEstimate(c.a, c.b, dist, az, distError, azError), 0) << c.name;
    }
}

TEST(RhumbLine, InverseEdgeCases)
{
    const GeoPoint p = PtGeodesicTest(-3.0, 48.0);
    double dist = -1, az = -1;
    EXPECT_EQ(RL_InvPosComputation(&p, &p, &dist, &az), 0);
    EXPECT_EQ(dist, 0.0);
    EXPECT_EQ(az, 0.0);
    const GeoPoint q = PtGeodesicTest(-4.0, 47.0);
    // Each output is left out in turn, so neither may depend on the other being asked for.
    EXPECT_EQ(RL_InvPosComputation(&p, &q, nullptr, &az), 0);
    EXPECT_LT(az, 0.0); // south-west: negative, callers add 2 pi
    EXPECT_EQ(RL_InvPosComputation(&p, &q, &dist, nullptr), 0);
    EXPECT_GT(dist, 0.0);
    EXPECT_NE(RL_InvPosComputation(&p, nullptr, &dist, &az), 0);
}

TEST(RhumbLine, DirectMatchesGeographicLib)
{
    const GeographicLib::Rhumb& r = GeographicLib::Rhumb::WGS84();
    // A list of its own, because kLegs has a leg over the pole, which a rhumb line cannot follow.
    // The leg to the pole is 59.4 miles where about 60.3 remain, so it ends just short of it. The
    // leg east at latitude 86 stays on its parallel and covers about 24 degrees of longitude.
    const Leg legs[] = {
        {"east along equator", 10.0, 0.0, 90.0, 120.0},
        {"across 180", 179.0, 20.0, 80.0, 200.0},
        {"westward across 180", -179.0, -20.0, -100.0, 150.0},
        {"high latitude east", 40.0, 86.0, 90.0, 100.0},
        {"to the pole", 0.0, 89.0, 0.0, 60.0 * 0.99},
        {"zero distance", 5.0, 5.0, 33.0, 0.0},
        {"south-west", -3.0, 48.0, 225.0, 75.0},
    };
    for (const Leg& c : legs) {
        const GeoPoint a = PtGeodesicTest(c.lon, c.lat);
        double lat2 = 0, lon2 = 0;
        r.Direct(nrm2deg(a.lat), nrm2deg(a.lon), c.azimuthDeg, c.distanceNm * kNm, lat2, lon2);
        GeoPoint b;
        ASSERT_EQ(RL_DirPosComputation(&a, &b, deg2rad(c.azimuthDeg), c.distanceNm), 0) << c.name;
        EXPECT_LE(UnitDiff(b.lat, deg2nrm(lat2)), 1) << c.name;
        // Longitude is compared on every leg, as none of them ends at the pole itself.
        EXPECT_LE(UnitDiff(b.lon, deg2nrm(lon2)), 1) << c.name;

        GeoPoint same = a;
        ASSERT_EQ(RL_DirPosComputation(&same, &same, deg2rad(c.azimuthDeg), c.distanceNm), 0);
        EXPECT_EQ(same, b) << c.name;
    }
}

TEST(RhumbLine, DirectFailures)
{
    // From latitude 80 about 603 miles remain to the north pole and about 10200 to the south pole,
    // so 1000 and 11000 both go past. The distance of 1e300 is finite and must still be refused.
    const GeoPoint a = PtGeodesicTest(10.0, 80.0);
    struct Case {
        const char* name;
        double azimuth, distance;
    } cases[] = {
        {"NaN azimuth", kNaN, 10.0},          {"NaN distance", 0.0, kNaN},
        {"infinite distance", 0.0, kInf},     {"infinite azimuth", -kInf, 1.0},
        {"past the north pole", 0.0, 1000.0}, {"past the south pole", std::numbers::pi, 11000.0},
        {"huge distance", 0.3, 1e300},
    };
    for (const Case& c : cases) {
        GeoPoint b = PtGeodesicTest(1.0, 1.0);
        EXPECT_NE(RL_DirPosComputation(&a, &b, c.azimuth, c.distance), 0) << c.name;
        // The output has to be left alone for each kind of failure.
        EXPECT_EQ(b, PtGeodesicTest(1.0, 1.0)) << c.name;
    }
    GeoPoint b;
    EXPECT_NE(RL_DirPosComputation(nullptr, &b, 0.0, 1.0), 0);
    EXPECT_NE(RL_DirPosComputation(&a, nullptr, 0.0, 1.0), 0);
}

// Ties the two rhumb functions to each other without the reference: the azimuth and distance of
// one must be usable by the other as they come, negative azimuths included.
TEST(RhumbLine, InverseThenDirectReturnsToTarget)
{
    for (const Pair& c : kPairs) {
        const GeoPoint a = PtGeodesicTest(c.lon1, c.lat1), b = PtGeodesicTest(c.lon2, c.lat2);
        if (std::fabs(c.lat1) >= 90.0 || std::fabs(c.lat2) >= 90.0)
            continue; // longitude is meaningless at a pole
        double dist = 0, az = 0;
        RL_InvPosComputation(&a, &b, &dist, &az);
        GeoPoint back;
        ASSERT_EQ(RL_DirPosComputation(&a, &back, az, dist), 0) << c.name;
        // Two units, about 19 mm, leave room for the rounding of the point reached and for the
        // error of both calculations.
        EXPECT_LE(UnitDiff(back.lat, b.lat), 2) << c.name;
        EXPECT_LE(UnitDiff(back.lon, b.lon), 2) << c.name;
    }
}

} // namespace
