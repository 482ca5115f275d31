// Rules of the further chart classes (land features, seabed, cables and pipelines, moorings, daymarks,
// services, limits): what each is drawn with, pictures of them at known pixels, and every object of the
// real cells drawn by a rule rather than as an unknown object.
#include "platform/chartengine/IGeoDataSet.h"
#include "platform/chartengine/IGeoDataSetIterator.h"
#include "platform/chartengine/IGeoObject.h"
#include "platform/chartengine/IGeoObjectIterator.h"
#include "platform/chartengine/IGeoPresentationSet.h"
#include "platform/chartengine/core/GeoObject.h"
#include "platform/chartengine/present/S52Colours.h"
#include "platform/chartengine/present/S57Codes.h"
#include "platform/chartengine/present/Symbolisation.h"
#include "platform/chartengine/store/ObjectId.h"

#include "ChartDatabases.h"
#include "FeatureBuilders.h"
#include "PresentationObjects.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>

using namespace present;
using namespace testfeatures;
namespace s = present::s57;

namespace {

using DC = DisplayCategory;

constexpr std::int32_t kFallbackGroup = 21010; // the group of the unknown-object marks

// Whether the instructions are those of an object without a rule.
bool IsFallback(const std::vector<Instruction>& out)
{
    // One matching instruction is enough. The group is tested beside the symbol, so a fallback
    // line or text, which carries no Unknown symbol, is recognised too.
    for (const Instruction& in : out)
        if (in.symbol == SymbolId::Unknown || in.viewingGroup == kFallbackGroup)
            return true;
    return false;
}

// What the examined instruction must look like. The table fills it by position, so the order of
// the fields must not change without the rows. The symbol is used to find the instruction and only
// when op is Op::Symbol; rows of other operations give None, which is not compared.
struct Expect {
    Op op;
    ColourToken colour;
    SymbolId symbol;
    std::int32_t displayPriority;
    DC category;
    std::int32_t viewingGroup;
};

TEST(ClassRules, EachFurtherClassGetsItsRule)
{
    // A plain two-point line shared by the line rows, whose expectations depend on class and
    // attributes and not on the shape.
    const std::vector<GeoPoint> line = {{0, 0}, {9, 9}};
    // One row holds a feature, the instruction expected from it and, where needed, a further
    // check. Several rows repeat a class with other attributes to pin the choice within its rule:
    // a plain building is LANDF with priority 4 in group 32220, a conspicuous one CHBLK with
    // priority 6 in group 22220.
    struct Case {
        const char* name;
        RenderFeature feature;
        Expect expect;
        // Defaults to an empty function, so rows without a further check can leave it out. Calling
        // an empty std::function throws, hence the test before the call below.
        std::function<void(const Instruction&)> more = {};
    } cases[] = {
        {"administration area",
         Box(s::ADMARE, 0, 0, 9, 9),
         {Op::Line, CHGRF, SymbolId::None, 2, DC::Other, 36050}},
        {"exclusive economic zone",
         Box(s::EXEZNE, 0, 0, 9, 9),
         {Op::Line, CHGRF, SymbolId::None, 2, DC::Other, 36050}},
        {"territorial sea",
         Box(s::TESARE, 0, 0, 9, 9),
         {Op::Line, CHGRF, SymbolId::None, 2, DC::Other, 36050}},
        {"contiguous zone",
         Box(s::CONZNE, 0, 0, 9, 9),
         {Op::Line, CHGRF, SymbolId::None, 2, DC::Other, 36050}},
        {"cable area",
         Box(s::CBLARE, 0, 0, 9, 9),
         {Op::Symbol, CHMGD, SymbolId::CableMark, 3, DC::Standard, 26230}},
        {"submarine cable",
         Line(s::CBLSUB, line, {{s::CATCBL, Enum(4)}}),
         {Op::Line, CHMGD, SymbolId::None, 3, DC::Other, 34070},
         [](const Instruction& in) { EXPECT_EQ(in.decoration, LineDecoration::Wave); }},
        {"mooring cable",
         Line(s::CBLSUB, line, {{s::CATCBL, Enum(6)}}),
         {Op::Line, CHMGD, SymbolId::None, 6, DC::Standard, 24010}},
        {"overhead cable with clearance",
         Line(s::CBLOHD, line, {{s::VERCLR, Num(17.6)}}),
         {Op::Text, CHBLK, SymbolId::None, 8, DC::DisplayBase, 12210},
         [](const Instruction& in) { EXPECT_EQ(in.text, u"clr 17.6"); }},
        {"overhead cable",
         Line(s::CBLOHD, line),
         {Op::Line, CHGRD, SymbolId::None, 8, DC::DisplayBase, 12210},
         [](const Instruction& in) { EXPECT_EQ(in.lineWidth, 4); }},
        {"oil pipeline",
         Line(s::PIPSOL, line),
         {Op::Line, CHMGD, SymbolId::None, 6, DC::Other, 34070},
         [](const Instruction& in) { EXPECT_EQ(in.decoration, LineDecoration::Circles); }},
        {"outfall pipe",
         Line(s::PIPSOL, line, {{s::CATPIP, List({4})}}),
         {Op::Line, CHGRD, SymbolId::None, 6, DC::Other, 34070}},
        {"pipeline area",
         Box(s::PIPARE, 0, 0, 9, 9),
         {Op::Line, CHMGD, SymbolId::None, 3, DC::Standard, 26230}},
        {"dumping ground",
         Box(s::DMPGRD, 0, 0, 9, 9),
         {Op::Symbol, CHMGD, SymbolId::Information, 3, DC::Standard, 26240}},
        {"military practice area",
         Box(s::MIPARE, 0, 0, 9, 9),
         {Op::Symbol, CHMGD, SymbolId::CautionMark, 4, DC::Standard, 26040}},
        {"bridge", Line(s::BRIDGE, line), {Op::Line, CHGRD, SymbolId::None, 8, DC::DisplayBase, 12210}},
        {"conspicuous building",
         Point(s::BUISGL, {0, 0}, {{s::CONVIS, Enum(1)}}),
         {Op::Symbol, CHBLK, SymbolId::Building, 6, DC::Standard, 22220}},
        {"building", Point(s::BUISGL, {0, 0}), {Op::Symbol, LANDF, SymbolId::Building, 4, DC::Other, 32220}},
        {"church",
         Point(s::BUISGL, {0, 0}, {{s::FUNCTN, List({20})}}),
         {Op::Symbol, LANDF, SymbolId::ReligiousBuilding, 4, DC::Other, 32220}},
        {"building area",
         Box(s::BUISGL, 0, 0, 9, 9),
         {Op::AreaColour, CHBRN, SymbolId::None, 4, DC::Other, 32220}},
        {"conspicuous tower",
         Point(s::LNDMRK, {0, 0}, {{s::CATLMK, List({17})}, {s::CONVIS, Enum(1)}}),
         {Op::Symbol, CHBLK, SymbolId::Tower, 6, DC::Standard, 22220}},
        {"chimney",
         Point(s::LNDMRK, {0, 0}, {{s::CATLMK, List({3})}}),
         {Op::Symbol, LANDF, SymbolId::Chimney, 4, DC::Standard, 32220}},
        {"landmark",
         Point(s::LNDMRK, {0, 0}),
         {Op::Symbol, LANDF, SymbolId::PositionCircle, 4, DC::Standard, 32220}},
        {"tank",
         Point(s::SILTNK, {0, 0}, {{s::CATSIL, Enum(2)}, {s::CONVIS, Enum(1)}}),
         {Op::Symbol, CHBLK, SymbolId::PositionCircle, 4, DC::Standard, 22220}},
        {"airfield",
         Box(s::AIRARE, 0, 0, 9, 9),
         {Op::AreaPattern, LANDF, SymbolId::None, 2, DC::Other, 32240}},
        {"runway", Box(s::RUNWAY, 0, 0, 9, 9), {Op::AreaColour, CHBRN, SymbolId::None, 5, DC::Other, 32240}},
        {"dyke", Line(s::DYKCON, line), {Op::Line, LANDF, SymbolId::None, 4, DC::Standard, 22010}},
        {"fence", Line(s::FNCLNE, line), {Op::Line, LANDF, SymbolId::None, 3, DC::Other, 32220}},
        {"spot height",
         Point(s::LNDELV, {0, 0}, {{s::ELEVAT, Num(152.4)}}),
         {Op::Text, CHBLK, SymbolId::None, 4, DC::Other, 32010},
         [](const Instruction& in) { EXPECT_EQ(in.text, u"152"); }},
        {"marsh",
         Box(s::LNDRGN, 0, 0, 9, 9, {{s::CATLND, List({2})}}),
         {Op::AreaPattern, LANDF, SymbolId::None, 3, DC::Standard, 21060},
         [](const Instruction& in) { EXPECT_EQ(in.pattern, Pattern::Marsh); }},
        {"named land region",
         Point(s::LNDRGN, {0, 0}, {{s::OBJNAM, Text(u"Homer Spit")}}),
         {Op::Text, CHBLK, SymbolId::None, 4, DC::Standard, 21060}},
        {"lake", Box(s::LAKARE, 0, 0, 9, 9), {Op::AreaColour, DEPVS, SymbolId::None, 2, DC::Other, 32050}},
        {"river", Line(s::RIVERS, line), {Op::Line, CHBLK, SymbolId::None, 2, DC::Standard, 22010}},
        {"slope topline",
         Line(s::SLOTOP, line, {{s::CATSLO, Enum(6)}}),
         {Op::Line, CHGRD, SymbolId::None, 4, DC::Other, 32010}},
        {"hill", Point(s::SLOGRD, {0, 0}), {Op::Symbol, LANDF, SymbolId::HillTop, 3, DC::Other, 32010}},
        {"trees",
         Point(s::VEGATN, {0, 0}, {{s::CATVEG, List({6})}}),
         {Op::Symbol, LANDF, SymbolId::Tree, 3, DC::Other, 32030}},
        {"tunnel", Box(s::TUNNEL, 0, 0, 9, 9), {Op::Line, CHGRD, SymbolId::None, 4, DC::Other, 32250}},
        {"glacier",
         Box(s::ICEARE, 0, 0, 9, 9, {{s::CATICE, Enum(5)}}),
         {Op::AreaColour, NODTA, SymbolId::None, 3, DC::DisplayBase, 12410}},
        {"dolphin",
         Point(s::MORFAC, {0, 0}, {{s::CATMOR, Enum(1)}}),
         {Op::Symbol, CHBLK, SymbolId::Dolphin, 6, DC::Standard, 12410}},
        {"mooring buoy",
         Point(s::MORFAC, {0, 0}, {{s::CATMOR, Enum(7)}, {s::COLOUR, List({1})}}),
         {Op::Symbol, CHBLK, SymbolId::BuoyBarrel, 8, DC::Standard, 17010},
         [](const Instruction& in) { EXPECT_EQ(in.fills, std::vector<ColourToken>{CHWHT}); }},
        {"pier of a mooring facility",
         Line(s::MORFAC, line),
         {Op::Line, CSTLN, SymbolId::None, 6, DC::DisplayBase, 12410}},
        {"platform",
         Point(s::OFSPLF, {0, 0}),
         {Op::Symbol, CHBLK, SymbolId::Platform, 5, DC::Standard, 12210}},
        {"pylon",
         Point(s::PYLONS, {0, 0}),
         {Op::Symbol, CHBLK, SymbolId::PositionCircle, 8, DC::Standard, 12210}},
        {"pile", Point(s::PILPNT, {0, 0}), {Op::Symbol, CHBLK, SymbolId::Pile, 5, DC::Standard, 12410}},
        {"green square daymark",
         Point(s::DAYMAR, {0, 0}, {{s::TOPSHP, Enum(19)}, {s::COLOUR, List({4, 4})}}),
         {Op::Symbol, CHBLK, SymbolId::DaymarkSquare, 7, DC::Standard, 27025},
         [](const Instruction& in) {
             // The extra parentheses keep the comma inside the braces from splitting the macro's
             // arguments. Two equal colours in the attribute must give two fills: the list is
             // carried over one by one and not reduced to distinct colours.
             EXPECT_EQ(in.fills, (std::vector<ColourToken>{CHGRN, CHGRN}));
         }},
        {"red triangle daymark",
         Point(s::DAYMAR, {0, 0}, {{s::TOPSHP, Enum(24)}, {s::COLOUR, List({3})}}),
         {Op::Symbol, CHBLK, SymbolId::DaymarkTriangle, 7, DC::Standard, 27025}},
        {"rocky seabed text",
         Point(s::SBDARE, {0, 0}, {{s::NATSUR, List({4, 1})}, {s::NATQUA, List({1})}}),
         {Op::Text, CHBLK, SymbolId::None, 4, DC::Other, 34010},
         [](const Instruction& in) { EXPECT_EQ(in.text, u"fS.M"); }},
        {"rock ledge",
         Box(s::SBDARE, 0, 0, 9, 9, {{s::WATLEV, Enum(4)}, {s::NATSUR, List({9})}}),
         {Op::AreaPattern, CHGRD, SymbolId::None, 3, DC::Other, 34010},
         [](const Instruction& in) { EXPECT_EQ(in.pattern, Pattern::RockLedge); }},
        {"sea area name",
         Box(s::SEAARE, 0, 0, 9, 9, {{s::OBJNAM, Text(u"Kachemak Bay")}}),
         {Op::Text, CHBLK, SymbolId::None, 3, DC::Standard, 21060},
         [](const Instruction& in) { EXPECT_EQ(in.text, u"Kachemak Bay"); }},
        {"sand waves",
         Point(s::SNDWAV, {0, 0}),
         {Op::Symbol, CHGRD, SymbolId::SandWave, 4, DC::Standard, 24010}},
        {"water turbulence",
         Point(s::WATTUR, {0, 0}),
         {Op::Symbol, CHGRD, SymbolId::WaterTurbulence, 3, DC::Other, 33040}},
        {"kelp", Point(s::WEDKLP, {0, 0}), {Op::Symbol, CHGRD, SymbolId::Kelp, 3, DC::Other, 34020}},
        {"marine farm",
         Box(s::MARCUL, 0, 0, 9, 9),
         {Op::AreaPattern, CHGRD, SymbolId::None, 3, DC::Standard, 26210}},
        {"fishing haven", Point(s::FSHFAC, {0, 0}), {Op::Symbol, CHGRD, SymbolId::Fish, 4, DC::Other, 34040}},
        {"fog signal",
         Point(s::FOGSIG, {0, 0}),
         {Op::Symbol, CHMGD, SymbolId::FogSignal, 6, DC::Standard, 27080}},
        {"radio station",
         Point(s::RDOSTA, {0, 0}),
         {Op::Symbol, CHMGD, SymbolId::RadioStation, 4, DC::Other, 38010}},
        {"radar transponder",
         Point(s::RTPBCN, {0, 0}),
         {Op::Symbol, CHMGD, SymbolId::RadarBeacon, 6, DC::Standard, 27210}},
        {"coast guard",
         Point(s::CGUSTA, {0, 0}),
         {Op::Symbol, CHBLK, SymbolId::CoastGuard, 7, DC::Other, 38030}},
        {"pilot boarding",
         Point(s::PILBOP, {0, 0}),
         {Op::Symbol, CHMGD, SymbolId::PilotBoarding, 6, DC::Standard, 28010}},
        {"recommended track",
         Line(s::RECTRC, line, {{s::ORIENT, Num(198.3)}}),
         {Op::Text, CHBLK, SymbolId::None, 6, DC::Standard, 25020},
         [](const Instruction& in) { EXPECT_EQ(in.text, u"198 deg"); }},
        {"navigation line", Line(s::NAVLNE, line), {Op::Line, CHGRD, SymbolId::None, 4, DC::Standard, 25010}},
        {"magnetic variation",
         Point(s::MAGVAR, {0, 0}, {{s::VALMAG, Num(14.0)}}),
         {Op::Symbol, CHMGF, SymbolId::MagneticVariation, 4, DC::Other, 31080}},
        {"local magnetic anomaly",
         Point(s::LOCMAG, {0, 0}),
         {Op::Symbol, CHMGF, SymbolId::MagneticVariation, 4, DC::Other, 31080}},
        {"system of marks",
         Box(s::M_NSYS, 0, 0, 9, 9, {{s::MARSYS, Enum(2)}}),
         {Op::Line, CHGRD, SymbolId::None, 4, DC::Standard, 27040}},
        {"anchorage",
         Box(s::ACHARE, 0, 0, 9, 9),
         {Op::Symbol, CHMGF, SymbolId::Anchor, 3, DC::Standard, 26220}},
        {"pontoon",
         Box(s::PONTON, 0, 0, 9, 9),
         {Op::AreaColour, CHBRN, SymbolId::None, 5, DC::DisplayBase, 12410}},
        {"causeway", Line(s::CAUSWY, line), {Op::Line, LANDF, SymbolId::None, 5, DC::Standard, 22010}},
        {"road", Line(s::ROADWY, line), {Op::Line, LANDF, SymbolId::None, 4, DC::Other, 32250}},
        {"traffic separation boundary",
         Line(s::TSSBND, line),
         {Op::Line, TRFCD, SymbolId::None, 7, DC::Standard, 25010}},
        {"overhead pipe",
         Line(s::PIPOHD, line, {{s::VERCLR, Num(12)}}),
         {Op::Text, CHBLK, SymbolId::None, 8, DC::DisplayBase, 12210},
         [](const Instruction& in) { EXPECT_EQ(in.text, u"clr 12.0"); }},
        {"swept area",
         Box(s::SWPARE, 0, 0, 9, 9, {{s::DRVAL1, Num(8.2)}}),
         {Op::Text, CHBLK, SymbolId::None, 4, DC::Standard, 23030},
         [](const Instruction& in) { EXPECT_EQ(in.text, u"swept to 8.2"); }},
        {"two-way route",
         Box(s::TWRTPT, 0, 0, 9, 9, {{s::ORIENT, Num(45)}}),
         {Op::Symbol, TRFCD, SymbolId::TrafficArrow, 4, DC::Standard, 25010},
         [](const Instruction& in) { EXPECT_EQ(in.rotation, 45.0); }},
        {"unsurveyed area",
         Box(s::UNSARE, 0, 0, 9, 9),
         {Op::AreaColour, NODTA, SymbolId::None, 0, DC::Standard, 11050}},
    };
    // Settings other than the safety contour stay at their defaults and are the same for all rows,
    // so differences between rows come from the features alone.
    DisplaySettings settings;
    settings.safetyContour = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = Symbolise(c.feature, settings, {});
        // Checked apart from the search below, because a feature could yield the expected
        // instruction and a fallback mark beside it.
        EXPECT_FALSE(IsFallback(out));
        const Instruction* found = nullptr;
        // A feature may give several instructions, and a row describes one of them: the first with
        // the expected operation and, for symbols, the expected symbol too. The overhead cable
        // with a clearance is examined by its text, the one without by its line. Further
        // instructions are not compared, so a rule may add some without breaking its row, as long
        // as an earlier one does not match first.
        for (const Instruction& in : out)
            if (in.op == c.expect.op && (c.expect.op != Op::Symbol || in.symbol == c.expect.symbol) && !found)
                found = &in;
        // ASSERT rather than EXPECT, as the pointer is dereferenced right after. A missing
        // instruction therefore ends the whole test, and the rows after it are not run.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->colour, c.expect.colour);
        EXPECT_EQ(found->displayPriority, c.expect.displayPriority);
        EXPECT_EQ(found->category, c.expect.category);
        EXPECT_EQ(found->viewingGroup, c.expect.viewingGroup);
        // Looks at the instruction found above, for fields that Expect does not hold. Number
        // formats are pinned this way: a clearance of 12 must read "clr 12.0" with its decimal,
        // while a height of 152.4 must read "152" and a bearing of 198.3 "198 deg".
        if (c.more)
            c.more(*found);
    }
}

