// Building blocks of the look-up rules: instructions of a class style, names and texts, mark colours.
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
Instruction AreaPattern(const ClassStyle& style, Pattern pattern, ColourToken colour);
Instruction Line(const ClassStyle& style, LineStyle lineStyle, std::int32_t width, ColourToken colour,
                 LineDecoration decoration = LineDecoration::None);
Instruction Symbol(const ClassStyle& style, SymbolId symbol, ColourToken colour, double rotation = 0.0);

// Positions of poor quality are drawn dashed (QUAPOS other than surveyed, precisely known or calculated).
bool ApproximatePosition(const RenderFeature& f);
// The feature's name (the national one when asked for and present).
std::u16string Name(const RenderFeature& f, const DisplaySettings& s);
// A text of a text group near the place, when the group is shown.
void AddText(std::vector<Instruction>& out, const ClassStyle& style, const DisplaySettings& s,
             std::u16string text, std::int32_t group, double dx, double dy, bool centred);
// Chart colour of an S-57 COLOUR value on a buoy, beacon or daymark.
ColourToken MarkColour(std::int32_t colour);
bool Contains(const std::vector<std::int32_t>& list, std::int32_t value);
// A number printed with a printf format ("clr %.1f").
std::u16string FormatNumber(const char* format, double value);

} // namespace present::rules
