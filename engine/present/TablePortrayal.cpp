// The interpreter of the look-up tables' symbology instructions.
#include "engine/present/TablePortrayal.h"

#include "engine/import/S57Dictionary.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/ManualUpdateMarking.h"
#include "engine/present/RuleBuilders.h"
#include "engine/present/TableConditionals.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace present {

namespace {

// Turns a look-up table row into drawing instructions for a feature. The row's text is split into
// commands, and each command becomes an instruction in the row's style; a conditional procedure's
// steps are interpreted the same way, one level deep. Names that cannot be resolved are collected
// in the result beside the instructions, often with a substitute drawn, so a bad row does not stop
// the rest. The entry point picks the table and row, applies a priority hint and adds the manual
// update marking last.
constexpr double kPicaPointMm = 0.351; // text body sizes are given in pica points

// Two capitals and an opening parenthesis mark a command. The length test comes first because the
// parser asks about the position after a semicolon, which may be past the end.
bool StartsCommand(std::string_view text, std::size_t at)
{
    return at + 2 < text.size() && std::isupper(static_cast<unsigned char>(text[at])) &&
           std::isupper(static_cast<unsigned char>(text[at + 1])) && text[at + 2] == '(';
}

// Gives -1 for an acronym the dictionary does not know; callers test for a negative code before
// they ask the feature.
std::int32_t AttributeCode(std::string_view acronym)
{
    const ce::S57AttributeInfo* a = ce::S57Dictionary::Instance().AttributeByAcronym(acronym);
    return a ? a->code : -1;
}

// The conversion reads the bytes as UTF-8, so text beyond ASCII passes through as well.
std::u16string Ascii(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A symbol name as the library writes it: letters and digits only (the tables hold a few stray characters).
std::string SymbolName(const std::string& text)
{
    std::string name;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name.push_back(c);
    return name;
}

// The whole trimmed text must be a finite number: "45" passes, "45x" and an empty argument do not.
// After a failure the output may already have been overwritten, so use it only when the result is
// true.
bool Number(const std::string& text, double& out)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(out);
}

// A missing or unreadable argument gives the fallback. Fractions are cut toward zero, so "2.7"
// becomes 2.
std::int32_t Int(const std::vector<std::string>& args, std::size_t i, std::int32_t fallback = 0)
{
    double d = 0.0;
    return i < args.size() && Number(args[i], d) ? static_cast<std::int32_t>(d) : fallback;
}

// The format must hold exactly one conversion that takes a double; a result longer than the buffer
// is cut at 127 characters.
std::u16string FormatNumber(const char* format, double value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return Ascii(buffer);
}

// The value of an attribute as text: texts as they are, lists joined by commas, numbers as written; the name
// in the national language when the settings ask for it.
std::u16string AttributeText(const RenderFeature& f, std::string_view acronym, const DisplaySettings& s)
{
    if (acronym == "OBJNAM")
        return rules::Name(f, s);
    const std::int32_t code = AttributeCode(acronym);
    if (code < 0 || !HasAttr(f, code))
        return {};
    std::u16string text = AttrText(f, code);
    if (!text.empty())
        return text;
    const std::vector<std::int32_t> list = AttrList(f, code);
    // A list with one entry falls through to the number below; two or more are joined, so 1 and 4
    // become "1,4".
    if (list.size() > 1) {
        for (std::size_t i = 0; i < list.size(); ++i)
            text += (i ? u"," : u"") + Ascii(std::to_string(list[i]));
        return text;
    }
    // %g drops trailing zeros: 12.0 is written "12" and 4.5 stays "4.5".
    if (const auto number = AttrNumber(f, code))
        return FormatNumber("%g", *number);
    return {};
}

// An unknown colour is reported and replaced by CHMGD, so the instruction is still drawn.
ColourToken Colour(const std::string& name, Portrayal& out)
{
    const std::int32_t token = ColourTokenFromName(Trimmed(name));
    if (token >= 0)
        return static_cast<ColourToken>(token);
    out.missing.push_back("colour " + name);
    return CHMGD;
}

// Gives an instruction that uses a library symbol a single representative colour; black when the
// symbol lists no pens.
ColourToken FirstPen(const LibrarySymbol& s)
{
    return s.pens.empty() ? CHBLK : s.pens.front().second;
}

// Shared end of TX and TE, whose common arguments start at index 1 and 2. Too few arguments are
// reported as missing, while an empty text or a text group that is switched off simply draws
// nothing.
void Text(const rules::ClassStyle& style, std::u16string text, const std::vector<std::string>& a,
          std::size_t at, const DisplaySettings& s, Portrayal& out)
{
    // at: index of HJUST; then VJUST, SPACE, CHARS, XOFFS, YOFFS, COLOUR, DISPLAY.
    if (a.size() < at + 8) {
        out.missing.push_back("text with " + std::to_string(a.size()) + " arguments");
        return;
    }
    const std::int32_t group = Int(a, at + 7);
    if (text.empty() || !s.TextGroupShown(group))
        return;
    Instruction in = rules::Make(Op::Text, style);
    in.text = std::move(text);
    in.textGroup = group;
    in.textHJust = Int(a, at);
    in.textVJust = Int(a, at + 1);
    in.textCentred = in.textHJust == 1;
    // CHARS is style, weight, width and the body size in pica points ("15110": body 10).
    const std::string& chars = a[at + 3];
    // For "15110" the part from the fourth character is 10, so the size becomes 10 x 0.351 = 3.51
    // mm. A shorter string, or a body that is not positive, falls back to 10.
    const std::int32_t body = chars.size() > 3 ? std::atoi(chars.substr(3).c_str()) : 10;
    in.textSizeMm = (body > 0 ? body : 10) * kPicaPointMm;
    if (chars.size() > 1 && chars[1] >= '4' && chars[1] <= '6')
        in.textWeight = chars[1] - '0';
    // Offsets count in body sizes, so the size must be worked out first: with body 10, an offset
    // of -1 moves the text 3.51 mm to the left.
    in.textDx = Int(a, at + 4) * in.textSizeMm;
    in.textDy = Int(a, at + 5) * in.textSizeMm;
    in.colour = Colour(a[at + 6], out);
    out.instructions.push_back(std::move(in));
}

} // namespace

