// The chart window on a 1920 x 1080 screen: a chart redraw (engine picture and a full past-track ring with
// time marks as the static layer) against a refresh (a copy of that picture with the own ship over it).
#include "common/SystemValues.h"
#include "overlays/ChartComposition.h"
#include "overlays/OwnShipLayer.h"
#include "platform/geodesy/cmgbase.h"
#include "state/SetupParameters.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRingPoints = 720;

std::unique_ptr<QGuiApplication> app;

OverlayContext BenchView()
{
    OverlayContext v;
    v.chartRect = {0, 0, kWidth, kHeight};
    v.scaleStepIndex = 8;
    v.pixelsPerNm = 60.0;
    v.geoToPoint = [](const GeoPoint& g) {
        return TPoint{static_cast<int>((nrm2deg(g.lon) - 10.0) * 2000),
                      static_cast<int>((55.0 - nrm2deg(g.lat)) * 2000)};
    };
    v.pointToGeo = [](const TPoint& p) {
        return GeoPoint{deg2nrm(10.0 + p.x / 2000.0), deg2nrm(55.0 - p.y / 2000.0)};
    };
    return v;
}

OwnShipLayerInput Ship()
{
    OwnShipLayerInput s;
    s.position = {deg2nrm(10.5), deg2nrm(54.75)};
    s.positionValid = true;
    s.sog = 12.0f;
    s.cog = 60.0f;
    s.heading = 62.0f;
    s.headingValid = true;
    return s;
}

// A composition with the engine picture as a plain fill and a day's ring (a point a minute) with marks.
void SetUp(ChartComposition& c, const OverlayContext& view)
{
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "ChartCompositionBench";
        static char* argv[] = {arg0, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    SystemValues.ScreenWidth = kWidth;
    SystemValues.ScreenHeight = kHeight;
    SetupParameters = TSetupParameters{};
    SetupParameters.track_dialog_options[2] = 1;
    ClearPastTrack();
    OwnShipLayerInput s = Ship();
    for (int i = 0; i < kRingPoints; ++i) {
        s.position = {deg2nrm(10.05 + i * 0.0012), deg2nrm(54.55 + (i % 60) * 0.003)};
        s.now = 1'780'000'000 + i * 60;
        s.minute = i % 60;
        RecordPastTrackPoint(view, s, i % 50 == 0);
    }
    c.steps.paintChart = [](QPainter& p) { p.fillRect(0, 0, kWidth, kHeight, QColor(150, 190, 240)); };
    c.steps.drawStatic = [view](QPainter& p, bool) { DrawPastTrack(p, view, nullptr); };
    c.steps.drawLive = [view](QPainter& p, bool) { DrawOwnShip(p, view, Ship()); };
    c.Resize(kWidth, kHeight);
}

void BM_ChartRedraw(benchmark::State& state)
{
    ChartComposition c;
    const OverlayContext view = BenchView();
    SetUp(c, view);
    for (auto _ : state)
        c.RedrawChart();
}
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond);

void BM_LiveRefresh(benchmark::State& state)
{
    ChartComposition c;
    const OverlayContext view = BenchView();
    SetUp(c, view);
    c.RedrawChart();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.RefreshChartScreen(false, nullptr));
}
BENCHMARK(BM_LiveRefresh)->Unit(benchmark::kMillisecond);

} // namespace
