// The mariner's objects over the chart: one redraw of every pass with a day's track (a point a minute),
// routes and lines, and a cursor pick over the same objects.
#include "bench/BenchOverlayView.h"
#include "bench/OffscreenGuiApp.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/UserObjectPasses.h"
#include "platform/geodesy/cmgbase.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectDrawing.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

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

// The view holds a pointer to marks, so the caller's marks must outlive every draw and pick that
// follows.
void SetUpObjects(OverlayMarkState& marks)
{
    EnsureOffscreenGuiApp("UserObjectDrawBench");
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "userobject-bench";
    // Each benchmark stores the same ids again, so the folder of the run before has to go before
    // the database is opened.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    SetUserDatabaseFileNames(home.string());
    // Must come before the first Store, which stamps its records with the tick time.
    SetTickClock(1'780'000'000);
    OpenUserDatabase();
    Store(kObjTrack, 1001, 1, 1440, 54.8);
    for (int i = 0; i < 10; ++i)
        Store(kObjRoute, i + 1, 2, 30, 54.6 - i * 0.01);
    // Line ids start at 10001, clear of the routes (1 to 10) and the track (1001), so a point's
    // objectId fits one object only.
    for (int i = 0; i < 20; ++i)
        Store(kObjLine, 10001 + i, 2, 20, 54.7 - i * 0.005);
    OverlayContext view = BenchView();
    view.marks = &marks;
    SetUserObjectView({view, 50000.0});
}

void BM_RedrawAllPasses(benchmark::State& state)
{
    OverlayMarkState marks;
    SetUpObjects(marks);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Wipes the picture of the pass before, so each pass draws on the same empty ground; the
        // fill is part of the measured time.
        image.fill(Qt::transparent);
        QPainter p(&image);
        DrawUserObjectPasses(p);
    }
    CloseUserDatabase();
}
BENCHMARK(BM_RedrawAllPasses)->Unit(benchmark::kMillisecond);

void BM_PickAtCursor(benchmark::State& state)
{
    OverlayMarkState marks;
    SetUpObjects(marks);
    for (auto _ : state)
        benchmark::DoNotOptimize(PickUserObjectAt({kWidth / 2, kHeight / 2}));
    // Closed here because the next set-up deletes the folder and opens the database anew.
    CloseUserDatabase();
}
BENCHMARK(BM_PickAtCursor)->Unit(benchmark::kMillisecond);

} // namespace
