// Portrayal by the presentation library's tables: reading instruction strings, formatting texts, and the
// drawing instructions real look-up rows give, beside what the engine's class rules draw.
#include "engine/present/TablePortrayal.h"

#include "engine/present/S57Codes.h"
#include "engine/present/TableConditionals.h"

#include "FeatureBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>

using namespace present;
using namespace present::s57;
using namespace testfeatures;

namespace {

// DWRTPT is an object class; the other three are attribute codes.
constexpr std::int32_t CATACH = 8, DWRTPT = 41, TRAFIC = 172, CONRAD = 82;

// Writes a command with bars between its arguments, so that a comma inside a quoted text cannot be
// taken for a separator. A quoted argument gets an opening quote only: TX('a;b,c',1) reads
// TX('a;b,c|1).
std::string Joined(const SymbologyCommand& c)
{
    std::string out = c.code + "(";
    // The quoted flags run parallel to the arguments and must be as many.
    for (std::size_t i = 0; i < c.arguments.size(); ++i)
        out += (i ? "|" : "") + std::string(c.quoted[i] ? "'" : "") + c.arguments[i];
    return out + ")";
}

TEST(TablePortrayal, InstructionStringsAreSplitIntoCommands)
{
    struct Case {
        const char* text;
        // One entry a command, in the order written. Empty commands between semicolons leave no
        // entry, and an empty string gives an empty list.
        std::vector<std::string> commands;
    } cases[] = {
        {"", {}},
        {"CS(LIGHTS05)", {"CS(LIGHTS05)"}},
        {"SY(TSSLPT51,ORIENT);LS(DASH,2,TRFCD)", {"SY(TSSLPT51|ORIENT)", "LS(DASH|2|TRFCD)"}},
        // Quoted texts hold commas, parentheses and semicolons.
        {"TE('%4.1lf (m)','VERCLR',3,1,2,'15110',1,0,CHBLK,11)",
         {"TE('%4.1lf (m)|'VERCLR|3|1|2|'15110|1|0|CHBLK|11)"}},
        {"TX('a;b,c',1,2,2,'15110',0,0,CHBLK,26)", {"TX('a;b,c|1|2|2|'15110|0|0|CHBLK|26)"}},
        {"TE('bn %s','OBJNAM,NOBJNM',1,2,2,'15110',0,0,CHBLK,29)",
         {"TE('bn %s|'OBJNAM,NOBJNM|1|2|2|'15110|0|0|CHBLK|29)"}},
        // A missing closing parenthesis ends at the next command.
        {"SY(TOPSHP73;TE('%s','OBJNAM',2,1,2,'15110',-1,-1,CHBLK,21)",
         {"SY(TOPSHP73)", "TE('%s|'OBJNAM|2|1|2|'15110|-1|-1|CHBLK|21)"}},
        {"SY(TOWERS74|;TX(OBJNAM,3,2,2,'15110',1,-1,CHBLK,26)",
         {"SY(TOWERS74|)", "TX(OBJNAM|3|2|2|'15110|1|-1|CHBLK|26)"}},
        {"AC(CHBRN);;", {"AC(CHBRN)"}},
        {"XX", {"XX()"}},
    };
    for (const Case& c : cases) {
        const auto commands = ParseSymbology(c.text);
        std::vector<std::string> got;
        // A bare code such as XX has no arguments and is written with empty parentheses, so it
        // still counts as a command.
        for (const SymbologyCommand& command : commands)
            got.push_back(command.arguments.empty() ? command.code + "()" : Joined(command));
        EXPECT_EQ(got, c.commands) << c.text;
    }
}

TEST(TablePortrayal, TextsAreFormattedFromAttributes)
{
    // VERCSA is left out on purpose: the case asking for it shows that a missing attribute
    // suppresses the whole text, fixed words included. 12.46 with %4.1lf rounds to 12.5, and 45
    // with %03.0lf is padded to 045.
    const RenderFeature f = Feature(CBLOHD, kGeoMetricsLine,
                                    {{VERCLR, Num(12.46)},
                                     {ORIENT, Num(45.0)},
                                     {OBJNAM, Text(u"Main Cable")},
                                     {NOBJNM, Text(u"Hauptkabel")},
                                     {CATOBS, List({1, 6})}});
    DisplaySettings national;
    national.nationalText = true;
    struct Case {
        const char* format;
        std::vector<std::string> attributes;
        // Null stands for default settings.
        const DisplaySettings* settings;
        std::u16string text;
    } cases[] = {
        {"clr %4.1lf", {"VERCLR"}, nullptr, u"clr 12.5"},
        {"%03.0lf deg", {"ORIENT"}, nullptr, u"045 deg"},
        {"%s", {"OBJNAM"}, nullptr, u"Main Cable"},
        {"%s", {"OBJNAM"}, &national, u"Hauptkabel"},
        {"by %s", {"CATOBS"}, nullptr, u"by 1,6"},
        {"%d%%", {"ORIENT"}, nullptr, u"45%"},
        {"%4.1lf %s", {"VERCLR", "OBJNAM"}, nullptr, u"12.5 Main Cable"},
        // Not drawn: an attribute missing, fewer attributes than the format asks, a conversion not allowed,
        // a width beyond two digits.
        {"sf clr %4.1lf", {"VERCSA"}, nullptr, u""},
        {"%s %s", {"OBJNAM"}, nullptr, u""},
        {"%p", {"OBJNAM"}, nullptr, u""},
        {"%999999lf", {"VERCLR"}, nullptr, u""},
        {"plain", {}, nullptr, u"plain"},
    };
    const DisplaySettings plain;
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.format, c.attributes, f, c.settings ? *c.settings : plain), c.text)
            << c.format;
}

