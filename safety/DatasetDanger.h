// Whether a chart dataset itself is a danger to rely on: outdated or missing an update.
#pragma once

#include "platform/chartengine/IGeoDataSet.h"

// True when the dataset says a newer edition is available (property 257, bit of value 2) or, failing that,
// that an update is missing (property 261 other than -1); false for a null dataset, when neither holds or
// when reading fails.
bool HasDangerAttribute(IGeoDataSet* dataset);