TEST(ClassRules, ClassesThatDrawNothingForAGeometryAreStillKnown)
{
    // Features whose class has a rule that yields no instruction for this geometry or these
    // attributes. The bridge, pipeline and road appear here as points, while the table above draws
    // the same classes as lines.
    struct Case {
        const char* name;
        RenderFeature feature;
    } cases[] = {
        {"topmark on its own", Point(s::TOPMAR, {0, 0}, {{s::TOPSHP, Enum(3)}})},
        {"seabed area without a water level", Box(s::SBDARE, 0, 0, 9, 9, {{s::NATSUR, List({4})}})},
        {"publication note area", Box(s::M_NPUB, 0, 0, 9, 9)},
        {"bridge point", Point(s::BRIDGE, {0, 0})},
        {"pipeline point", Point(s::PIPSOL, {0, 0})},
        {"road point", Point(s::ROADWY, {0, 0})},
    };
    // An empty result and the fallback mean different things: empty says that the class is known
    // and deliberately draws nothing, the fallback that no rule exists. IsFallback alone would not
    // notice unwanted instructions here, so emptiness is asked for.
    for (const Case& c : cases) {
        const auto out = Symbolise(c.feature, DisplaySettings{}, {});
        EXPECT_TRUE(out.empty()) << c.name;
    }
    // A class of no rule keeps its question mark.
    EXPECT_TRUE(IsFallback(Symbolise(Point(9999, {0, 0}), DisplaySettings{}, {})));
}

