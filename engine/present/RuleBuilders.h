// Building blocks of the tables' instructions: instructions of a row's style, and names.
#pragma once

#include "engine/RenderFeature.h"
#include "engine/present/Symbolisation.h"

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
// The feature's name (the national one when asked for and present).
std::u16string Name(const RenderFeature& f, const DisplaySettings& s);

} // namespace present::rules
