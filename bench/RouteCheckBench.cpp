// The route check: one batch of the route check worker (turn areas and straight pieces of a 50-leg route,
// every area searched in the chart database, merged into the result lists, ordered) over the shared ENC
// cells: a zigzag through Kachemak Bay (Alaska cells) and one down Chesapeake Bay (US4MD81M). The demo
// cells stand in when the shared data is absent.
#include "bench/BenchChartDatabase.h"
#include "bench/OffscreenBenchMain.h"
#include "chartengine/MapView.h"
#include "engine/IGeoDatabase.h"
#include "platform/geodesy/cmgbase.h"
#include "safety/RouteCheckLegs.h"
#include "safety/RouteCheckWorker.h"
#include "safety/RouteResultMerge.h"
#include "state/RouteRecords.h"

#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Setting {
    QTemporaryDir home;
    bool real = false;
    RefPtr<IGeoDatabase> db;
    QWidget window;
    MapView view;
    bool ready = false;

    Setting()
    {
        if (!OpenBenchChartDatabase(home, &real, &db))
            return;
        window.resize(800, 600);
        if (view.Init(&window, 27) != 1)
            return;
        view.AddDatabase({"Charts", db.Get(), nullptr, nullptr, true});
        view.PutDisplayParam(1, Variant::R4(10.0f));
        view.PutDisplayParam(7, Variant::R4(5.0f));
        view.PutDisplayParam(50, Variant::I4(0));
        view.PutDisplayParam(51, Variant::R8(0.0));
        view.PutDisplayParam(52, Variant::R8(0.0));
        ready = true;
    }
};

Setting& TheSetting()
{
    static Setting setting;
    return setting;
}

// 51 waypoints zigzagging from `start` by (dLon, dLat) degrees a leg, alternately off to one side.
std::vector<TRouteCheckLeg> ZigzagAreas(double lon, double lat, double dLon, double dLat, double side)
{
    R_typ& route = PrimaryRoute;
    ClearRoute(route);
    route.id = 1;
    route.mode = kRouteReady;
    route.defaultSpeed = 100;
    route.defaultLane = 10;
    route.defaultTurnRadius = 20;
    route.count = 51;
    for (int i = 0; i < route.count; ++i) {
        WP_typ& w = route.wp[static_cast<std::size_t>(i)];
        const double off = (i % 2) ? side : 0.0;
        w.lon = deg2nrm(lon + i * dLon + off * dLat);
        w.lat = deg2nrm(lat + i * dLat - off * dLon);
    }
    std::vector<TRouteCheckLeg> areas;
    BuildRouteCheckAreas(route, [&](const TRouteCheckLeg& leg) { areas.push_back(leg); });
    return areas;
}

void BM_RouteCheckBatch(benchmark::State& state)
{
    Setting& s = TheSetting();
    if (!s.ready) {
        state.SkipWithError("no chart database");
        return;
    }
    std::vector<TRouteCheckLeg> areas;
    if (!s.real)
        areas = ZigzagAreas(10.57, 58.86, 0.0035, 0.0016, 1.0);
    else if (state.range(0) == 0) // Kachemak Bay, about 0.8 NM legs
        areas = ZigzagAreas(-151.90, 59.45, 0.012, 0.003, 1.0);
    else // Chesapeake Bay, about 0.9 NM legs southward
        areas = ZigzagAreas(-76.42, 38.95, 0.004, -0.012, 0.5);
    RouteCheckEngine engine;
    if (!CreateRouteCheckEngine(&engine) || !SetUpRouteCheckEngine(&s.view, engine)) {
        state.SkipWithError("no safety navigation");
        return;
    }
    const std::atomic<std::uint8_t> running{1};
    std::size_t results = 0, zones = 0, batches = 0;
    for (auto _ : state) {
        RouteZoneMap map;
        RunRouteCheckBatch(&s.view, engine, areas, running, &map);
        std::vector<TDangerObject> contour, dangers;
        {
            std::lock_guard lock(*s.view.RouteResultListLock());
            OrderRouteCheckResults(&s.view.RouteContourList(), &s.view.RouteDangerList());
        }
        s.view.TakeRouteCheckResults(&contour, &dangers);
        results += contour.size() + dangers.size();
        for (const auto& leg : map)
            zones += leg.second.size();
        ++batches;
    }
    state.counters["areas"] = static_cast<double>(areas.size());
    state.counters["results/batch"] = static_cast<double>(results) / double(batches);
    state.counters["zones/batch"] = static_cast<double>(zones) / double(batches);
    state.SetLabel(!s.real ? "demo cells" : state.range(0) == 0 ? "Kachemak Bay" : "Chesapeake Bay");
}
BENCHMARK(BM_RouteCheckBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
