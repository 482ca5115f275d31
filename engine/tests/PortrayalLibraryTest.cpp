// The presentation library files: every row against the reference tables, how malformed files are refused,
// and the look-up's matching rules on rows of the real tables.
#include "engine/present/PortrayalLibrary.h"

#include "engine/present/CsvRows.h"
#include "engine/present/LibrarySprites.h"
#include "engine/present/S57Codes.h"

#include "FeatureBuilders.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <cctype>

#include <cstdio>
#include <map>

using namespace present;
using namespace present::s57;
using namespace testfeatures;

namespace {

// Row 0 of the result is the header, so reference row i stands beside element i - 1 of the
// library's lists. An unreadable file fails the EXPECT here, but the function still returns, so
// callers assert that there are rows before they take front().
std::vector<CsvRow> Reference(const QString& path)
{
    std::string error;
    std::vector<CsvRow> rows = ReadCsvFile(path, &error);
    EXPECT_FALSE(rows.empty()) << error;
    return rows;
}

// Maps a column's name to its position, so the tests read fields by name and do not depend on the
// column order. If a name occurs twice, the later column is used.
std::map<std::string, std::size_t> Header(const CsvRow& header)
{
    std::map<std::string, std::size_t> columns;
    for (std::size_t i = 0; i < header.size(); ++i)
        columns[header[i]] = i;
    return columns;
}

// The reference's conditions as ours read: acronym, then the value (blank or missing: any value).
std::vector<std::pair<std::string, std::string>> ReferenceConditions(const std::string& text)
{
    // Parts are separated by semicolons, each a six-character acronym followed directly by its
    // value: "DRVAL1?;COLOUR3,4" gives DRVAL1 with ? and COLOUR with 3,4. An empty part, as
    // between two semicolons in a row, is skipped.
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        // substr throws when its start lies past the end, so a part shorter than an acronym must
        // not reach substr(6).
        std::string value = part.size() > 6 ? part.substr(6) : "";
        if (value == " " || value.empty())
            value = "*";
        out.emplace_back(part.substr(0, 6), value);
    }
    return out;
}

// Gives a parsed condition in the form that ReferenceConditions uses, * for any value and ? for an
// unknown one, so that the two can be compared as text.
std::string Condition(const LookupCondition& c)
{
    switch (c.kind) {
    case LookupCondition::Kind::Any:
        return "*";
    case LookupCondition::Kind::Unknown:
        return "?";
    case LookupCondition::Kind::Value:
        break;
    }
    return c.text;
}

TEST(PortrayalLibrary, LookupRowsMatchTheReferenceRowByRow)
{
    CORVI_REQUIRE_SHARED(path, "s52/lookups.csv");
    const std::vector<CsvRow> ref = Reference(path);
    ASSERT_FALSE(ref.empty());
    auto col = Header(ref.front());
    const auto& rows = PortrayalLibrary::Builtin().Rows();
    // The library may hold more rows than the reference, but the reference rows must come first
    // and in the same order, since they are compared by position.
    ASSERT_GE(rows.size(), ref.size() - 1);
    // After the reference rows come only rows of the engine's own classes (tide and piracy layers).
    for (std::size_t i = ref.size() - 1; i < rows.size(); ++i)
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(rows[i].objectClass[0])) && rows[i].objl > 50000)
            << rows[i].objectClass;
    for (std::size_t i = 1; i < ref.size(); ++i) {
        const CsvRow& r = ref[i];
        const LookupRow& ours = rows[i - 1];
        const std::string where = "row " + std::to_string(i) + " " + r[col["object_class"]];
        EXPECT_EQ(LookupTableName(ours.table), r[col["table"]]) << where;
        EXPECT_EQ(ours.objectClass, r[col["object_class"]]) << where;
        const auto conditions = ReferenceConditions(r[col["attribute_conditions"]]);
        // Asserted, because the loop below indexes both lists up to the reference's count.
        ASSERT_EQ(ours.conditions.size(), conditions.size()) << where;
        for (std::size_t k = 0; k < conditions.size(); ++k) {
            EXPECT_EQ(ours.conditions[k].acronym, conditions[k].first) << where;
            EXPECT_EQ(Condition(ours.conditions[k]), conditions[k].second) << where;
        }
        EXPECT_EQ(ours.instruction, r[col["instruction"]]) << where;
        EXPECT_EQ(std::to_string(ours.displayPriority), r[col["display_priority"]]) << where;
        EXPECT_EQ(ours.overRadar ? "O" : "S", r[col["radar"]]) << where;
        EXPECT_EQ(ours.categoryName, r[col["display_category"]]) << where;
        const std::string group = r[col["viewing_group"]].empty() ? "0" : r[col["viewing_group"]];
        EXPECT_EQ(std::to_string(ours.viewingGroup), group) << where;
        // The S-57 geo, meta and cartographic classes are found by their codes (inland and other
        // classes by their acronyms).
        const std::string code = r[col["s57_objl_code"]];
        // The test for an empty code must come first, since std::stoi throws on an empty string.
        // Codes from 1000 up and classes that start with an underscore are left out of the
        // comparison.
        if (!code.empty() && std::stoi(code) < 1000 && ours.objectClass[0] != '_') {
            EXPECT_EQ(std::to_string(ours.objl), code) << where;
        }
    }
}