// Instructions in a short form: op, colour and what else tells them apart.
std::vector<std::string> Summary(const PortrayalLibrary& library,
                                 const std::vector<Instruction>& instructions)
{
    // One string an instruction, in drawing order, so comparing two summaries checks order as well
    // as content.
    std::vector<std::string> out;
    for (const Instruction& in : instructions) {
        std::string s;
        switch (in.op) {
        case Op::Symbol:
            // The index is checked before use, since a negative one means that no library symbol
            // is attached; such a symbol shows as a question mark.
            s = "symbol " + (in.librarySymbol >= 0 ? library.Symbols()[in.librarySymbol].name : "?");
            // Rotation appears only when it is not zero, cut to whole degrees: "symbol DWRUTE51 45
            // TRFCD".
            if (in.rotation != 0.0)
                s += " " + std::to_string(static_cast<int>(in.rotation));
            break;
        case Op::Line:
            s = in.librarySymbol >= 0 ? "line " + library.Symbols()[in.librarySymbol].name
                                      : "line " + std::to_string(static_cast<int>(in.lineStyle)) + "/" +
                                            std::to_string(in.lineWidth);
            break;
        case Op::AreaColour:
            s = "fill/" + std::to_string(in.transparency);
            break;
        case Op::AreaPattern:
            s = "pattern " + (in.librarySymbol >= 0 ? library.Symbols()[in.librarySymbol].name : "?");
            break;
        case Op::Text:
            // The text is UTF-16 and is converted to UTF-8 to fit the summary string.
            s = "text " + QString::fromStdU16String(in.text).toStdString() + " @" +
                std::to_string(in.textGroup);
            break;
        default:
            // An operation not foreseen here still leaves an entry, so it makes a comparison fail
            // instead of going unnoticed.
            s = "other " + std::to_string(static_cast<int>(in.op));
            break;
        }
        out.push_back(s + " " + std::string(ColourTokenName(in.colour)));
    }
    return out;
}

