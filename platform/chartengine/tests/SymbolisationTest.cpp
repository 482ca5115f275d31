// The procedures' code: which colour, library symbol, priority and category a feature gets for given display
// settings; texts of the tables' rows by text group.
#include "platform/chartengine/present/Symbolisation.h"
#include "platform/chartengine/present/PortrayalLibrary.h"
#include "platform/chartengine/present/S57Codes.h"
#include "platform/chartengine/present/TablePortrayal.h"

#include "FeatureBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace present;
using namespace testfeatures;
namespace s = present::s57;

namespace {

// Stands for "no contour" in the tables below. It is unequal to itself, so it has to be tested
// with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Name of the library's drawing an instruction draws; empty for none.
std::string Drawing(const Instruction& in)
{
    // An instruction holds an index into the library's symbols, -1 for none. Comparing names keeps
    // the tests independent of the order of the library, and the range check turns a stray index
    // into an empty name.
    const auto& symbols = PortrayalLibrary::Builtin().Symbols();
    return in.librarySymbol >= 0 && static_cast<std::size_t>(in.librarySymbol) < symbols.size()
               ? symbols[static_cast<std::size_t>(in.librarySymbol)].name
               : std::string();
}

// The safety depth follows the safety contour here. A test that has to tell the two apart sets
// safetyDepth again afterwards.
DisplaySettings Settings(double shallow, double safety, double deep, bool twoShades = false)
{
    DisplaySettings d;
    d.shallowContour = shallow;
    d.safetyContour = safety;
    d.deepContour = deep;
    d.safetyDepth = safety;
    d.twoShades = twoShades;
    return d;
}

TEST(Symbolisation, DepthAreaShades)
{
    // The shallow end of the range picks the shade in these cases, and a limit belongs to the
    // deeper side: 10 to 15 m is DEPMD, while 9.9 to 15 m is still DEPMS. The deep end does not
    // lift an area: 0 to 5 m stays DEPVS although it passes the shallow contour of 2. A negative
    // shallow end gives DEPIT with two shades as well as with four.
    struct Case {
        double drval1, drval2;
        bool twoShades;
        ColourToken expected;
    } cases[] = {
        // four shades with shallow 2, safety 10, deep 20
        {-2.0, 0.0, false, DEPIT}, // dries
        {-1.0, 3.0, false, DEPIT}, // partly drying
        {0.0, 2.0, false, DEPVS},
        {0.0, 5.0, false, DEPVS},
        {2.0, 5.0, false, DEPMS},
        {5.0, 10.0, false, DEPMS},
        {10.0, 15.0, false, DEPMD}, // starts at the safety contour
        {9.9, 15.0, false, DEPMS},
        {20.0, 50.0, false, DEPDW},
        {19.9, 50.0, false, DEPMD},
        // two shades: only the safety contour divides
        {-2.0, 0.0, true, DEPIT},
        {0.0, 5.0, true, DEPVS},
        {5.0, 10.0, true, DEPVS},
        {10.0, 15.0, true, DEPDW},
        {20.0, 50.0, true, DEPDW},
    };
    for (const Case& c : cases) {
        const ColourToken got = DepthAreaColour(c.drval1, c.drval2, Settings(2, 10, 20, c.twoShades));
        EXPECT_EQ(got, c.expected) << c.drval1 << "-" << c.drval2 << (c.twoShades ? " two" : " four");
    }
    // With the default display parameters (2 / 30 / 30) the medium-deep shade never shows.
    EXPECT_EQ(DepthAreaColour(30.0, 50.0, DisplaySettings{}), DEPDW);
    // 10 m is past the shallow contour of 2 but short of 30, where the safety and the deep contour
    // coincide, so no depth is left for DEPMD.
    EXPECT_EQ(DepthAreaColour(10.0, 30.0, DisplaySettings{}), DEPMS);
}

TEST(Symbolisation, DepthAreaRulesUseTheDepthShadesParameterAndPattern)
{
    // The rows pair settings that could be confused. The shallow pattern appears at 2 to 5 m but
    // not at 10 to 20 m, where the area starts at the safety contour of 10. Plain boundaries take
    // the pattern from a dredged area and leave its dashed edge.
    struct Case {
        const char* name;
        std::int32_t objl;
        double drval1, drval2;
        bool twoShades, shallowPattern, plain;
        ColourToken colour;
        std::vector<std::string> patterns; // the library's
        bool dashedBoundary;
    } cases[] = {
        {"deep four", s::DEPARE, 20, 50, false, false, false, DEPDW, {}, false},
        {"medium four", s::DEPARE, 10, 20, false, false, false, DEPMD, {}, false},
        {"shallow pattern", s::DEPARE, 2, 5, false, true, false, DEPMS, {"DIAMOND1"}, false},
        {"no pattern when safe", s::DEPARE, 10, 20, false, true, false, DEPMD, {}, false},
        {"two shades", s::DEPARE, 2, 5, true, false, false, DEPVS, {}, false},
        {"dredged", s::DRGARE, 12, 12.5, false, false, false, DEPMD, {"DRGARE01"}, true},
        {"dredged plain", s::DRGARE, 12, 12.5, false, false, true, DEPMD, {}, true},
    };
    for (const Case& c : cases) {
        DisplaySettings d = Settings(2, 10, 20, c.twoShades);
        d.shallowPattern = c.shallowPattern;
        d.plainBoundaries = c.plain;
        const auto out = Symbolise(
            Box(c.objl, 0, 0, 10, 10, {{s::DRVAL1, Num(c.drval1)}, {s::DRVAL2, Num(c.drval2)}}), d, {});
        // Stops the test before out[0] is read from an empty list.
        ASSERT_FALSE(out.empty()) << c.name;
        // The fill has to come first in the list; the checks on out[0] rest on that order.
        EXPECT_EQ(out[0].op, Op::AreaColour) << c.name;
        EXPECT_EQ(out[0].colour, c.colour) << c.name;
        EXPECT_EQ(out[0].displayPriority, 1) << c.name;
        EXPECT_EQ(out[0].viewingGroup, 13030) << c.name;
        // Patterns and the dashed edge are gathered from the whole list, since their place in it
        // is not fixed by this test. The vectors are then compared whole, so an additional pattern
        // fails too.
        std::vector<std::string> patterns;
        bool dashed = false;
        for (const Instruction& in : out) {
            if (in.op == Op::AreaPattern)
                patterns.push_back(Drawing(in));
            if (in.op == Op::Line && in.lineStyle == LineStyle::Dashed)
                dashed = true;
        }
        EXPECT_EQ(patterns, c.patterns) << c.name;
        EXPECT_EQ(dashed, c.dashedBoundary) << c.name;
    }
    // A depth area without depths is intertidal.
    const auto unknown = Symbolise(Box(s::DEPARE, 0, 0, 10, 10), Settings(2, 10, 20), {});
    ASSERT_FALSE(unknown.empty());
    EXPECT_EQ(unknown[0].colour, DEPIT);
}

TEST(Symbolisation, SafetyContourIsTheContourAtOrNextDeeper)
{
    // The choice is the smallest available contour not shallower than the setting: 8 gives 10, and
    // 10.5 gives 20. The list need not be sorted, as 50, 20, 5 with a setting of 6 gives 20. If
    // nothing is deep enough the result is NaN, not the deepest contour; 0 is a valid contour and
    // does not mean "none".
    struct Case {
        std::vector<double> available;
        double safety;
        double expected; // NaN: none
    } cases[] = {
        {{2, 5, 10, 20, 50}, 10, 10},
        {{2, 5, 10, 20, 50}, 8, 10},
        {{2, 5, 10, 20, 50}, 10.5, 20},
        {{50, 20, 5}, 6, 20},
        {{2, 5}, 10, kNaN},
        {{}, 10, kNaN},
        {{0, 5}, 0, 0},
    };
    for (const Case& c : cases) {
        const double got = SelectSafetyContour(c.available, c.safety);
        // EXPECT_EQ would fail even for the right answer here, because NaN never equals NaN.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.safety;
        else
            EXPECT_EQ(got, c.expected) << c.safety;
    }
}

TEST(Symbolisation, DepthContourEmphasisFollowsTheDisplayedSafetyContour)
{
    // A contour is emphasised when its value equals the displayed safety contour. Deeper and
    // shallower ones, one without a value, and any contour while none is displayed (NaN) stay
    // ordinary lines of category Other.
    struct Case {
        std::optional<double> valdco;
        double displayed;
        ColourToken colour;
        std::int32_t width;
        DisplayCategory category;
        std::int32_t viewingGroup;
    } cases[] = {
        {10.0, 10.0, DEPSC, 2, DisplayCategory::DisplayBase, 13030},
        {20.0, 10.0, DEPCN, 1, DisplayCategory::Other, 33020},
        {5.0, 10.0, DEPCN, 1, DisplayCategory::Other, 33020},
        {10.0, kNaN, DEPCN, 1, DisplayCategory::Other, 33020},
        {std::nullopt, 10.0, DEPCN, 1, DisplayCategory::Other, 33020},
    };
    for (const Case& c : cases) {
        Attributes attrs;
        // Without a value the attribute is left out altogether, which is a different input from a
        // contour of depth 0.
        if (c.valdco)
            attrs.push_back({s::VALDCO, Num(*c.valdco)});
        FeatureContext context;
        context.displayedSafetyContour = c.displayed;
        // The setting of 8 differs on purpose from the displayed contour of 10: the emphasis must
        // come from the context, so the 10 m contour is bold although the mariner's value is 8.
        const auto out = Symbolise(Line(s::DEPCNT, {{0, 0}, {10, 10}}, attrs), Settings(2, 8, 20), context);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].op, Op::Line);
        // The -1 merely labels the case without a value in a failure message.
        EXPECT_EQ(out[0].colour, c.colour) << c.valdco.value_or(-1);
        EXPECT_EQ(out[0].lineWidth, c.width);
        EXPECT_EQ(out[0].category, c.category);
        EXPECT_EQ(out[0].viewingGroup, c.viewingGroup);
        EXPECT_EQ(out[0].displayPriority, 5);
    }
    // A contour of approximate position is dashed.
    FeatureContext context;
    const auto approximate =
        Symbolise(Line(s::DEPCNT, {{0, 0}, {1, 1}}, {{s::VALDCO, Num(5)}, {s::QUAPOS, Enum(4)}}),
                  Settings(2, 8, 20), context);
    ASSERT_EQ(approximate.size(), 1u);
    EXPECT_EQ(approximate[0].lineStyle, LineStyle::Dashed);
}