TEST(PortrayalLibrary, ColoursMatchTheReferenceRowByRowAndTheEngineTable)
{
    CORVI_REQUIRE_SHARED(path, "s52/colours.csv");
    const std::vector<CsvRow> ref = Reference(path);
    ASSERT_FALSE(ref.empty());
    auto col = Header(ref.front());
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    const auto& colours = library.Colours();
    ASSERT_EQ(colours.size(), ref.size() - 1);
    // The numbers are the scheme argument that both Colour and S52Colour take. The at() below
    // throws for a scheme name missing here, so a new scheme in the reference needs an entry.
    const std::map<std::string, std::int32_t> schemes = {
        {"DAY_BRIGHT", 0}, {"DAY_BLACKBACK", 1}, {"DAY_WHITEBACK", 2}, {"DUSK", 3}, {"NIGHT", 4}};
    for (std::size_t i = 1; i < ref.size(); ++i) {
        const CsvRow& r = ref[i];
        const ColourEntry& ours = colours[i - 1];
        const std::string where = r[col["scheme"]] + " " + r[col["token"]];
        EXPECT_EQ(ours.table, r[col["scheme"]]) << where;
        EXPECT_EQ(ours.token, r[col["token"]]) << where;
        EXPECT_EQ(qRed(ours.rgb), std::stoi(r[col["R"]])) << where;
        EXPECT_EQ(qGreen(ours.rgb), std::stoi(r[col["G"]])) << where;
        EXPECT_EQ(qBlue(ours.rgb), std::stoi(r[col["B"]])) << where;
        // The CIE values are compared as doubles, to within a few units in the last place, so the
        // two files may write the same number differently.
        EXPECT_DOUBLE_EQ(ours.cieX, std::stod(r[col["cie_x"]])) << where;
        EXPECT_DOUBLE_EQ(ours.cieY, std::stod(r[col["cie_y"]])) << where;
        EXPECT_DOUBLE_EQ(ours.cieL, std::stod(r[col["cie_L"]])) << where;
        // The drawing code's compiled colour table holds the same colours.
        const std::int32_t token = ColourTokenFromName(ours.token);
        ASSERT_GE(token, 0) << where;
        const std::int32_t scheme = schemes.at(ours.table);
        EXPECT_EQ(library.Colour(scheme, static_cast<ColourToken>(token)),
                  S52Colour(scheme, static_cast<ColourToken>(token)))
            << where;
    }
}

// Pads with zeros to five characters, sign included: 12 becomes 00012 and -12 becomes -0012. Wider
// numbers are not cut, and sixteen bytes hold any 32-bit value.
std::string Digits(std::int32_t v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d", v);
    return buffer;
}

