// Chart object attributes as the object inspector shows them: the value in the form the S-57 cell
// encodes it, and the meaning of enumerated values from the database's catalogue.
#pragma once

#include "platform/com/Variant.h"

#include <cstdint>
#include <string>

struct IGeoDatabaseDictionary;

// The value as the cell encodes it: numbers in decimal, lists comma-separated ("3,1"), dates in the
// S-57 forms (CCYYMMDD, CCYYMM, CCYY, --MMDD, --MM, ---DD), texts as UTF-8; empty for an empty value.
std::string AttributeValueText(const Variant& value);

// The meaning of an enumerated or list value ("red, white" for COLOUR 3,1); a value the catalogue has no
// text for stands as its number. Empty for other values or without a dictionary.
std::string AttributeValueMeaning(IGeoDatabaseDictionary* dictionary, std::int32_t code,
                                  const Variant& value);

// The attribute's name and acronym, the class's name and acronym; empty when the dictionary lacks them.
std::string AttributeName(IGeoDatabaseDictionary* dictionary, std::int32_t code);
std::string AttributeAcronym(IGeoDatabaseDictionary* dictionary, std::int32_t code);
std::string ClassName(IGeoDatabaseDictionary* dictionary, std::int32_t code);
std::string ClassAcronym(IGeoDatabaseDictionary* dictionary, std::int32_t code);

// `format` with its "%s" replaced by the meaning; empty for an empty meaning or format.
std::string FormatMeaning(const std::string& format, const std::string& meaning);