TEST(Symbolisation, SoundingsAtOrShallowerThanTheSafetyDepthAreEmphasised)
{
    // One feature carries all the soundings, and each becomes an instruction of its own whose
    // pointIndex leads back to its place in the list.
    RenderFeature f = Feature(s::SOUNDG, kGeoMetricsPoints3D, {});
    const double depths[] = {-1.5, 0.0, 4.9, 10.0, 10.1, 25.0};
    for (double z : depths)
        f.soundings.push_back({0, 0, z});
    DisplaySettings d = Settings(2, 20, 30);
    // Set after Settings, which had made it 20 like the safety contour. The soundings 10.1 and 25
    // tell the limits apart: with a limit of 20 the former would be emphasised too. 10.0 itself
    // still counts as shallow.
    d.safetyDepth = 10.0;
    const auto out = Symbolise(f, d, {});
    ASSERT_EQ(out.size(), std::size(depths));
    const ColourToken expected[] = {SNDG2, SNDG2, SNDG2, SNDG2, SNDG1, SNDG1};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].op, Op::Sounding);
        EXPECT_EQ(out[i].pointIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(out[i].depth, depths[i]);
        EXPECT_EQ(out[i].colour, expected[i]) << depths[i];
        EXPECT_EQ(out[i].displayPriority, 6);
        EXPECT_EQ(out[i].viewingGroup, 33010);
    }
}