// Scans the text once, separating commands and their arguments and recording for each argument
// whether it held quotes. The argument and quote lists grow together, so one index serves both.
// "SY(ISODGR01);LS(SOLD,1,CHBLK)" gives two commands with one and three arguments.
std::vector<SymbologyCommand> ParseSymbology(std::string_view text)
{
    std::vector<SymbologyCommand> commands;
    std::size_t i = 0;
    while (i < text.size()) {
        // A stray closing parenthesis is left over from a command closed early.
        while (i < text.size() && (text[i] == ';' || text[i] == ' ' || text[i] == ')'))
            ++i;
        if (i >= text.size())
            break;
        SymbologyCommand command;
        const std::size_t open = text.find('(', i);
        // Without an opening parenthesis the rest becomes a code with no arguments, which the
        // interpreter later reports as unreadable.
        if (open == std::string_view::npos) {
            command.code = std::string(text.substr(i));
            commands.push_back(std::move(command));
            break;
        }
        command.code = std::string(text.substr(i, open - i));
        i = open + 1;
        std::string argument;
        bool quoted = false, inQuote = false;
        // Clearing after the move gives the string a known state for the next argument, and
        // resetting the flag keeps one argument's quotes from marking the next.
        const auto push = [&] {
            command.arguments.push_back(std::move(argument));
            command.quoted.push_back(quoted);
            argument.clear();
            quoted = false;
        };
        while (i < text.size()) {
            const char c = text[i];
            // Quotes are dropped from the argument but remembered. Inside them commas, semicolons
            // and parentheses are plain text, which lets one argument carry a whole attribute
            // list.
            if (c == '\'') {
                inQuote = !inQuote;
                quoted = true;
                ++i;
                continue;
            }
            if (!inQuote && c == ')') {
                ++i;
                break;
            }
            // In "LS(SOLD,1,CHBLK;SY(ISODGR01)" the semicolon ends the first command. The position
            // stays on it, and the skipping at the top of the outer loop moves past it.
            if (!inQuote && c == ';' && StartsCommand(text, i + 1))
                break; // the closing parenthesis is missing
            if (!inQuote && c == ',')
                push();
            else
                argument.push_back(c);
            ++i;
        }
        // The last argument has no comma after it, so it is stored here. "SY()" therefore has one
        // empty argument rather than none.
        push();
        commands.push_back(std::move(command));
    }
    return commands;
}

