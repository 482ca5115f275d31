// Look-up rules of the further chart classes. Priorities, categories and viewing groups follow the S-52
// look-up tables; symbols, patterns and line styles are our own.
#include "platform/chartengine/present/ClassRules.h"

#include "platform/chartengine/present/ClassRuleTable.h"
#include "platform/chartengine/present/FeatureAttributes.h"
#include "platform/chartengine/present/RuleBuilders.h"
#include "platform/chartengine/present/S57Codes.h"

#include <algorithm>
#include <iterator>

namespace present {

namespace {

using namespace s57;
using namespace rules;
using DC = DisplayCategory;

constexpr std::int32_t kNamesGroup = 26;      // geographic names
// Used for the names of bridges, mooring buoys, platforms, daymarks and pilot boarding places.
constexpr std::int32_t kMarkNamesGroup = 21;  // names for position reporting
// Track puts its bearing text in this group too.
constexpr std::int32_t kClearanceGroup = 11;  // vertical clearances
constexpr std::int32_t kSeabedGroup = 25;     // nature of seabed
constexpr std::int32_t kMagneticGroup = 27;   // magnetic variation
constexpr std::int32_t kLandHeightGroup = 28; // heights of land features

// The geometry tests are chained with else-if in many rules and have no final else, so a geometry
// that a rule doesn't name draws nothing there. Rules that append something outside such a chain,
// like Platform and MagneticFeature, do so for every geometry.
bool IsArea(const RenderFeature& f)
{
    return f.geometry == kGeoMetricsArea;
}
bool IsLine(const RenderFeature& f)
{
    return f.geometry == kGeoMetricsLine;
}
bool IsPoint(const RenderFeature& f)
{
    return f.geometry == kGeoMetricsNode;
}

// Only the value 1 counts. An absent attribute becomes 0 and is treated like any other value, as
// not conspicuous.
bool Conspicuous(const RenderFeature& f)
{
    return AttrInt(f, CONVIS).value_or(0) == 1;
}
// Read from a different attribute than Conspicuous, so either may hold without the other. Rules
// choose which of the two matters for each geometry.
bool RadarConspicuous(const RenderFeature& f)
{
    return AttrInt(f, CONRAD).value_or(0) == 1;
}

// First value of a list attribute; 0 when absent.
std::int32_t First(const RenderFeature& f, std::int32_t code)
{
    const std::vector<std::int32_t> list = AttrList(f, code);
    // Callers compare the result with codes from 1 upwards, so 0 falls into their default branch.
    // Later entries of the list are ignored; rules that must look at the whole list use Contains
    // instead.
    return list.empty() ? 0 : list.front();
}

// Appends the feature's name, either centred on the feature or 3.0 to the side of a symbol. Pass
// `centred` as false when a symbol has been placed at the same position.
void Name(std::vector<Instruction>& out, const ClassStyle& style, const RenderFeature& f,
          const DisplaySettings& s, std::int32_t group, bool centred)
{
    // The qualification is needed: this function hides rules::Name, so an unqualified call would
    // find only the six-parameter version and fail to compile.
    AddText(out, style, s, rules::Name(f, s), group, centred ? 0.0 : 3.0, 0.0, centred);
}

// --- limits of regulation ---

// Administrative, contiguous and economic zones and territorial seas: grey dashed limits.
void Limit(const RenderFeature& f, std::vector<Instruction>& out)
{
    // Lines and points of these classes draw nothing, though SymboliseFurtherClass still reports
    // them as handled.
    if (IsArea(f))
        out.push_back(Line({2, false, DC::Other, 36050}, LineStyle::Dashed, 2, CHGRF));
}

// Areas marked on the chart with a boundary and a mark in the middle (cable, pipeline, dumping and military
// practice areas).
void MarkedArea(const RenderFeature& f, const ClassStyle& area, const ClassStyle& point, LineStyle lineStyle,
                std::int32_t width, ColourToken lineColour, SymbolId mark, std::vector<Instruction>& out)
{
    // `lineColour` applies only to the boundary; marks are drawn in CHMGD. Of the marks, only
    // CableMark is kept for a point. Any other value becomes Information there, so a MIPARE area
    // shows CautionMark while a MIPARE point shows Information. Lines draw nothing.
    if (IsArea(f)) {
        out.push_back(Line(area, lineStyle, width, lineColour));
        if (mark != SymbolId::None)
            out.push_back(Symbol(area, mark, CHMGD));
    } else if (IsPoint(f)) {
        out.push_back(Symbol(point, mark == SymbolId::CableMark ? mark : SymbolId::Information, CHMGD));
    }
}

// Chooses the boundary colour and leaves the rest to MarkedArea. Only the first CATPIP value is
// looked at, but a 3 anywhere in PRODCT is enough: CATPIP 1 with PRODCT {1, 3} gives a CHGRD
// boundary. The Information mark stays CHMGD either way.
void PipelineArea(const RenderFeature& f, std::vector<Instruction>& out)
{
    const std::int32_t category = First(f, CATPIP);
    const bool supply = category == 2 || category == 3 || Contains(AttrList(f, PRODCT), 3);
    MarkedArea(f, {3, false, DC::Standard, 26230}, {4, true, DC::Standard, 26230}, LineStyle::Dashed, 2,
               supply ? CHGRD : CHMGD, SymbolId::Information, out);
}

void DumpingGround(const RenderFeature& f, std::vector<Instruction>& out)
{
    // Grounds for dredged material carry no mark of their own.
    const bool dredgedMaterial = First(f, CATDPG) == 5;
    // Passing None removes the mark from areas only. MarkedArea replaces it with Information for
    // points, so a point with category 5 still gets a symbol and does not vanish from the chart.
    MarkedArea(f, {3, false, DC::Standard, 26240}, {4, true, DC::Standard, 26240}, LineStyle::Dashed, 1,
               CHMGD, dredgedMaterial ? SymbolId::None : SymbolId::Information, out);
}

// --- cables and pipelines ---

void SubmarineCable(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (!IsLine(f))
        return;
    // Category 6 moves the cable from the full display to the standard one, with a higher priority
    // (6 instead of 3) and its own viewing group. A missing CATCBL reads as 0 and gives the
    // wave-decorated line.
    if (AttrInt(f, CATCBL).value_or(0) == 6) // mooring cable
        out.push_back(Line({6, true, DC::Standard, 24010}, LineStyle::Dashed, 1, CHMGD));
    else
        out.push_back(Line({3, true, DC::Other, 34070}, LineStyle::Solid, 1, CHMGD, LineDecoration::Wave));
}

// Draws the line and at most one clearance text. VERCSA wins over VERCLR: with 18 and 22.5 stored
// the text is "sf clr 18.0", and VERCLR is read only when VERCSA is absent. With neither, the line
// stands alone.
void OverheadCable(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (!IsLine(f))
        return;
    const ClassStyle style{8, true, DC::DisplayBase, 12210};
    out.push_back(Line(style, LineStyle::Dashed, 4, CHGRD));
    if (const auto safe = AttrNumber(f, VERCSA))
        AddText(out, style, s, FormatNumber("sf clr %.1f", *safe), kClearanceGroup, 0.0, -2.5, true);
    else if (const auto clearance = AttrNumber(f, VERCLR))
        AddText(out, style, s, FormatNumber("clr %.1f", *clearance), kClearanceGroup, 0.0, -2.5, true);
}

void SubmarinePipeline(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (!IsLine(f))
        return;
    // Outfalls, intakes, sewers, bubbler systems and water pipes in grey; oil, gas and others in magenta.
    const std::int32_t category = First(f, CATPIP);
    // Either condition is enough. Category 4 gives CHGRD whatever the product; category 1 gives
    // CHGRD only when PRODCT contains 3, and CHMGD otherwise. A missing CATPIP reads as 0 and
    // leaves the decision to PRODCT.
    const bool supply = (category >= 2 && category <= 5) || Contains(AttrList(f, PRODCT), 3);
    out.push_back(Line({6, true, DC::Other, 34070}, LineStyle::Dashed, 1, supply ? CHGRD : CHMGD,
                       LineDecoration::Circles));
}

// --- land ---

void Bridge(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (!IsArea(f) && !IsLine(f))
        return;
    const ClassStyle style{8, true, DC::DisplayBase, 12210};
    // A bridge stored as a line is drawn one unit wider than the outline of an area bridge.
    out.push_back(Line(style, LineStyle::Solid, IsLine(f) ? 5 : 4, CHGRD));
    Name(out, style, f, s, kMarkNamesGroup, true);
    const std::int32_t category = First(f, CATBRG);
    // The category decides which attributes are read. An opening bridge uses VERCCL and VERCOP and
    // doesn't fall back to VERCLR, even if both are absent. The name sits at offset 0.0, the
    // closed clearance at 3.0 and the open one at 6.0, so the three texts don't overlap; a fixed
    // bridge uses the 3.0 place for its single clearance.
    if (category >= 2 && category <= 8) { // opening bridges: closed and open clearances
        if (const auto closed = AttrNumber(f, VERCCL))
            AddText(out, style, s, FormatNumber("clr cl %.1f", *closed), kClearanceGroup, 0.0, 3.0, true);
        if (const auto open = AttrNumber(f, VERCOP))
            AddText(out, style, s, FormatNumber("clr op %.1f", *open), kClearanceGroup, 0.0, 6.0, true);
    } else if (const auto clearance = AttrNumber(f, VERCLR)) {
        AddText(out, style, s, FormatNumber("clr %.1f", *clearance), kClearanceGroup, 0.0, 3.0, true);
    }
}

// Buildings, landmarks, silos and tanks drawn as areas: brown, with a black outline when conspicuous.
void BuildingArea(const RenderFeature& f, const DisplaySettings& s, bool named, std::int32_t otherGroup,
                  std::vector<Instruction>& out)
{
    // Conspicuousness decides category, viewing group and outline colour together. `otherGroup` is
    // used only when the feature is not conspicuous; a conspicuous one goes to 22220. Points are
    // left to the callers, which draw a symbol and don't come here for them.
    const bool conspicuous = Conspicuous(f);
    const ClassStyle style{4, false, conspicuous ? DC::Standard : DC::Other,
                           conspicuous ? 22220 : otherGroup};
    if (IsArea(f)) {
        out.push_back(AreaColour(style, CHBRN));
        out.push_back(Line(style, LineStyle::Solid, 1, conspicuous ? CHBLK : LANDF));
        if (named)
            Name(out, style, f, s, kNamesGroup, true);
    } else if (IsLine(f)) {
        // The style is rebuilt because `style` was made for areas, with its second field false;
        // lines need it true. Names are added for areas only, so `named` has no effect here.
        out.push_back(Line({4, true, style.category, style.viewingGroup}, LineStyle::Solid, 1,
                           conspicuous ? CHBLK : LANDF));
    }
}

// Symbol of a building by its function (churches, temples, mosques, tanks); `fallback` for the others.
SymbolId BuildingSymbol(const RenderFeature& f, SymbolId fallback)
{
    // Functions 20 to 27 are searched through the whole list before 33 and 35 are tried, so they
    // win wherever they stand: {33, 21} gives ReligiousBuilding, {33} gives PositionCircle, and
    // {5} or an empty list gives the caller's fallback.
    const std::vector<std::int32_t> functions = AttrList(f, FUNCTN);
    for (std::int32_t function : functions)
        if (function >= 20 && function <= 27)
            return SymbolId::ReligiousBuilding;
    if (Contains(functions, 35))
        return SymbolId::PositionCircle;
    if (Contains(functions, 33))
        return SymbolId::PositionCircle;
    return fallback;
}

// Function 33 anywhere in FUNCTN earns the building a name. Areas and lines go through
// BuildingArea, which centres the name; points get a symbol with the name beside it.
void SingleBuilding(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    const bool landmark = Contains(AttrList(f, FUNCTN), 33);
    if (!IsPoint(f)) {
        BuildingArea(f, s, landmark, 32220, out);
        return;
    }
    const bool conspicuous = Conspicuous(f);
    // Being conspicuous raises the priority from 4 to 6 and moves the building into the standard
    // display. ClassStyle is spelled out because a bare braced list can't be an operand of the
    // conditional operator.
    const ClassStyle style =
        conspicuous ? ClassStyle{6, true, DC::Standard, 22220} : ClassStyle{4, true, DC::Other, 32220};
    out.push_back(Symbol(style, BuildingSymbol(f, SymbolId::Building), conspicuous ? CHBLK : LANDF));
    if (landmark)
        Name(out, style, f, s, kNamesGroup, false);
}

// Maps the first CATLMK value to a symbol. Some categories are final, others let FUNCTN refine the
// choice through BuildingSymbol. A missing category reads as 0 and takes the default, which still
// recognises religious buildings.
SymbolId LandmarkSymbol(const RenderFeature& f)
{
    switch (First(f, CATLMK)) {
    case 1: // cairn
    case 9: // monument
    case 10:
    case 12:
    case 13:
        return SymbolId::Monument;
    case 3: // chimney
    case 6: // flare stack
        return SymbolId::Chimney;
    case 4:  // dish aerial
    case 16: // radar scanner
        return SymbolId::DishAerial;
    case 5: // flagstaff
    case 7: // mast
        return SymbolId::Mast;
    // FUNCTN may override the dome completely: 20 to 27 gives ReligiousBuilding, 33 or 35 gives
    // PositionCircle.
    case 15: // dome
        return BuildingSymbol(f, SymbolId::Dome);
    // Unlike a dome, a tower accepts only the religious result. BuildingSymbol would answer
    // PositionCircle for function 33 or 35, and the comparison turns that back into Tower, so a
    // tower with FUNCTN {33} keeps its shape.
    case 17: // tower
        return BuildingSymbol(f, SymbolId::Tower) == SymbolId::ReligiousBuilding ? SymbolId::ReligiousBuilding
                                                                                 : SymbolId::Tower;
    case 18: // windmill
    case 19: // wind motor
        return SymbolId::Windmill;
    default:
        return BuildingSymbol(f, SymbolId::PositionCircle);
    }
}

void Landmark(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    // Both conditions are required: the first category must be 17 and FUNCTN must contain 33. A
    // mast with function 33 therefore stays unnamed.
    const bool named = First(f, CATLMK) == 17 && Contains(AttrList(f, FUNCTN), 33);
    if (!IsPoint(f)) {
        BuildingArea(f, s, named, 32220, out);
        return;
    }
    const bool conspicuous = Conspicuous(f);
    const ClassStyle style =
        conspicuous ? ClassStyle{6, true, DC::Standard, 22220} : ClassStyle{4, true, DC::Standard, 32220};
    out.push_back(Symbol(style, LandmarkSymbol(f), conspicuous ? CHBLK : LANDF));
    if (named)
        Name(out, style, f, s, kNamesGroup, false);
}

// Works like SingleBuilding but never adds a name, and a conspicuous point keeps priority 4 while
// its category, group and colour change.
void SiloOrTank(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (!IsPoint(f)) {
        BuildingArea(f, s, false, 32220, out);
        return;
    }
    const bool conspicuous = Conspicuous(f);
    const ClassStyle style =
        conspicuous ? ClassStyle{4, true, DC::Standard, 22220} : ClassStyle{4, true, DC::Other, 32220};
    // Stays in force for a missing CATSIL and for categories the switch doesn't list.
    SymbolId symbol = SymbolId::PositionCircle; // tank
    switch (AttrInt(f, CATSIL).value_or(0)) {
    case 1: // silo
        symbol = SymbolId::Building;
        break;
    case 3: // grain elevator
    case 4: // water tower
        symbol = SymbolId::Tower;
        break;
    default:
        break;
    }
    out.push_back(Symbol(style, symbol, conspicuous ? CHBLK : LANDF));
}

// A conspicuous airfield area is filled and outlined in black; otherwise only the pattern and a
// LANDF outline are drawn, with no fill beneath them. The fill is queued before the pattern and
// outline that belong on top of it. Points ignore CONVIS.
void Airfield(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (IsArea(f)) {
        if (Conspicuous(f)) {
            const ClassStyle style{2, false, DC::Standard, 22220};
            out.push_back(AreaColour(style, LANDA));
            out.push_back(AreaPattern(style, Pattern::Airport, LANDF));
            out.push_back(Line(style, LineStyle::Solid, 1, CHBLK));
        } else {
            const ClassStyle style{2, false, DC::Other, 32240};
            out.push_back(AreaPattern(style, Pattern::Airport, LANDF));
            out.push_back(Line(style, LineStyle::Solid, 1, LANDF));
        }
    } else if (IsPoint(f)) {
        out.push_back(Symbol({4, true, DC::Other, 32240}, SymbolId::Aeroplane, LANDF));
    }
}

// Both kinds of area get the CHBRN fill, but only a conspicuous one gets an outline. Lines look
// the same whatever CONVIS says.
void Runway(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (IsArea(f)) {
        if (Conspicuous(f)) {
            const ClassStyle style{5, false, DC::Standard, 22220};
            out.push_back(AreaColour(style, CHBRN));
            out.push_back(Line(style, LineStyle::Solid, 1, CHBLK));
        } else {
            out.push_back(AreaColour({5, false, DC::Other, 32240}, CHBRN));
        }
    } else if (IsLine(f)) {
        out.push_back(Line({6, true, DC::Other, 32240}, LineStyle::Solid, 3, LANDF));
    }
}

// CONRAD matters for lines only: it selects a thinner black line (2 instead of 3) in another
// viewing group. Both variants stay in the standard display, and areas are drawn the same either
// way.
void Dyke(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (IsArea(f)) {
        const ClassStyle style{3, false, DC::Standard, 22010};
        out.push_back(AreaColour(style, CHBRN));
        out.push_back(Line(style, LineStyle::Solid, 1, LANDF));
    } else if (IsLine(f)) {
        if (RadarConspicuous(f))
            out.push_back(Line({4, true, DC::Standard, 22210}, LineStyle::Solid, 2, CHBLK));
        else
            out.push_back(Line({4, true, DC::Standard, 22010}, LineStyle::Solid, 3, LANDF));
    }
}

// CONVIS moves the line from the full display to the standard one and turns it black; priority and
// width stay the same.
void Fence(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (!IsLine(f))
        return;
    if (Conspicuous(f))
        out.push_back(Line({3, true, DC::Standard, 22220}, LineStyle::Solid, 1, CHBLK));
    else
        out.push_back(Line({3, true, DC::Other, 32220}, LineStyle::Solid, 1, LANDF));
}

// Contour lines are drawn without a figure; only points carry a height, placed diagonally off the
// dot so that both stay readable. The height is rounded to whole units, so 123.6 reads "124", and
// a stored 0 is still written.
void LandElevation(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    const ClassStyle style{4, true, DC::Other, 32010};
    if (IsLine(f)) {
        out.push_back(Line(style, LineStyle::Solid, 1, LANDF));
    } else if (IsPoint(f)) {
        out.push_back(Symbol(style, SymbolId::PositionDot, LANDF));
        if (const auto elevation = AttrNumber(f, ELEVAT))
            AddText(out, style, s, FormatNumber("%.0f", *elevation), kLandHeightGroup, 1.5, -1.5, false);
    }
}

void LandRegion(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (IsArea(f)) {
        const ClassStyle style{3, false, DC::Standard, 21060};
        const std::int32_t category = First(f, CATLND);
        // Pattern and name exclude each other: an area whose first category is 2 or 12 gets the
        // pattern and no name, while any other area, including one without CATLND, gets only its
        // name. Areas have no outline in either case.
        if (category == 2 || category == 12) // marsh, swamp
            out.push_back(AreaPattern(style, Pattern::Marsh, LANDF));
        else
            Name(out, style, f, s, kNamesGroup, true);
    } else if (IsPoint(f)) {
        const ClassStyle style{4, true, DC::Standard, 21060};
        out.push_back(Symbol(style, SymbolId::PositionDot, LANDF));
        Name(out, style, f, s, kNamesGroup, false);
    }
}

// Lakes and rivers: water on land (shown in the full display only), rivers as lines in the standard one.
void InlandWater(const RenderFeature& f, std::vector<Instruction>& out)
{
    // SymboliseFurtherClass sends both LAKARE and RIVERS here, hence the class test on the line
    // branch: a LAKARE stored as a line draws nothing.
    if (IsArea(f)) {
        const ClassStyle style{2, false, DC::Other, 32050};
        out.push_back(AreaColour(style, DEPVS));
        out.push_back(Line(style, LineStyle::Solid, 1, CHBLK));
    } else if (IsLine(f) && f.objl == RIVERS) {
        out.push_back(Line({2, true, DC::Standard, 22010}, LineStyle::Solid, 1, CHBLK));
    }
}

void SlopingGround(const RenderFeature& f, std::vector<Instruction>& out)
{
    const std::int32_t category = AttrInt(f, CATSLO).value_or(0);
    if (IsArea(f)) {
        // Tested first, so category 6 is filled without an outline even when radar conspicuous.
        // Categories 1 to 5 and 7 need CONRAD 1 to be drawn, and then get the fill and a black
        // outline. A category 4 area without CONRAD draws nothing.
        if (category == 6) // scarp: a shaded face
            out.push_back(AreaColour({3, false, DC::Other, 32010}, CHGRD));
        else if (category >= 1 && category <= 7 && RadarConspicuous(f)) {
            const ClassStyle style{3, false, DC::Other, 32010};
            out.push_back(AreaColour(style, CHGRD));
            out.push_back(Line(style, LineStyle::Solid, 1, CHBLK));
        }
    } else if (IsLine(f)) {
        // Category 3 with CONRAD 1 becomes black and moves to the standard display; without CONRAD
        // it is CHGRD in the full display. Other categories are LANDF, and CONRAD doesn't change
        // them.
        if (category == 3 && RadarConspicuous(f))
            out.push_back(Line({4, true, DC::Standard, 22210}, LineStyle::Solid, 1, CHBLK));
        else
            out.push_back(
                Line({4, true, DC::Other, 32010}, LineStyle::Solid, 1, category == 3 ? CHGRD : LANDF));
    } else if (IsPoint(f)) {
        out.push_back(Symbol({3, false, DC::Other, 32010}, SymbolId::HillTop, LANDF));
    }
}

void SlopeTopline(const RenderFeature& f, std::vector<Instruction>& out)
{
    const std::int32_t category = AttrInt(f, CATSLO).value_or(0);
    // These two categories are the only ones whose line can become black, and either CONRAD or
    // CONVIS is enough for that. Category 2 with neither gives CHGRD; category 3 gives LANDF even
    // with both set.
    const bool cliffOrEmbankment = category == 2 || category == 6;
    if (IsLine(f)) {
        if (cliffOrEmbankment && (RadarConspicuous(f) || Conspicuous(f)))
            out.push_back(Line({4, true, DC::Standard, 22210}, LineStyle::Solid, 1, CHBLK));
        else
            out.push_back(
                Line({4, true, DC::Other, 32010}, LineStyle::Solid, 1, cliffOrEmbankment ? CHGRD : LANDF));
    } else if (IsPoint(f)) {
        // Points depend on CONVIS alone; neither the category nor CONRAD plays a part.
        if (Conspicuous(f))
            out.push_back(Symbol({3, false, DC::Standard, 22220}, SymbolId::HillTop, CHBLK));
        else
            out.push_back(Symbol({3, false, DC::Other, 32010}, SymbolId::HillTop, LANDF));
    }
}

// Areas and lines are drawn whatever their attributes, but a point needs CATVEG to be present; its
// value isn't looked at.
void Vegetation(const RenderFeature& f, std::vector<Instruction>& out)
{
    const ClassStyle style{3, false, DC::Other, 32030};
    if (IsArea(f)) {
        out.push_back(AreaPattern(style, Pattern::Trees, LANDF));
        out.push_back(Line(style, LineStyle::Dashed, 1, LANDF));
    } else if (IsLine(f)) {
        out.push_back(Line(style, LineStyle::Dashed, 1, LANDF));
    } else if (IsPoint(f) && HasAttr(f, CATVEG)) {
        out.push_back(Symbol(style, SymbolId::Tree, LANDF));
    }
}

void Tunnel(const RenderFeature& f, std::vector<Instruction>& out)
{
    const auto buried = AttrNumber(f, BURDEP);
    // Both parts matter: a missing BURDEP must not count as 0, and testing presence first keeps
    // the dereference valid. The comparison is exact, so a depth of 0.1 is drawn as buried, in the
    // full display only.
    const bool open = buried && *buried == 0.0; // lies open on the seabed
    if (IsArea(f)) {
        if (open) {
            const ClassStyle style{4, false, DC::Standard, 24010};
            out.push_back(AreaColour(style, DEPVS));
            out.push_back(Line(style, LineStyle::Dashed, 1, CHBLK));
        } else {
            out.push_back(Line({4, false, DC::Other, 32250}, LineStyle::Dashed, 1, CHGRD));
        }
    } else if (IsLine(f)) {
        if (open)
            out.push_back(Line({4, true, DC::Standard, 24010}, LineStyle::Dashed, 2, CHBLK));
        else
            out.push_back(Line({4, true, DC::Other, 32250}, LineStyle::Dashed, 1, CHGRD));
    }
}

// Belongs to the display base, so its style doesn't depend on any attribute. The fill comes first,
// then the pattern over it, then the edge. Lines and points draw nothing.
void Ice(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (!IsArea(f))
        return;
    const ClassStyle style{3, false, DC::DisplayBase, 12410};
    out.push_back(AreaColour(style, NODTA));
    out.push_back(AreaPattern(style, Pattern::Ice, CHGRD));
    out.push_back(Line(style, LineStyle::Dashed, 1, CHGRD));
}

// --- structures in the water ---

void MooringFacility(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    // Used for lines and points only; areas look the same for every category. The meaning of a
    // category depends on geometry: 6 selects the dashed line, but as a point it takes the default
    // and becomes a dolphin, as does a missing category.
    const std::int32_t category = AttrInt(f, CATMOR).value_or(0);
    if (IsArea(f)) {
        const ClassStyle style{6, false, DC::Standard, 12410};
        out.push_back(AreaColour(style, CHBRN));
        out.push_back(Line(style, LineStyle::Solid, 1, CHBLK));
    } else if (IsLine(f)) {
        if (category == 6) // chain or wire
            out.push_back(Line({6, true, DC::DisplayBase, 14010}, LineStyle::Dashed, 1, CHMGF));
        else
            out.push_back(Line({6, true, DC::DisplayBase, 12410}, LineStyle::Solid, 2, CSTLN));
    } else if (IsPoint(f)) {
        switch (category) {
        case 3: // bollard
            out.push_back(Symbol({6, true, DC::Other, 32440}, SymbolId::Pile, CHBLK));
            break;
        case 5: // post or pile
            out.push_back(Symbol({6, true, DC::Standard, 12410}, SymbolId::Pile, CHBLK));
            break;
        // The only mooring point with fills and a name. COLOUR gives one fill per entry, with
        // CHYLW when it is empty. The braces give the local variables their own scope; without
        // them the jump to `default` would cross their initialisation and not compile.
        case 7: { // mooring buoy
            const ClassStyle style{8, true, DC::Standard, 17010};
            Instruction in = Symbol(style, SymbolId::BuoyBarrel, CHBLK);
            for (std::int32_t c : AttrList(f, COLOUR))
                in.fills.push_back(MarkColour(c));
            if (in.fills.empty())
                in.fills = {CHYLW};
            out.push_back(std::move(in));
            Name(out, style, f, s, kMarkNamesGroup, false);
            break;
        }
        default: // dolphins
            out.push_back(Symbol({6, true, DC::Standard, 12410}, SymbolId::Dolphin, CHBLK));
            break;
        }
    }
}

void Platform(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    const ClassStyle style{5, true, DC::DisplayBase, 12210};
    if (IsArea(f)) {
        out.push_back(AreaColour(style, CHBRN));
        out.push_back(Line(style, LineStyle::Solid, 4, CSTLN));
    } else if (IsPoint(f)) {
        out.push_back(Symbol({5, true, DC::Standard, 12210}, SymbolId::Platform, CHBLK));
    }
    // Stands outside the geometry chain, so a platform stored as a line still gets its name
    // although nothing else is drawn. The name uses the display base style, while the point symbol
    // is queued in the standard category. It is centred for areas and set beside the symbol
    // otherwise.
    Name(out, style, f, s, kMarkNamesGroup, IsArea(f));
}

// The area form is in the display base and the point form in the standard display. Neither reads
// an attribute.
void Pylon(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (IsArea(f)) {
        const ClassStyle style{8, false, DC::DisplayBase, 12210};
        out.push_back(AreaColour(style, CHBRN));
        out.push_back(Line(style, LineStyle::Solid, 2, CSTLN));
    } else if (IsPoint(f)) {
        out.push_back(Symbol({8, true, DC::Standard, 12210}, SymbolId::PositionCircle, CHBLK));
    }
}

void Daymark(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (!IsPoint(f))
        return;
    const ClassStyle style{7, true, DC::Standard, 27025};
    SymbolId shape = SymbolId::DaymarkSquare;
    // Only 24 and 25 change the shape; every other code, or none, leaves the square.
    switch (AttrInt(f, TOPSHP).value_or(0)) {
    case 24: // triangle point up
        shape = SymbolId::DaymarkTriangle;
        break;
    case 25: // triangle point down
        shape = SymbolId::DaymarkTriangleDown;
        break;
    default:
        break;
    }
    // Shape comes from TOPSHP, colours from COLOUR and stripe direction from COLPAT. Fills and
    // stripes are set on the instruction before it is moved into `out`; afterwards `in` must not
    // be used. Without colours the mark is filled with CHWHT.
    Instruction in = Symbol(style, shape, CHBLK);
    for (std::int32_t c : AttrList(f, COLOUR))
        in.fills.push_back(MarkColour(c));
    if (in.fills.empty())
        in.fills = {CHWHT};
    in.verticalStripes = Contains(AttrList(f, COLPAT), 2);
    out.push_back(std::move(in));
    Name(out, style, f, s, kMarkNamesGroup, false);
}

// --- seabed and sea ---

// The chart abbreviations of the nature and qualities of the seabed ("fS.M").
std::u16string SeabedText(const RenderFeature& f)
{
    // Both tables are indexed directly by attribute code, so entries must keep their places; a new
    // code extends the table at the end. Place 0 is never read, because the loop accepts only
    // codes above 0.
    static const char16_t* const kNature[] = {u"",   u"M",  u"Cy", u"Si", u"S",  u"St", u"G",
                                              u"P",  u"Cb", u"R",  u"",   u"Lv", u"",   u"",
                                              u"Co", u"",   u"",   u"Sh", u"Bo"};
    static const char16_t* const kQuality[] = {u"",   u"f",  u"m", u"c",  u"bk", u"sy",
                                               u"so", u"sf", u"v", u"ca", u"h"};
    const std::vector<std::int32_t> natures = AttrList(f, NATSUR);
    const std::vector<std::int32_t> qualities = AttrList(f, NATQUA);
    std::u16string text;
    // Qualities and natures are paired by position, and the longer list sets the count so that its
    // tail isn't lost. NATQUA {1} with NATSUR {4, 1} gives "f" + "S" for the first pair and "M"
    // alone for the second: "fS.M".
    const std::size_t n = std::max(natures.size(), qualities.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::u16string part;
        // The range test guards the array access: codes come from chart data and may be zero,
        // negative or beyond the table. Such a code is left out and the other half of the pair is
        // still written.
        if (i < qualities.size() && qualities[i] > 0 &&
            qualities[i] < static_cast<std::int32_t>(std::size(kQuality)))
            part += kQuality[qualities[i]];
        if (i < natures.size() && natures[i] > 0 &&
            natures[i] < static_cast<std::int32_t>(std::size(kNature)))
            part += kNature[natures[i]];
        if (part.empty())
            continue;
        // Tests the text rather than the index, so a skipped first pair leaves no leading dot:
        // NATSUR {25, 1} gives "M".
        if (!text.empty())
            text += u".";
        text += part;
    }
    return text;
}

// Points carry only the text, lines a solid line with the text. Areas depend on WATLEV and NATSUR
// and may draw nothing.
void SeabedArea(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (IsPoint(f)) {
        AddText(out, {4, true, DC::Other, 34010}, s, SeabedText(f), kSeabedGroup, 0.0, 0.0, true);
        return;
    }
    if (IsLine(f)) {
        const ClassStyle style{4, true, DC::Other, 34010};
        out.push_back(Line(style, LineStyle::Solid, 1, CHGRD));
        AddText(out, style, s, SeabedText(f), kSeabedGroup, 0.0, 0.0, true);
        return;
    }
    if (!IsArea(f))
        return;
    // Only areas that cover and uncover or are awash are outlined; others give the seabed by soundings.
    const ClassStyle style{3, false, DC::Other, 34010};
    const std::int32_t waterLevel = AttrInt(f, WATLEV).value_or(0);
    const std::vector<std::int32_t> natures = AttrList(f, NATSUR);
    // These codes are the entries "R", "Lv" and "Co" in SeabedText. One of them anywhere in the
    // list is enough.
    const bool rock = Contains(natures, 9) || Contains(natures, 11) || Contains(natures, 14);
    // The ledge pattern replaces the text, so this case must be tried before the wider one below.
    // WATLEV 4 with NATSUR {9} gives pattern and edge; WATLEV 3 with {9} gives edge and "R";
    // WATLEV 4 with {4} gives edge and "S". Any other level draws nothing.
    if (waterLevel == 4 && rock) {
        out.push_back(AreaPattern(style, Pattern::RockLedge, CHGRD));
        out.push_back(Line(style, LineStyle::Dashed, 1, CHGRD));
    } else if ((waterLevel == 3 || waterLevel == 4) && !natures.empty()) {
        out.push_back(Line(style, LineStyle::Dashed, 1, CHGRD));
        AddText(out, style, s, SeabedText(f), kSeabedGroup, 0.0, 0.0, true);
    }
}

// The name is the whole drawing, so it is centred even for a point: there is no symbol to keep
// clear of. Lines draw nothing.
void SeaArea(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    if (IsArea(f) || IsPoint(f))
        Name(out, {3, false, DC::Standard, 21060}, f, s, kNamesGroup, true);
}

void SandWaves(const RenderFeature& f, std::vector<Instruction>& out)
{
    // The second field is false for areas and true otherwise, which lets one style serve all three
    // branches.
    const ClassStyle style{4, f.geometry != kGeoMetricsArea, DC::Standard, 24010};
    if (IsArea(f)) {
        out.push_back(AreaPattern(style, Pattern::SandWaves, CHGRD));
        out.push_back(Line(style, LineStyle::Dashed, 2, CHGRD));
    } else if (IsLine(f)) {
        // A line gets both the dashed stroke and the symbol, whereas an area shows the pattern in
        // place of a symbol.
        out.push_back(Line(style, LineStyle::Dashed, 2, CHGRD));
        out.push_back(Symbol(style, SymbolId::SandWave, CHGRD));
    } else if (IsPoint(f)) {
        out.push_back(Symbol(style, SymbolId::SandWave, CHGRD));
    }
}

// Water turbulence and kelp: a symbol, and for areas and lines a thin dashed edge.
void SeaSurfaceFeature(const RenderFeature& f, const ClassStyle& style, SymbolId symbol, ColourToken edge,
                       std::vector<Instruction>& out)
{
    // The edge is queued before the symbol. `edge` colours only the dashed line, so kelp has a
    // CHGRF edge with a CHGRD symbol.
    if (IsArea(f) || IsLine(f))
        out.push_back(Line(style, LineStyle::Dashed, 1, edge));
    if (IsArea(f) || IsLine(f) || IsPoint(f))
        out.push_back(Symbol(style, symbol, CHGRD));
}

void FishFarmOrHaven(const RenderFeature& f, const ClassStyle& area, const ClassStyle& point,
                     std::vector<Instruction>& out)
{
    if (IsArea(f)) {
        out.push_back(AreaPattern(area, Pattern::Fish, CHGRD));
        out.push_back(Line(area, LineStyle::Dashed, 1, CHGRD));
    } else if (IsLine(f)) {
        out.push_back(
            Line(point, LineStyle::Dashed, f.objl == MARCUL ? 2 : 1, f.objl == MARCUL ? CHGRF : CHGRD));
    } else if (IsPoint(f)) {
        out.push_back(Symbol(point, SymbolId::Fish, CHGRD));
    }
}

// --- services and navigation ---

void PointService(const RenderFeature& f, const ClassStyle& style, SymbolId symbol, ColourToken colour,
                  std::vector<Instruction>& out)
{
    // Classes that are drawn only as a single mark share this rule. Other geometries draw nothing
    // but are still reported as handled.
    if (IsPoint(f))
        out.push_back(Symbol(style, symbol, colour));
}

// Areas get a dashed boundary in addition to the symbol that points have. The text is set beside
// the symbol for both, as an area has its symbol too. Lines draw nothing.
void PilotBoarding(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    const ClassStyle style{6, !IsArea(f), DC::Standard, 28010};
    if (IsArea(f))
        out.push_back(Line(style, LineStyle::Dashed, 2, TRFCF));
    if (IsArea(f) || IsPoint(f)) {
        out.push_back(Symbol(style, SymbolId::PilotBoarding, CHMGD));
        const std::u16string name = rules::Name(f, s);
        // The check keeps a lone "Plt " off the chart when the feature has no name.
        if (!name.empty())
            AddText(out, style, s, u"Plt " + name, kMarkNamesGroup, 3.0, 0.0, false);
    }
}

// Shared by NAVLNE and RECTRC, which differ in style and in `arrow`. A line shows its bearing as
// text, with 45 written "045 deg"; an area can show it as an arrow, for RECTRC only. Without
// ORIENT just the dashed line remains.
void Track(const RenderFeature& f, const DisplaySettings& s, const ClassStyle& style, bool arrow,
           std::vector<Instruction>& out)
{
    const auto orient = AttrNumber(f, ORIENT);
    if (IsLine(f)) {
        out.push_back(Line(style, LineStyle::Dashed, 1, CHGRD));
        if (orient)
            AddText(out, style, s, FormatNumber("%03.0f deg", *orient), kClearanceGroup, 0.0, -2.5, true);
    } else if (IsArea(f)) {
        // The callers pass a style meant for lines, so its second field is turned to false for the
        // boundary; the arrow below keeps the style as passed.
        out.push_back(Line({style.displayPriority, false, style.category, style.viewingGroup},
                           LineStyle::Dashed, 1, CHGRD));
        if (arrow && orient)
            out.push_back(Symbol(style, SymbolId::TrafficArrow, CHGRD, *orient));
    }
}

void MagneticFeature(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    const ClassStyle style{4, true, DC::Other, 31080};
    // A MAGVAR line is solid and 2 wide, a LOCMAG line dashed and 1 wide. Among areas only LOCMAG
    // gets an outline, so a MAGVAR area shows just the symbol.
    if (IsLine(f))
        out.push_back(Line(style, f.objl == MAGVAR ? LineStyle::Solid : LineStyle::Dashed,
                           f.objl == MAGVAR ? 2 : 1, CHMGF));
    else if (IsArea(f) && f.objl == LOCMAG)
        out.push_back(Line({4, false, DC::Other, 31080}, LineStyle::Dashed, 1, CHGRD));
    // Appended for every geometry, unlike the line and the text around it.
    out.push_back(Symbol(style, SymbolId::MagneticVariation, CHMGF));
    // The value is written only for MAGVAR lines and points; a stored 0 is shown as "varn 0.0",
    // and without VALMAG the symbol stands alone.
    if (f.objl == MAGVAR && !IsArea(f))
        if (const auto variation = AttrNumber(f, VALMAG))
            AddText(out, style, s, FormatNumber("varn %.1f", *variation), kMagneticGroup, 3.0, 0.0, false);
}

void NavigationalSystem(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (!IsArea(f))
        return;
    const ClassStyle style{4, false, DC::Standard, 27040};
    const std::int32_t system = AttrInt(f, MARSYS).value_or(0);
    // Both conditions are needed for CHYLW: MARSYS 1 without ORIENT gives CHGRD, as does any other
    // system with it. The arrow below depends on ORIENT alone.
    out.push_back(Line(style, LineStyle::Dashed, 1, system == 1 && HasAttr(f, ORIENT) ? CHYLW : CHGRD));
    if (const auto orient = AttrNumber(f, ORIENT))
        out.push_back(Symbol(style, SymbolId::TrafficArrow, CHGRD, *orient));
}

void UnsurveyedArea(const RenderFeature& f, std::vector<Instruction>& out)
{
    if (!IsArea(f))
        return;
    // Priority 0 is the lowest used by the rules here. Fill, hatch and edge are queued in that
    // order, so the hatch lies over the fill.
    const ClassStyle style{0, false, DC::Standard, 11050};
    out.push_back(AreaColour(style, NODTA));
    out.push_back(AreaPattern(style, Pattern::NoDataHatch, CHGRD));
    out.push_back(Line(style, LineStyle::Solid, 2, CHGRD));
}

} // namespace

// Dispatches on the class code: each case passes on only what its rule needs and returns true, and
// classes without a case go to the table. True means that the class has a rule, not that something
// was appended. A case here takes precedence, so a kRows entry for the same class would never be
// used.
bool SymboliseFurtherClass(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    switch (f.objl) {
    case ADMARE:
    case CONZNE:
    case EXEZNE:
    case TESARE:
        Limit(f, out);
        return true;
    case CBLARE:
        MarkedArea(f, {3, false, DC::Standard, 26230}, {4, true, DC::Standard, 26230}, LineStyle::Dashed, 2,
                   CHMGD, SymbolId::CableMark, out);
        return true;
    case PIPARE:
        PipelineArea(f, out);
        return true;
    case DMPGRD:
        DumpingGround(f, out);
        return true;
    case MIPARE:
        MarkedArea(f, {4, false, DC::Standard, 26040}, {4, true, DC::Standard, 26040}, LineStyle::Dashed, 2,
                   CHMGD, SymbolId::CautionMark, out);
        return true;
    case CBLSUB:
        SubmarineCable(f, out);
        return true;
    case CBLOHD:
        OverheadCable(f, s, out);
        return true;
    case PIPSOL:
        SubmarinePipeline(f, out);
        return true;
    case BRIDGE:
        Bridge(f, s, out);
        return true;
    case BUISGL:
        SingleBuilding(f, s, out);
        return true;
    case LNDMRK:
        Landmark(f, s, out);
        return true;
    case SILTNK:
        SiloOrTank(f, s, out);
        return true;
    case AIRARE:
        Airfield(f, out);
        return true;
    case RUNWAY:
        Runway(f, out);
        return true;
    case DYKCON:
        Dyke(f, out);
        return true;
    case FNCLNE:
        Fence(f, out);
        return true;
    case LNDELV:
        LandElevation(f, s, out);
        return true;
    case LNDRGN:
        LandRegion(f, s, out);
        return true;
    // The two classes share a rule that tells them apart by f.objl, so the feature is passed on
    // unchanged.
    case LAKARE:
    case RIVERS:
        InlandWater(f, out);
        return true;
    case SLOGRD:
        SlopingGround(f, out);
        return true;
    case SLOTOP:
        SlopeTopline(f, out);
        return true;
    case VEGATN:
        Vegetation(f, out);
        return true;
    case TUNNEL:
        Tunnel(f, out);
        return true;
    case ICEARE:
        Ice(f, out);
        return true;
    case MORFAC:
        MooringFacility(f, s, out);
        return true;
    case OFSPLF:
        Platform(f, s, out);
        return true;
    case PYLONS:
        Pylon(f, out);
        return true;
    case PILPNT:
        PointService(f, {5, true, DC::Standard, 12410}, SymbolId::Pile, CHBLK, out);
        return true;
    case DAYMAR:
        Daymark(f, s, out);
        return true;
    // The explicit case matters: without it the class would reach the table, which has no row for
    // it and would answer false, as for an unknown class.
    case TOPMAR: // drawn with the buoy or beacon that carries it
        return true;
    case SBDARE:
        SeabedArea(f, s, out);
        return true;
    case SEAARE:
        SeaArea(f, s, out);
        return true;
    case SNDWAV:
        SandWaves(f, out);
        return true;
    case WATTUR:
        // Priority and second field depend on geometry: a point gets {3, true}, a line {4, true}
        // and an area {4, false}.
        SeaSurfaceFeature(f, {IsPoint(f) ? 3 : 4, !IsArea(f), DC::Other, 33040}, SymbolId::WaterTurbulence,
                          CHGRD, out);
        return true;
    case WEDKLP:
        SeaSurfaceFeature(f, {3, true, DC::Other, 34020}, SymbolId::Kelp, CHGRF, out);
        return true;
    case MARCUL:
        FishFarmOrHaven(f, {3, false, DC::Standard, 26210}, {4, true, DC::Standard, 26210}, out);
        return true;
    case FSHFAC:
        FishFarmOrHaven(f, {4, false, DC::Other, 34040}, {4, true, DC::Other, 34040}, out);
        return true;
    case FOGSIG:
        PointService(f, {6, true, DC::Standard, 27080}, SymbolId::FogSignal, CHMGD, out);
        return true;
    case RDOSTA:
        PointService(f, {4, true, DC::Other, 38010}, SymbolId::RadioStation, CHMGD, out);
        return true;
    case RTPBCN:
        PointService(f, {6, true, DC::Standard, 27210}, SymbolId::RadarBeacon, CHMGD, out);
        return true;
    case CGUSTA:
        PointService(f, {7, true, DC::Other, 38030}, SymbolId::CoastGuard, CHBLK, out);
        return true;
    case PILBOP:
        PilotBoarding(f, s, out);
        return true;
    case NAVLNE:
        Track(f, s, {4, true, DC::Standard, 25010}, false, out);
        return true;
    case RECTRC:
        Track(f, s, {6, true, DC::Standard, 25020}, true, out);
        return true;
    case LOCMAG:
    case MAGVAR:
        MagneticFeature(f, s, out);
        return true;
    case M_NSYS:
        NavigationalSystem(f, out);
        return true;
    case M_NPUB:
        PointService(f, {4, true, DC::Other, 31020}, SymbolId::Information, CHMGD, out);
        return true;
    case UNSARE:
        UnsurveyedArea(f, out);
        return true;
    default:
        // The table's answer becomes the final one, so false comes back only for a class that has
        // neither a case here nor a row there.
        return SymboliseByTable(f, s, out);
    }
}

} // namespace present
