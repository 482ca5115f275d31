// Encodes one generated cell as an S-57 base cell (.000) through GDAL's S-57 writer.
#pragma once

#include "devtools/demochart/CellContent.h"
#include "devtools/demochart/ChainNodeTopology.h"

#include <string>

namespace demochart {

// Writes `path` (its file name becomes the data set name). Returns false with a reason in `error`.
bool WriteS57Cell(const std::string& path, const CellContent& cell, const Topology& topology,
                  std::string* error);

} // namespace demochart