// Fills a printf-like format from attributes, taken in order, one for each conversion. If a value
// is absent or a directive cannot be read, the whole text comes back empty and so is not drawn,
// rather than appearing with a gap. With the value 12.5, "clr %4.1lf" gives "clr 12.5".
std::u16string FormatText(std::string_view format, const std::vector<std::string>& attributes,
                          const RenderFeature& f, const DisplaySettings& s)
{
    std::u16string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            text.push_back(static_cast<unsigned char>(format[i]));
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            text.push_back(u'%');
            ++i;
            continue;
        }
        // %[flags][width][.precision][l|h]conversion, width and precision of at most two digits.
        std::string directive = "%";
        std::size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ 0#").find(format[j]) != std::string_view::npos)
            directive.push_back(format[j++]);
        // The first pass reads the width, the second the precision, which needs its point. A third
        // digit is left over and taken as the conversion, so "%123d" ends in an empty text.
        for (int part = 0; part < 2; ++part) {
            if (part == 1) {
                if (j >= format.size() || format[j] != '.')
                    break;
                directive.push_back(format[j++]);
            }
            int digits = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && digits < 2) {
                directive.push_back(format[j++]);
                ++digits;
            }
        }
        // Length letters are skipped, not copied: the value is passed below as a double or a long
        // long whatever the table says, and the directive has to match that.
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h'))
            ++j;
        if (j >= format.size() || next >= attributes.size())
            return {};
        const char conversion = format[j];
        // Puts the index on the conversion character, and the loop's own increment then steps past
        // it.
        i = j;
        const std::string acronym = Trimmed(attributes[next++]);
        // Strings are inserted whole; flags, width and precision read so far have no effect on
        // them.
        if (conversion == 's') {
            std::u16string value = AttributeText(f, acronym, s);
            if (value.empty())
                return {};
            text += value;
            continue;
        }
        // The directive goes to snprintf with a single number, so a conversion that expects
        // another kind of argument must not get through.
        if (std::string_view("dieEfgG").find(conversion) == std::string_view::npos)
            return {};
        const std::int32_t code = AttributeCode(acronym);
        const auto value = code >= 0 ? AttrNumber(f, code) : std::nullopt;
        if (!value)
            return {};
        // The number is rounded to the nearest integer, so 12.6 prints as 13, and "lld" is added
        // to match the long long passed.
        if (conversion == 'd' || conversion == 'i') {
            directive += "lld";
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, directive.c_str(),
                          static_cast<long long>(std::llround(*value)));
            text += Ascii(buffer);
        } else {
            directive.push_back(conversion);
            text += FormatNumber(directive.c_str(), *value);
        }
    }
    return text;
}

