// The feature side of an opened SENC database: its datasets (one per cell) as feature datasets, their
// features with attributes and geometry, the dataset catalogue and the S-57 feature catalogue.
#pragma once

#include "engine/sdk/IWorkspace.h"

#include <memory>

namespace ce {
class ChartStore;
}

namespace chartsdk {

// The datasets of `store` meeting the filter's rectangle (null: all) that the parameters select, in
// cell-name order; `owner` is what the datasets give as their workspace. kNotFound without any.
SDKResult EnumSencDatasets(const std::shared_ptr<ce::ChartStore>& store, sdk::gdb::IWorkspace* owner,
                           sdk::geometry::IGeometry* filter, sdk::gdb::IQueryParameters* parameters,
                           sdk::gdb::IEnumDataset** out);
// The catalogue of the store's datasets (kCatalogDatasets).
SDKResult NewSencDatasetCatalog(const std::shared_ptr<ce::ChartStore>& store, sdk::gdb::ICatalog** out);
// The S-57 object and attribute classes with their names.
SDKResult NewS57ClassCatalog(sdk::gdb::IClassCatalog** out);
// The producing agencies of the S-57 catalogue files; kNotFound when they are not installed.
SDKResult NewProducerCodesCatalog(sdk::gdb::ICatalog** out);
SDKResult NewQueryParameters(sdk::gdb::IQueryParameters** out);

} // namespace chartsdk
