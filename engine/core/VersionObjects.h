// The objects of a stored version of a cell: what the version's update inserted, changed or deleted (status
// bits and the update of the object's previous change set), and any object as it stood in that version, from
// the object states the cell's updates replaced.
#pragma once

#include "engine/core/CellData.h"
#include "engine/store/ChartStore.h"

#include <memory>
#include <optional>

struct IUnknown;

namespace ce {

// The objects the version's update touched, in its order: inserted and changed ones as the update left them,
// deleted ones as they stood before it. Empty for the base edition; null when the database cannot be read.
std::shared_ptr<const CellData> DecodeVersionCell(const ChartStore& store, const DatasetVersionRow& version,
                                                  IUnknown* database);

// The object as it stood in the version; none when it was not there then, or the database keeps no state of
// it from then (a cell imported before the replaced states were kept).
std::optional<FeatureRow> ObjectAtVersion(const ChartStore& store, const DatasetVersionRow& version,
                                          const GUID& object);

} // namespace ce