namespace {

// The views switch buoys, light vessels, beacons and distance marks by the viewing groups of the later
// edition of the tables (270xx); these tables number them 170xx.
std::int32_t ViewingGroup(std::int32_t group)
{
    // Both limits are included: 17010 becomes 27010 and 17030 becomes 27030, while 17031 stays as
    // it is.
    return group >= 17010 && group <= 17030 ? group + 10000 : group;
}

// Appends to the output and never clears it, so results of several calls add up. The last
// parameter is true while a procedure's step is being interpreted; it refuses a further CS and so
// bounds the recursion to one level.
void Interpret(const PortrayalLibrary& library, const LookupRow& row, const RenderFeature& f,
               const DisplaySettings& s, const FeatureContext& c, Portrayal& out, bool answer)
{
    const rules::ClassStyle style{row.displayPriority, row.overRadar, row.category,
                                  ViewingGroup(row.viewingGroup)};
    const std::vector<SymbologyCommand>* commands = library.Commands(row);
    std::vector<SymbologyCommand> parsed;
    // When the library has no parsed commands for the row, its text is parsed here. The vector is
    // declared outside this block because the pointer refers to it throughout the loop.
    if (!commands) {
        parsed = ParseSymbology(row.instruction);
        commands = &parsed;
    }
    for (const SymbologyCommand& command : *commands) {
        const auto& a = command.arguments;
        const std::string first = a.empty() ? std::string() : Trimmed(a.front());
        if (command.code == "SY" && !first.empty()) {
            const std::string name = SymbolName(first);
            Instruction in = rules::Make(Op::Symbol, style);
            in.librarySymbol = library.FindSymbol(LibrarySymbol::Kind::Symbol, name);
            if (in.librarySymbol < 0) {
                // the library's question mark for a name it lacks
                out.missing.push_back("SY(" + name + ")");
                in.librarySymbol = library.FindSymbol(LibrarySymbol::Kind::Symbol, "QUESMRK1");
            }
            // The index is tested again because the question mark itself may be absent from the
            // library; the symbol then keeps index -1 and the colour CHMGD.
            in.colour = in.librarySymbol >= 0 ? FirstPen(library.Symbols()[in.librarySymbol]) : CHMGD;
            if (a.size() > 1) {
                double degrees = 0.0;
                // The second argument is either an angle or an attribute's acronym. Trying the
                // number first settles which; an unknown or absent attribute leaves the symbol
                // unrotated.
                if (Number(a[1], degrees)) {
                    in.rotation = degrees;
                } else {
                    const std::int32_t code = AttributeCode(Trimmed(a[1]));
                    in.rotation = code >= 0 ? AttrNumber(f, code).value_or(0.0) : 0.0;
                }
            }
            out.instructions.push_back(std::move(in));
        } else if (command.code == "LS" && a.size() >= 3) {
            const std::string pattern = Trimmed(a[0]);
            LineStyle lineStyle = LineStyle::Solid;
            if (pattern == "DASH")
                lineStyle = LineStyle::Dashed;
            else if (pattern == "DOTT")
                lineStyle = LineStyle::Dotted;
            else if (pattern != "SOLD")
                out.missing.push_back("LS(" + pattern + ")");
            // The width is held to 1 to 8 units, at most 8 x 0.32 = 2.56 mm, and an unreadable one
            // counts as 1. An unknown pattern was reported above and is drawn solid.
            out.instructions.push_back(
                rules::Line(style, lineStyle, std::clamp(Int(a, 1, 1), 1, 8), Colour(a[2], out)));
        } else if (command.code == "LC" && !first.empty()) {
            const std::string name = SymbolName(first);
            const std::int32_t index = library.FindSymbol(LibrarySymbol::Kind::LineStyle, name);
            // A line style the library lacks is replaced by a thin dashed line, so the line or
            // boundary stays visible.
            if (index < 0) {
                out.missing.push_back("LC(" + name + ")");
                out.instructions.push_back(rules::Line(style, LineStyle::Dashed, 1, CHMGD));
                continue;
            }
            Instruction in = rules::Line(style, LineStyle::Solid, 1, FirstPen(library.Symbols()[index]));
            in.librarySymbol = index;
            out.instructions.push_back(std::move(in));
        } else if (command.code == "AC" && !first.empty()) {
            // Transparency is held to the steps 0 to 3; a missing argument means opaque.
            out.instructions.push_back(
                rules::AreaColour(style, Colour(first, out), std::clamp(Int(a, 1, 0), 0, 3)));
        } else if (command.code == "AP" && !first.empty()) {
            const std::string name = SymbolName(first);
            const std::int32_t index = library.FindSymbol(LibrarySymbol::Kind::Pattern, name);
            // An unknown pattern is reported and left out, with no substitute drawn, unlike
            // symbols and line styles.
            if (index < 0) {
                out.missing.push_back("AP(" + name + ")");
                continue;
            }
            Instruction in = rules::Make(Op::AreaPattern, style);
            in.colour = FirstPen(library.Symbols()[index]);
            in.librarySymbol = index;
            out.instructions.push_back(std::move(in));
        } else if (command.code == "TX" && !a.empty()) {
            // Quotes decide the meaning: a quoted argument is the text itself, an unquoted one
            // names the attribute to read.
            std::u16string text =
                command.quoted.front() ? Ascii(a.front()) : AttributeText(f, Trimmed(a.front()), s);
            Text(style, std::move(text), a, 1, s, out);
        } else if (command.code == "TE" && a.size() >= 2) {
            std::vector<std::string> attributes;
            std::size_t start = 0;
            const std::string& list = a[1];
            // The comparison includes the end of the list, so the last name is taken too, and an
            // empty list gives one empty name.
            while (start <= list.size()) {
                std::size_t end = list.find(',', start);
                if (end == std::string::npos)
                    end = list.size();
                attributes.push_back(list.substr(start, end - start));
                start = end + 1;
            }
            Text(style, FormatText(a[0], attributes, f, s), a, 2, s, out);
        } else if (command.code == "CS" && !first.empty()) {
            // A procedure's answer (chart data, for SYMINS) calls no further procedure.
            if (answer) {
                out.missing.push_back("CS(" + first + ") in a procedure's answer");
                continue;
            }
            const std::optional<std::vector<ProcedureStep>> steps =
                RunConditionalProcedure(first, ProcedureCall{f, s, c, row});
            // Only a procedure without code is reported; one that answers no steps passes through
            // the loop without effect.
            if (!steps) {
                out.missing.push_back("CS(" + first + ")");
                continue;
            }
            // What the procedure answers is drawn in the row's style, changed where the procedure says.
            for (const ProcedureStep& step : *steps) {
                // A fresh copy for each step keeps one step's changes from carrying over to the
                // next.
                LookupRow answered = row;
                if (step.displayPriority >= 0)
                    answered.displayPriority = step.displayPriority;
                if (step.viewingGroup >= 0)
                    answered.viewingGroup = step.viewingGroup;
                if (step.category)
                    answered.category = *step.category;
                if (step.overRadar)
                    answered.overRadar = *step.overRadar;
                // A finished instruction keeps its geometry, colour and point index, but its
                // priority, radar flag, category and viewing group are overwritten. The step's own
                // point index and sector are not applied to it.
                if (step.ready) {
                    Instruction in = *step.ready;
                    in.displayPriority = answered.displayPriority;
                    in.overRadar = answered.overRadar;
                    in.category = answered.category;
                    in.viewingGroup = answered.viewingGroup;
                    out.instructions.push_back(std::move(in));
                    continue;
                }
                answered.instruction = step.symbology;
                // Remembers where this step's instructions begin. An index stays valid when the
                // vector grows during the call below; a reference or iterator might not.
                const std::size_t first = out.instructions.size();
                Interpret(library, answered, f, s, c, out, true);
                for (std::size_t i = first; i < out.instructions.size(); ++i) {
                    Instruction& in = out.instructions[i];
                    in.pointIndex = step.pointIndex;
                    // Only lines turn into sector arcs or legs, keeping their style, width and
                    // colour; a symbol or text in the same step stays at its place.
                    if (step.sector && in.op == Op::Line) {
                        in.op = Op::LightSector;
                        in.sector1 = step.sector->sector1;
                        in.sector2 = step.sector->sector2;
                        in.sectorRadiusMm = step.sector->arcRadiusMm;
                        in.legLengthMm = step.sector->legLengthMm;
                    }
                }
            }
        } else {
            // Also reached by known codes whose arguments do not suffice, such as "LS(SOLD)" or
            // "SY()".
            out.missing.push_back("unreadable " + command.code);
        }
    }
}

} // namespace

