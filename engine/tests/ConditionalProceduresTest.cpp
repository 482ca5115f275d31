// The conditional procedures the look-up tables call, through the tables as a picture runs them: depth
// areas in two and four shades, contours and the safety contour, soundings, rocks, obstructions and wrecks
// with their isolated danger, lights, restricted and anchorage areas, shoreline constructions and
// coastlines, coverage and overscale, topmarks.
#include "engine/present/ProcedureContext.h"
#include "engine/present/S57Codes.h"
#include "engine/present/TableConditionals.h"
#include "engine/present/TablePortrayal.h"

#include "EngineObjects.h"
#include "FeatureBuilders.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using namespace present;
using namespace present::s57;
using namespace testfeatures;

namespace {

// Class and attribute codes for the two compilation-scale boxes at the end of the table in
// AreasStructuresAndCoverage.
constexpr std::int32_t M_CSCL = 301, CSCALE = 80;

// One line per drawing instruction: what it draws and, where the procedure chose it, its colour.
std::vector<std::string> Drawn(const PortrayalLibrary& library, const std::vector<Instruction>& instructions)
{
    // One entry is appended per instruction, in the order given, so comparing the whole vector
    // checks the sequence and the number of instructions as well as their content.
    std::vector<std::string> out;
    // A negative index stands for no library symbol. It prints as "?" instead of being used to
    // index the symbol list, so the comparison fails with a readable text.
    const auto name = [&](const Instruction& in) {
        return in.librarySymbol >= 0 ? library.Symbols()[in.librarySymbol].name : std::string("?");
    };
    for (const Instruction& in : instructions) {
        char buffer[64];
        // There is no default branch: an operation without a case adds no line, and the tests
        // would not notice it. A new Op therefore needs its own case here.
        switch (in.op) {
        case Op::Symbol:
            // Rotation appears only when it is not zero, cut to whole degrees, and the point index
            // only when the instruction belongs to one point of a set. "symbol LIGHTS12 135" is a
            // turned symbol; "symbol SOUNDG11 #1" belongs to the second sounding, as the index
            // counts from 0.
            out.push_back("symbol " + name(in) +
                          (in.rotation != 0.0 ? " " + std::to_string(static_cast<int>(in.rotation)) : "") +
                          (in.pointIndex >= 0 ? " #" + std::to_string(in.pointIndex) : ""));
            break;
        case Op::Line:
            out.push_back(in.librarySymbol >= 0 ? "line " + name(in)
                                                : "line " + std::to_string(static_cast<int>(in.lineStyle)) +
                                                      "/" + std::to_string(in.lineWidth) + " " +
                                                      std::string(ColourTokenName(in.colour)));
            break;
        case Op::AreaColour:
            out.push_back("fill " + std::string(ColourTokenName(in.colour)));
            break;
        case Op::AreaPattern:
            out.push_back("pattern " + name(in));
            break;
        case Op::Text:
            out.push_back("text " + QString::fromStdU16String(in.text).toStdString() + " @" +
                          std::to_string(in.textGroup));
            break;
        case Op::LightSector:
            // One operation carries both parts of a sector: a positive radius means the arc,
            // otherwise the legs are meant and their length is printed. %g drops trailing zeros,
            // which is why the expected texts read 926 and 833.4. The colour is appended outside
            // the buffer, so only the numbers have to fit in it.
            std::snprintf(buffer, sizeof buffer, "sector %g-%g %s %g %d/%d ", in.sector1, in.sector2,
                          in.sectorRadiusMm > 0.0 ? "arc" : "legs",
                          in.sectorRadiusMm > 0.0 ? in.sectorRadiusMm : in.legLengthMm,
                          static_cast<int>(in.lineStyle), in.lineWidth);
            out.push_back(buffer + std::string(ColourTokenName(in.colour)));
            break;
        case Op::Coverage:
            out.push_back("coverage");
            break;
        }
    }
    return out;
}

DisplaySettings Settings(bool twoShades = false)
{
    // The depths of the cases are chosen around these limits. In four shades an area of 5 to 10 m
    // lies between the shallow and the safety contour and gives DEPMS, 10 to 20 m gives DEPMD and
    // 30 to 50 m DEPDW. In two shades only the 10 m limit separates DEPVS from DEPDW, so moving a
    // limit changes many expectations at once.
    DisplaySettings s;
    s.shallowContour = 2.0;
    s.safetyContour = 10.0;
    s.deepContour = 30.0;
    // Soundings are split at this depth: up to and including 10.0 m they use the SOUNDS symbols,
    // and from 10.05 m the SOUNDG ones.
    s.safetyDepth = 10.0;
    s.twoShades = twoShades;
    return s;
}

FeatureContext Around(std::optional<double> surroundingDepth)
{
    // The context is filled by hand, so a case needs no neighbouring features. An empty depth
    // means that the surrounding water is not known, which differs from a depth of zero; the
    // displayed safety contour is fixed at 10 m to match Settings().
    FeatureContext c;
    c.displayedSafetyContour = 10.0;
    c.surroundingDepth = surroundingDepth;
    return c;
}

// One feature with everything its portrayal depends on. The expected lines are in the format of
// Drawn and in drawing order; an empty list means that the procedure must draw nothing.
struct ProcedureCase {
    const char* what;
    RenderFeature feature;
    DisplaySettings settings;
    FeatureContext context;
    std::vector<std::string> drawn;
};

void Check(const std::vector<ProcedureCase>& cases)
{
    // Each case goes the whole way from the table look-up to the finished instructions, so a
    // failure can come from the choice of the row as well as from the procedure it calls.
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    for (const ProcedureCase& c : cases) {
        const Portrayal p = PortrayByTables(library, c.feature, c.settings, c.context);
        // The row is dereferenced below, so a case without one must stop here. The assertion
        // returns from Check only: the remaining cases of this call are skipped, while the calling
        // test carries on.
        ASSERT_NE(p.row, nullptr) << c.what;
        // The row has to call a conditional procedure; otherwise a plain row that happens to draw
        // the same would pass without testing one.
        EXPECT_NE(p.row->instruction.find("CS("), std::string::npos) << c.what;
        // The message is evaluated only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(p.missing.empty()) << c.what << ": " << p.missing.front();
        EXPECT_EQ(Drawn(library, p.instructions), c.drawn) << c.what << ": " << p.row->instruction;
    }
}

TEST(ConditionalProcedures, DepthsContoursAndSoundings)
{
    DisplaySettings pattern = Settings();
    pattern.shallowPattern = true;
    RenderFeature soundings = Feature(SOUNDG, kGeoMetricsPoints3D, {});
    // Three points in one feature cover a sounding within the safety depth, one beyond it and a
    // drying one. The last, -1.5, is drawn as the digits 1 and 5 followed by the mark SOUNDSA1,
    // all under index 2.
    soundings.soundings = {{0, 0, 4.0}, {10, 10, 15.0}, {20, 20, -1.5}};
    // A depth-area edge counts as safety contour when its range spans the displayed 10 m: 5 to 15
    // gives the wide DEPSC line, 15 to 20 the thin DEPCN one. A contour is compared by its own
    // value, and an approximate position changes only the line style from 0 to 1.
    Check({
        {"shallow water, four shades",
         Box(DEPARE, 0, 0, 9, 9, {{DRVAL1, Num(5)}, {DRVAL2, Num(10)}}),
         Settings(),
         Around({}),
         {"fill DEPMS"}},
        {"shallow water, two shades",
         Box(DEPARE, 0, 0, 9, 9, {{DRVAL1, Num(5)}, {DRVAL2, Num(10)}}),
         Settings(true),
         Around({}),
         {"fill DEPVS"}},
        {"medium deep water",
         Box(DEPARE, 0, 0, 9, 9, {{DRVAL1, Num(10)}, {DRVAL2, Num(20)}}),
         Settings(),
         Around({}),
         {"fill DEPMD"}},
        {"deep water, two shades",
         Box(DEPARE, 0, 0, 9, 9, {{DRVAL1, Num(10)}, {DRVAL2, Num(20)}}),
         Settings(true),
         Around({}),
         {"fill DEPDW"}},
        {"drying ground",
         Box(DEPARE, 0, 0, 9, 9, {{DRVAL1, Num(-2)}, {DRVAL2, Num(0)}}),
         Settings(),
         Around({}),
         {"fill DEPIT"}},
        {"shallow pattern inside the safety contour",
         Box(DEPARE, 0, 0, 9, 9, {{DRVAL1, Num(0)}, {DRVAL2, Num(2)}}),
         pattern,
         Around({}),
         {"fill DEPVS", "pattern DIAMOND1"}},
        {"no shallow pattern beyond it",
         Box(DEPARE, 0, 0, 9, 9, {{DRVAL1, Num(30)}, {DRVAL2, Num(50)}}),
         pattern,
         Around({}),
         {"fill DEPDW"}},
        {"dredged area with its restriction",
         Box(DRGARE, 0, 0, 9, 9, {{DRVAL1, Num(5)}, {RESTRN, List({7})}}),
         Settings(),
         Around({}),
         {"fill DEPMS", "pattern DRGARE01", "line 1/1 CHGRF", "symbol ENTRES51"}},
        {"the safety contour",
         Line(DEPCNT, {{0, 0}, {9, 9}}, {{VALDCO, Num(10)}}),
         Settings(),
         Around({}),
         {"line 0/2 DEPSC"}},
        {"the safety contour, approximate",
         Line(DEPCNT, {{0, 0}, {9, 9}}, {{VALDCO, Num(10)}, {QUAPOS, Enum(4)}}),
         Settings(),
         Around({}),
         {"line 1/2 DEPSC"}},
        {"another contour",
         Line(DEPCNT, {{0, 0}, {9, 9}}, {{VALDCO, Num(5)}}),
         Settings(),
         Around({}),
         {"line 0/1 DEPCN"}},
        {"a depth-area edge across the safety contour",
         Line(DEPARE, {{0, 0}, {9, 9}}, {{DRVAL1, Num(5)}, {DRVAL2, Num(15)}}),
         Settings(),
         Around({}),
         {"line 0/2 DEPSC"}},
        {"a depth-area edge off it",
         Line(DEPARE, {{0, 0}, {9, 9}}, {{DRVAL1, Num(15)}, {DRVAL2, Num(20)}}),
         Settings(),
         Around({}),
         {"line 0/1 DEPCN"}},
        {"soundings by the safety depth",
         soundings,
         Settings(),
         Around({}),
         {"symbol SOUNDS14 #0", "symbol SOUNDG11 #1", "symbol SOUNDG05 #1", "symbol SOUNDS11 #2",
          "symbol SOUNDS55 #2", "symbol SOUNDSA1 #2"}},
    });
    // The safety contour is drawn over the base display whatever its row says.
    const Portrayal safety =
        PortrayByTables(PortrayalLibrary::Builtin(), Line(DEPCNT, {{0, 0}, {9, 9}}, {{VALDCO, Num(10)}}),
                        Settings(), Around({}));
    // The checks below index the first instruction, so the count is asserted first; it also shows
    // that the line is not drawn a second time with the values of its row.
    ASSERT_EQ(safety.instructions.size(), 1u);
    EXPECT_EQ(safety.instructions[0].category, DisplayCategory::DisplayBase);
    EXPECT_EQ(safety.instructions[0].viewingGroup, 13030);
    EXPECT_EQ(safety.instructions[0].displayPriority, 8);
    EXPECT_TRUE(safety.instructions[0].overRadar);
}

TEST(ConditionalProcedures, HazardsAndIsolatedDangers)
{
    DisplaySettings shallowDangers = Settings();
    shallowDangers.isolatedDangersInShallowWater = true;
    // The surrounding depth decides as much as the hazard's own. A rock at 4 m is an isolated
    // danger with 20 m around it, but DANGER01 with its sounding at 2 m. Without a known depth,
    // WATLEV 3 gives UWTROC03 in 2 m and ISODGR01 in 30 m, while a wreck of CATWRK 1 stays
    // WRECKS04 even there. A wreck at 25 m lies below the 10 m contour, so it keeps DANGER02 and
    // its digits in deep water.
    Check({
        {"a rock that covers and uncovers: its symbol, no drying height",
         Point(UWTROC, {0, 0}, {{WATLEV, Enum(4)}, {VALSOU, Num(-1.2)}}),
         Settings(),
         Around(1.0),
         {"symbol UWTROC04"}},
        {"a rock of known depth: the danger circle and its depth, not the unknown-depth rock",
         Point(UWTROC, {0, 0}, {{WATLEV, Enum(3)}, {VALSOU, Num(4)}}),
         Settings(),
         Around(2.0),
         {"symbol DANGER01", "symbol SOUNDS14"}},
        {"a rock of unknown depth",
         Point(UWTROC, {0, 0}, {{WATLEV, Enum(3)}}),
         Settings(),
         Around(2.0),
         {"symbol UWTROC03"}},
        {"a rock shallower than the safety contour in deep water",
         Point(UWTROC, {0, 0}, {{VALSOU, Num(4)}}),
         Settings(),
         Around(20.0),
         {"symbol ISODGR01"}},
        {"the same in shallow water, shown when asked for",
         Point(UWTROC, {0, 0}, {{VALSOU, Num(4)}}),
         shallowDangers,
         Around(5.0),
         {"symbol ISODGR01"}},
        {"a wreck shallower than the safety contour in deep water",
         Point(WRECKS, {0, 0}, {{CATWRK, Enum(2)}, {VALSOU, Num(4)}}),
         Settings(),
         Around(20.0),
         {"symbol ISODGR01"}},
        {"a deep wreck of known depth",
         Point(WRECKS, {0, 0}, {{CATWRK, Enum(2)}, {VALSOU, Num(25)}}),
         Settings(),
         Around(30.0),
         {"symbol DANGER02", "symbol SOUNDG12", "symbol SOUNDG05"}},
        {"a wreck not dangerous",
         Point(WRECKS, {0, 0}, {{CATWRK, Enum(1)}, {WATLEV, Enum(3)}}),
         Settings(),
         Around(5.0),
         {"symbol WRECKS04"}},
        {"a dangerous wreck of unknown depth",
         Point(WRECKS, {0, 0}, {{CATWRK, Enum(2)}, {WATLEV, Enum(3)}}),
         Settings(),
         Around(5.0),
         {"symbol WRECKS05"}},
        {"a dangerous wreck of unknown depth in deep water",
         Point(WRECKS, {0, 0}, {{CATWRK, Enum(2)}, {WATLEV, Enum(3)}}),
         Settings(),
         Around(30.0),
         {"symbol ISODGR01"}},
        {"a wreck not dangerous in deep water",
         Point(WRECKS, {0, 0}, {{CATWRK, Enum(1)}, {WATLEV, Enum(3)}}),
         Settings(),
         Around(30.0),
         {"symbol WRECKS04"}},
        {"a rock of unknown depth in deep water",
         Point(UWTROC, {0, 0}, {{WATLEV, Enum(3)}}),
         Settings(),
         Around(30.0),
         {"symbol ISODGR01"}},
        {"a wreck showing its hull",
         Point(WRECKS, {0, 0}, {{CATWRK, Enum(4)}}),
         Settings(),
         Around(5.0),
         {"symbol WRECKS01"}},
        {"a wreck area that covers",
         Box(WRECKS, 0, 0, 9, 9, {{WATLEV, Enum(4)}}),
         Settings(),
         Around(5.0),
         {"fill DEPIT", "line 1/2 CSTLN"}},
        {"an obstruction of known depth, approximate",
         Point(OBSTRN, {0, 0}, {{VALSOU, Num(25)}, {QUAPOS, Enum(4)}}),
         Settings(),
         Around(30.0),
         {"symbol DANGER02", "symbol SOUNDGC2", "symbol SOUNDG12", "symbol SOUNDG05", "symbol LOWACC01"}},
        {"an obstruction that covers",
         Point(OBSTRN, {0, 0}, {{WATLEV, Enum(4)}}),
         Settings(),
         Around(1.0),
         {"symbol OBSTRN03"}},
        {"an obstruction area, dry",
         Box(OBSTRN, 0, 0, 9, 9, {{WATLEV, Enum(2)}}),
         Settings(),
         Around({}),
         {"fill CHBRN", "line 0/2 CSTLN"}},
        {"an obstruction area, an isolated danger",
         Box(OBSTRN, 0, 0, 9, 9, {{VALSOU, Num(3)}}),
         Settings(),
         Around(20.0),
         {"fill DEPVS", "pattern FOULAR01", "line 2/2 CHBLK", "symbol ISODGR01"}},
        {"an obstruction line of known depth",
         Line(OBSTRN, {{0, 0}, {9, 9}}, {{VALSOU, Num(12)}}),
         Settings(),
         Around(5.0),
         {"line 1/2 CHBLK", "symbol SOUNDG11", "symbol SOUNDG02"}},
    });
    // The isolated danger is drawn over the base display in its own viewing group; in shallow water in the
    // standard display.
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    // The same rock is portrayed twice, so any difference in category or viewing group comes from
    // the surrounding depth and the setting, not from the feature.
    const RenderFeature rock = Point(UWTROC, {0, 0}, {{VALSOU, Num(4)}});
    const Portrayal deep = PortrayByTables(library, rock, Settings(), Around(20.0));
    ASSERT_EQ(deep.instructions.size(), 1u);
    EXPECT_EQ(deep.instructions[0].category, DisplayCategory::DisplayBase);
    EXPECT_EQ(deep.instructions[0].viewingGroup, 14010);
    EXPECT_EQ(deep.instructions[0].displayPriority, 8);
    DisplaySettings shallow = Settings();
    // Without this setting the rock in 5 m of water would not be treated as an isolated danger,
    // and the group checked below would not apply.
    shallow.isolatedDangersInShallowWater = true;
    const Portrayal inShallow = PortrayByTables(library, rock, shallow, Around(5.0));
    ASSERT_EQ(inShallow.instructions.size(), 1u);
    EXPECT_EQ(inShallow.instructions[0].category, DisplayCategory::Standard);
    EXPECT_EQ(inShallow.instructions[0].viewingGroup, 24050);
}

// Sounding digits from the library by their place: whole metres and tenths below 31 m, cut and never
// rounded up; the drying mark, and the marks of swept and doubtful soundings.
TEST(ConditionalProcedures, SoundingDigitsAndMarks)
{
    struct DigitCase {
        double depth;
        std::vector<std::string> symbols;
    };
    // In a symbol name the last digit is the figure drawn and the one before it its place. 12.7
    // gives 21, 12 and 57: a 1, a 2 and the tenth 7. 30.96 is cut to 30.9, and 31.5 loses its
    // tenth altogether. A tenth of zero is not drawn, so 10.05 shows 10, yet it takes the SOUNDG
    // symbols because the uncut depth is compared with the safety depth. Four and five figures use
    // place 4 for the last one.
    const DigitCase digits[] = {
        {0.0, {"SOUNDS10"}},
        {4.0, {"SOUNDS14"}},
        {9.99, {"SOUNDS19", "SOUNDS59"}},
        {10.0, {"SOUNDS11", "SOUNDS00"}},
        {10.05, {"SOUNDG11", "SOUNDG00"}},
        {12.7, {"SOUNDG21", "SOUNDG12", "SOUNDG57"}},
        {30.96, {"SOUNDG23", "SOUNDG10", "SOUNDG59"}},
        {31.5, {"SOUNDG13", "SOUNDG01"}},
        {99.9, {"SOUNDG19", "SOUNDG09"}},
        {123.0, {"SOUNDG21", "SOUNDG12", "SOUNDG03"}},
        {4567.0, {"SOUNDG24", "SOUNDG15", "SOUNDG06", "SOUNDG47"}},
        {10234.0, {"SOUNDG31", "SOUNDG20", "SOUNDG12", "SOUNDG03", "SOUNDG44"}},
        {-0.8, {"SOUNDS10", "SOUNDS58", "SOUNDSA1"}},
        {-12.0, {"SOUNDS11", "SOUNDS02", "SOUNDSA1"}},
    };
    // All depths go into one feature, so a single run also checks that the symbols follow the
    // order of the soundings and carry the right point index.
    RenderFeature set = Feature(SOUNDG, kGeoMetricsPoints3D, {});
    std::vector<std::string> expected;
    for (const DigitCase& c : digits) {
        // The index is read before push_back, when the size equals the position the new sounding
        // is about to take; read afterwards it would be one too high.
        const auto index = static_cast<std::int32_t>(set.soundings.size());
        set.soundings.push_back({0, 0, c.depth});
        for (const std::string& name : c.symbols)
            expected.push_back("symbol " + name + " #" + std::to_string(index));
    }
    Check({{"digits", set, Settings(), Around({}), expected}});

    RenderFeature swept = Feature(SOUNDG, kGeoMetricsPoints3D, {{TECSOU, List({6})}});
    swept.soundings = {{0, 0, 20.0}};
    RenderFeature doubtful = Feature(SOUNDG, kGeoMetricsPoints3D, {{QUASOU, List({3})}});
    doubtful.soundings = {{0, 0, 5.0}};
    // Both attributes are present but hold values that ask for no mark. This shows that the value
    // decides and not the presence of the attribute.
    RenderFeature reliable = Feature(SOUNDG, kGeoMetricsPoints3D, {{QUASOU, List({1})}, {TECSOU, List({3})}});
    reliable.soundings = {{0, 0, 5.0}};
    // The marks of swept and doubtful soundings come before the digits, unlike the drying mark,
    // which follows them.
    Check({
        {"swept",
         swept,
         Settings(),
         Around({}),
         {"symbol SOUNDGB1 #0", "symbol SOUNDG12 #0", "symbol SOUNDG00 #0"}},
        {"doubtful", doubtful, Settings(), Around({}), {"symbol SOUNDSC2 #0", "symbol SOUNDS15 #0"}},
        {"surveyed", reliable, Settings(), Around({}), {"symbol SOUNDS15 #0"}},
    });
}

// Sector legs as long as the light reaches when the mariner asks for them: its nominal range, else 9 miles.
TEST(ConditionalProcedures, FullLengthSectorLegs)
{
    DisplaySettings full = Settings();
    full.fullLengthSectors = true;
    FeatureContext at20000 = Around({});
    // The legs are measured in millimetres on the display, so their full length cannot be found
    // without a display scale.
    at20000.displayScale = 20000;
    // A missing range leaves the attribute out of the list altogether; a range of zero would be a
    // different feature and would not test the fallback.
    const auto light = [](std::optional<double> range) {
        Attributes a = {{COLOUR, List({4})}, {SECTR1, Num(100)}, {SECTR2, Num(200)}};
        if (range)
            a.push_back({VALNMR, Num(*range)});
        return Point(LIGHTS, {0, 0}, a);
    };
    // The arcs are the same in all three cases, since the setting affects the legs alone. The wide
    // outline comes before the narrower coloured arc so that it shows as a rim on both sides.
    const std::vector<std::string> arcs = {"sector 100-200 arc 20 0/4 OUTLW",
                                           "sector 100-200 arc 20 0/2 LITGN"};
    const auto with = [&](const char* legs, const char* description) {
        // Works on a copy, so the shared arcs stay as they are for the next case. The legs and
        // then the description follow the arcs, the order in which the procedure emits them.
        std::vector<std::string> out = arcs;
        out.push_back(legs);
        out.push_back(description);
        return out;
    };
    // 10 miles are 18,520 m, at 1:20,000 926 mm; 9 miles are 16,668 m, or 833.4 mm. The assumed 9
    // miles serve the legs only and do not appear in the text, which stays "G". Without the
    // setting the legs are 25 mm whatever the range.
    Check({
        {"10 miles at 1:20,000", light(10.0), full, at20000,
         with("sector 100-200 legs 926 1/1 CHBLK", "text G10M @23")},
        {"no range: 9 miles", light(std::nullopt), full, at20000,
         with("sector 100-200 legs 833.4 1/1 CHBLK", "text G @23")},
        {"short legs unless asked", light(10.0), Settings(), at20000,
         with("sector 100-200 legs 25 1/1 CHBLK", "text G10M @23")},
    });
}

TEST(ConditionalProcedures, Lights)
{
    // Two limits that enclose less than a full circle give arcs and legs; otherwise a symbol
    // turned by 135 is drawn. Its choice depends on the colours: white with red shares LIGHTS11
    // with red alone, while red with green falls back to LITDEF11 like a light without colour. The
    // text is put together from the attributes: character 2, group (2), colour 4 and period 6
    // become "Fl(2)G.6s". A floodlight gets neither the rotation nor a text.
    Check({
        {"a red sector",
         Point(LIGHTS, {0, 0}, {{COLOUR, List({3})}, {SECTR1, Num(10)}, {SECTR2, Num(80)}}),
         Settings(),
         Around({}),
         {"sector 10-80 arc 20 0/4 OUTLW", "sector 10-80 arc 20 0/2 LITRD", "sector 10-80 legs 25 1/1 CHBLK",
          "text R @23"}},
        {"a red sector overlapping another light's sector: the arc further out",
         Point(LIGHTS, {0, 0}, {{COLOUR, List({3})}, {SECTR1, Num(10)}, {SECTR2, Num(80)}}),
         Settings(),
         [] {
             // The flag is set by hand here; LightsKnowTheOverlappingSectorsAtTheirPosition tests
             // how it is found from a batch. It moves both arcs from 20 to 25 mm and leaves the
             // legs alone.
             FeatureContext c = Around({});
             c.sectorOverlapsAnother = true;
             return c;
         }(),
         {"sector 10-80 arc 25 0/4 OUTLW", "sector 10-80 arc 25 0/2 LITRD", "sector 10-80 legs 25 1/1 CHBLK",
          "text R @23"}},
        {"an all-round green light",
         Point(LIGHTS, {0, 0},
               {{COLOUR, List({4})}, {LITCHR, Enum(2)}, {SIGGRP, Text(u"(2)")}, {SIGPER, Num(6)}}),
         Settings(),
         Around({}),
         {"symbol LIGHTS12 135", "text Fl(2)G.6s @23"}},
        {"a full circle is no sector",
         Point(LIGHTS, {0, 0}, {{COLOUR, List({1})}, {SECTR1, Num(0)}, {SECTR2, Num(360)}}),
         Settings(),
         Around({}),
         {"symbol LIGHTS13 135", "text W @23"}},
        {"a light without colour",
         Point(LIGHTS, {0, 0}, {{LITCHR, Enum(1)}}),
         Settings(),
         Around({}),
         {"symbol LITDEF11 135", "text F @23"}},
        {"red and white",
         Point(LIGHTS, {0, 0}, {{COLOUR, List({1, 3})}}),
         Settings(),
         Around({}),
         {"symbol LIGHTS11 135", "text WR @23"}},
        {"red and green",
         Point(LIGHTS, {0, 0}, {{COLOUR, List({3, 4})}}),
         Settings(),
         Around({}),
         {"symbol LITDEF11 135", "text RG @23"}},
        {"a floodlight",
         Point(LIGHTS, {0, 0}, {{CATLIT, List({8})}, {COLOUR, List({1})}}),
         Settings(),
         Around({}),
         {"symbol LIGHTS82"}},
    });
    // Light descriptions follow their text group.
    DisplaySettings quiet = Settings();
    // Only the text disappears; the symbol of the light must stay.
    quiet.lightDescription = false;
    const Portrayal p = PortrayByTables(PortrayalLibrary::Builtin(),
                                        Point(LIGHTS, {0, 0}, {{COLOUR, List({3})}}), quiet, Around({}));
    EXPECT_EQ(Drawn(PortrayalLibrary::Builtin(), p.instructions),
              std::vector<std::string>{"symbol LIGHTS11 135"});
}

TEST(ConditionalProcedures, AreasStructuresAndCoverage)
{
    // Plain boundaries replace the symbolized line by a simple one, ENTRES51 by "1/2 CHMGD"; the
    // centred symbol is the same in both styles.
    DisplaySettings plain = Settings();
    plain.plainBoundaries = true;
    FeatureContext harbourScale;
    harbourScale.compilationScale = 12000;
    // Scales are held as denominators, so a smaller number is a larger scale. Here the display
    // equals the compilation scale, and at 6000 below the cell is enlarged to twice its size.
    harbourScale.displayScale = 12000;
    FeatureContext zoomedIn = harbourScale;
    zoomedIn.displayScale = 6000;
    // Beside a berthing cell: the harbour cell completes the picture overscaled.
    FeatureContext besideFiner = zoomedIn;
    // 4000 is finer than the cell's own 12000, so another cell in the picture has more detail and
    // the overscale pattern is due. In the next context the finest value is the cell's own, and in
    // zoomedIn it is left unset; neither gives the pattern.
    besideFiner.finestCompilationScale = 4000;
    FeatureContext alone = zoomedIn;
    alone.finestCompilationScale = 12000;
    constexpr std::int32_t CATREA_MILITARY = 9;
    // Entry restrictions win the ENTRES symbols, then anchoring, then fishing. Something further
    // to tell changes the number: 1 and 3 together give ACHRES61, and fishing with CATREA 4 gives
    // FSHRES71, while the boundary line keeps 51. A compilation scale area is judged by its own
    // scale: 5000 displayed at 6000 is not enlarged and draws nothing, whereas 50000 at 12000 is
    // and gets the pattern.
    Check({
        {"entry prohibited",
         Box(RESARE, 0, 0, 9, 9, {{RESTRN, List({7})}}),
         Settings(),
         Around({}),
         {"symbol ENTRES51", "line ENTRES51"}},
        {"entry prohibited, plain",
         Box(RESARE, 0, 0, 9, 9, {{RESTRN, List({7})}}),
         plain,
         Around({}),
         {"symbol ENTRES51", "line 1/2 CHMGD"}},
        {"anchoring and fishing prohibited",
         Box(RESARE, 0, 0, 9, 9, {{RESTRN, List({1, 3})}}),
         Settings(),
         Around({}),
         {"symbol ACHRES61", "line ACHRES51"}},
        {"fishing prohibited in an area with information",
         Box(RESARE, 0, 0, 9, 9, {{RESTRN, List({3})}, {CATREA, List({4})}}),
         Settings(),
         Around({}),
         {"symbol FSHRES71", "line FSHRES51"}},
        {"a military area without restrictions",
         Box(RESARE, 0, 0, 9, 9, {{CATREA, List({CATREA_MILITARY})}}),
         Settings(),
         Around({}),
         {"symbol CTYARE51", "line CTYARE51"}},
        {"nothing known",
         Box(RESARE, 0, 0, 9, 9),
         Settings(),
         Around({}),
         {"symbol RSRDEF51", "line CTYARE51"}},
        {"an anchorage with restrictions",
         Box(ACHARE, 0, 0, 9, 9, {{RESTRN, List({1, 3})}}),
         Settings(),
         Around({}),
         {"symbol ACHARE51", "symbol ACHRES61", "line ACHARE51"}},
        {"a wharf",
         Line(SLCONS, {{0, 0}, {9, 9}}, {{CATSLC, List({6})}}),
         Settings(),
         Around({}),
         {"line 0/4 CSTLN"}},
        {"a ruined construction",
         Line(SLCONS, {{0, 0}, {9, 9}}, {{CONDTN, Enum(2)}}),
         Settings(),
         Around({}),
         {"line 1/1 CSTLN"}},
        {"a construction that covers",
         Line(SLCONS, {{0, 0}, {9, 9}}, {{WATLEV, Enum(4)}}),
         Settings(),
         Around({}),
         {"line 1/2 CSTLN"}},
        {"an approximate construction",
         Box(SLCONS, 0, 0, 9, 9, {{QUAPOS, Enum(4)}}),
         Settings(),
         Around({}),
         {"line LOWACC01"}},
        {"an approximate coastline",
         Line(COALNE, {{0, 0}, {9, 9}}, {{QUAPOS, Enum(4)}}),
         Settings(),
         Around({}),
         {"line LOWACC21"}},
        {"a radar conspicuous coastline",
         Line(COALNE, {{0, 0}, {9, 9}}, {{CONRAD, Enum(1)}}),
         Settings(),
         Around({}),
         {"line 0/3 CHMGF", "line 0/1 CSTLN"}},
        {"coverage at the compilation scale",
         Box(M_COVR, 0, 0, 9, 9, {{CATCOV, Enum(1)}}),
         Settings(),
         harbourScale,
         {"coverage", "line HODATA01"}},
        {"coverage beyond it beside a finer cell",
         Box(M_COVR, 0, 0, 9, 9, {{CATCOV, Enum(1)}}),
         Settings(),
         besideFiner,
         {"coverage", "line HODATA01", "pattern OVERSC01"}},
        {"coverage beyond it, the finest cell of the picture",
         Box(M_COVR, 0, 0, 9, 9, {{CATCOV, Enum(1)}}),
         Settings(),
         alone,
         {"coverage", "line HODATA01"}},
        {"coverage beyond it, the picture's other cells not known",
         Box(M_COVR, 0, 0, 9, 9, {{CATCOV, Enum(1)}}),
         Settings(),
         zoomedIn,
         {"coverage", "line HODATA01"}},
        {"no coverage",
         Box(M_COVR, 0, 0, 9, 9, {{CATCOV, Enum(2)}}),
         Settings(),
         zoomedIn,
         {"fill NODTA", "pattern NODATA03"}},
        {"a finer compilation scale within the cell",
         Box(M_CSCL, 0, 0, 9, 9, {{CSCALE, Num(5000)}}),
         Settings(),
         zoomedIn,
         {}},
        {"a coarser compilation scale within the cell",
         Box(M_CSCL, 0, 0, 9, 9, {{CSCALE, Num(50000)}}),
         Settings(),
         harbourScale,
         {"pattern OVERSC01"}},
    });
    // The overscale pattern shows in the base display.
    const Portrayal over = PortrayByTables(
        PortrayalLibrary::Builtin(), Box(M_COVR, 0, 0, 9, 9, {{CATCOV, Enum(1)}}), Settings(), besideFiner);
    // The pattern is the third instruction, after the coverage and its boundary line, so the size
    // is asserted before index 2 is used.
    ASSERT_EQ(over.instructions.size(), 3u);
    EXPECT_EQ(over.instructions[2].category, DisplayCategory::DisplayBase);
}

TEST(ConditionalProcedures, TopmarksByShapeAndStructure)
{
    FeatureContext floating;
    floating.onFloatingStructure = true;
    // The same shape and colour give TOPMAR22 on a fixed structure and TOPMAR02 on a floating one.
    // An empty context counts as fixed. A shape without a symbol of its own, such as 33, falls
    // back to TMARDEF1.
    Check({
        {"cone point up on a beacon",
         Point(TOPMAR, {0, 0}, {{TOPSHP, Enum(1)}, {COLOUR, List({3})}}),
         Settings(),
         {},
         {"symbol TOPMAR22"}},
        {"cone point up on a buoy",
         Point(TOPMAR, {0, 0}, {{TOPSHP, Enum(1)}, {COLOUR, List({3})}}),
         Settings(),
         floating,
         {"symbol TOPMAR02"}},
        {"two cones base to base on a buoy",
         Point(TOPMAR, {0, 0}, {{TOPSHP, Enum(11)}}),
         Settings(),
         floating,
         {"symbol TOPMAR07"}},
        {"other shapes", Point(TOPMAR, {0, 0}, {{TOPSHP, Enum(33)}}), Settings(), {}, {"symbol TMARDEF1"}},
    });
    // Without a shape: the question mark.
    LookupRow row;
    // The row is made by hand and interpreted directly, so the procedure is reached whichever row
    // the tables would choose for a topmark without a shape.
    row.instruction = "CS(TOPMAR01)";
    Portrayal p;
    InterpretRow(PortrayalLibrary::Builtin(), row, Point(TOPMAR, {0, 0}), Settings(), {}, p);
    EXPECT_EQ(Drawn(PortrayalLibrary::Builtin(), p.instructions),
              std::vector<std::string>{"symbol QUESMRK1"});
}

TEST(ConditionalProcedures, RestrictionsChooseTheirSymbolInEveryClass)
{
    const PortrayalLibrary& library = PortrayalLibrary::Builtin();
    // The restrictions are given as the text "1,3" here, not as a list as in the cases above, and
    // have to lead to the same ACHRES61.
    const Portrayal fairway =
        PortrayByTables(library, Box(FAIRWY, 0, 0, 1, 1, {{RESTRN, Text(u"1,3")}}), Settings(), {});
    const std::vector<std::string> drawn = Drawn(library, fairway.instructions);
    // The symbol is searched for among the instructions rather than compared with the whole list,
    // because the rest of the fairway's row is not the subject of this test.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "symbol ACHRES61"), drawn.end());
    EXPECT_TRUE(fairway.missing.empty());
    // Known procedures by any edition; unknown ones are reported by the interpreter.
    for (const char* name :
         {"DEPARE01", "DEPARE02", "DEPCNT03", "LIGHTS06", "OBSTRN07", "WRECKS05", "SOUNDG03", "QUAPNT02",
          "TOPMARI1", "DATCVR02", "RESARE04", "SLCONS04", "RESTRN01"})
        EXPECT_TRUE(HasConditionalProcedure(name)) << name;
    // A name needs both a known stem and the two characters of its edition: "LIGHTS" has no
    // edition, OWNSHP02 and XXXXXX01 have no known stem. The edition need not be two digits, as
    // TOPMARI1 above shows, and an empty name must be refused like any other unknown one.
    for (const char* name : {"OWNSHP02", "", "LIGHTS", "XXXXXX01"})
        EXPECT_FALSE(HasConditionalProcedure(name)) << name;
}

// Whether a light's sector overlaps a sector of another light at its position: sectors by their limits
// clockwise, across north too; sectors that only meet at a limit, all-round lights and lights elsewhere do
// not count.
TEST(ConditionalProcedures, LightsKnowTheOverlappingSectorsAtTheirPosition)
{
    // Limits that are not given are left out of the attributes, so the cases can tell a missing
    // limit from one at 0 degrees, which is north and a valid limit.
    const auto light = [](GeoPoint at, std::optional<double> s1, std::optional<double> s2) {
        Attributes a = {{COLOUR, List({1})}};
        if (s1)
            a.push_back({SECTR1, Num(*s1)});
        if (s2)
            a.push_back({SECTR2, Num(*s2)});
        return Point(LIGHTS, at, a);
    };
    // The two positions differ by a single unit in one coordinate, which already makes them
    // different: positions are not matched by nearness.
    const GeoPoint here{1000, 2000}, elsewhere{1000, 2001};
    // Sectors across north have a first limit greater than the second: 350 to 10 can be read as
    // 350 to 370, and 5 to 30 as 365 to 390, so they share 365 to 370. For 270 to 360 and 0 to 90
    // the limits 360 and 0 are the same direction, so the sectors only meet.
    struct Case {
        const char* what;
        RenderFeature first, second;
        bool overlap;
    } cases[] = {
        {"overlapping", light(here, 0, 90), light(here, 45, 135), true},
        {"one inside the other", light(here, 10, 20), light(here, 0, 90), true},
        {"the same sector twice", light(here, 10, 20), light(here, 10, 20), true},
        {"across north", light(here, 350, 10), light(here, 5, 30), true},
        {"across north, the other way", light(here, 300, 20), light(here, 340, 350), true},
        {"meeting at a limit", light(here, 0, 90), light(here, 90, 180), false},
        {"meeting at north", light(here, 270, 360), light(here, 0, 90), false},
        {"apart", light(here, 0, 90), light(here, 100, 180), false},
        {"at another position", light(here, 0, 90), light(elsewhere, 45, 135), false},
        {"with an all-round light", light(here, 0, 90), light(here, std::nullopt, std::nullopt), false},
        {"with a full circle", light(here, 0, 90), light(here, 0, 360), false},
        {"with one limit only", light(here, 0, 90), light(here, 45, std::nullopt), false},
    };
    for (const Case& c : cases) {
        const RenderFeature* batch[] = {&c.first, &c.second};
        // Built once from the whole batch and then asked for each light in turn. Two separate
        // lights with equal sectors do count as overlapping, so a light is not recognised by its
        // limits alone.
        const LightSectors sectors(batch, 2);
        // Overlap has to hold both ways, so each pair is asked from the first light and from the
        // second.
        EXPECT_EQ(sectors.OverlapsAnother(c.first), c.overlap) << c.what;
        // (an all-round light has no arc to move)
        EXPECT_EQ(sectors.OverlapsAnother(c.second), c.overlap && LightSector(c.second).has_value())
            << c.what;
    }
    // A light alone overlaps nothing.
    const RenderFeature alone = light(here, 0, 90);
    // The batch contains the very light that is asked about, so this fails if a light is compared
    // with itself.
    const RenderFeature* one[] = {&alone};
    EXPECT_FALSE(LightSectors(one, 1).OverlapsAnother(alone));
}

// What the procedures learn around a feature: whether a topmark stands on a buoy, light float or light
// vessel of the batch, and the picture's scale.
TEST(ConditionalProcedures, TopmarksKnowTheirStructureAndPicturesTheirScale)
{
    constexpr std::int32_t LITVES = 77;
    const RenderFeature buoy = Point(BOYLAT, {100, 200});
    const RenderFeature vessel = Point(LITVES, {300, 400});
    const RenderFeature beacon = Point(BCNLAT, {500, 600});
    // The buoy and the vessel float, the beacon does not. It is in the batch at the position of
    // the third topmark, so that the refusal there rests on the kind of structure and not on an
    // empty position.
    const RenderFeature* batch[] = {&buoy, &vessel, &beacon};
    const FloatingStructures floating(batch, 3);
    EXPECT_TRUE(floating.Carries(Point(TOPMAR, {100, 200})));
    EXPECT_TRUE(floating.Carries(Point(TOPMAR, {300, 400})));
    EXPECT_FALSE(floating.Carries(Point(TOPMAR, {500, 600})));
    EXPECT_FALSE(floating.Carries(Point(TOPMAR, {100, 201})));
    EXPECT_FALSE(floating.Carries(Point(LIGHTS, {100, 200}))); // only topmarks ask

    RefPtr<IGeoProjection2> projection = NewProjection();
    const TGeoProjectionInit init = State(12000, -151.4, 59.6);
    // The scale expected below comes from this initialisation, so a failure here ends the test
    // rather than showing up as a wrong scale.
    ASSERT_EQ(projection->PutInit(&init), S_OK);
    GeoDrawContext context;
    // Asked before the projection is set: without one the scale is 0, which stands for not known.
    // The assignment below has to stay after this check.
    EXPECT_EQ(DisplayScale(context), 0u);
    context.projection = projection.Get();
    EXPECT_EQ(DisplayScale(context), 12000u);
}

} // namespace
