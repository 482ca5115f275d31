// The field definitions of an exchange set's catalogue file (CATALOG.031): the control field, the record
// identifier and the catalogue directory field (CATD).
#pragma once

#include "platform/iso8211/Iso8211Defn.h"

#include <string>
#include <vector>

namespace iso8211 {

// Empty, with *error set, when a definition cannot be made.
std::vector<FieldDefn> CatalogueFieldDefns(std::string* error);

} // namespace iso8211
