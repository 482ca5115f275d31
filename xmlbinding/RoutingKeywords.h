// Keyword tables of the weather-routing enumerations. Codes count from 1 in table order; 0 means no
// keyword, and its name is the empty text.
#pragma once

#include "xmlbinding/XmlBindingRuntime.h"

#include <string>

namespace SWRouting {

enum class Keywords {
    LegType,
    WaypointType,
    CalculationStatus,
    OptimizerAccuracy,
    OptimizerGeographicSpread,
    OptimizerPriority,
    RequestType,
    Boolean
};

// Reads a keyword at the context's position, letter by letter: its code, or 0 when the text is none (what
// was read of it stays consumed). Misspelt rests of some keywords are errors; nothing around the keyword
// is skipped or tested.
int readKeyword(Keywords table, xmlBContext& context);
const char* keywordName(Keywords table, int code);

// The general boolean: 1, true, yes, on and their spellings give 1; 0, false, no, off give 0.
// Anything else is not a boolean (valid false).
int readBooleanText(const std::string& text, bool& valid);

} // namespace SWRouting
