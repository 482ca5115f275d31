// The union of the coverage of several datasets, as polygons whose rings neither cross nor overlap: filled
// even-odd, overlapping datasets add up rather than cancel out.
#pragma once

#include "engine/core/Catalogue.h"

#include <vector>

namespace ce {

// Datasets without coverage polygons count with their bounds. Empty when none is given; the polygons
// as they are (even-odd) when the union cannot be formed.
std::vector<CoveragePolygon> CoverageUnion(const std::vector<const CatalogueEntry*>& datasets);

} // namespace ce