// Each case goes the whole way from feature and settings through row choice and procedures to
// instructions. The settings matter to the choice of row: plain boundaries and simplified symbols
// select other tables than the defaults.
TEST(TablePortrayal, RowsBecomeDrawingInstructions)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    DisplaySettings plain;
    plain.plainBoundaries = true;
    DisplaySettings simplified;
    simplified.simplifiedSymbols = true;
    DisplaySettings noOtherText;
    noOtherText.otherText = false;
    DisplaySettings hideUnknown;
    hideUnknown.plainBoundaries = true;
    // Applies to the class 9999 case, which then draws nothing though a row is still returned.
    hideUnknown.showUnknownObjects = false;
    struct Case {
        const char* what;
        RenderFeature feature;
        DisplaySettings settings;
        // Compared in order: what a procedure adds, such as ENTRES51 for restriction 7, comes
        // where the row calls it, here after the symbol and the line.
        std::vector<std::string> drawn;
        // Commands that could not be carried out as written. The row is still drawn, with QUESMRK1
        // standing in for the symbol FLTHAZ02.
        std::vector<std::string> missing;
    } cases[] = {
        {"symbol, plain line, no restrictions",
         Feature(ACHARE, kGeoMetricsArea, {{CATACH, List({8})}}),
         plain,
         {"symbol ACHARE02 CHMGD", "line 1/2 CHMGF"},
         {}},
        {"the restrictions' symbol from the procedure",
         Feature(ACHARE, kGeoMetricsArea, {{CATACH, List({8})}, {RESTRN, List({7})}}),
         plain,
         {"symbol ACHARE02 CHMGD", "line 1/2 CHMGF", "symbol ENTRES51 TRFCF"},
         {}},
        {"symbol rotated by ORIENT, complex line",
         Feature(DWRTPT, kGeoMetricsArea, {{ORIENT, Num(45.0)}, {TRAFIC, Enum(4)}}),
         DisplaySettings{},
         {"symbol DWRUTE51 45 TRFCD", "symbol DWRTPT51 TRFCF", "line DWRUTE51 TRFCD"},
         {}},
        {"a construction's point: its symbol, the low-accuracy mark of an approximate position",
         Point(SLCONS, {0, 0}, {{QUAPOS, Enum(4)}}),
         simplified,
         {"symbol MORFAC03 LANDA", "symbol LOWACC01 CHBLK"},
         {}},
        {"a construction's point surveyed",
         Point(SLCONS, {0, 0}, {{QUAPOS, Enum(1)}}),
         simplified,
         {"symbol MORFAC03 LANDA"},
         {}},
        {"a land point with its name",
         Point(LNDARE, {0, 0}, {{OBJNAM, Text(u"Isle")}}),
         simplified,
         {"symbol LNDARE01 LANDA", "text Isle @26 CHBLK"},
         {}},
        {"a procedure's symbol: a topmark on a fixed structure",
         Point(TOPMAR, {0, 0}, {{TOPSHP, Enum(10)}, {COLOUR, List({2})}}),
         DisplaySettings{},
         {"symbol TOPMAR28 CHBLK"},
         {}},
        {"fill, pattern and line of unknown depths",
         Feature(DEPARE, kGeoMetricsArea, {}),
         plain,
         {"fill/0 NODTA", "pattern PRTSUR01 CHGRD", "line 0/2 CHGRD"},
         {}},
        {"transparent fill", Feature(TSEZNE, kGeoMetricsArea, {}), plain, {"fill/3 TRFCF"}, {}},
        {"formatted text",
         Feature(CBLOHD, kGeoMetricsLine, {{CONRAD, Enum(1)}, {VERCLR, Num(12.46)}}),
         DisplaySettings{},
         {"line 1/4 CHGRD", "symbol RACNSP01 CHMGD", "text clr 12.5 @11 CHBLK"},
         {}},
        {"name text",
         Point(BUISGL, {0, 0}, {{FUNCTN, List({33})}, {OBJNAM, Text(u"Silo")}}),
         simplified,
         {"symbol POSGEN03 CHBLK", "text Silo @26 CHBLK"},
         {}},
        {"a text group switched off",
         Point(BUISGL, {0, 0}, {{FUNCTN, List({33})}, {OBJNAM, Text(u"Silo")}}),
         noOtherText,
         {"symbol POSGEN03 CHBLK"},
         {}},
        {"a symbol the library lacks",
         Point(OBSTRN, {0, 0}, {{CATOBS, Enum(10)}, {VALSOU, Num(3.0)}}),
         simplified,
         {"symbol QUESMRK1 CHMGD"},
         {"SY(FLTHAZ02)"}},
        {"a class the table lacks",
         Feature(9999, kGeoMetricsArea, {}),
         plain,
         {"pattern QUESMRK1 CHMGD", "line 1/1 CHMGD"},
         {}},
        {"a class the table lacks, unknown objects hidden",
         Feature(9999, kGeoMetricsArea, {}),
         hideUnknown,
         {},
         {}},
    };
    for (const Case& c : cases) {
        const Portrayal p = PortrayByTables(library, c.feature, c.settings, FeatureContext{});
        // A row is expected even for a class the tables lack, where the default row is used. The
        // check must stop the test, because the row is dereferenced below.
        ASSERT_NE(p.row, nullptr) << c.what;
        EXPECT_EQ(Summary(library, p.instructions), c.drawn) << c.what << ": " << p.row->instruction;
        EXPECT_EQ(p.missing, c.missing) << c.what;
        // There are two ways to fall back: no row for the class (9999), or a row naming something
        // the library does not hold.
        EXPECT_EQ(p.FellBack(), c.feature.objl == 9999 || !c.missing.empty()) << c.what;
        // Every instruction of the row carries the row's priority, radar flag, category and viewing group.
        for (const Instruction& in : p.instructions) {
            // This also covers what procedures add: the ENTRES51 symbol must carry the priority of
            // the row that called the procedure, or it would be sorted apart from the rest of its
            // object.
            EXPECT_EQ(in.displayPriority, p.row->displayPriority) << c.what;
            EXPECT_EQ(in.overRadar, p.row->overRadar) << c.what;
            EXPECT_EQ(in.category, p.row->category) << c.what;
            EXPECT_EQ(in.viewingGroup, p.row->viewingGroup) << c.what;
        }
    }
}

