// Keyword tables of the weather-routing enumerations. Codes count from 1 in table order; 0 means no
// keyword, and its name is the empty text.
#pragma once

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

// The code of a whole keyword text; 0 when it is none.
int keywordCode(Keywords table, const std::string& text);
const char* keywordName(Keywords table, int code);

// The general boolean: 1, true, yes, on and their spellings give 1; 0, false, no, off give 0.
// Anything else is not a boolean (valid false).
int readBooleanText(const std::string& text, bool& valid);

} // namespace SWRouting