// ---- pictures of fixtures ----

constexpr int kWidth = 400;
// Width and height are even, so halving them is exact and the origin of the fixtures falls on
// pixel (200, 150).
constexpr int kHeight = 300;
// Lets the fixtures be laid out in pixels: positions are multiplied by this value on the way into
// a feature and divided by it again in the context's toLogical. Both sides must use the same
// constant.
constexpr std::int32_t kUnitsPerPixel = 1000;

// Turns a place in the picture, measured from its centre with y upwards, into feature coordinates:
// (60, 80) becomes longitude 60000 and latitude 80000. Fractions of a pixel survive down to a
// thousandth, and the cast cuts off the rest.
GeoPoint At(double x, double y)
{
    return {static_cast<std::int32_t>(x * kUnitsPerPixel), static_cast<std::int32_t>(y * kUnitsPerPixel)};
}

// The first corner has to be the south-western one and the second the north-eastern one; the
// corners are passed on as given and are not sorted.
RenderFeature Rect(std::int32_t objl, double x1, double y1, double x2, double y2, const Attributes& a = {})
{
    const GeoPoint sw = At(x1, y1), ne = At(x2, y2);
    return Box(objl, sw.lon, sw.lat, ne.lon, ne.lat, a);
}

// Land in the west with buildings, a lake and marsh; water in the east with a cable, a pipeline, a daymark
// and a platform.
std::vector<RenderFeature> Fixtures()
{
    // Positions are pixels from the centre, within -200 to 200 across and -150 to 150 upwards. The
    // pixel checks below repeat these places as plain numbers, so a fixture that is moved needs
    // its check moved too. The depth area ends at 85, which leaves white ground for the unsurveyed
    // area from 90 upwards and for the daymark's board, looked for around 105.
    return {
        Rect(s::LNDARE, -200, -150, -20, 150),
        Rect(s::DEPARE, -20, -150, 200, 85, {{s::DRVAL1, Num(20)}, {s::DRVAL2, Num(50)}}),
        Rect(s::LAKARE, -180, 60, -120, 120),
        Rect(s::BUISGL, -100, 60, -60, 120),
        Rect(s::LNDRGN, -180, -120, -120, -60, {{s::CATLND, List({2})}}),
        Rect(s::ICEARE, -100, -120, -40, -60, {{s::CATICE, Enum(5)}}),
        Rect(s::UNSARE, 140, 90, 195, 145),
        Line(s::CBLSUB, {At(0, 20), At(180, 20)}),
        Line(s::PIPSOL, {At(0, -40), At(180, -40)}),
        Line(s::CBLOHD, {At(0, -100), At(180, -100)}),
        Point(s::DAYMAR, At(60, 80), {{s::TOPSHP, Enum(19)}, {s::COLOUR, List({4})}}),
        Point(s::OFSPLF, At(120, 80)),
        Point(s::PILBOP, At(30, -70)),
        Point(s::SBDARE, At(120, -70), {{s::NATSUR, List({4})}}),
    };
}

