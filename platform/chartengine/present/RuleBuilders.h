// Building blocks of the procedures' instructions: instructions of a row's style, the library's drawings by
// name, names and texts.
#pragma once

#include "platform/chartengine/RenderFeature.h"
#include "platform/chartengine/present/Symbolisation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace present::rules {

// Common settings of the instructions of one class and geometry.
struct ClassStyle {
    std::int32_t displayPriority;
    bool overRadar;
    DisplayCategory category;
    std::int32_t viewingGroup;
};

Instruction Make(Op op, const ClassStyle& style);
Instruction AreaColour(const ClassStyle& style, ColourToken colour, std::int32_t transparency = 0);
Instruction Line(const ClassStyle& style, LineStyle lineStyle, std::int32_t width, ColourToken colour);
// The presentation library's symbol, line style or pattern of that name; its question mark, drawn the same
// way, when the library lacks the name.
Instruction Symbol(const ClassStyle& style, const std::string& name, double rotation = 0.0);
Instruction LibraryLine(const ClassStyle& style, const std::string& name);
Instruction AreaPattern(const ClassStyle& style, const std::string& name);

// Positions of poor quality are drawn dashed (QUAPOS other than surveyed, precisely known or calculated).
bool ApproximatePosition(const RenderFeature& f);
// The feature's name (the national one when asked for and present).
std::u16string Name(const RenderFeature& f, const DisplaySettings& s);
// A text of a text group near the place, when the group is shown.
void AddText(std::vector<Instruction>& out, const ClassStyle& style, const DisplaySettings& s,
             std::u16string text, std::int32_t group, double dx, double dy, bool centred);

} // namespace present::rules
