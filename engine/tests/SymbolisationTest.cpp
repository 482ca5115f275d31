// What the procedures share: depth shades, the safety contour shown, drawing priorities, the display
// parameters read; texts of the tables' rows by text group.
#include "engine/present/Symbolisation.h"
#include "engine/present/PortrayalLibrary.h"
#include "engine/present/S57Codes.h"
#include "engine/present/TablePortrayal.h"

#include "FeatureBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace present;
using namespace testfeatures;
namespace s = present::s57;

namespace {

// NaN compares unequal even to itself, so a case expecting it must be checked with isnan and not
// with EXPECT_EQ.
constexpr double kNoContour = std::numeric_limits<double>::quiet_NaN();

// The safety value is used for both the safety contour and the safety depth. Fields not set here
// keep their defaults, which the text cases below rely on.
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

// The shallow end of the range decides the shade in these rows, and a limit belongs to the deeper
// side: 10-15 m is already DEPMD, while 9.9-15 m stays DEPMS although nearly all of it lies below
// the safety contour. Anything starting above zero height, such as -1 to 3, is DEPIT with two
// shades or four.
TEST(Symbolisation, DepthAreaShades)
{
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
    // Safety and deep contour are both 30 here, so a range starting at 10 is past the shallow
    // contour but short of the safety contour, and one starting at 30 passes both limits at once.
    EXPECT_EQ(DepthAreaColour(10.0, 30.0, DisplaySettings{}), DEPMS);
}

// The list need not be sorted: from 50, 20, 5 with a safety value of 6 the answer is 20, the
// smallest value not below 6. A contour equal to the safety value counts, 0 included, and a list
// with nothing deep enough gives NaN, not the deepest contour there is.
TEST(Symbolisation, SafetyContourIsTheContourAtOrNextDeeper)
{
    struct Case {
        std::vector<double> available;
        double safety;
        double expected; // NaN: none
    } cases[] = {
        {{2, 5, 10, 20, 50}, 10, 10},
        {{2, 5, 10, 20, 50}, 8, 10},
        {{2, 5, 10, 20, 50}, 10.5, 20},
        {{50, 20, 5}, 6, 20},
        {{2, 5}, 10, kNoContour},
        {{}, 10, kNoContour},
        {{0, 5}, 0, 0},
    };
    for (const Case& c : cases) {
        const double got = SelectSafetyContour(c.available, c.safety);
        // The NaN cases need their own branch, since EXPECT_EQ on two NaNs fails.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.safety;
        else
            EXPECT_EQ(got, c.expected) << c.safety;
    }
}

TEST(Symbolisation, TextGroups)
{
    // Both names are present, so the cases show which one is chosen: OBJNAM by default, NOBJNM
    // once national text is on.
    const RenderFeature land =
        Box(s::LNDARE, 0, 0, 9, 9, {{s::OBJNAM, Text(u"Long Island")}, {s::NOBJNM, Text(u"Pitkäsaari")}});
    // The description is assembled from four attributes: character 2 gives Fl, the group (2)
    // follows, colour 3 gives R and period 10 gives 10s, together "Fl(2)R.10s".
    const RenderFeature light = Point(
        s::LIGHTS, {0, 0},
        {{s::COLOUR, List({3})}, {s::LITCHR, Enum(2)}, {s::SIGGRP, Text(u"(2)")}, {s::SIGPER, Num(10)}});
    const RenderFeature buoy = Point(s::BOYLAT, {0, 0}, {{s::CATLAM, Enum(1)}, {s::OBJNAM, Text(u"B7")}});
    struct Case {
        const char* name;
        const RenderFeature* feature;
        // Changes the settings after the common ones are made, so a case states only what differs.
        std::function<void(DisplaySettings&)> set;
        std::u16string expected; // empty: no text
        // Compared only when a text is drawn; in the cases expecting no text it merely tells the
        // reader which group is held back.
        std::int32_t group;
    } cases[] = {
        {"name, no mask given", &land, [](DisplaySettings&) {}, u"Long Island", 26},
        {"name, geographic names on", &land,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             // Bit 0x80 lets group 26 through. The next case has 0x4 in its place, and the same
             // name disappears.
             d.textGroupMask = 0x1 | 0x80;
         },
         u"Long Island", 26},
        {"name, geographic names off", &land,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             d.textGroupMask = 0x1 | 0x4;
         },
         u"", 26},
        {"name, mask of an unprepared view", &land,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             // A mask of 0 that was given hides the name, whereas with no mask given it is drawn;
             // the flag and not the value tells the two apart.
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
             // Bit 0x10 alone is enough for group 23, the light description.
             d.textGroupMask = 0x10;
         },
         u"Fl(2)R.10s", 23},
        {"buoy name", &buoy, [](DisplaySettings&) {}, u"B7", 21},
        {"buoy name, position-reporting names off", &buoy,
         [](DisplaySettings& d) {
             d.textGroupMaskGiven = true;
             // Every bit but 0x4 is set, so the missing name shows that group 21 hangs on that bit
             // alone.
             d.textGroupMask = 0xFFFFFFFFu & ~0x4u;
         },
         u"", 21},
    };
    for (const Case& c : cases) {
        DisplaySettings d = Settings(2, 10, 30);
        c.set(d);
        // Stays empty when no text instruction comes, which is how the hidden cases are
        // recognised. Were there several texts, the last would be compared.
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

// Without radar the result is 1000 times the priority plus a step for the kind: 0 for a fill, 20
// pattern, 40 line, 50 light sector, 60 symbol. A line of priority 5 gets 5040. Texts get 8080
// plus their priority, above the symbols of priority 8. With radar on, the over-radar rows of
// priority 0, 4 and 5 fit 5100 plus 150 times the priority plus the step: 5100 + 600 + 60 = 5760
// for a symbol of priority 4.
TEST(Symbolisation, DrawPriorities)
{
    const auto make = [](Op op, std::int32_t dp, bool overRadar) {
        Instruction in;
        in.op = op;
        in.displayPriority = dp;
        in.overRadar = overRadar;
        return in;
    };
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
        EXPECT_GE(got, 0);
        EXPECT_LE(got, 9999);
        // Texts have their own band from 8080, so their place is not tied to the radar flag here;
        // for the other kinds 5100 is the dividing line.
        if (c.radar && c.in.op != Op::Text) {
            EXPECT_EQ(got >= 5100, c.in.overRadar) << "radar side, dp " << c.in.displayPriority;
        }
    }
}