TEST(PortrayalLibrary, SymbolsMatchTheReferenceRowByRow)
{
    CORVI_REQUIRE_SHARED(path, "s52/symbols.csv");
    const std::vector<CsvRow> ref = Reference(path);
    ASSERT_FALSE(ref.empty());
    auto col = Header(ref.front());
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    const auto& symbols = library.Symbols();
    ASSERT_EQ(symbols.size(), ref.size() - 1);
    // Indexed by the numeric value of LibrarySymbol::Kind, so the order must follow that
    // enumeration.
    const char* kinds[] = {"symbol", "line", "pattern"};
    for (std::size_t i = 1; i < ref.size(); ++i) {
        const CsvRow& r = ref[i];
        const LibrarySymbol& s = symbols[i - 1];
        const std::string where = r[col["kind"]] + " " + r[col["name"]];
        EXPECT_EQ(kinds[static_cast<int>(s.kind)], r[col["kind"]]) << where;
        EXPECT_EQ(s.name, r[col["name"]]) << where;
        EXPECT_EQ(std::string(1, s.representation), r[col["representation"]]) << where;
        // The fixed-width definition written back from our fields.
        std::string definition = s.name;
        // The definition begins with the name. Line styles have no representation letter; patterns
        // add STG or LIN, SCL or CON and two distances. Building the string from the parsed fields
        // and comparing it whole also checks that no two fields were swapped in reading.
        if (s.kind != LibrarySymbol::Kind::LineStyle)
            definition += s.representation;
        if (s.kind == LibrarySymbol::Kind::Pattern)
            definition += std::string(s.staggered ? "STG" : "LIN") + (s.scaledSpacing ? "SCL" : "CON") +
                          Digits(s.minDistance) + Digits(s.maxDistance);
        // Six numbers of five digits without separators: 1, 2, 3, 4, 5, 6 would be written
        // 000010000200003000040000500006.
        for (std::int32_t v : {s.pivotX, s.pivotY, s.width, s.height, s.left, s.top})
            definition += Digits(v);
        EXPECT_EQ(definition, r[col["definition"]]) << where;
        std::string pens;
        // A pen is one letter followed directly by a token name, with nothing between one pen and
        // the next: letter A with CHBLK is ACHBLK.
        for (const auto& [letter, token] : s.pens)
            pens += letter + std::string(ColourTokenName(token));
        // The older names of the last two tokens read as the current ones.
        std::string refPens = r[col["colour_refs"]];
        // Old and new names are five characters long, so a replacement leaves the other pens in
        // place. A new name does not contain the old one, which is why the inner search comes to
        // an end.
        for (auto [old, now] : {std::pair{"BKAJ1", "RES04"}, std::pair{"BKAJ2", "RES05"}})
            for (auto at = refPens.find(old); at != std::string::npos; at = refPens.find(old))
                refPens.replace(at, 5, now);
        EXPECT_EQ(pens, refPens) << where;
        EXPECT_EQ(s.vector, r[col["vector"]]) << where;
        std::string bitmap;
        for (const std::string& row : s.bitmap)
            bitmap += (bitmap.empty() ? "" : "/") + row;
        EXPECT_EQ(bitmap, r[col["bitmap_rows"]]) << where;
        EXPECT_EQ(s.description, r[col["description"]]) << where;
        // A name drawn both ways is found as its vector drawing.
        const std::int32_t found = library.FindSymbol(s.kind, s.name);
        ASSERT_GE(found, 0) << where;
        EXPECT_EQ(symbols[found].name, s.name) << where;
        // A name can have a second row that is not a vector drawing. Looking it up from that row
        // leads to the vector row instead, so the index is compared just for V rows.
        if (s.representation == 'V') {
            EXPECT_EQ(found, static_cast<std::int32_t>(i - 1)) << where;
        }
    }
}