// Interprets a row taken from the tables, which may call conditional procedures; instructions are
// added after those already in the output.
void InterpretRow(const PortrayalLibrary& library, const LookupRow& row, const RenderFeature& f,
                  const DisplaySettings& s, const FeatureContext& c, Portrayal& out)
{
    Interpret(library, row, f, s, c, out, false);
}

// An object taken away by a manual update gets its marking alone, without a table look-up.
// Otherwise one row is chosen by geometry and settings, interpreted and then marked.
Portrayal PortrayByTables(const PortrayalLibrary& library, const RenderFeature& f, const DisplaySettings& s,
                          const FeatureContext& c, std::string_view objectClass)
{
    Portrayal out;
    if (ManualUpdateTakesObjectAway(f)) {
        AppendManualUpdateMarking(library, f, s, c, out);
        return out;
    }
    const LookupTable table = TableFor(f.geometry, s);
    // A class passed by the caller replaces the feature's own in the search, while the feature is
    // still handed over to choose among the rows.
    const LookupResult found =
        objectClass.empty() ? library.LookUp(table, f) : library.LookUp(table, objectClass, f);
    // Stored before the early return, so the caller can see which row was found, or that it was a
    // fallback, even when nothing is drawn.
    out.row = found.row;
    out.classFallback = found.classFallback;
    if (!found.row || (found.classFallback && !s.showUnknownObjects))
        return out;
    InterpretRow(library, *found.row, f, s, c, out);
    // A hint from 0 to 9 overrides the priority of every instruction so far, including those a
    // procedure set itself; other values leave them alone. The marking is appended afterwards, so
    // the hint does not touch it.
    if (f.priorityHint >= 0 && f.priorityHint <= 9)
        for (Instruction& in : out.instructions)
            in.displayPriority = f.priorityHint;
    AppendManualUpdateMarking(library, f, s, c, out);
    return out;
}

} // namespace present