// Runs the features through the presentation library into the drawer and returns the finished
// image. The steps have an order: load the library, get the drawer, hand over the features, play
// them, then end. Failures are reported with EXPECT, because the ASSERT macros of GoogleTest
// return without a value and cannot be used in a function that returns one.
QImage Draw(const std::vector<RenderFeature>& features, std::int32_t scheme, bool showUnknown)
{
    RefPtr<IGeoPresentationSet> set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    EXPECT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    RefPtr<IGeoDraw> drawer;
    EXPECT_EQ(set->GetDrawer(drawer.Put()), S_OK);
    // Values and ids are parallel arrays: the entry at one index in ids names the setting whose
    // value stands at the same index here. A new setting has to be added to both at the same
    // place.
    std::vector<Variant> values = {Variant::R4(10.0f), Variant::UI4(static_cast<std::uint32_t>(scheme)),
                                   Variant::I4(showUnknown ? 1 : 0)};
    std::vector<std::int32_t> ids = {kDispSafetyContour, kDispColourScheme, kDispShowUnknownObjects};
    // Holds bare pointers into the two vectors, so neither may grow or go out of scope before the
    // drawer has been played.
    GeoDispParams params{values.data(), ids.data(), static_cast<std::uint32_t>(values.size()),
                         static_cast<std::uint32_t>(ids.size())};
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    GeoDrawContext context;
    context.device = &painter;
    context.image = &image;
    context.drawer = drawer.Get();
    // Logical coordinates have their origin in the middle and y pointing up, so top is 150 and
    // bottom -150. The extent equals the image size, which makes one logical unit one pixel.
    context.left = -kWidth / 2;
    context.right = kWidth / 2;
    context.top = kHeight / 2;
    context.bottom = -kHeight / 2;
    // Takes the place of a projection, which this context does not set. Longitude 60000 gives
    // 60.0; the conversion to double before the division keeps fractions that a division of
    // integers would drop.
    context.toLogical = [](const GeoPoint& p, QPointF* logical) {
        *logical = QPointF(double(p.lon) / kUnitsPerPixel, double(p.lat) / kUnitsPerPixel);
        return true;
    };
    // Hands over all features in one call. The same parameters go to Play afterwards, so both
    // steps work with the same colour scheme and the same choice about unknown objects.
    EXPECT_EQ(
        library->DrawFeatures(features.data(), static_cast<std::int32_t>(features.size()), &context, &params),
        S_OK);
    EXPECT_EQ(drawer->Play(&context, &params), S_OK);
    EXPECT_EQ(drawer->End(), S_OK);
    // Painting is finished before the image is returned, so the painter no longer works on it when
    // the caller reads its pixels.
    painter.end();
    return image;
}

