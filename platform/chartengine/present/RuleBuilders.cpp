// Building blocks of the look-up rules.
#include "platform/chartengine/present/RuleBuilders.h"

#include "platform/chartengine/present/FeatureAttributes.h"
#include "platform/chartengine/present/S57Codes.h"

#include <algorithm>
#include <cstdio>

namespace present::rules {

using namespace s57;

Instruction Make(Op op, const ClassStyle& style)
{
    Instruction in;
    in.op = op;
    in.displayPriority = style.displayPriority;
    in.overRadar = style.overRadar;
    in.category = style.category;
    in.viewingGroup = style.viewingGroup;
    return in;
}

Instruction AreaColour(const ClassStyle& style, ColourToken colour, std::int32_t transparency)
{
    Instruction in = Make(Op::AreaColour, style);
    in.colour = colour;
    in.transparency = transparency;
    return in;
}

Instruction AreaPattern(const ClassStyle& style, Pattern pattern, ColourToken colour)
{
    Instruction in = Make(Op::AreaPattern, style);
    in.pattern = pattern;
    in.colour = colour;
    return in;
}

Instruction Line(const ClassStyle& style, LineStyle lineStyle, std::int32_t width, ColourToken colour,
                 LineDecoration decoration)
{
    Instruction in = Make(Op::Line, style);
    in.lineStyle = lineStyle;
    in.lineWidth = width;
    in.colour = colour;
    in.decoration = decoration;
    return in;
}

Instruction Symbol(const ClassStyle& style, SymbolId symbol, ColourToken colour, double rotation)
{
    Instruction in = Make(Op::Symbol, style);
    in.symbol = symbol;
    in.colour = colour;
    in.rotation = rotation;
    return in;
}

// Positions of poor quality are drawn dashed (QUAPOS other than surveyed, precisely known or calculated).
bool ApproximatePosition(const RenderFeature& f)
{
    const auto q = AttrInt(f, QUAPOS);
    return q && *q >= 2 && *q <= 9;
}

// The feature's name (the national one when asked for and present).
std::u16string Name(const RenderFeature& f, const DisplaySettings& s)
{
    if (s.nationalText) {
        std::u16string national = AttrText(f, NOBJNM);
        if (!national.empty())
            return national;
    }
    return AttrText(f, OBJNAM);
}

void AddText(std::vector<Instruction>& out, const ClassStyle& style, const DisplaySettings& s,
             std::u16string text, std::int32_t group, double dx, double dy, bool centred)
{
    if (text.empty() || !s.TextGroupShown(group))
        return;
    Instruction in = Make(Op::Text, style);
    in.text = std::move(text);
    in.textGroup = group;
    in.textDx = dx;
    in.textDy = dy;
    in.textCentred = centred;
    in.colour = CHBLK;
    out.push_back(std::move(in));
}

// Chart colour of an S-57 COLOUR value on a buoy or beacon.
ColourToken MarkColour(std::int32_t colour)
{
    switch (colour) {
    case 1:
        return CHWHT;
    case 2:
        return CHBLK;
    case 3:
        return CHRED;
    case 4:
        return CHGRN;
    case 5:
        return RESBL;
    case 6:
        return CHYLW;
    case 7:
        return CHGRD;
    case 8:
        return CHBRN;
    case 9:
        return CHYLW; // amber
    case 10:
        return CHMGD; // violet
    case 11:
        return CHCOR; // orange
    case 12:
        return CHMGD;
    case 13:
        return CHMGF; // pink
    default:
        return CHGRD;
    }
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::u16string FormatNumber(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::u16string text;
    for (const char* p = buffer; *p; ++p)
        text.push_back(static_cast<char16_t>(*p));
    return text;
}

} // namespace present::rules