TEST(Symbolisation, IsolatedDangers)
{
    // With the safety contour at 10, a danger is isolated when it is no deeper than 10 and lies in
    // water that is deep enough or of unknown depth. So 3 m in 20 m qualifies, 3 m in 5 m does so
    // just with the shallow-water switch, and 10.5 m never gets there. Without a sounded depth the
    // water level decides: values 4 and 5 make a rock a danger, while 2, 3 or no value do not.
    struct Case {
        const char* name;
        std::int32_t objl;
        Attributes attrs;
        // Empty means that the surroundings are unknown, which counts towards danger: the
        // obstruction of 2 m is isolated without any surrounding depth.
        std::optional<double> surrounding;
        bool inShallowWater; // display parameter 75
        bool isolated;
    } cases[] = {
        {"rock 3 m in 20 m", s::UWTROC, {{s::VALSOU, Num(3)}}, 20.0, false, true},
        {"rock 3 m in 5 m", s::UWTROC, {{s::VALSOU, Num(3)}}, 5.0, false, false},
        {"rock 3 m in 5 m, shown in shallow water", s::UWTROC, {{s::VALSOU, Num(3)}}, 5.0, true, true},
        {"wreck at the safety contour", s::WRECKS, {{s::VALSOU, Num(10)}}, 30.0, false, true},
        {"wreck deeper than the safety contour", s::WRECKS, {{s::VALSOU, Num(10.5)}}, 30.0, false, false},
        {"obstruction, unknown surroundings", s::OBSTRN, {{s::VALSOU, Num(2)}}, std::nullopt, false, true},
        {"rock covers and uncovers", s::UWTROC, {{s::WATLEV, Enum(4)}}, 20.0, false, true},
        {"rock awash", s::UWTROC, {{s::WATLEV, Enum(5)}}, 20.0, false, true},
        {"always dry", s::UWTROC, {{s::WATLEV, Enum(2)}}, 20.0, false, false},
        {"submerged, depth unknown, deep water", s::OBSTRN, {{s::WATLEV, Enum(3)}}, 20.0, false, false},
        {"nothing known", s::WRECKS, {}, 20.0, false, false},
        {"not a hazard class", s::LNDARE, {{s::VALSOU, Num(1)}}, 20.0, false, false},
    };
    for (const Case& c : cases) {
        DisplaySettings d = Settings(2, 10, 30);
        d.isolatedDangersInShallowWater = c.inShallowWater;
        const RenderFeature f = Point(c.objl, {0, 0}, c.attrs);
        // The predicate is checked first by itself and then through Symbolise, so that the test
        // and the drawn symbol cannot drift apart.
        EXPECT_EQ(IsIsolatedDanger(f, d, c.surrounding), c.isolated) << c.name;
        if (c.objl == s::LNDARE)
            continue;
        FeatureContext context;
        // Symbolise takes the surrounding depth from the context. It has to be the value given to
        // the predicate above, or the two answers would not be comparable.
        context.surroundingDepth = c.surrounding;
        const auto out = Symbolise(f, d, context);
        bool symbol = false;
        for (const Instruction& in : out) {
            // A hazard that is not isolated may still draw its ordinary symbol, so other drawings
            // are passed over instead of failing the case.
            if (Drawing(in) != "ISODGR01")
                continue;
            symbol = true;
            EXPECT_EQ(in.colour, ISDNG) << c.name;
            EXPECT_EQ(in.displayPriority, 8) << c.name;
            EXPECT_EQ(in.category, DisplayCategory::DisplayBase) << c.name;
            EXPECT_EQ(in.viewingGroup, 14010) << c.name;
        }
        EXPECT_EQ(symbol, c.isolated) << c.name;
    }
}

