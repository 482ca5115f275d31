// Small files made by the writer for the tests.
#pragma once

#include "platform/iso8211/Iso8211Defn.h"

#include <string>
#include <vector>

namespace iso8211 {

// The field definitions of an S-57 catalogue: 0000, 0001 (b12) and CATD.
std::vector<FieldDefn> CatalogueDefns();

// A catalogue with two records: its own entry and one cell with a bounding box.
std::string WriteCatalogue();

} // namespace iso8211

namespace iso8211 {

// Three records with binary, repeating and fixed-width fields (an S-57 cell's kinds of field).
std::string WriteMixedSample();

} // namespace iso8211
