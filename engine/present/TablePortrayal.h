// Portrayal by the presentation library's tables: the look-up row of a feature and the interpreter of its
// symbology instructions (SY, LS, LC, AC, AP, TX, TE, CS) into drawing instructions.
#pragma once

#include "engine/RenderFeature.h"
#include "engine/present/PortrayalLibrary.h"
#include "engine/present/Symbolisation.h"

#include <string>
#include <string_view>
#include <vector>

namespace present {

// The commands of an instruction string, separated by ';'. Quoted texts may hold ';', ',' and parentheses.
// A command whose closing parenthesis is missing ends where the next command begins.
std::vector<SymbologyCommand> ParseSymbology(std::string_view text);

struct Portrayal {
    std::vector<Instruction> instructions;
    const LookupRow* row = nullptr; // null when the table holds neither the class nor a default row
    bool classFallback = false;     // the table does not hold the class: its default row drew it
    // What could not be drawn as the table says: symbols, line styles and patterns the library lacks
    // ("SY(NAME)"), procedures without code ("CS(NAME)") and commands that cannot be read.
    std::vector<std::string> missing;

    bool FellBack() const { return classFallback || !missing.empty(); }
};

// The feature portrayed by its look-up row; objectClass names the class when the feature's code does not
// (mariners' objects such as "ownshp").
Portrayal PortrayByTables(const PortrayalLibrary& library, const RenderFeature& feature,
                          const DisplaySettings& settings, const FeatureContext& context,
                          std::string_view objectClass = {});

// The instructions of a look-up row for the feature.
void InterpretRow(const PortrayalLibrary& library, const LookupRow& row, const RenderFeature& feature,
                  const DisplaySettings& settings, const FeatureContext& context, Portrayal& out);

// The text of a TE format ("clr %4.1lf") with the values of the named attributes; empty when an attribute
// is not given or the format cannot be read.
std::u16string FormatText(std::string_view format, const std::vector<std::string>& attributes,
                          const RenderFeature& feature, const DisplaySettings& settings);

} // namespace present
