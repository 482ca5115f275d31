// Rhumb-line bearing and distance, stepping along a leg, and CPA/TCPA.
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

GeoPoint FromDegrees(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

GeoPoint RhumbFrom(const GeoPoint& from, double azimuthRad, double nm)
{
    GeoPoint to;
    EXPECT_EQ(RL_DirPosComputation(&from, &to, azimuthRad, nm), 0);
    return to;
}

double Rhumb(const GeoPoint& a, const GeoPoint& b)
{
    double d = 0.0;
    RL_InvPosComputation(&a, &b, &d, nullptr);
    return d;
}

TEST(RhumbBearingDistance, BearingsAndDistances)
{
    const GeoPoint origin = FromDegrees(10.0, 58.0);
    struct Case {
        const char* name;
        GeoPoint to;
        double bearing;
        double distance; // < 0: not checked
    } cases[] = {
        {"north", RhumbFrom(origin, 0.0, 12.0), 0.0, 12.0},
        {"east", RhumbFrom(origin, std::numbers::pi / 2, 5.0), 90.0, 5.0},
        {"south-west", RhumbFrom(origin, -3.0 * std::numbers::pi / 4, 30.0), 225.0, 30.0},
        // The engine gives -0.5 radian; a negative bearing has 360 added.
        {"minus half a radian", RhumbFrom(origin, -0.5, 20.0), 331.35, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double distance = -1.0, bearing = -1.0;
        RhumbBearingDistance(distance, bearing, origin, c.to);
        EXPECT_NEAR(bearing, c.bearing, 0.005);
        EXPECT_NEAR(distance, c.distance, 1e-4);
    }
}

TEST(RhumbBearingDistance, EqualPositionsGiveZeroWithoutTheEngine)
{
    double distance = 7.0, bearing = 7.0;
    const GeoPoint p = FromDegrees(-170.5, -45.25);
    RhumbBearingDistance(distance, bearing, p, p);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(bearing, 0.0);
}

// The float results are the double results rounded, bit for bit, whichever way they were found: over
// random lines near and far, and on the lines where the quick estimate gives way to the full evaluation.
TEST(RhumbBearingDistance, FloatResultsAreTheRoundedDoubleResults)
{
    std::uint32_t seed = 2024;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    std::vector<std::pair<GeoPoint, GeoPoint>> lines = {
        {FromDegrees(5.71, 52.84), FromDegrees(5.71, 52.84)},     // equal
        {FromDegrees(5.71, 52.84), FromDegrees(5.71, 53.5)},      // north along a meridian
        {FromDegrees(5.71, 52.84), FromDegrees(5.71, 51.0)},      // south along a meridian
        {FromDegrees(5.71, 52.84), FromDegrees(7.0, 52.84)},      // along a parallel
        {FromDegrees(5.71, 52.84), FromDegrees(4.0, 52.86)},      // close latitudes
        {FromDegrees(179.9, 10.0), FromDegrees(-179.9, 11.0)},    // over the antimeridian
        {FromDegrees(-179.9, -10.0), FromDegrees(179.9, -11.0)},  // and back
        {FromDegrees(5.71, 52.84), FromDegrees(20.0, 85.0)},      // far north
        {FromDegrees(5.71, -82.0), FromDegrees(20.0, -60.0)},     // from far south
        {FromDegrees(5.71, 52.84), FromDegrees(5.71 + 1e-7, 0.0)} // nearly due south
    };
    for (int i = 0; i < 100000; ++i) {
        GeoPoint a;
        a.lat = static_cast<std::int32_t>(next() % 0x80000001u) - 0x40000000;
        a.lon = static_cast<std::int32_t>(next());
        // Far, near, within 1e-3 radian of latitude and a few metres long.
        const std::int32_t kSpreads[] = {0x40000000, 0x800000, 0x50000, 0x800};
        const std::int32_t spread = kSpreads[i % 4];
        GeoPoint b;
        // In 64 bits: a latitude near the pole plus the widest spread leaves 32 bits before the clamp.
        b.lat = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{a.lat} + static_cast<std::int64_t>(next() % (2u * spread)) - spread, -0x40000000,
            0x40000000));
        b.lon =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(a.lon) + next() % (2u * spread) - spread);
        lines.emplace_back(a, b);
    }
    int differing = 0;
    for (const auto& [a, b] : lines) {
        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, a, b);
        float quickDistance = -1.0f, quickBearing = -1.0f;
        RhumbBearingDistance(quickDistance, quickBearing, a, b);
        const bool same = std::bit_cast<std::uint32_t>(quickDistance) ==
                              std::bit_cast<std::uint32_t>(static_cast<float>(distance)) &&
                          std::bit_cast<std::uint32_t>(quickBearing) ==
                              std::bit_cast<std::uint32_t>(static_cast<float>(bearing));
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "from " << a.lon << "," << a.lat << " to " << b.lon << "," << b.lat << ": "
                          << quickDistance << " " << quickBearing << " instead of " << distance << " "
                          << bearing;
    }
    EXPECT_EQ(differing, 0);
}

TEST(RhumbBearingDistance, MeridianDegreeAtTheEquator)
{
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, FromDegrees(0.0, 0.0), FromDegrees(0.0, 1.0));
    EXPECT_NEAR(distance, 110574.3 / 1852.0, 0.01); // WGS-84 meridian arc
    EXPECT_NEAR(bearing, 0.0, 1e-9);
}

