// Building blocks of the look-up rules.
#include "engine/present/RuleBuilders.h"

#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"

namespace present::rules {

using namespace s57;

// Copies the settings shared by a whole row of the tables. Fields that belong to one kind of
// operation keep the defaults of Instruction, and the builders below set them afterwards.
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

// `transparency` is 0 unless the caller gives another value.
Instruction AreaColour(const ClassStyle& style, ColourToken colour, std::int32_t transparency)
{
    Instruction in = Make(Op::AreaColour, style);
    in.colour = colour;
    in.transparency = transparency;
    return in;
}

Instruction Line(const ClassStyle& style, LineStyle lineStyle, std::int32_t width, ColourToken colour)
{
    Instruction in = Make(Op::Line, style);
    in.lineStyle = lineStyle;
    in.lineWidth = width;
    in.colour = colour;
    return in;
}

// The feature's name (the national one when asked for and present).
std::u16string Name(const RenderFeature& f, const DisplaySettings& s)
{
    // A national name that is asked for but empty falls through to OBJNAM, so the result is empty
    // only when that text is empty too.
    if (s.nationalText) {
        std::u16string national = AttrText(f, NOBJNM);
        if (!national.empty())
            return national;
    }
    return AttrText(f, OBJNAM);
}

} // namespace present::rules