TEST(TablePortrayal, TextPlacementFollowsTheRow)
{
    // TX(OBJNAM,3,2,2,'15110',1,0,...) and TE('%s','OBJNAM',1,2,2,'15110',0,0,...): left and centred texts of
    // body size 10, the first one body width to the right.
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    DisplaySettings simplified;
    simplified.simplifiedSymbols = true;
    const Portrayal building = PortrayByTables(
        library, Point(BUISGL, {0, 0}, {{FUNCTN, List({33})}, {OBJNAM, Text(u"Silo")}}), simplified, {});
    const Portrayal berth = PortrayByTables(library, Line(BERTHS, {{0, 0}, {10, 10}}, {{OBJNAM, Text(u"4")}}),
                                            DisplaySettings{}, {});
    // The sizes are asserted first because the texts are then taken by position: the second
    // instruction of the building and the third of the berth.
    ASSERT_EQ(building.instructions.size(), 2u);
    ASSERT_EQ(berth.instructions.size(), 3u);
    const Instruction& left = building.instructions[1];
    const Instruction& centred = berth.instructions[2];
    EXPECT_EQ(left.textHJust, 3);
    EXPECT_FALSE(left.textCentred);
    // Body size 10 at 0.351 mm a unit gives 3.51 mm. The row's horizontal offset of 1 is counted
    // in body widths and so gives the same 3.51 mm, while an offset of 0 stays 0.
    EXPECT_NEAR(left.textSizeMm, 3.51, 1e-9);
    EXPECT_NEAR(left.textDx, 3.51, 1e-9);
    EXPECT_EQ(left.textDy, 0.0);
    EXPECT_EQ(centred.textHJust, 1);
    EXPECT_TRUE(centred.textCentred);
    EXPECT_EQ(centred.textDx, 0.0);
    EXPECT_EQ(centred.textGroup, 29);
    // The weight: medium here, bold for the name of a built-up area ('16120').
    EXPECT_EQ(left.textWeight, 5);
    const Portrayal town = PortrayByTables(library, Box(BUAARE, 0, 0, 10, 10, {{OBJNAM, Text(u"Homer")}}),
                                           DisplaySettings{}, {});
    // The text is searched for by its operation, as the rest of this row's instructions do not
    // matter here.
    const auto name = std::find_if(town.instructions.begin(), town.instructions.end(),
                                   [](const Instruction& in) { return in.op == Op::Text; });
    ASSERT_NE(name, town.instructions.end());
    EXPECT_EQ(name->textWeight, 6);
}

