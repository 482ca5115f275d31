// The S-57 catalogue as GDAL's S-57 driver reads it (from the same files, tokenised the same way): the
// attribute codes it knows and, for each object class, the attribute fields it lays out in their order,
// with what the engine takes of each. The direct reader uses it to give features the attributes the
// driver would.
#pragma once

#include "platform/com/VarType.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ce {

struct S57DriverField {
    std::string acronym;
    char type = 0;         // the catalogue's type letter, which decides the driver's field type
    std::int32_t code = 0; // the engine's attribute code; 0 when the engine does not take the field
    VARTYPE vt = VT_BSTR;  // the engine's value type
    bool periodic = false;
};

class S57DriverCatalogue {
public:
    // Loaded once per process, after GDAL is pointed at its catalogue.
    static const S57DriverCatalogue& Instance();

    bool Loaded() const { return loaded_; }
    // The attribute fields of a class in the driver's order; null when the driver does not know the class
    // or its catalogue line names an attribute twice.
    const std::vector<S57DriverField>* ClassFields(std::int32_t objl) const;
    // The acronym of an attribute code; null when the driver does not know it.
    const std::string* AttributeAcronym(std::int32_t attl) const;
    // Index of the field of this acronym (compared as the driver does, ignoring case), or -1.
    static int FieldIndex(const std::vector<S57DriverField>& fields, const std::string& acronym);

private:
    bool loaded_ = false;
    std::map<std::int32_t, std::pair<std::string, char>> attributes_; // code -> acronym, type letter
    std::unordered_map<std::int32_t, std::vector<S57DriverField>> classes_;
    std::unordered_set<std::int32_t> repeated_; // classes naming an attribute twice
};

} // namespace ce
