// Plain look-up rules held as a table: classes drawn with a fill, a boundary or line, a symbol and a name,
// whatever their attributes (harbour works, anchorages, routes, roads, regulated areas ...).
#pragma once

#include "platform/chartengine/RenderFeature.h"
#include "platform/chartengine/present/Symbolisation.h"

#include <vector>

namespace present {

// Appends the instructions of the table's row for the feature's class and geometry; false when the table
// has no row for the class (a class with rows for other geometries answers true with nothing appended).
bool SymboliseByTable(const RenderFeature& feature, const DisplaySettings& settings,
                      std::vector<Instruction>& out);

} // namespace present
