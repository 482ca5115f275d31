// Whether a chart cell is up to date.
#pragma once

#include "engine/IGeoDataSet.h"

// True when the dataset says a newer edition is available (property 257, bit of value 2) or, failing that,
// that an update is missing (property 261 other than -1); false for a null dataset, when neither holds or
// when reading fails.
bool IsDatasetNotUpToDate(IGeoDataSet* dataset);
// The same test under the name the chart view's coverage code uses.
inline bool HasDangerAttribute(IGeoDataSet* dataset)
{
    return IsDatasetNotUpToDate(dataset);
}
