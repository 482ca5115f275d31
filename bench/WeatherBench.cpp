// Weather: loading the shared global forecast file, and drawing the weather layer (wind colours and barbs,
// isobars, temperature colours, legend) over a 1920x1080 picture.
#include "bench/OffscreenGuiApp.h"
#include "weather/GribReader.h"
#include "weather/WeatherManager2.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Gives an empty string when the file does not exist, which both benchmarks report as an error
// instead of timing anything.
QString GfsFile()
{
    const QString dir = qEnvironmentVariable("CORVI_SHARED_DATA", QStringLiteral(CORVI_SHARED_DATA_DIR));
    const QString file = dir + QStringLiteral("/grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    return QFileInfo::exists(file) ? file : QString();
}

void BM_LoadGlobalForecast(benchmark::State& state)
{
    const QString file = GfsFile();
    if (file.isEmpty()) {
        state.SkipWithError("shared GFS file not present");
        return;
    }
    for (auto _ : state) {
        // A new vector for each pass keeps the grids of earlier passes out of the result; freeing
        // them falls inside the measured time.
        std::vector<WeatherGrid> grids;
        benchmark::DoNotOptimize(ReadGribFile(file.toStdString(), grids));
        benchmark::DoNotOptimize(grids.data());
    }
}
BENCHMARK(BM_LoadGlobalForecast)->Unit(benchmark::kMillisecond);

void BM_LayerFullHd(benchmark::State& state)
{
    const QString file = GfsFile();
    if (file.isEmpty()) {
        state.SkipWithError("shared GFS file not present");
        return;
    }
    EnsureOffscreenGuiApp("WeatherBench");
    WeatherManager2 m;
    m.SetInitialized(true);
    // Loaded once before the loop, so only the drawing is timed.
    if (FAILED(m.LoadForecastFile(file))) {
        state.SkipWithError("forecast did not load");
        return;
    }
    m.ShowOverlay();
    // Each pair is a parameter number with its drawing forms; the forms are bits, so parameter 4
    // gets both area and points.
    for (auto [c, forms] : {std::pair{1, kFormLines}, std::pair{4, kFormArea | kFormPoints}, std::pair{3, kFormLines}}) {
        m.SetParamActive(c, 1);
        m.SetParamMetrics(c, forms);
    }
    // The North Atlantic from 20 N to 70 N, 80 W to 20 E.
    constexpr int width = 1920, height = 1080;
    // The two functions are linear and undo each other, as they must for colours and lines to
    // meet: pixel (960, 540) gives 30 W, 45 N, and that position gives 960, 540 again. Both return
    // true for any input, so no point is refused, even outside the picture.
    WeatherProjection projection;
    projection.toGeo = [](int x, int y, double& lat, double& lon) {
        lon = -80.0 + 100.0 * x / width;
        lat = 70.0 - 50.0 * y / height;
        return true;
    };
    projection.toScreen = [](double lat, double lon, double& x, double& y) {
        x = (lon + 80.0) / 100.0 * width;
        y = (70.0 - lat) / 50.0 * height;
        return true;
    };
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Each pass starts from a white picture, so blended colours do not build up from one pass
        // to the next.
        picture.fill(Qt::white);
        QPainter p(&picture);
        m.Draw(&p, picture.size(), projection);
    }
}
BENCHMARK(BM_LayerFullHd)->Unit(benchmark::kMillisecond);

} // namespace
