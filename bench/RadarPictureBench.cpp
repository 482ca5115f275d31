// Radar overlay: one picture update at 1920x1080 (the 4096 stored spokes of a sweep over land and targets
// walked into the level map, filled and blended over the chart), and one simulated sweep's echoes.
#include "platform/radar/RadarEchoModel.h"
#include "targets/RadarManager3.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// Islands of many vertices around the antenna and a ring of targets.
radarsim::EchoScene Scene()
{
    radarsim::EchoScene scene;
    scene.antenna = {10.0, 54.0};
    const double cosLat = std::cos(54.0 * std::numbers::pi / 180);
    for (int island = 0; island < 12; ++island) {
        const double b = island * 30.0 * std::numbers::pi / 180, d = 1.5 + island % 4;
        const double cx = d * std::sin(b), cy = d * std::cos(b);
        std::vector<radarsim::LonLat> ring;
        for (int k = 0; k < 400; ++k) {
            const double a = k * 2 * std::numbers::pi / 400, r = 0.3 + 0.1 * std::sin(7 * a);
            ring.push_back({10.0 + (cx + r * std::cos(a)) / 60 / cosLat, 54.0 + (cy + r * std::sin(a)) / 60});
        }
        scene.land.push_back(std::move(ring));
    }
    for (int t = 0; t < 50; ++t) {
        const double b = t * 7.2 * std::numbers::pi / 180, d = 0.5 + (t % 10) * 0.5;
        scene.targets.push_back({{10.0 + d * std::sin(b) / 60 / cosLat, 54.0 + d * std::cos(b) / 60}, 0.05});
    }
    return scene;
}

void BM_RadarPictureUpdate1920x1080(benchmark::State& state)
{
    RadarManager3 radar;
    const radarsim::EchoModel model(Scene());
    auto& copy = radar.RenderCopy();
    for (int slot = 0; slot < kRadarSpokeSlots; ++slot) {
        RadarSpoke& s = copy[static_cast<std::size_t>(slot)];
        s.angle = static_cast<std::uint16_t>(slot * 2);
        s.count = 1024;
        s.samplesPerRange = 1024;
        s.rangeCode = 9; // 6 NM
        model.Spoke(s.angle, 6.0, 1024, 1024, s.samples.data());
    }
    QImage chart(1920, 1080, QImage::Format_RGB32);
    chart.fill(qRgb(200, 220, 240));
    radar.SetPictureSize(1920, 1080);
    radar.CaptureRadarStage(chart); // unbound: ignored, the scene stands for both
    radar.CaptureScene(chart);
    QImage out = chart.copy();
    // A picture asked for without a view only clears the stale-picture mark the capture set.
    radar.RenderImage(&out, RadarViewFrame{});
    RadarManager3::Geometry g;
    g.kx = g.kyUp = g.kyDown = 90.0; // 6 NM to the window's upper edge
    for (auto _ : state) {
        std::fill(radar.LevelMap().begin(), radar.LevelMap().end(), std::uint8_t{0});
        radar.WalkSpokes(g);
        radar.FinishAndCompose(&out);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_RadarPictureUpdate1920x1080)->Unit(benchmark::kMillisecond);

void BM_SimulatedSweep(benchmark::State& state)
{
    const radarsim::EchoModel model(Scene());
    std::vector<std::uint8_t> samples(1024);
    for (auto _ : state)
        for (int angle = 0; angle < 8192; angle += 2) {
            model.Spoke(angle, 6.0, 1024, 1024, samples.data());
            benchmark::DoNotOptimize(samples.data());
        }
}
BENCHMARK(BM_SimulatedSweep)->Unit(benchmark::kMillisecond);

} // namespace
