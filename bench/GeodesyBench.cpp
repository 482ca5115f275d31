// Rhumb-line inverse and direct problems, the hot path of route and target computations.
#include "common/NavGeometry.h"
#include "platform/geodesy/cmgbase.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

GeoPoint Pt(double lonDeg, double latDeg)
{
    GeoPoint p;
    p.lon = deg2nrm(lonDeg);
    p.lat = deg2nrm(latDeg);
    return p;
}

void BM_RhumbInverse(benchmark::State& state)
{
    const GeoPoint a = Pt(-5.2, 48.3), b = Pt(-70.1, 41.2);
    double dist = 0, az = 0;
    for (auto _ : state) {
        RL_InvPosComputation(&a, &b, &dist, &az);
        benchmark::DoNotOptimize(dist);
        benchmark::DoNotOptimize(az);
    }
}
BENCHMARK(BM_RhumbInverse);

void BM_RhumbDirect(benchmark::State& state)
{
    const GeoPoint a = Pt(-5.2, 48.3);
    GeoPoint b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RL_DirPosComputation(&a, &b, 4.2, 2750.0));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_RhumbDirect);

void BM_GeodesicInverse(benchmark::State& state)
{
    const GeoPoint a = Pt(-5.2, 48.3), b = Pt(-70.1, 41.2);
    double dist = 0, az = 0;
    for (auto _ : state) {
        InvPosComputation(&a, &b, &dist, &az, 0);
        benchmark::DoNotOptimize(dist);
    }
}
BENCHMARK(BM_GeodesicInverse);

// Targets around an own ship as the target table meets them: spread over some hundreds of miles (close 0),
// or within three miles of its latitude (close 1).
std::vector<GeoPoint> TargetPositions(std::int64_t close)
{
    const double latSpread = close ? 0.05 : 5.0;
    std::vector<GeoPoint> targets;
    std::uint32_t seed = 99;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double lon = 5.71 + (seed >> 8) % 20000 / 1000.0 - 10.0;
        seed = seed * 1664525u + 1013904223u;
        const double lat = 52.84 + ((seed >> 8) % 10000 / 5000.0 - 1.0) * latSpread;
        targets.push_back(Pt(lon, lat));
    }
    return targets;
}

// Range and bearing of each target from the own ship, in the precision Real.
template <typename Real> void TargetRangeBearing(benchmark::State& state)
{
    const GeoPoint own = Pt(5.71, 52.84);
    const std::vector<GeoPoint> targets = TargetPositions(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        Real distance = 0, bearing = 0;
        RhumbBearingDistance(distance, bearing, own, targets[i++ & 4095]);
        benchmark::DoNotOptimize(distance);
        benchmark::DoNotOptimize(bearing);
    }
}

// The full evaluation in double.
void BM_TargetRangeBearingFull(benchmark::State& state)
{
    TargetRangeBearing<double>(state);
}
BENCHMARK(BM_TargetRangeBearingFull)->Arg(0)->Arg(1);

// The same rounded to float as the table keeps them, mostly from the quick estimate.
void BM_TargetRangeBearingRounded(benchmark::State& state)
{
    TargetRangeBearing<float>(state);
}
BENCHMARK(BM_TargetRangeBearingRounded)->Arg(0)->Arg(1);

} // namespace
