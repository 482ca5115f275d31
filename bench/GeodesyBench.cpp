// Rhumb-line inverse and direct problems, the hot path of route and target computations.
#include "platform/geodesy/cmgbase.h"

#include <benchmark/benchmark.h>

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

} // namespace
