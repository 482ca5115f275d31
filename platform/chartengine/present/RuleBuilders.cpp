// Building blocks of the look-up rules.
#include "platform/chartengine/present/RuleBuilders.h"

#include "platform/chartengine/present/FeatureAttributes.h"
#include "platform/chartengine/present/PortrayalLibrary.h"
#include "platform/chartengine/present/S57Codes.h"

namespace present::rules {

using namespace s57;

// Copies the style fields shared by the instructions of these builders. The rest keep the defaults
// of Instruction, so each builder sets only its own fields on top.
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

Instruction Line(const ClassStyle& style, LineStyle lineStyle, std::int32_t width, ColourToken colour)
{
    Instruction in = Make(Op::Line, style);
    in.lineStyle = lineStyle;
    in.lineWidth = width;
    in.colour = colour;
    return in;
}

namespace {

// Common path of Symbol, LibraryLine and AreaPattern. An unknown name falls back to QUESMRK1,
// looked up under the same kind; if that fails too, the index stays negative.
Instruction Drawing(Op op, const ClassStyle& style, LibrarySymbol::Kind kind, const std::string& name)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    Instruction in = Make(op, style);
    in.librarySymbol = library.FindSymbol(kind, name);
    if (in.librarySymbol < 0)
        in.librarySymbol = library.FindSymbol(kind, "QUESMRK1");
    // The index is tested before it is used, since a negative one cast to size_t would point far
    // outside the list.
    const LibrarySymbol* s =
        in.librarySymbol >= 0 ? &library.Symbols()[static_cast<std::size_t>(in.librarySymbol)] : nullptr;
    // The first pen's colour stands for the whole drawing; CHMGD serves when there is no drawing
    // or it has no pens.
    in.colour = s && !s->pens.empty() ? s->pens.front().second : CHMGD;
    return in;
}

} // namespace

Instruction Symbol(const ClassStyle& style, const std::string& name, double rotation)
{
    Instruction in = Drawing(Op::Symbol, style, LibrarySymbol::Kind::Symbol, name);
    in.rotation = rotation;
    return in;
}

Instruction LibraryLine(const ClassStyle& style, const std::string& name)
{
    // Shares Op::Line with Line(), which leaves librarySymbol at its default and sets style, width
    // and colour instead.
    return Drawing(Op::Line, style, LibrarySymbol::Kind::LineStyle, name);
}

Instruction AreaPattern(const ClassStyle& style, const std::string& name)
{
    return Drawing(Op::AreaPattern, style, LibrarySymbol::Kind::Pattern, name);
}

// Positions of poor quality are drawn dashed (QUAPOS other than surveyed, precisely known or calculated).
bool ApproximatePosition(const RenderFeature& f)
{
    // A missing QUAPOS gives false, so the position counts as a good one; 4 gives true, 1 and 10
    // give false.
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
    // May be empty as well; AddText drops an empty text, so the result can be passed on unchecked.
    return AttrText(f, OBJNAM);
}

void AddText(std::vector<Instruction>& out, const ClassStyle& style, const DisplaySettings& s,
             std::u16string text, std::int32_t group, double dx, double dy, bool centred)
{
    // Tested before the instruction is built, so an empty text or a hidden group leaves the list
    // unchanged.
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

} // namespace present::rules