TEST(PortrayalLibrary, BuiltInLibraryHoldsEveryTable)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    // operator[] starts a count at 0, so a table without any rows still shows up below, as 0, and
    // fails the check.
    std::map<LookupTable, int> perTable;
    for (const LookupRow& row : library.Rows())
        ++perTable[row.table];
    for (LookupTable t : {LookupTable::PaperChart, LookupTable::Simplified, LookupTable::Lines,
                          LookupTable::PlainBoundaries, LookupTable::SymbolizedBoundaries})
        EXPECT_GT(perTable[t], 200) << LookupTableName(t);
    EXPECT_EQ(library.Colours().size(), 315u);
    EXPECT_GE(library.FindSymbol(LibrarySymbol::Kind::Symbol, "ISODGR01"), 0);
    EXPECT_GE(library.FindSymbol(LibrarySymbol::Kind::LineStyle, "ACHARE51"), 0);
    EXPECT_GE(library.FindSymbol(LibrarySymbol::Kind::Pattern, "DIAMOND1"), 0);
    // A name is found only among its own kind.
    EXPECT_EQ(library.FindSymbol(LibrarySymbol::Kind::Symbol, "DIAMOND1"), -1);
    EXPECT_EQ(library.FindSymbol(LibrarySymbol::Kind::Symbol, "NOSUCH01"), -1);
}

TEST(PortrayalLibrary, MalformedFilesAreRefusedWithTheLine)
{
    const QByteArray lookups = "# c\nLINES\tDEPCNT\t\tCS(DEPCNT02)\t5\tO\tOTHER\t33020\n";
    const QByteArray colours = "DAY_BRIGHT\tNODTA\t1\t2\t3\t0.28\t0.31\t45\n";
    const QByteArray symbols = "symbol\tA0000001\tV\t1\t2\t3\t4\t5\t6\t-\t-\t0\t0\tACHBLK\tSPA;\t\tdesc\n";
    std::string error;
    // The three texts must parse together first. The cases below then replace one of them at a
    // time, so a refusal can be put down to the replaced text.
    ASSERT_NE(PortrayalLibrary::Parse(lookups, colours, symbols, &error), nullptr) << error;
    struct Case {
        QByteArray lookups, colours, symbols;
        const char* message;
    } cases[] = {
        {"LINES\tDEPCNT\t\tCS(DEPCNT02)\t5\tO\tOTHER\n", colours, symbols,
         "lookups.txt:1: expected 8 fields"},
        {"# c\nROUND\tDEPCNT\t\t\t5\tO\tOTHER\t1\n", colours, symbols, "lookups.txt:2: unknown table ROUND"},
        {"LINES\tDEPCNT\t\t\t10\tO\tOTHER\t1\n", colours, symbols, "lookups.txt:1: bad display priority"},
        {"LINES\tDEPCNT\t\t\t5\tX\tOTHER\t1\n", colours, symbols, "lookups.txt:1: bad radar flag"},
        {"LINES\tDEPCNT\t\t\t5\tO\tSOME\t1\n", colours, symbols, "lookups.txt:1: bad display category"},
        {"LINES\tDEPCNT\t\t\t5\tO\tOTHER\tx\n", colours, symbols, "lookups.txt:1: bad viewing group"},
        {"# only a comment\n", colours, symbols, "lookups.txt:0: no rows"},
        {lookups, "DAY_BRIGHT\tNODTA\t1\t2\t300\t0.28\t0.31\t45\n", symbols, "colours.txt:1: bad colour"},
        {lookups, "DAY_BRIGHT\tNODTA\t1\t2\t3\t0.28\t\t45\n", symbols, "colours.txt:1: bad CIE value"},
        {lookups, "NOON\tNODTA\t1\t2\t3\t0.28\t0.31\t45\n", symbols,
         "colours.txt: unknown table or token NOON NODTA"},
        {lookups, colours, "glyph\tA\tV\t1\t2\t3\t4\t5\t6\t-\t-\t0\t0\t\t\t\t\n",
         "symbols.txt:1: unknown kind"},
        {lookups, colours, "symbol\tA\tV\t1\t2\t3\t4\t5\tz\t-\t-\t0\t0\t\t\t\t\n", "symbols.txt:1: bad box"},
        {lookups, colours, "symbol\tA\tV\t1\t2\t3\t4\t5\t6\t-\t-\t0\t0\tACHBL\t\t\t\n",
         "symbols.txt:1: bad pens"},
        {lookups, colours, "symbol\tA\tV\t1\t2\t3\t4\t5\t6\t-\t-\t0\t0\tACHBLU\t\t\t\n",
         "symbols.txt:1: unknown colour CHBLU"},
    };
    for (const Case& c : cases) {
        // Cleared so that a message left by the case before cannot pass for this one.
        error.clear();
        EXPECT_EQ(PortrayalLibrary::Parse(c.lookups, c.colours, c.symbols, &error), nullptr) << c.message;
        EXPECT_EQ(error, c.message);
    }
    // A folder without the files.
    error.clear();
    EXPECT_EQ(PortrayalLibrary::Load(QDir::tempPath() + "/no-such-library", &error), nullptr);
    EXPECT_NE(error.find("lookups.txt"), std::string::npos) << error;
}

