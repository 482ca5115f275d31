// The S-57 object catalogue: object classes, attributes, expected-input value texts and producing
// agencies, from the catalogue files GDAL installs, plus the engine's own classes and attributes.
#pragma once

#include "platform/com/VarType.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ce {

struct S57ClassInfo {
    std::int32_t code = 0;
    std::string acronym;
    std::string name;
    char kind = 'G';        // G geo, M meta, C collection, $ cartographic, V engine's own
    std::string primitives; // "Point;Line;Area;" as the catalogue gives them
};

struct S57AttributeInfo {
    std::int32_t code = 0;
    std::string acronym;
    std::string name;
    char type = 'S';      // E enumeration, L list, F float, I integer, A coded text, S free text, D date
    VARTYPE vt = VT_BSTR; // value type of the attribute's values
};

struct S57AgencyInfo {
    std::int32_t code = 0;
    std::string token; // two-letter producer code
    std::string name;
};

class S57Dictionary {
public:
    // The dictionary from GDAL's installed catalogue files (loaded once, kept for the process); empty
    // tables when the files cannot be found.
    static const S57Dictionary& Instance();
    // Loads the catalogue files from a folder (s57objectclasses.csv, s57attributes.csv,
    // s57expectedinput.csv, s57agencies.csv); null with *error when the class or attribute file is missing.
    static std::unique_ptr<S57Dictionary> Load(const QString& folder, std::string* error = nullptr);
    // Folder of GDAL's S-57 catalogue files, empty when not found.
    static QString GdalCatalogueFolder();

    const S57ClassInfo* ClassByCode(std::int32_t code) const;
    // Acronyms compare exactly: some inland classes differ from S-57 ones only in case.
    const S57ClassInfo* ClassByAcronym(std::string_view acronym) const;
    const S57AttributeInfo* AttributeByCode(std::int32_t code) const;
    const S57AttributeInfo* AttributeByAcronym(std::string_view acronym) const;
    // Text of an enumeration value; empty when the catalogue has none.
    std::string ValueText(std::int32_t attributeCode, std::int32_t value) const;
    const S57AgencyInfo* AgencyByCode(std::int32_t code) const;

    // Class codes in ascending order.
    std::vector<std::int32_t> ClassCodes() const;
    std::vector<std::int32_t> AttributeCodes() const;
    std::vector<std::int32_t> AgencyCodes() const;

    // Lines of an object class catalogue (GDAL's format) for the engine's own classes that GDAL's does not
    // hold, so that the S-57 driver can read cells that carry them.
    static std::string ExtraClassLines();
    // Lines of an attribute catalogue (GDAL's format) for the engine's own attributes.
    static std::string ExtraAttributeLines();

private:
    void AddEngineEntries();

    std::map<std::int32_t, S57ClassInfo> classes_;
    std::unordered_map<std::string, std::int32_t> classByAcronym_;
    std::map<std::int32_t, S57AttributeInfo> attributes_;
    std::unordered_map<std::string, std::int32_t> attributeByAcronym_;
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> values_;
    std::map<std::int32_t, S57AgencyInfo> agencies_;
};

// Value type of an attribute from its catalogue type letter and acronym (dates become VT_DATE).
VARTYPE S57AttributeValueType(char type, std::string_view acronym);
// True for the attributes holding S-57 dates (CCYYMMDD and the partial forms).
bool IsS57DateAttribute(std::string_view acronym);
// True for the attributes holding periodic dates (the year does not count).
bool IsS57PeriodicDateAttribute(std::string_view acronym);

} // namespace ce