// Reads a pixel by the coordinates of the fixtures: (-150, 90) is column 50, row 60, since rows
// count downwards from the top. The alpha byte is set so that the result can be compared directly
// with the opaque colours of the expectations. Places outside the image are not caught here.
QRgb PixelAt(const QImage& image, int x, int y)
{
    return image.pixel(kWidth / 2 + x, kHeight / 2 - y) | 0xFF000000u;
}

// Pixels around (x, y) of the colour, within `tolerance` per channel (antialiased lines are blended).
int CountNear(const QImage& image, int x, int y, int radius, QRgb colour, int tolerance = 0)
{
    // Searches a square with sides of 2 * radius + 1 pixels, so a radius of 30 looks at 61 x 61 =
    // 3721 of them. The square is not clipped, which means it has to lie within the image
    // entirely.
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // The tolerance includes its limit and applies to red, green and blue separately. With
            // the default of 0 only exact matches count, which suits solid fills and strokes that
            // contain some unblended pixels.
            const QRgb c = PixelAt(image, x + dx, y + dy);
            if (std::abs(qRed(c) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(c) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(c) - qBlue(colour)) <= tolerance)
                ++n;
        }
    return n;
}

TEST(ClassRules, FixturesAreDrawnInTheirColoursWithoutUnknownMarks)
{
    for (const auto& [scheme, file] :
         {std::pair{0, "class-rules-day.png"}, std::pair{4, "class-rules-night.png"}}) {
        SCOPED_TRACE(file);
        // Drawn with unknown objects shown, otherwise a fixture that lost its rule would merely
        // vanish instead of leaving a mark that the comparison at the end can detect.
        const QImage image = Draw(Fixtures(), scheme, true);
        ASSERT_TRUE(image.save(QDir(testsupport::TestOutputDir()).filePath(file)));
        // The init capture copies the value, because C++17 does not allow a lambda to capture a
        // structured binding by its name. Inside the lambda, s is therefore the scheme and hides
        // the namespace alias.
        const auto colour = [s = scheme](ColourToken t) { return S52Colour(s, t) | 0xFF000000u; };

        // Single pixels are compared exactly here, so each chosen place has to be inside its area
        // and away from outlines and pattern strokes. The lake spans -180 to -120 and 60 to 120,
        // which puts (-150, 90) at its middle.
        EXPECT_EQ(PixelAt(image, -150, 90), colour(DEPVS)); // the lake
        EXPECT_EQ(PixelAt(image, -80, 90), colour(CHBRN));  // the building
        EXPECT_EQ(PixelAt(image, -70, -90), colour(NODTA)); // the glacier (between its strokes)
        // The radius of 30 around (-150, -90) covers just the marsh rectangle. Counting with a
        // tolerance of 40 accepts thin strokes blended with the land beneath them, and the minimum
        // of 20 pixels leaves the placing of the tufts open.
        EXPECT_GT(CountNear(image, -150, -90, 30, colour(CHBRN), 40), 20); // the library's marsh tufts
        EXPECT_GT(CountNear(image, 90, 20, 6, colour(CHMGD), 60), 3);      // the cable's wave
        EXPECT_GT(CountNear(image, 90, -40, 12, colour(CHMGD)), 5);        // the pipeline
        EXPECT_GT(CountNear(image, 90, -100, 4, colour(CHGRD)), 3);        // the overhead cable
        // (the library's board stands on its position)
        EXPECT_GT(CountNear(image, 60, 105, 8, colour(CHGRN)), 10);  // the green daymark board
        // Symbols are checked by a number of pixels in their exact colour near the position and
        // not by their shape, so changes to a symbol's drawing pass as long as enough of it keeps
        // that colour.
        EXPECT_GT(CountNear(image, 120, 80, 10, colour(CHBLK)), 10); // the platform
        EXPECT_GT(CountNear(image, 30, -70, 10, colour(CHMGD)), 10); // the pilot boarding place
        // The place may fall on the fill or on a stroke of the hatching, depending on where the
        // pattern starts, so either colour is accepted.
        const QRgb unsurveyed = PixelAt(image, 170, 110);
        EXPECT_TRUE(unsurveyed == colour(NODTA) || unsurveyed == colour(CHGRD)); // hatched, no data

        // No unknown-object marks: the picture is the same with them switched off.
        EXPECT_EQ(image, Draw(Fixtures(), scheme, false));
    }
    // The fallback still shows a class of no rule.
    std::vector<RenderFeature> unknown = Fixtures();
    // Added at a spot on the land that no other fixture occupies. The two pictures compared next
    // differ only in whether unknown objects are shown. Their being unequal proves that the switch
    // has an effect, without which the equality checked in the loop above would mean nothing.
    unknown.push_back(Point(9999, At(-60, 0)));
    EXPECT_NE(Draw(unknown, 0, true), Draw(unknown, 0, false));
}

