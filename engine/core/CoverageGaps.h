// Where the datasets chosen for an area leave it uncovered, and which finer datasets fill those gaps.
#pragma once

#include "engine/core/Catalogue.h"
#include "platform/geodesy/GeoCover.h"

#include <vector>

namespace ce {

// Of the `finer` datasets, those that show where `chosen` leave the cover uncovered: the coarsest first,
// a finer one only where the coarser ones added still leave a gap. In coarse-to-fine order; empty when the
// chosen datasets cover the area.
std::vector<const CatalogueEntry*> FillCoverageGaps(const GeoCover& cover,
                                                    const std::vector<const CatalogueEntry*>& chosen,
                                                    std::vector<const CatalogueEntry*> finer);

} // namespace ce
