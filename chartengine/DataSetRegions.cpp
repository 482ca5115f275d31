/*
 * Collects picture regions from one process-wide calculator into a map keyed by database pointer
 * and dataset identifier. The constructor does all the calculating; RegionOf only rebuilds the key
 * from a dataset and looks it up. The calculator is made on demand and can be released and made
 * again.
 */
#include "chartengine/DataSetRegions.h"

#include "engine/ChartEngineIds.h"
#include "engine/IDatasetRegion.h"
#include "engine/IDatasetRegionsCalculator.h"
#include "engine/IEnumDatasetRegions.h"
#include "platform/com/ClassRegistry.h"

#include <mutex>

namespace {

// The mutex guards the pointer, not the calculations. Users hold their own reference, so a release
// during a calculation does not take the object away from them.
struct Calculator {
    std::mutex mutex;
    RefPtr<IDatasetRegionsCalculator> object;
};

Calculator& TheCalculator()
{
    static Calculator* calculator = new Calculator; // lives to the end of the process
    return *calculator;
}

// The one calculator of the process, made on first use.
RefPtr<IDatasetRegionsCalculator> SharedCalculator()
{
    Calculator& c = TheCalculator();
    std::lock_guard lock(c.mutex);
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!c.object)
        CoCreateInstance(CLSID_DatasetRegionsCalculator, &c.object);
    return c.object;
}

std::uintptr_t PointerKey(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

} // namespace

void ReleaseDatasetRegionsCalculator()
{
    Calculator& c = TheCalculator();
    std::lock_guard lock(c.mutex);
    c.object = nullptr;
}

DataSetRegions::DataSetRegions(const ZoneDatasetIterators& datasets, const GeoDrawContext* context)
{
    RefPtr<IDatasetRegionsCalculator> calculator = SharedCalculator();
    if (!calculator)
        return;
    for (const auto& [database, iterator] : datasets) {
        if (!iterator)
            continue;
        iterator->Reset();
        RefPtr<IEnumDatasetRegions> found;
        if (FAILED(calculator->Calc(context, iterator.Get(), found.Put())) || !found)
            continue;
        RefPtr<IDatasetRegion> region;
        while (found->Next(region.Put()) == S_OK && region) {
            GUID key{};
            if (FAILED(region->GetDataSetId(&key)))
                continue;
            auto copy = std::make_unique<QRegion>();
            // When the region cannot be read, a null entry is stored: RegionOf then returns null,
            // but Count includes it.
            if (FAILED(region->GetRegion(copy.get())))
                copy.reset();
            // A later answer for the same dataset replaces the earlier one.
            regions_[{PointerKey(database.Get()), key}] = std::move(copy);
        }
    }
}

const QRegion* DataSetRegions::RegionOf(IGeoDataSet* dataset) const
{
    if (!dataset)
        return nullptr;
    GUID key{};
    RefPtr<IGeoDatabase> database;
    if (FAILED(dataset->GetIdentifier(&key)) || FAILED(dataset->GetDatabase(database.Put())) || !database)
        return nullptr;
    // The match is by address, so GetDatabase must return the same interface pointer that the
    // constructor was given.
    const auto it = regions_.find({PointerKey(database.Get()), key});
    return it == regions_.end() ? nullptr : it->second.get();
}
