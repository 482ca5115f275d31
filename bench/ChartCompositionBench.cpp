// The chart window on a 1920 x 1080 screen: a chart redraw (engine picture and a full past-track ring with
// time marks as the static layer) against a refresh (a copy of that picture with the own ship over it).
#include "bench/BenchOverlayView.h"
#include "bench/OffscreenGuiApp.h"
#include "common/SystemValues.h"
#include "overlays/ChartComposition.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/OwnShipLayer.h"
#include "platform/geodesy/cmgbase.h"
#include "state/SetupParameters.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRingPoints = 720;

// The bench view at 60 pixels a nautical mile, its marks left in `marks`.
OverlayContext CompositionView(OverlayMarkState& marks)
{
    OverlayContext v = BenchView();
    v.pixelsPerNm = 60.0;
    v.marks = &marks;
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
    EnsureOffscreenGuiApp("ChartCompositionBench");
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
    OverlayMarkState marks;
    ChartComposition c;
    c.marks = &marks;
    const OverlayContext view = CompositionView(marks);
    SetUp(c, view);
    for (auto _ : state)
        c.RedrawChart();
}
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond);

void BM_LiveRefresh(benchmark::State& state)
{
    OverlayMarkState marks;
    ChartComposition c;
    c.marks = &marks;
    const OverlayContext view = CompositionView(marks);
    SetUp(c, view);
    c.RedrawChart();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.RefreshChartScreen(false, nullptr));
}
BENCHMARK(BM_LiveRefresh)->Unit(benchmark::kMillisecond);

} // namespace
