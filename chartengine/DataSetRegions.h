// The picture regions of the datasets a check looked at, from the engine's dataset-regions calculator, to
// clip highlighted dangers to the chart they belong to.
#pragma once

#include "chartengine/ZoneDangerObjects.h"
#include "engine/GeoDrawContext.h"
#include "engine/IGeoDataSet.h"

#include <QRegion>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class DataSetRegions {
public:
    // Asks the calculator for the region of every dataset of every iterator (each reset first); a database
    // whose calculation fails adds nothing. Empty when the calculator cannot be made.
    DataSetRegions(const ZoneDatasetIterators& datasets, const GeoDrawContext* context);
    DataSetRegions(const DataSetRegions&) = delete;
    DataSetRegions& operator=(const DataSetRegions&) = delete;

    // The stored region of the dataset (owned here, valid while this object lives), or null when the
    // dataset's identifier or database cannot be read or no region is stored.
    const QRegion* RegionOf(IGeoDataSet* dataset) const;
    std::size_t Count() const { return regions_.size(); }

private:
    using Key = std::pair<std::uintptr_t, GUID>; // database pointer, dataset key
    std::map<Key, std::unique_ptr<QRegion>> regions_;
};

// Releases the process-wide calculator (at exit); the next DataSetRegions makes a new one.
void ReleaseDatasetRegionsCalculator();
