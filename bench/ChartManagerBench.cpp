// The chart manager: opening a chart database and attaching the main, mini and server views, and one full
// 1920 x 1080 picture of the densest shared cell drawn through the manager's main view.
#include "bench/OffscreenBenchMain.h"
#include "bench/SharedDataFolder.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"

#include "engine/ChartEngineClasses.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/LinkRouteGeneration.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A private program folder with one installed database: the densest shared cell, or the demo cells.
struct Setting {
    QTemporaryDir home;
    bool real = false;
    // Centre in degrees and scale for the demo cells; the constructor replaces all three when the
    // shared cell is found.
    double lon = 10.6617167, lat = 58.9001333, scale = 20000.0;

    Setting()
    {
        qputenv("CORVI3_HOME", home.path().toLocal8Bit());
        RegisterChartEngineClasses();
        ce::DatabaseRegistry::RegisterPresentationLibrary(ce::DatabaseRegistry::kChartTopic, "S52",
                                                          home.filePath("Color"));
        const QString dense = QDir(SharedDataFolder()).filePath("enc/US4MD81M/US4MD81M.000");
        real = QFileInfo::exists(dense);
        if (real) {
            lon = -76.31, lat = 38.70, scale = 80000.0;
        }
        const QString folder = home.filePath("Charts/db");
        std::unique_ptr<ce::ChartStore> store = ce::ChartStore::Open(folder, true);
        if (store) {
            ce::Importer importer(*store);
            importer.Import(real ? dense : QStringLiteral(CORVI_DEMO_CHARTS_DIR));
        }
        ce::DatabaseRegistry::Install("Charts", folder, 1);
    }
};

Setting& TheSetting()
{
    // Built on the first call and kept until the process ends, so both benchmarks share one
    // import.
    static Setting setting;
    return setting;
}

// The views are raw pointers owned here and deleted in the destructor, while the windows are plain
// members and so outlive them.
struct AttachedViews {
    std::array<QWidget, 3> windows;
    std::array<MapView*, 3> views{};
    MapManager manager;

    AttachedViews(int mainWidth, int mainHeight)
    {
        windows[0].resize(mainWidth, mainHeight);
        windows[1].resize(300, 300);
        windows[2].resize(640, 480);
        LinkRouteGeneration(manager);
        manager.Init("");
        manager.AddBase("Charts");
        TMapViewInitialValues start;
        start.centreLon = deg2nrm(TheSetting().lon);
        start.centreLat = deg2nrm(TheSetting().lat);
        start.scale = TheSetting().scale;
        // The destructor repeats 27 and 28 as literals, so renumbering here means changing it too.
        const int ids[3] = {27, 28, 29};
        for (int i = 0; i < 3; ++i) {
            views[i] = new MapView;
            // The update opened here stays open until all three views are attached; the loop below
            // closes it.
            views[i]->BeginUpdate();
            views[i]->Init(&windows[static_cast<std::size_t>(i)], ids[i]);
            manager.AddView(views[i], &start);
        }
        for (MapView* v : views)
            v->EndUpdate();
    }
    // Views are uninitialised before the manager and deleted after it, last one first.
    ~AttachedViews()
    {
        manager.RemoveView(27);
        manager.RemoveView(28);
        for (MapView* v : views)
            v->UnInit();
        manager.UnInit();
        for (int i = 2; i >= 0; --i)
            delete views[static_cast<std::size_t>(i)];
    }

    // Polls on the calling thread and runs its events between checks. It returns only when the
    // count is reached, so a picture must be due before the call; the sleep of at least 1 ms makes
    // measured times slightly coarser.
    void WaitForPicture(MapView* view, int count)
    {
        while (view->PublishedCount() < count) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

void BM_OpenDatabaseAndAttachThreeViews(benchmark::State& state)
{
    // Keeps the import out of the timed loop, where the first pass would otherwise pay for it.
    TheSetting();
    for (auto _ : state) {
        // Destroyed at the end of each pass, so detaching and shutting down are timed as well.
        AttachedViews views(900, 700);
        benchmark::DoNotOptimize(views.manager.Views().size());
    }
    state.SetLabel(TheSetting().real ? "US4MD81M" : "demo cells");
}
BENCHMARK(BM_OpenDatabaseAndAttachThreeViews)->Unit(benchmark::kMillisecond);

void BM_FullPictureOfTheDensestCell(benchmark::State& state)
{
    AttachedViews views(1920, 1080);
    MapView* main = views.views[0];
    views.WaitForPicture(main, 1);
    int k = 0;
    for (auto _ : state) {
        // Read before the move; read after it, a picture published at once would be missed.
        const int before = main->PublishedCount();
        // The centre alternates so that each pass is a real move: with the shared cell the first
        // goes to -76.3099, the second back to -76.31.
        const GeoPoint centre{deg2nrm(TheSetting().lon + 0.0001 * (++k % 2)), deg2nrm(TheSetting().lat)};
        main->BeginUpdate();
        main->SetCentre(&centre);
        main->EndUpdate();
        views.WaitForPicture(main, before + 1);
    }
    state.SetLabel(TheSetting().real ? "US4MD81M" : "demo cells");
}
// Wall time is needed because the wait sleeps, which the thread's CPU time would leave out.
BENCHMARK(BM_FullPictureOfTheDensestCell)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