// The prefix names the leading restriction and the number what accompanies it: 51 for it alone, 61
// with a caution, 71 with information only. Entry outranks anchoring, so 8 with 1 gives ENTRES61,
// not an ACHRES symbol. An empty list gives an empty name, while a code not known, 99, still gets
// RSRDEF51.
TEST(TablePortrayal, RestrictionsChooseTheirSymbol)
{
    struct Case {
        std::vector<std::int32_t> restrictions;
        const char* symbol;
    } cases[] = {
        {{}, ""},
        {{7}, "ENTRES51"},
        {{14}, "ENTRES51"},
        {{8, 1}, "ENTRES61"},
        {{7, 27}, "ENTRES61"},
        {{7, 9}, "ENTRES71"},
        {{7, 9, 13}, "ENTRES61"}, // cautions before information
        {{2}, "ACHRES51"},
        {{1, 3}, "ACHRES61"},
        {{1, 22}, "ACHRES71"},
        {{5}, "FSHRES51"},
        {{4, 16}, "FSHRES61"},
        {{6, 11}, "FSHRES71"},
        {{25}, "CTYARE51"},
        {{20}, "INFARE51"},
        {{99}, "RSRDEF51"},
    };
    for (const Case& c : cases) {
        // Builds the label for a failing case; it plays no part in the choice.
        std::string list;
        for (std::int32_t r : c.restrictions)
            list += std::to_string(r) + " ";
        EXPECT_EQ(RestrictionSymbol(c.restrictions), c.symbol) << list;
    }
}

// Here the instruction string comes from the object's SYMINS attribute, which is chart data and
// may hold anything. A command that cannot be used is skipped and reported while the rest goes on:
// after the refused CS(SYMINS01) the fill AC(CHMGD) is still drawn. A blank string gives the
// question mark symbol and an outline.
TEST(TablePortrayal, NewObjectsDrawWhatTheirSymbolInstructionSays)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    constexpr std::int32_t NEWOBJ = 163, SYMINS = 192;
    struct Case {
        const char* what;
        RenderFeature feature;
        std::vector<std::string> drawn;
        // Reports are compared word for word and in order, so changing the wording in the
        // interpreter means changing it here.
        std::vector<std::string> missing;
    } cases[] = {
        {"the object's own instructions",
         Point(NEWOBJ, {0, 0}, {{SYMINS, Text(u"SY(CHINFO06);TX('New',1,2,2,'15110',0,0,CHMGD,24)")}}),
         {"symbol CHINFO06 CHMGD", "text New @24 CHMGD"},
         {}},
        {"chart data calls no procedure",
         Point(NEWOBJ, {0, 0}, {{SYMINS, Text(u"CS(SYMINS01);AC(CHMGD)")}}),
         {"fill/0 CHMGD"},
         {"CS(SYMINS01) in a procedure's answer"}},
        {"nonsense reads as nothing",
         Point(NEWOBJ, {0, 0}, {{SYMINS, Text(u"SY(;TE('%999s',,")}}),
         {},
         {"unreadable SY", "text with 3 arguments"}},
        {"an area without instructions",
         Box(NEWOBJ, 0, 0, 1, 1, {{SYMINS, Text(u" ")}}),
         {"symbol QUESMRK1 CHMGD", "line 1/2 CHMGD"},
         {"SY(NEWOBJ01)"}},
    };
    for (const Case& c : cases) {
        const Portrayal p = PortrayByTables(library, c.feature, DisplaySettings{}, FeatureContext{});
        ASSERT_NE(p.row, nullptr) << c.what;
        EXPECT_EQ(Summary(library, p.instructions), c.drawn) << c.what;
        EXPECT_EQ(p.missing, c.missing) << c.what;
    }
}

TEST(TablePortrayal, MarinersObjectsAndPriorityHints)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    // The feature is empty and the row is found by the class name passed last, so classFallback
    // stays false. The procedure OWNSHP02 is then reported as missing, which is a different thing
    // from lacking the row.
    const Portrayal own = PortrayByTables(library, RenderFeature{}, DisplaySettings{}, {}, "ownshp");
    ASSERT_NE(own.row, nullptr);
    EXPECT_FALSE(own.classFallback);
    EXPECT_EQ(own.missing, std::vector<std::string>{"CS(OWNSHP02)"});
    RenderFeature tsez = Feature(TSEZNE, kGeoMetricsArea, {});
    // A hint on the feature replaces the row's display priority for all the instructions drawn.
    tsez.priorityHint = 2;
    const Portrayal hinted = PortrayByTables(library, tsez, DisplaySettings{}, {});
    // Without this check an empty drawing would pass the loop below untested.
    ASSERT_FALSE(hinted.instructions.empty());
    for (const Instruction& in : hinted.instructions)
        EXPECT_EQ(in.displayPriority, 2);
}

