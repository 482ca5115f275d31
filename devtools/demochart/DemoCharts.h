// Writes the demo chart set: one folder per cell with its .000 file, and a README beside them.
#pragma once

#include <string>

namespace demochart {

// Writes <folder>/<cell>/<cell>.000 for both demo cells and <folder>/README.txt. Existing files of the
// same names are replaced; each file is written aside first. Returns false with a reason in `error`.
bool GenerateDemoCharts(const std::string& folder, std::string* error);

} // namespace demochart