// ---- the real cells ----

// Every object of every shared cell is drawn by a rule of its class, or left out on purpose: none falls to
// the unknown-object marks.
TEST(ClassRules, NoObjectOfTheRealCellsIsDrawnAsUnknown)
{
    QStringList sources;
    // Cells that are not present are left out one by one, so the rest is still examined; the test
    // is skipped only when none is there.
    for (const char* cell :
         {"enc/US3AK12M_ENC_ROOT", "enc/US4AK4OG_ENC_ROOT", "enc/US4AK4PH_ENC_ROOT", "enc/US5AK5PE_ENC_ROOT",
          "enc/US5AK5PF_ENC_ROOT", "enc/US5AK5SI_ENC_ROOT", "enc/US5AK5SJ_ENC_ROOT", "enc/US4MD81M"}) {
        const QString path = testsupport::SharedDataFile(cell);
        if (!path.isEmpty())
            sources << path;
    }
    if (sources.isEmpty())
        GTEST_SKIP() << "shared cells not present";
    chartdb::TestDatabase db("Shared", sources);
    ASSERT_TRUE(db.Get());

    RefPtr<IGeoDataSetIterator> datasets;
    ASSERT_EQ(db->EnumDataSets(datasets.Put()), S_OK);
    std::map<std::int32_t, int> fallbacks; // class -> objects drawn as unknown
    std::set<std::int32_t> classes;
    int objects = 0;
    GUID key;
    // Brings the enumeration to its start before the first Next. The loops then fetch one entry at
    // a time and stop at the first result other than S_OK.
    datasets->Reset();
    while (datasets->Next(1, &key, nullptr) == S_OK) {
        RefPtr<IGeoDataSet> ds;
        ASSERT_EQ(db->OpenDataSet(key, ds.Put()), S_OK);
        RefPtr<IGeoObjectIterator> it;
        // Asks with class 0 instead of a certain class, to get the objects of all classes in the
        // dataset. The number of classes expected at the end depends on it.
        ASSERT_EQ(ds->GetObjectIterator(0, 0, it.Put()), S_OK);
        RefPtr<IGeoObject> o;
        while (it->Next(1, o.Put(), nullptr) == S_OK) {
            // The public object interface does not give out the feature in the form that Symbolise
            // takes, so the engine's own implementation class is asked for by its interface id.
            // The reference f points into that object and stays valid while the pointer is held,
            // which is until the end of the loop body.
            RefPtr<ce::GeoObject> ours = o.As<ce::GeoObject>(ce::IID_GeoObjectImplementation);
            ASSERT_TRUE(ours);
            const RenderFeature& f = ours->Feature();
            ++objects;
            classes.insert(f.objl);
            // Calls the rules directly without drawing anything. An empty result is not counted,
            // so objects left out on purpose pass. The counter in the map starts at zero when a
            // class is first met.
            if (IsFallback(Symbolise(f, DisplaySettings{}, {})))
                ++fallbacks[f.objl];
        }
    }
    // Lower bounds that keep the test from passing on an import that yielded little or nothing, in
    // which case no fallback could be found either.
    EXPECT_GT(objects, 10000);
    EXPECT_GT(classes.size(), 60u);
    // Failures are gathered by class and reported once each with their number, so one run names
    // all classes that lack a rule instead of stopping at the first object or repeating itself for
    // thousands.
    for (const auto& [objl, count] : fallbacks)
        ADD_FAILURE() << "class " << objl << ": " << count << " objects drawn as unknown";
}

} // namespace
