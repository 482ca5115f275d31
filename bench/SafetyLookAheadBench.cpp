// The anti-grounding look-ahead: one search cycle of the engine's safety navigation (area, query, reading
// every result's identifier and class, the covered datasets) over the shared ENC cells, own ship in the
// middle of each cell in turn. The demo cells stand in when the shared data is absent.
#include "bench/BenchChartDatabase.h"
#include "engine/IGeoDatabase.h"
#include "engine/ISafetyNavigation.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/cmgbase.h"
#include "safety/AntiGroundingWorker.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Opens the chart database and works out one ship position per cell. A failure on the way leaves
// db null or centres empty, and the benchmark tests for both before it uses them.
struct Setting {
    // Declared first and so destroyed last, after the database reference has been released.
    QTemporaryDir home;
    bool real = false;
    RefPtr<IGeoDatabase> db;
    std::vector<GeoPoint> centres; // one per cell

    Setting()
    {
        if (!OpenBenchChartDatabase(home, &real, &db))
            return;
        RefPtr<IGeoDataSetIterator> it;
        if (FAILED(db->EnumDataSets(it.Put())))
            return;
        GUID key;
        ULONG got = 0;
        // Fetches one key at a time and stops at the first call that does not deliver exactly one.
        while (it->Next(1, &key, &got) == S_OK && got == 1) {
            SAFEARRAY* info = nullptr;
            // Four 32-bit values are read below, so a dataset whose information is shorter than 16
            // is left out of the centres.
            if (SUCCEEDED(db->GetDataSetInfo(key, &info)) && info && info->data.size() >= 16) {
                std::int32_t b[4];
                std::memcpy(b, info->data.data(), sizeof b);
                // Each centre coordinate is the mean of two opposite bounds. The sum is made in 64
                // bits because it can exceed 32: 2000000000 + 2100000000 would overflow, while the
                // half, 2050000000, fits again.
                centres.push_back({static_cast<std::int32_t>((std::int64_t(b[0]) + b[2]) / 2),
                                   static_cast<std::int32_t>((std::int64_t(b[1]) + b[3]) / 2)});
            }
            // Frees the array on every path that got one, including when it was too short to use.
            if (info)
                SafeArrayDestroy(info);
        }
    }
};

// The library may call a benchmark function several times while it settles the iteration count;
// the static keeps the database open across those calls, so it is opened once.
Setting& TheSetting()
{
    static Setting setting;
    return setting;
}

// One look-ahead cycle: 12 kn, 6 minutes ahead, half-width 0.1 NM, course turning 37 degrees a cycle.
void BM_LookAheadCycle(benchmark::State& state)
{
    Setting& s = TheSetting();
    if (!s.db || s.centres.empty()) {
        state.SkipWithError("no chart database");
        return;
    }
    RefPtr<ISafetyNavigation2> navigation;
    RefPtr<ISafetyContourCM93v3> contour;
    CoCreateInstance(CLSID_SafetyNavigation, &navigation);
    CoCreateInstance(CLSID_SafetyContour, &contour);
    // The filter is another interface of the contour object, so the 10 m settings made below go
    // with the filter passed to each search.
    RefPtr<IGeoDatabaseQueryFilter> filter = contour.As<IGeoDatabaseQueryFilter>();
    contour->SetSafetyContour(10.0);
    contour->SetContourParameter(kContourParamDepth, Variant::R4(10.0f));
    std::size_t cycle = 0, results = 0;
    TGeoPolygone area;
    for (auto _ : state) {
        const GeoPoint ship = s.centres[cycle % s.centres.size()];
        // 360 s at 12 knots reaches 1.2 NM ahead. The course wraps at 360, so cycle 10 gives 370
        // and thus 10 degrees; as 37 and 360 share no factor, all 360 whole degrees occur before
        // one repeats.
        BuildLookAheadArea(ship, static_cast<double>((cycle * 37) % 360), 12.0, 0.2, 360.0, 0.1, &area);
        ++cycle;
        // Filter, area and database are all set before the results are asked for, and set again
        // each cycle because the end of the loop detaches the database and resets the search.
        navigation->SetQueryFilter(filter.Get());
        navigation->SetSearchArea(&area);
        navigation->AttachDatabase(s.db.Get());
        RefPtr<IEnumSafetyResults> found;
        if (SUCCEEDED(navigation->GetDangerResults(found.Put()))) {
            ISafetyResult* raw = nullptr;
            while (found->Next(1, &raw, nullptr) == S_OK) {
                // Attach takes over the reference that Next handed out, so the result is released
                // at the end of each pass.
                RefPtr<ISafetyResult> r = RefPtr<ISafetyResult>::Attach(raw);
                RefPtr<IGeoObject> object;
                GUID id;
                std::int32_t code = 0;
                if (SUCCEEDED(r->GetObject(object.Put()))) {
                    object->GetGuid(&id);
                    object->GetClassCode(&code);
                }
                // Counts every result, also one whose object could not be fetched.
                ++results;
            }
        }
        // The covered datasets are asked for while the database is still attached.
        RefPtr<IGeoDataSetIterator> datasets;
        navigation->GetDataSetIterator(datasets.Put());
        navigation->AttachDatabase(nullptr);
        navigation->ResetSearch();
    }
    // The cycle counter starts at 0 in each run and grows by one per iteration, so this is the
    // mean number of results per search.
    state.counters["results/cycle"] = benchmark::Counter(static_cast<double>(results) / double(cycle));
    state.counters["cells"] = static_cast<double>(s.centres.size());
    state.SetLabel(s.real ? "shared ENC cells" : "demo cells");
}
BENCHMARK(BM_LookAheadCycle)->Unit(benchmark::kMicrosecond);

} // namespace