// One expected instruction of a class rule.
struct Expect {
    // The operation and the drawing select the instruction to look at; the remaining fields are
    // then compared with it.
    Op op;
    ColourToken colour;
    const char* drawing; // the library's symbol, line style or pattern; "" for none
    std::int32_t displayPriority;
    DisplayCategory category;
    std::int32_t viewingGroup;
};

TEST(Symbolisation, ProcedureClasses)
{
    using DC = DisplayCategory;
    // Neighbouring rows differ in one attribute that changes the outcome. A light with sectors 0
    // to 360 is drawn as an all-round symbol, while 90 to 180 gives a LightSector. A rock under
    // water draws UWTROC03 while its depth is unknown and DANGER01 once it is known to be 12 m,
    // which is below the safety contour of 10.
    struct Case {
        const char* name;
        RenderFeature feature;
        Expect expect;
        // An optional check of fields that matter to a single row, such as rotation or line style.
        // Left empty, it is skipped.
        std::function<void(const Instruction&)> more = {};
    } cases[] = {
        {"coastline",
         Line(s::COALNE, {{0, 0}, {9, 9}}),
         {Op::Line, CSTLN, "", 7, DC::DisplayBase, 12410},
         [](const Instruction& in) { EXPECT_EQ(in.lineStyle, LineStyle::Solid); }},
        {"coastline approximate",
         Line(s::COALNE, {{0, 0}, {9, 9}}, {{s::QUAPOS, Enum(4)}}),
         {Op::Line, CSTLN, "", 7, DC::DisplayBase, 12410},
         [](const Instruction& in) { EXPECT_EQ(in.lineStyle, LineStyle::Dashed); }},
        {"shoreline construction",
         Line(s::SLCONS, {{0, 0}, {9, 9}}),
         {Op::Line, CSTLN, "", 7, DC::DisplayBase, 12410},
         [](const Instruction& in) { EXPECT_EQ(in.lineWidth, 2); }},
        {"ruined shoreline construction",
         Line(s::SLCONS, {{0, 0}, {9, 9}}, {{s::CONDTN, Enum(2)}}),
         {Op::Line, CSTLN, "", 7, DC::DisplayBase, 12410},
         [](const Instruction& in) { EXPECT_EQ(in.lineStyle, LineStyle::Dashed); }},
        {"all-round red light",
         Point(s::LIGHTS, {0, 0}, {{s::COLOUR, List({3})}}),
         {Op::Symbol, LITRD, "LIGHTS11", 8, DC::Standard, 27070},
         [](const Instruction& in) { EXPECT_EQ(in.rotation, 135.0); }},
        {"all-round white light",
         Point(s::LIGHTS, {0, 0}, {{s::COLOUR, Text(u"1")}}),
         {Op::Symbol, LITYW, "LIGHTS13", 8, DC::Standard, 27070}},
        {"light of 360 degree sector",
         Point(s::LIGHTS, {0, 0}, {{s::COLOUR, List({4})}, {s::SECTR1, Num(0)}, {s::SECTR2, Num(360)}}),
         {Op::Symbol, LITGN, "LIGHTS12", 8, DC::Standard, 27070}},
        {"green sector light",
         Point(s::LIGHTS, {0, 0}, {{s::COLOUR, List({4})}, {s::SECTR1, Num(90)}, {s::SECTR2, Num(180)}}),
         {Op::LightSector, LITGN, "", 8, DC::Standard, 27070},
         [](const Instruction& in) {
             // The limits are handed on unchanged. Arc and legs need some length to be visible,
             // but their sizes are not fixed here.
             EXPECT_EQ(in.sector1, 90.0);
             EXPECT_EQ(in.sector2, 180.0);
             EXPECT_GT(in.sectorRadiusMm, 0.0);
             EXPECT_GT(in.legLengthMm, 0.0);
         }},
        {"non-dangerous wreck",
         Point(s::WRECKS, {0, 0}, {{s::CATWRK, Enum(1)}}),
         {Op::Symbol, CHBLK, "WRECKS04", 4, DC::Other, 34050}},
        {"wreck showing hull",
         Point(s::WRECKS, {0, 0}, {{s::CATWRK, Enum(5)}}),
         {Op::Symbol, CHGRD, "WRECKS01", 4, DC::Other, 34050}},
        {"wreck with a safe depth",
         Point(s::WRECKS, {0, 0}, {{s::VALSOU, Num(25)}}),
         {Op::Symbol, DEPVS, "DANGER01", 4, DC::Other, 34050}},
        {"foul ground",
         Point(s::OBSTRN, {0, 0}, {{s::CATOBS, Enum(6)}}),
         {Op::Symbol, CHGRD, "FOULGND1", 4, DC::Other, 34050}},
        {"rock always under water",
         Point(s::UWTROC, {0, 0}, {{s::WATLEV, Enum(3)}}),
         {Op::Symbol, DEPVS, "UWTROC03", 4, DC::Other, 34050}},
        {"rock of known depth: the danger circle, not the unknown-depth rock",
         Point(s::UWTROC, {0, 0}, {{s::WATLEV, Enum(3)}, {s::VALSOU, Num(12)}}),
         {Op::Symbol, DEPVS, "DANGER01", 4, DC::Other, 34050}},
        {"restricted area",
         Box(s::RESARE, 0, 0, 9, 9),
         {Op::Line, CHMGD, "CTYARE51", 5, DC::Standard, 26010}},
        {"entry prohibited",
         Box(s::RESARE, 0, 0, 9, 9, {{s::RESTRN, List({7})}}),
         {Op::Symbol, TRFCF, "ENTRES51", 5, DC::Standard, 26010}},
        {"no coverage",
         Box(s::M_COVR, 0, 0, 9, 9, {{s::CATCOV, Enum(2)}}),
         {Op::AreaColour, NODTA, "", 1, DC::Other, 31040}},
        {"coverage",
         Box(s::M_COVR, 0, 0, 9, 9, {{s::CATCOV, Enum(1)}}),
         {Op::Coverage, CHBLK, "", 1, DC::Other, 31040}},
    };
    for (const Case& c : cases) {
        // The context is empty, so these results hold without a known surrounding depth.
        const auto out = Symbolise(c.feature, Settings(2, 10, 30), {});
        const Instruction* found = nullptr;
        // The first instruction with the wanted operation and drawing is taken and the rest are
        // ignored, since a class may draw more than the row names. An empty drawing matches an
        // instruction without a library symbol, so a row such as the coastline also asserts a
        // plain line.
        for (const Instruction& in : out)
            if (in.op == c.expect.op && Drawing(in) == c.expect.drawing && !found)
                found = &in;
        // Must stop the test, because found is dereferenced from here on.
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->colour, c.expect.colour) << c.name;
        EXPECT_EQ(found->displayPriority, c.expect.displayPriority) << c.name;
        EXPECT_EQ(found->category, c.expect.category) << c.name;
        EXPECT_EQ(found->viewingGroup, c.expect.viewingGroup) << c.name;
        // Calling an empty std::function would throw.
        if (c.more) {
            // The lambdas do not know which row they belong to; the trace adds its name to their
            // failures.
            SCOPED_TRACE(c.name);
            c.more(*found);
        }
    }
}

