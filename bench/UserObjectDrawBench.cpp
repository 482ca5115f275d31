// The mariner's objects over the chart: one redraw of every pass with a day's track (a point a minute),
// routes and lines, and a cursor pick over the same objects.
#include "platform/geodesy/cmgbase.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "overlays/UserObjectPasses.h"
#include "userdb/UserObjectDrawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::unique_ptr<QGuiApplication> app;

OverlayContext BenchView()
{
    OverlayContext v;
    v.chartRect = {0, 0, kWidth, kHeight};
    v.scaleStepIndex = 8;
    v.geoToPoint = [](const GeoPoint& g) {
        return TPoint{static_cast<int>((nrm2deg(g.lon) - 10.0) * 2000),
                      static_cast<int>((55.0 - nrm2deg(g.lat)) * 2000)};
    };
    v.pointToGeo = [](const TPoint& p) {
        return GeoPoint{deg2nrm(10.0 + p.x / 2000.0), deg2nrm(55.0 - p.y / 2000.0)};
    };
    return v;
}

void Store(std::uint16_t kind, std::int32_t id, std::uint16_t type, int points, double lat0)
{
    UserObjectRecord r{};
    r.kind = kind;
    r.id = id;
    r.firstLat = r.lastLat = DegreesToFileUnits(lat0);
    r.firstLon = r.lastLon = DegreesToFileUnits(10.01);
    r.type = type;
    r.time = tickClock.TickTime;
    UserIsam.AddRecord(kObjectFile, &r);
    for (int n = 1; n <= points; ++n) {
        ObjectPointRecord p{};
        p.objectId = id;
        p.number = static_cast<std::uint16_t>(n);
        p.lat = DegreesToFileUnits(lat0 + 0.1 * std::sin(n / 50.0));
        p.lon = DegreesToFileUnits(10.01 + n * 0.0006);
        p.time = tickClock.TickTime + n * 60;
        UserIsam.AddRecord(kPointFile, &p);
    }
}

void SetUpObjects()
{
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "UserObjectDrawBench";
        static char* argv[] = {arg0, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "userobject-bench";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    SetUserDatabaseFileNames(home.string());
    SetTickClock(1'780'000'000);
    OpenUserDatabase();
    Store(kObjTrack, 1001, 1, 1440, 54.8);
    for (int i = 0; i < 10; ++i)
        Store(kObjRoute, i + 1, 2, 30, 54.6 - i * 0.01);
    for (int i = 0; i < 20; ++i)
        Store(kObjLine, 10001 + i, 2, 20, 54.7 - i * 0.005);
    SetUserObjectView({BenchView(), 50000.0});
}

void BM_RedrawAllPasses(benchmark::State& state)
{
    SetUpObjects();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        DrawUserObjectPasses(p);
    }
    CloseUserDatabase();
}
BENCHMARK(BM_RedrawAllPasses)->Unit(benchmark::kMillisecond);

void BM_PickAtCursor(benchmark::State& state)
{
    SetUpObjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(PickUserObjectAt({kWidth / 2, kHeight / 2}));
    CloseUserDatabase();
}
BENCHMARK(BM_PickAtCursor)->Unit(benchmark::kMillisecond);

} // namespace
