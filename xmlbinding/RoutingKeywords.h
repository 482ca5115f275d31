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

// The general boolean at the context's position, letter by letter: 1, true, yes, on and their spellings
// give 1; 0, false, no, off give 0; a first letter of none of them is "Other character expected (170)".
int readBoolean(xmlBContext& context);
// The same on length characters from start (an attribute value in place); valid tells whether exactly
// they were read without an error. The position stays where it was.
int readBooleanAt(xmlBContext& context, int start, int length, bool& valid);

} // namespace SWRouting