// Every row of the built-in tables reads: each command is known, each colour a token, and the only names
// the library lacks are those its symbol records do not hold.
TEST(TablePortrayal, EveryRowOfTheTablesIsRead)
{
    // The rows are interpreted directly, without choosing one for a feature, so rows of all the
    // tables are reached, whichever settings would select them.
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    std::map<std::string, int> missing;
    for (const LookupRow& row : library.Rows()) {
        // Only the class code is set. Without attributes or geometry a row may draw little, but
        // its commands are still read.
        RenderFeature f;
        f.objl = row.objl;
        Portrayal p;
        InterpretRow(library, row, f, DisplaySettings{}, FeatureContext{}, p);
        for (const std::string& m : p.missing)
            ++missing[m];
    }
    for (const auto& [what, count] : missing) {
        // Misread commands are reported with words such as "unreadable SY", so the text of a
        // report tells a reading error from a name not held.
        EXPECT_EQ(what.find("unreadable"), std::string::npos) << what;
        EXPECT_EQ(what.find("colour"), std::string::npos) << what;
        EXPECT_EQ(what.find("LS("), std::string::npos) << what;
    }
    // A name reported missing is one the tables write and the library does not hold, not a misreading.
    std::size_t names = 0;
    for (const auto& [what, count] : missing) {
        // A procedure is code and not a library symbol, so the name check below does not apply to
        // it.
        if (what.rfind("CS(", 0) == 0)
            continue;
        // Takes off the three leading characters and the closing parenthesis: SY(FLTHAZ02) has 12
        // characters, and the 8 from position 3 are FLTHAZ02.
        const std::string name = what.substr(3, what.size() - 4);
        ++names;
        // The name is looked for under all three kinds, so a symbol held only as a pattern, say,
        // would show up as a wrong lookup.
        for (auto kind :
             {LibrarySymbol::Kind::Symbol, LibrarySymbol::Kind::LineStyle, LibrarySymbol::Kind::Pattern})
            EXPECT_EQ(library.FindSymbol(kind, name), -1) << what;
        // The closing parenthesis is left out of the search, so SY(NAME also matches a row that
        // goes on with a rotation argument or never closes the parenthesis.
        bool written = false;
        for (const LookupRow& row : library.Rows())
            written = written || row.instruction.find(what.substr(0, what.size() - 1)) != std::string::npos;
        EXPECT_TRUE(written) << what;
    }
    // The names the reference tables use that the symbol library lacks: a handful, with their fallback.
    EXPECT_LE(names, 30u);
}

} // namespace

namespace {

// A row of the tables is read once when the library loads; a copy of it (as a procedure's answer is) is
// read from its text. Both ways give every row the same drawing.
TEST(TablePortrayal, RowsReadAtLoadingDrawAsTheirText)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    ASSERT_FALSE(library.Rows().empty());
    std::size_t drawn = 0;
    // The loop must take rows by reference: the commands read at loading are found for the
    // library's own row objects, not for equal copies.
    for (const LookupRow& row : library.Rows()) {
        ASSERT_NE(library.Commands(row), nullptr) << row.objectClass;
        // The copy has the same content but no stored commands, so interpreting it has to parse
        // the instruction text again. The null check below makes sure that the two paths really
        // differ.
        const LookupRow copy = row;
        EXPECT_EQ(library.Commands(copy), nullptr);
        RenderFeature f;
        f.objl = row.objl;
        // Each path fills its own result, since InterpretRow writes into the one it is given.
        Portrayal loaded, read;
        InterpretRow(library, row, f, DisplaySettings{}, FeatureContext{}, loaded);
        InterpretRow(library, copy, f, DisplaySettings{}, FeatureContext{}, read);
        EXPECT_EQ(Summary(library, loaded.instructions), Summary(library, read.instructions))
            << row.objectClass << " " << row.instruction;
        // Reports must agree too, or a command read differently could hide behind an equal
        // drawing.
        EXPECT_EQ(loaded.missing, read.missing) << row.objectClass << " " << row.instruction;
        // Counts the rows that draw something for a feature without attributes.
        drawn += loaded.instructions.empty() ? 0 : 1;
    }
    // Two empty drawings are also equal, so more than half of the rows must draw something for the
    // comparison to mean anything.
    EXPECT_GT(drawn, library.Rows().size() / 2);
}

} // namespace