TEST(PortrayalLibrary, TableByGeometryAndSettings)
{
    struct Case {
        std::int32_t geometry;
        // The settings are also tried where they must not matter: the line case has both set and
        // still gives Lines, and plain boundaries do not move the 3D points away from the
        // simplified table.
        bool simplified, plain;
        LookupTable table;
    } cases[] = {
        {kGeoMetricsNode, false, false, LookupTable::PaperChart},
        {kGeoMetricsNode, true, false, LookupTable::Simplified},
        {kGeoMetricsPoints3D, true, true, LookupTable::Simplified},
        {kGeoMetricsLine, true, true, LookupTable::Lines},
        {kGeoMetricsArea, false, false, LookupTable::SymbolizedBoundaries},
        {kGeoMetricsArea, false, true, LookupTable::PlainBoundaries},
    };
    for (const Case& c : cases) {
        DisplaySettings s;
        s.simplifiedSymbols = c.simplified;
        s.plainBoundaries = c.plain;
        EXPECT_EQ(TableFor(c.geometry, s), c.table) << c.geometry << c.simplified << c.plain;
    }
}

TEST(PortrayalLibrary, LookUpFollowsTheMatchingRules)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    constexpr std::int32_t TRAFIC = 172, CATACH = 8, DWRTPT = 41;
    struct Case {
        const char* what;
        LookupTable table;
        // The attributes decide the row. A list is matched as a whole, so 8 and 1 together do not
        // meet a condition of 8, while a text of 8 meets it like a list with that one value. An
        // absent attribute and an empty text both count as unknown.
        RenderFeature feature;
        // Compared as a prefix, so the rest of the instruction may be anything. Null leaves the
        // check out; the row of that case is looked up again after the loop and examined by its
        // conditions.
        const char* instructionStart; // of the row that must be chosen
        // True when the table has no row for the class and the default row answers. A class whose
        // conditions fail but which has a plain row is not a fallback: ACHARE with the value 1
        // shows this.
        bool classFallback;
    } cases[] = {
        {"no condition holds: the class's plain row", LookupTable::PlainBoundaries,
         Feature(ACHARE, kGeoMetricsArea, {{CATACH, List({1})}}), "SY(ACHARE51);CS(RESARE02)", false},
        {"a value condition", LookupTable::PlainBoundaries,
         Feature(ACHARE, kGeoMetricsArea, {{CATACH, List({8})}}), "SY(ACHARE02);LS(DASH,2,CHMGF)", false},
        {"a list of one value is not the value among others", LookupTable::PlainBoundaries,
         Feature(ACHARE, kGeoMetricsArea, {{CATACH, List({8, 1})}}), "SY(ACHARE51)", false},
        {"a value in a text list", LookupTable::PlainBoundaries,
         Feature(ACHARE, kGeoMetricsArea, {{CATACH, Text(u"8")}}), "SY(ACHARE02)", false},
        {"unknown values: both depths absent", LookupTable::PlainBoundaries,
         Feature(DEPARE, kGeoMetricsArea, {}), "AC(NODTA);AP(PRTSUR01)", false},
        {"unknown values: an empty text is no value", LookupTable::PlainBoundaries,
         Feature(DEPARE, kGeoMetricsArea, {{DRVAL1, Text(u"")}}), "AC(NODTA)", false},
        {"a known depth is not unknown", LookupTable::PlainBoundaries,
         Feature(DEPARE, kGeoMetricsArea, {{DRVAL1, Num(5.0)}}), "CS(DEPARE01)", false},
        {"any value: ORIENT given", LookupTable::PlainBoundaries,
         Feature(DWRTPT, kGeoMetricsArea, {{ORIENT, Num(45.0)}, {TRAFIC, Enum(4)}}), "SY(DWRUTE51,ORIENT)",
         false},
        {"any value: ORIENT missing", LookupTable::PlainBoundaries,
         Feature(DWRTPT, kGeoMetricsArea, {{TRAFIC, Enum(4)}}), "SY(TWRTPT52)", false},
        {"list order counts (red-green-red)", LookupTable::Simplified,
         Feature(BOYLAT, kGeoMetricsNode, {{BOYSHP, Enum(1)}, {COLOUR, List({3, 4, 3})}}), nullptr, false},
        {"the most conditions win", LookupTable::Simplified,
         Feature(BUISGL, kGeoMetricsNode,
                 {{FUNCTN, List({33})}, {CONVIS, Enum(1)}, {OBJNAM, Text(u"Tower")}}),
         "SY(POSGEN03);TX(OBJNAM", false},
        {"the same conditions in the other point table", LookupTable::PaperChart,
         Feature(BUISGL, kGeoMetricsNode,
                 {{FUNCTN, List({33})}, {CONVIS, Enum(1)}, {OBJNAM, Text(u"Tower")}}),
         "SY(POSGEN03);TX(OBJNAM", false},
        {"a partial match does not count", LookupTable::Simplified,
         Feature(BUISGL, kGeoMetricsNode, {{FUNCTN, List({33})}, {CONVIS, Enum(2)}}), "SY(POSGEN03)", false},
        {"a class the table does not hold: the default row", LookupTable::PlainBoundaries,
         Feature(9999, kGeoMetricsArea, {}), "AP(QUESMRK1);LS(DASH,1,CHMGD)", true},
        {"depth areas as lines: the contour procedure", LookupTable::Lines,
         Feature(DEPARE, kGeoMetricsLine, {}), "CS(DEPCNT02)", false},
    };
    for (const Case& c : cases) {
        const LookupResult r = library.LookUp(c.table, c.feature);
        ASSERT_NE(r.row, nullptr) << c.what;
        EXPECT_EQ(r.classFallback, c.classFallback) << c.what;
        // Rows of different tables can have the same class and conditions, as the two BUISGL cases
        // show, so the table is checked besides the instruction.
        EXPECT_EQ(r.row->table, c.table) << c.what;
        if (c.instructionStart) {
            EXPECT_EQ(r.row->instruction.rfind(c.instructionStart, 0), 0u)
                << c.what << ": " << r.row->instruction;
        }
    }
    // The buoy's two colour orders pick their own rows.
    const auto red =
        library.LookUp(LookupTable::Simplified,
                       Feature(BOYLAT, kGeoMetricsNode, {{BOYSHP, Enum(1)}, {COLOUR, List({3, 4, 3})}}));
    // The shape and the set of colours are the same as for the other buoy. The order, 4,3,4
    // instead of 3,4,3, is the one difference that can select another row.
    const auto green =
        library.LookUp(LookupTable::Simplified,
                       Feature(BOYLAT, kGeoMetricsNode, {{BOYSHP, Enum(1)}, {COLOUR, List({4, 3, 4})}}));
    ASSERT_TRUE(red.row && green.row);
    EXPECT_NE(red.row, green.row);
    ASSERT_EQ(red.row->conditions.size(), 2u);
    EXPECT_EQ(red.row->conditions[1].text, "3,4,3");
    EXPECT_EQ(green.row->conditions[1].text, "4,3,4");
    // Mariners' classes are found by their acronym.
    const auto own = library.LookUp(LookupTable::PaperChart, "ownshp", RenderFeature{});
    // This overload is given the class name, so a default feature without a class code or
    // attributes is enough. The row must be the class's own and not the default one.
    ASSERT_NE(own.row, nullptr);
    EXPECT_FALSE(own.classFallback);
    EXPECT_EQ(own.row->objectClass, "ownshp");
}