struct StepRun {
    std::vector<GeoPoint> points; // positions of the true results
    GeoPoint finalPosition;
    GeoPoint finalOrigin;
    double finalRemaining = -1.0;
    int calls = 0;
};

StepRun RunSteps(const GeoPoint& start, const GeoPoint& end, double step)
{
    StepRun run;
    GeoPoint origin = start;
    GeoPoint position = end;
    double azimuth = 0.0, remaining = -1.0;
    while (run.calls < 1000) {
        ++run.calls;
        if (!StepAlongRhumbLine(start, end, origin, position, azimuth, step, remaining))
            break;
        run.points.push_back(position);
    }
    run.finalPosition = position;
    run.finalOrigin = origin;
    run.finalRemaining = remaining;
    return run;
}

TEST(StepAlongRhumbLine, MultiStepLeg)
{
    const GeoPoint start = FromDegrees(5.0, 60.0);
    const double azimuth = 0.3;
    struct Case {
        double legNm;
        double step;
        size_t steps;
        double lastGap; // distance from the last step point to the leg end
    } cases[] = {
        {10.5, 1.0, 10, 0.5},
        {3.2, 1.0, 3, 0.2},
        {0.4, 1.0, 0, 0.4}, // shorter than one step
        {250.0, 7.0, 35, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legNm);
        const GeoPoint end = RhumbFrom(start, azimuth, c.legNm);
        const StepRun run = RunSteps(start, end, c.step);
        ASSERT_EQ(run.points.size(), c.steps);
        EXPECT_EQ(run.calls, int(c.steps) + 1);
        EXPECT_EQ(run.finalRemaining, 0.0);
        EXPECT_EQ(run.finalPosition, end);
        GeoPoint previous = start;
        for (const GeoPoint& p : run.points) {
            EXPECT_NEAR(Rhumb(previous, p), c.step, 1e-4);
            previous = p;
        }
        EXPECT_NEAR(Rhumb(previous, end), c.lastGap, 1e-3);
        if (!run.points.empty()) {
            EXPECT_EQ(run.finalOrigin, run.points.back());
        }
    }
}

TEST(StepAlongRhumbLine, EndReachedFromAnotherOriginStops)
{
    // Position at the leg end with an origin other than the leg start: nothing more to step.
    const GeoPoint start = FromDegrees(0.0, 0.0);
    const GeoPoint end = FromDegrees(0.0, 1.0);
    GeoPoint origin = FromDegrees(0.0, 0.5);
    GeoPoint position = end;
    double azimuth = 9.0, remaining = -1.0;
    EXPECT_FALSE(StepAlongRhumbLine(start, end, origin, position, azimuth, 1.0, remaining));
    EXPECT_NEAR(remaining, Rhumb(origin, end), 1e-9);
    EXPECT_NEAR(azimuth, 0.0, 1e-9);
    EXPECT_EQ(position, end);
}

TEST(StepAlongRhumbLine, FailedDirectComputationIsFalse)
{
    const GeoPoint start = FromDegrees(0.0, 0.0);
    const GeoPoint end = FromDegrees(0.0, 1.0);
    GeoPoint origin = start;
    GeoPoint position = end;
    double azimuth = 0.0, remaining = 0.0;
    EXPECT_FALSE(StepAlongRhumbLine(start, end, origin, position, azimuth, std::nan(""), remaining));
}

TEST(ComputeCpaTcpa, Encounters)
{
    constexpr double kMps = 0.51479;
    constexpr double kNm = 1851.851852;
    const GeoPoint here = FromDegrees(0.0, 0.0);
    const GeoPoint north5 = FromDegrees(0.0, 5.0 / 60.0);
    const GeoPoint east5 = FromDegrees(5.0 / 60.0, 0.0);
    double dNorth = 0.0, dEast = 0.0;
    InvPosComputation(&here, &north5, &dNorth, nullptr, 0);
    InvPosComputation(&here, &east5, &dEast, nullptr, 0);

    struct Case {
        const char* name;
        MovingPosition own, target;
        double tcpa, cpa;
    } cases[] = {
        // Same course and speed: TCPA 0 and the present distance in the engine's NM factor.
        {"parallel", {here, 45.0f, 12.0f}, {north5, 45.0f, 12.0f}, 0.0, dNorth * kNm / 1852.0},
        {"both stopped", {here, 0.0f, 0.0f}, {east5, 90.0f, 0.0f}, 0.0, dEast * kNm / 1852.0},
        {"head-on", {here, 0.0f, 10.0f}, {north5, 180.0f, 10.0f}, dNorth * kNm / (20 * kMps) / 60.0, 0.0},
        // Drawing apart: the closest point lies in the past.
        {"opening", {here, 0.0f, 10.0f}, {north5, 0.0f, 20.0f}, -dNorth * kNm / (10 * kMps) / 60.0, 0.0},
        // Target 5 NM east steering west at our speed: meet the x axis at 45 degrees.
        {"crossing",
         {here, 0.0f, 10.0f},
         {east5, 270.0f, 10.0f},
         dEast * kNm / (20 * kMps) / 60.0,
         dEast * kNm / 1852.0 / std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float tcpa = -99.0f, cpa = -99.0f;
        ComputeCpaTcpa(c.own, c.target, tcpa, cpa);
        EXPECT_NEAR(tcpa, c.tcpa, 1e-3 * std::max(1.0, std::fabs(c.tcpa)));
        EXPECT_NEAR(cpa, c.cpa, 1e-3);
    }
}

} // namespace