TEST(Symbolisation, SwitchesAndHints)
{
    // These settings are changed step by step, so plain boundaries are still on when the unknown
    // class is tried. The later checks use fresh settings.
    DisplaySettings d = Settings(2, 10, 30);
    d.plainBoundaries = true;
    auto out = Symbolise(Box(s::RESARE, 0, 0, 9, 9), d, {});
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].librarySymbol, -1); // a plain dashed boundary
    EXPECT_EQ(out[0].lineStyle, LineStyle::Dashed);

    d.showUnknownObjects = false;
    // 9999 stands for a class without a rule. With showUnknownObjects off it must give no
    // instructions at all, not a placeholder.
    EXPECT_TRUE(Symbolise(Point(9999, {0, 0}), d, {}).empty());

    // A priority hint replaces the rule's display priority of every instruction.
    RenderFeature hinted = Box(s::DEPARE, 0, 0, 9, 9, {{s::DRVAL1, Num(5)}, {s::DRVAL2, Num(10)}});
    // Without a hint the fill of a depth area has priority 1, as the depth area test shows, so the
    // 9 can come from the hint alone.
    hinted.priorityHint = 9;
    const auto hintedOut = Symbolise(hinted, Settings(2, 10, 30), {});
    ASSERT_FALSE(hintedOut.empty());
    for (const Instruction& in : hintedOut)
        EXPECT_EQ(in.displayPriority, 9);

    // A feature of the wrong geometry for its class draws nothing.
    EXPECT_TRUE(Symbolise(Point(s::DEPARE, {0, 0}), Settings(2, 10, 30), {}).empty());
    // The reverse mismatch: an area where the class is drawn as a point.
    EXPECT_TRUE(Symbolise(Box(s::LIGHTS, 0, 0, 9, 9), Settings(2, 10, 30), {}).empty());
}