// Symbol images and pattern tiles are shared by every view of a library: a view paints what it would paint
// alone, also after another view painted a look that rounds alike (a size and turn a little off).
TEST(PortrayalLibrary, ViewsShareTheirSymbolImagesOnlyForTheVeryLook)
{
    const PortrayalLibrary& shared = PortrayalLibrary::Builtin();
    ColourTable colours{};
    for (std::int32_t token = 0; token < kColourTokenCount; ++token)
        colours[static_cast<std::size_t>(token)] = shared.Colour(0, static_cast<ColourToken>(token));
    const std::int32_t symbol = shared.FindSymbol(LibrarySymbol::Kind::Symbol, "BOYLAT13");
    const std::int32_t pattern = shared.FindSymbol(LibrarySymbol::Kind::Pattern, "DRGARE01");
    ASSERT_GE(symbol, 0);
    ASSERT_GE(pattern, 0);
    const auto paint = [&](LibrarySprites& sprites, const PortrayalLibrary& library, double pxPerMm,
                           double rotation) {
        // Canvas and position are the same in each call, so a difference between two images comes
        // from the sprites, the library, the size or the turn.
        QImage canvas(512, 512, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        sprites.PaintSymbol(p, library, symbol, QPointF(256.3, 255.7), pxPerMm, colours, rotation);
        return canvas;
    };
    // In order: a look, then one a little off that a view's own cache takes for the same (size to a
    // thousandth of a pixel a millimetre, turn to a tenth of a degree: large enough to show); common looks.
    const struct {
        // The first two looks round to the same form: both sizes become 40.000 and both turns
        // 30.0. An image kept for the first under its rounded look would be wrong for the second,
        // so the pair has to stay together.
        double pxPerMm, rotation;
    } looks[] = {{39.99951, 29.951}, {40.00049, 30.049}, {4.9, 0.0}, {3.78, 45.0}};
    for (const auto& look : looks) {
        SCOPED_TRACE(std::to_string(look.pxPerMm) + " " + std::to_string(look.rotation));
        // A library of its own paints as a view alone would.
        const std::unique_ptr<PortrayalLibrary> alone = PortrayalLibrary::Load(QStringLiteral(":/s52"));
        ASSERT_TRUE(alone);
        // The views are new for each look, so whatever is carried from one look to the next is
        // held by the shared library and not by a view. The library behind lone is loaded anew as
        // well and has painted no other look.
        LibrarySprites first, second, lone;
        const QImage painted = paint(first, shared, look.pxPerMm, look.rotation);
        EXPECT_EQ(painted, paint(lone, *alone, look.pxPerMm, look.rotation));
        EXPECT_EQ(paint(second, shared, look.pxPerMm, look.rotation), painted);
        // Two empty images would be equal too, so the painted one must also differ from a blank
        // canvas.
        QImage blank(painted.size(), painted.format());
        blank.fill(Qt::transparent);
        EXPECT_NE(painted, blank);
        EXPECT_EQ(second.PatternTile(shared, pattern, look.pxPerMm, colours),
                  lone.PatternTile(*alone, pattern, look.pxPerMm, colours));
    }
}

} // namespace
