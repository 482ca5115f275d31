// Automatic route generation: one route of about 20 NM from off Homer Spit to the entrance of Port Graham
// over the shared NOAA cells of Kachemak Bay, at a 10 m safety contour keeping 0.2 NM from every danger:
// the danger search over the area, the grid, the search and the exact clearance check.
#include "engine/controls/CRoutesComponent.h"
#include "engine/controls/tests/KachemakDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

kachemak::Database* Cells()
{
    static std::unique_ptr<kachemak::Database> cells = [] {
        if (qEnvironmentVariable("CORVI_SHARED_DATA").isEmpty())
            qputenv("CORVI_SHARED_DATA", QByteArray(CORVI_SHARED_DATA_DIR));
        return std::make_unique<kachemak::Database>();
    }();
    return cells.get();
}

void HarbourToHarbour(benchmark::State& state)
{
    kachemak::Database* cells = Cells();
    if (!cells->Get()) {
        state.SkipWithError("shared Kachemak cells not present");
        return;
    }
    CRoutesComponent component;
    component.SetChartDatabase(cells->Get());
    component.SetParameter(kCRoutesParamSafetyContour, Variant::R8(10.0));
    component.SetParameter(kCRoutesParamClearance, Variant::R8(0.2 * 1852.0));
    std::vector<std::uint8_t> records;
    for (auto _ : state) {
        const HRESULT hr =
            component.CreateRoute(kachemak::kHomerLat, kachemak::kHomerLon, kachemak::kPortGrahamLat,
                                  kachemak::kPortGrahamLon, &records);
        if (hr != S_OK) {
            state.SkipWithError("no route");
            return;
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["waypoints"] = static_cast<double>(records.size() / kCRoutesRecordSize);
}
BENCHMARK(HarbourToHarbour)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