TEST(Symbolisation, DisplayParametersAreRead)
{
    // Values and ids are parallel arrays: the value at an index belongs to the id at the same
    // index. The variants differ in type on purpose, as reals of both sizes and signed and
    // unsigned integers must all be read.
    std::vector<Variant> values = {Variant::R4(3.0f), Variant::R4(12.0f), Variant::R4(25.0f),
                                   Variant::I4(1),    Variant::R8(8.0),   Variant::UI4(4),
                                   Variant::I4(0x81), Variant::I4(1),     Variant::I4(0)};
    std::vector<std::int32_t> ids = {kDispShallowContour, kDispSafetyContour, kDispDeepContour,
                                     kDispDepthShades,    kDispSafetyDepth,   kDispColourScheme,
                                     kDispTextGroupMask,  kDispRadarOverlay,  kDispOtherText};
    // Only pointers and counts are held, so the vectors must outlive the struct and must not grow.
    // The later change to values[5] is seen through it for the same reason.
    GeoDispParams params{values.data(), ids.data(), static_cast<std::uint32_t>(values.size()),
                         static_cast<std::uint32_t>(ids.size())};
    const DisplaySettings d = DisplaySettings::FromParams(&params);
    EXPECT_EQ(d.shallowContour, 3.0);
    EXPECT_EQ(d.safetyContour, 12.0);
    EXPECT_EQ(d.deepContour, 25.0);
    EXPECT_TRUE(d.twoShades);
    EXPECT_EQ(d.safetyDepth, 8.0);
    EXPECT_EQ(d.scheme, 4);
    EXPECT_TRUE(d.textGroupMaskGiven);
    EXPECT_EQ(d.textGroupMask, 0x81u);
    EXPECT_TRUE(d.radarOverlay);
    EXPECT_FALSE(d.otherText);

    // An id count of 0 searches the values; a scheme out of range reads as day.
    values[5] = Variant::I4(7);
    params.idCount = 0;
    // The result points into the caller's own array, here at the fifth value, and is null for an
    // id not present or for no parameters at all.
    EXPECT_EQ(FindGeoDispParam(&params, kDispSafetyDepth), &values[4]);
    EXPECT_EQ(DisplaySettings::FromParams(&params).scheme, 0);
    EXPECT_EQ(FindGeoDispParam(&params, 999), nullptr);
    EXPECT_EQ(FindGeoDispParam(nullptr, kDispSafetyDepth), nullptr);

    // Without parameters: the defaults of a new view.
    const DisplaySettings none = DisplaySettings::FromParams(nullptr);
    EXPECT_EQ(none.shallowContour, 2.0);
    EXPECT_EQ(none.safetyContour, 30.0);
    EXPECT_EQ(none.deepContour, 30.0);
    EXPECT_EQ(none.safetyDepth, 30.0);
    EXPECT_FALSE(none.twoShades);
    EXPECT_FALSE(none.textGroupMaskGiven);
}

} // namespace