TEST(Symbolisation, TextGroups)
{
    const RenderFeature land =
        Box(s::LNDARE, 0, 0, 9, 9, {{s::OBJNAM, Text(u"Long Island")}, {s::NOBJNM, Text(u"Pitkäsaari")}});
    // The description is put together from four attributes: the character gives Fl, the group (2),
    // colour 3 the R, and the period 10s, hence Fl(2)R.10s.
    const RenderFeature light = Point(
        s::LIGHTS, {0, 0},
        {{s::COLOUR, List({3})}, {s::LITCHR, Enum(2)}, {s::SIGGRP, Text(u"(2)")}, {s::SIGPER, Num(10)}});
    const RenderFeature buoy = Point(s::BOYLAT, {0, 0}, {{s::CATLAM, Enum(1)}, {s::OBJNAM, Text(u"B7")}});
    struct Case {
        // For the groups used here the mask bit is the group less 19: group 21 is 0x4, group 23 is
        // 0x10 and group 26 is 0x80. The mask counts once textGroupMaskGiven is set, and a mask of
        // 0 then hides the text. Without it, text is controlled by switches such as otherText and
        // lightDescription.
        const char* name;
        const RenderFeature* feature;
        std::function<void(DisplaySettings&)> set;
        std::u16string expected; // empty: no text
        std::int32_t group;
    } cases[] = {
        {"name, no mask given", &land, [](DisplaySettings&) {}, u"Long Island", 26},
        {"name, geographic names on", &land,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             d.textGroupMask = 0x1 | 0x80;
         },
         u"Long Island", 26},
        {"name, geographic names off", &land,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             // The bits set here are not that of group 26, so the name goes although other groups
             // stay on.
             d.textGroupMask = 0x1 | 0x4;
         },
         u"", 26},
        {"name, mask of an unprepared view", &land,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             d.textGroupMask = 0;
         },
         u"", 26},
        {"name, other text off", &land, [](DisplaySettings& d) { d.otherText = false; }, u"", 26},
        {"national name", &land, [](DisplaySettings& d) { d.nationalText = true; }, u"Pitkäsaari", 26},
        {"light description", &light, [](DisplaySettings&) {}, u"Fl(2)R.10s", 23},
        {"light description off", &light, [](DisplaySettings& d) { d.lightDescription = false; }, u"", 23},
        {"light description by mask", &light,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             // The single bit of group 23 is enough; no further bit has to be set for the light's
             // text to appear.
             d.textGroupMask = 0x10;
         },
         u"Fl(2)R.10s", 23},
        {"buoy name", &buoy, [](DisplaySettings&) {}, u"B7", 21},
        {"buoy name, position-reporting names off", &buoy,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             // Every group but 21 is on, so the missing name can be put down to that one bit.
             d.textGroupMask = 0xFFFFFFFFu & ~0x4u;
         },
         u"", 21},
    };
    for (const Case& c : cases) {
        // Fresh settings for each row, so that a switch set by one does not carry over into the
        // next.
        DisplaySettings d = Settings(2, 10, 30);
        c.set(d);
        // Stays empty when no text instruction turns up, which is what the rows with an empty
        // expectation compare against. Their group is then not checked.
        std::u16string text;
        for (const Instruction& in :
             PortrayByTables(PortrayalLibrary::Builtin(), *c.feature, d, {}).instructions) {
            if (in.op != Op::Text)
                continue;
            text = in.text;
            EXPECT_EQ(in.textGroup, c.group) << c.name;
            EXPECT_EQ(in.colour, CHBLK) << c.name;
        }
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(Symbolisation, DrawPriorities)
{
    // Sets the three fields that the table varies and leaves the others at their defaults.
    const auto make = [](Op op, std::int32_t dp, bool overRadar) {
        Instruction in;
        in.op = op;
        in.displayPriority = dp;
        in.overRadar = overRadar;
        return in;
    };
    // Without radar the number is 1000 times the priority plus a step for the operation: a line of
    // priority 5 gives 5000 + 40. Text has a band of its own, 8080 plus its priority. With radar
    // on, the expected values of lines and symbols up to priority 5 over the radar fit 5100 + 150
    // per priority + step, so the same line gives 5100 + 750 + 40 = 5890. High priorities under
    // the radar are squeezed in below 5100: a symbol of 9 gives 5092.
    struct Case {
        Instruction in;
        bool radar;
        std::int32_t expected;
    } cases[] = {
        {make(Op::AreaColour, 1, false), false, 1000},
        {make(Op::AreaPattern, 1, false), false, 1020},
        {make(Op::Line, 5, true), false, 5040},
        {make(Op::LightSector, 8, true), false, 8050},
        {make(Op::Symbol, 8, true), false, 8060},
        {make(Op::Sounding, 6, true), false, 6060},
        {make(Op::Text, 1, false), false, 8081},
        {make(Op::Text, 9, true), true, 8089},
        {make(Op::Symbol, 12, true), false, 9060}, // clamped to 9
        // radar overlay on: under the radar below 5100, over it from 5100
        {make(Op::AreaColour, 1, false), true, 1000},
        {make(Op::AreaColour, 4, false), true, 4000},
        {make(Op::AreaColour, 6, false), true, 5020},
        {make(Op::Symbol, 9, false), true, 5092},
        {make(Op::Line, 5, true), true, 5890},
        {make(Op::Symbol, 4, true), true, 5760},
        {make(Op::Line, 0, true), true, 5140},
        {make(Op::Symbol, 8, true), true, 8060},
    };
    for (const Case& c : cases) {
        const std::int32_t got = DrawPriority(c.in, c.radar);
        EXPECT_EQ(got, c.expected) << int(c.in.op) << " dp " << c.in.displayPriority << " radar " << c.radar;
        // The result has to stay within four digits even for a priority out of range, such as 12.
        EXPECT_GE(got, 0);
        EXPECT_LE(got, 9999);
        // Text is left out because it keeps its band in the 8080s. For the rest the check works
        // both ways: nothing meant to lie under the radar may reach 5100, and nothing meant to lie
        // over it may fall below.
        if (c.radar && c.in.op != Op::Text) {
            EXPECT_EQ(got >= 5100, c.in.overRadar) << "radar side, dp " << c.in.displayPriority;
        }
    }
}

TEST(Symbolisation, DisplayParametersAreRead)
{
    // The numeric types are mixed on purpose, as a parameter may arrive as a float, a double or an
    // integer. The float values are whole numbers, so they convert to double exactly and can be
    // compared with EXPECT_EQ.
    std::vector<Variant> values = {Variant::R4(3.0f), Variant::R4(12.0f), Variant::R4(25.0f),
                                   Variant::I4(1),    Variant::R8(8.0),   Variant::UI4(4),
                                   Variant::I4(0x81), Variant::I4(1),     Variant::I4(0)};
    // Each id belongs to the value at the same position, so the two lists must be kept in step
    // when an entry is added.
    std::vector<std::int32_t> ids = {kDispShallowContour, kDispSafetyContour, kDispDeepContour,
                                     kDispDepthShades,    kDispSafetyDepth,   kDispColourScheme,
                                     kDispTextGroupMask,  kDispRadarOverlay,  kDispOtherText};
    // The structure just points into the two vectors. They must outlive it and must not grow while
    // it is in use.
    GeoDispParams params{values.data(), ids.data(), static_cast<std::uint32_t>(values.size()),
                         static_cast<std::uint32_t>(ids.size())};
    const DisplaySettings d = DisplaySettings::FromParams(&params);
    EXPECT_EQ(d.shallowContour, 3.0);
    EXPECT_EQ(d.safetyContour, 12.0);
    EXPECT_EQ(d.deepContour, 25.0);
    EXPECT_TRUE(d.twoShades);
    EXPECT_EQ(d.safetyDepth, 8.0);
    EXPECT_EQ(d.scheme, 4);
    // The flag records that a mask was passed at all, which the value alone could not tell from a
    // mask of 0.
    EXPECT_TRUE(d.textGroupMaskGiven);
    EXPECT_EQ(d.textGroupMask, 0x81u);
    EXPECT_TRUE(d.radarOverlay);
    EXPECT_FALSE(d.otherText);

    // An id count of 0 searches the values; a scheme out of range reads as day.
    values[5] = Variant::I4(7);
    params.idCount = 0;
    // The lookup returns the address of the caller's own entry, not of a copy; safety depth is at
    // position 4.
    EXPECT_EQ(FindGeoDispParam(&params, kDispSafetyDepth), &values[4]);
    EXPECT_EQ(DisplaySettings::FromParams(&params).scheme, 0);
    // An id that is not in the list and a missing parameter block both give null, so a caller need
    // not tell them apart.
    EXPECT_EQ(FindGeoDispParam(&params, 999), nullptr);
    EXPECT_EQ(FindGeoDispParam(nullptr, kDispSafetyDepth), nullptr);

    // Without parameters: the defaults of a new view.
    const DisplaySettings none = DisplaySettings::FromParams(nullptr);
    // Safety and deep contour share the default of 30, and the safety depth goes with them.
    EXPECT_EQ(none.shallowContour, 2.0);
    EXPECT_EQ(none.safetyContour, 30.0);
    EXPECT_EQ(none.deepContour, 30.0);
    EXPECT_EQ(none.safetyDepth, 30.0);
    EXPECT_FALSE(none.twoShades);
    EXPECT_FALSE(none.textGroupMaskGiven);
}

} // namespace
