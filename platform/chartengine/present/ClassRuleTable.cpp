// The plain rules. Priorities, categories, viewing groups and colours follow the S-52 look-up tables.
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

// Marks rows that leave the interior unfilled. SymboliseByTable compares against it before calling
// AreaColour, so -1 is never passed on as a colour; no real ColourToken may take that value. Line
// and point rows carry it as well, since they have nothing to fill.
constexpr auto kNoFill = static_cast<ColourToken>(-1);

// The one attribute-dependent part a row may ask for. The rest of a row is fixed, apart from buoy
// colours and the name, so a class that needs two such parts or a choice between styles belongs in
// a function rather than in the table.
enum class Extra {
    None,
    Clearance,   // "clr 12.5" from VERCLR
    Swept,       // "swept to 8.2" from DRVAL1
    Orientation, // "045 deg" from ORIENT
    Arrow,       // a direction arrow along ORIENT
};

// One look-up rule, keyed by class and geometry together. kRows fills the fields by position, so a
// reordered or inserted field must be matched in every row. Parts that a row doesn't draw still
// need a value: with width 0 the line style and colour are ignored, and with SymbolId::None the
// symbol colour is.
struct Row {
    std::int32_t objl;
    std::int32_t geometry;
    // Shared by everything the row appends, so fill, line, symbol, name and extra carry the same
    // priority, category and viewing group. A class that needs different groups for its parts
    // can't be expressed as one row.
    ClassStyle style;
    ColourToken fill;
    LineStyle lineStyle;
    std::int32_t lineWidth; // 0: no line
    ColourToken lineColour;
    // BuoySuper is treated specially in SymboliseByTable, where it also gets fills from the COLOUR
    // attribute. Other symbols use only symbolColour.
    SymbolId symbol;
    ColourToken symbolColour;
    std::int32_t nameGroup; // text group of the name; 0: no name
    Extra extra;
};

// Short names that keep each table row on one line. P is also used in SymboliseByTable to decide
// where a name is placed.
constexpr std::int32_t A = kGeoMetricsArea;
constexpr std::int32_t L = kGeoMetricsLine;
constexpr std::int32_t P = kGeoMetricsNode;
constexpr LineStyle Solid = LineStyle::Solid;
constexpr LineStyle Dash = LineStyle::Dashed;
using S = SymbolId;

// clang-format off
const Row kRows[] = {
    // harbour works and structures
    {CAUSWY, A, {5, false, DC::Standard, 22010},    CHBRN,  Solid, 1, CSTLN, S::None, CHBLK, 0, Extra::None},
    {CAUSWY, L, {5, true, DC::Standard, 22010},     kNoFill, Solid, 3, LANDF, S::None, CHBLK, 0, Extra::None},
    {DAMCON, A, {3, false, DC::Standard, 22010},    CHBRN,  Solid, 1, LANDF, S::None, CHBLK, 0, Extra::None},
    {DAMCON, L, {6, true, DC::Standard, 22010},     kNoFill, Solid, 4, LANDF, S::None, CHBLK, 0, Extra::None},
    {GATCON, A, {8, false, DC::DisplayBase, 12410}, CHBRN,  Solid, 2, CSTLN, S::None, CHBLK, 0, Extra::None},
    {GATCON, L, {8, true, DC::DisplayBase, 12410},  kNoFill, Solid, 2, CSTLN, S::None, CHBLK, 0, Extra::None},
    {GATCON, P, {8, true, DC::Standard, 22010},     kNoFill, Solid, 0, CHBLK, S::Building, CHBLK, 0, Extra::None},
    {PONTON, A, {5, false, DC::DisplayBase, 12410}, CHBRN,  Solid, 2, CSTLN, S::None, CHBLK, 0, Extra::None},
    {PONTON, L, {5, true, DC::DisplayBase, 12410},  kNoFill, Solid, 2, CSTLN, S::None, CHBLK, 0, Extra::None},
    {FLODOC, A, {5, false, DC::DisplayBase, 12410}, CHBRN,  Solid, 2, CSTLN, S::None, CHBLK, 0, Extra::None},
    {FLODOC, L, {5, true, DC::DisplayBase, 12410},  kNoFill, Solid, 3, CSTLN, S::None, CHBLK, 0, Extra::None},
    {HULKES, A, {5, false, DC::DisplayBase, 12410}, CHBRN,  Solid, 2, CSTLN, S::None, CHBLK, 0, Extra::None},
    {HULKES, P, {5, true, DC::Standard, 12410},     kNoFill, Solid, 0, CHBLK, S::WreckHull, CHBLK, 0, Extra::None},
    {DRYDOC, A, {4, false, DC::Other, 32440},       LANDA,  Solid, 1, CSTLN, S::None, CHBLK, 0, Extra::None},
    {CRANES, A, {4, false, DC::Other, 32440},       CHBRN,  Solid, 1, LANDF, S::None, CHBLK, 0, Extra::None},
    {CRANES, P, {4, true, DC::Other, 32440},        kNoFill, Solid, 0, CHBLK, S::Mast, LANDF, 0, Extra::None},
    {FORSTC, A, {4, false, DC::Other, 32220},       CHBRN,  Solid, 1, LANDF, S::None, CHBLK, 0, Extra::None},
    {FORSTC, L, {4, true, DC::Other, 32220},        kNoFill, Solid, 3, LANDF, S::None, CHBLK, 0, Extra::None},
    {FORSTC, P, {4, true, DC::Other, 32220},        kNoFill, Solid, 0, CHBLK, S::Building, LANDF, 0, Extra::None},
    {SMCFAC, A, {4, false, DC::Other, 38210},       CHBRN,  Solid, 1, LANDF, S::Information, CHMGD, 0, Extra::None},
    {SMCFAC, P, {4, true, DC::Other, 38210},        kNoFill, Solid, 0, CHBLK, S::Information, CHMGD, 0, Extra::None},
    {HRBFAC, A, {4, false, DC::Other, 32410},       kNoFill, Solid, 0, CHBLK, S::Information, CHMGD, 0, Extra::None},
    {HRBFAC, P, {4, true, DC::Other, 32410},        kNoFill, Solid, 0, CHBLK, S::Information, CHMGD, 0, Extra::None},
    {CHKPNT, A, {4, false, DC::Other, 32410},       kNoFill, Solid, 0, CHBLK, S::PositionDot, CHBLK, 0, Extra::None},
    {GRIDRN, A, {5, false, DC::Other, 32460},       kNoFill, Dash, 1, CHGRD, S::None, CHBLK, 0, Extra::None},
    {BERTHS, A, {3, false, DC::Other, 32440},       kNoFill, Solid, 0, CHBLK, S::None, CHBLK, 29, Extra::None},
    {BERTHS, L, {5, true, DC::Other, 32440},        kNoFill, Solid, 3, CHGRD, S::None, CHBLK, 29, Extra::None},
    {BERTHS, P, {3, true, DC::Other, 32440},        kNoFill, Solid, 0, CHBLK, S::None, CHBLK, 29, Extra::None},
    {CONVYR, A, {8, false, DC::DisplayBase, 12210}, kNoFill, Solid, 3, CHGRD, S::None, CHBLK, 0, Extra::Clearance},
    {CONVYR, L, {8, true, DC::DisplayBase, 12210},  kNoFill, Dash, 4, CHGRD, S::None, CHBLK, 0, Extra::Clearance},
    {PIPOHD, L, {8, true, DC::DisplayBase, 12210},  kNoFill, Solid, 3, CHGRD, S::None, CHBLK, 0, Extra::Clearance},
    // water
    {CANALS, A, {2, false, DC::DisplayBase, 12420}, DEPVS,  Solid, 1, CHBLK, S::None, CHBLK, 0, Extra::None},
    {CANALS, L, {2, true, DC::DisplayBase, 12420},  kNoFill, Solid, 1, CHBLK, S::None, CHBLK, 0, Extra::None},
    {DOCARE, A, {2, false, DC::DisplayBase, 12420}, DEPVS,  Solid, 1, CHBLK, S::None, CHBLK, 26, Extra::None},
    {LOKBSN, A, {2, false, DC::DisplayBase, 12420}, DEPVS,  Solid, 1, CHBLK, S::None, CHBLK, 0, Extra::None},
    {RAPIDS, A, {3, false, DC::Other, 32050},       CHGRD,  Solid, 0, CHBLK, S::None, CHBLK, 0, Extra::None},
    {RAPIDS, L, {3, true, DC::Other, 32050},        kNoFill, Solid, 3, CHGRD, S::None, CHBLK, 0, Extra::None},
    {WATFAL, L, {3, true, DC::Other, 32050},        kNoFill, Solid, 3, CHGRF, S::None, CHBLK, 0, Extra::None},
    // land transport
    {ROADWY, A, {4, false, DC::Other, 32250},       LANDA,  Solid, 1, LANDF, S::None, CHBLK, 0, Extra::None},
    {ROADWY, L, {4, true, DC::Other, 32250},        kNoFill, Solid, 2, LANDF, S::None, CHBLK, 0, Extra::None},
    {RAILWY, L, {4, true, DC::Other, 32250},        kNoFill, Solid, 2, LANDF, S::None, CHBLK, 0, Extra::None},
    {PRDARE, A, {4, false, DC::Other, 32270},       kNoFill, Dash, 1, LANDF, S::None, CHBLK, 0, Extra::None},
    // anchorages, regulated areas and routes
    {ACHARE, A, {3, false, DC::Standard, 26220},    kNoFill, Dash, 2, CHMGF, S::Anchor, CHMGF, 26, Extra::None},
    {ACHARE, P, {6, true, DC::Standard, 26220},     kNoFill, Solid, 0, CHBLK, S::Anchor, CHMGF, 26, Extra::None},
    {ACHBRT, A, {5, false, DC::Standard, 26220},    kNoFill, Dash, 2, CHMGF, S::Anchor, CHMGF, 29, Extra::None},
    {ACHBRT, P, {5, true, DC::Standard, 26220},     kNoFill, Solid, 0, CHBLK, S::Anchor, CHMGF, 29, Extra::None},
    {CTSARE, A, {3, false, DC::Standard, 26250},    kNoFill, Dash, 1, CHMGF, S::Information, CHMGD, 0, Extra::None},
    {CTSARE, P, {4, true, DC::Standard, 26250},     kNoFill, Solid, 0, CHBLK, S::Information, CHMGD, 0, Extra::None},
    {OSPARE, A, {4, false, DC::Standard, 26040},    kNoFill, Dash, 2, CHMGD, S::CautionMark, CHMGD, 0, Extra::None},
    {SPLARE, A, {4, false, DC::Standard, 26040},    kNoFill, Dash, 1, CHMGD, S::CautionMark, CHMGD, 0, Extra::None},
    {SPLARE, P, {4, true, DC::Standard, 26040},     kNoFill, Solid, 0, CHBLK, S::Information, CHMGD, 0, Extra::None},
    {SUBTLN, A, {4, false, DC::Standard, 26040},    kNoFill, Dash, 1, CHMGD, S::CautionMark, CHMGD, 0, Extra::None},
    {FERYRT, A, {3, false, DC::Standard, 26040},    kNoFill, Dash, 2, CHMGD, S::Information, CHMGD, 0, Extra::None},
    {FERYRT, L, {4, true, DC::Standard, 25030},     kNoFill, Dash, 1, CHMGD, S::None, CHBLK, 0, Extra::None},
    {FRPARE, A, {2, false, DC::Other, 36020},       kNoFill, Dash, 2, CHGRF, S::None, CHBLK, 0, Extra::None},
    {HRBARE, A, {2, false, DC::Other, 36020},       kNoFill, Dash, 2, CHGRD, S::None, CHBLK, 26, Extra::None},
    {SWPARE, A, {4, false, DC::Standard, 23030},    kNoFill, Dash, 1, CHGRD, S::None, CHBLK, 0, Extra::Swept},
    {RADRNG, A, {3, false, DC::Standard, 25040},    kNoFill, Dash, 1, TRFCF, S::None, CHBLK, 0, Extra::None},
    {RADLNE, L, {6, true, DC::Standard, 25040},     kNoFill, Dash, 2, TRFCD, S::None, CHBLK, 0, Extra::Orientation},
    {PRCARE, A, {4, false, DC::Standard, 25010},    kNoFill, Dash, 2, TRFCD, S::CautionMark, TRFCD, 0, Extra::None},
    {PRCARE, P, {5, true, DC::Standard, 25010},     kNoFill, Solid, 0, CHBLK, S::CautionMark, TRFCD, 0, Extra::None},
    {ISTZNE, A, {5, false, DC::Standard, 25010},    kNoFill, Dash, 1, TRFCD, S::None, CHBLK, 0, Extra::None},
    {TSSBND, L, {7, true, DC::Standard, 25010},     kNoFill, Dash, 2, TRFCD, S::None, CHBLK, 0, Extra::None},
    {TSSRON, A, {6, false, DC::Standard, 25010},    kNoFill, Solid, 0, CHBLK, S::PositionCircle, TRFCD, 0, Extra::None},
    {TWRTPT, A, {4, false, DC::Standard, 25010},    kNoFill, Dash, 2, TRFCD, S::None, CHBLK, 0, Extra::Arrow},
    // marks
    {BOYINB, P, {8, true, DC::Standard, 17010},     kNoFill, Solid, 0, CHBLK, S::BuoySuper, CHBLK, 21, Extra::None},
    // not drawn: current arrows are for the tidal overlays
    {CURENT, P, {0, false, DC::Other, 0},           kNoFill, Solid, 0, CHBLK, S::None, CHBLK, 0, Extra::None},
};
// clang-format on

void AddExtra(const RenderFeature& f, const DisplaySettings& s, const Row& row, std::vector<Instruction>& out)
{
    // Each case tests whether the attribute is present, not whether it is non-zero: a missing
    // attribute adds nothing, while a stored 0 still counts. There is no default case, so a new
    // Extra value needs its own case here or it draws nothing.
    switch (row.extra) {
    case Extra::None:
        break;
    case Extra::Clearance:
        // VERCLR 12.5 gives "clr 12.5" and VERCLR 0 gives "clr 0.0". The text is centred and
        // shifted by -2.5, which keeps it off the line itself.
        if (const auto clearance = AttrNumber(f, VERCLR))
            AddText(out, row.style, s, FormatNumber("clr %.1f", *clearance), 11, 0.0, -2.5, true);
        break;
    case Extra::Swept:
        // The centred text has no offset, so it takes the same position as a centred name would.
        // The SWPARE row that uses it has neither a name nor a symbol to collide with.
        if (const auto depth = AttrNumber(f, DRVAL1))
            AddText(out, row.style, s, FormatNumber("swept to %.1f", *depth), 27, 0.0, 0.0, true);
        break;
    case Extra::Orientation:
        // The format pads to three digits without decimals, so 45 is written "045 deg" and 7.6
        // becomes "008 deg".
        if (const auto orient = AttrNumber(f, ORIENT))
            AddText(out, row.style, s, FormatNumber("%03.0f deg", *orient), 11, 0.0, -2.5, true);
        break;
    case Extra::Arrow:
        // The arrow brings its own colour, TRFCD, and takes nothing from the row's symbol fields.
        // TWRTPT can therefore leave its symbol at None and still get an arrow; without ORIENT
        // only its dashed boundary is drawn.
        if (const auto orient = AttrNumber(f, ORIENT))
            out.push_back(Symbol(row.style, SymbolId::TrafficArrow, TRFCD, *orient));
        break;
    }
}

} // namespace

// Scans kRows from the top and applies the first row that matches both class and geometry.
// Instructions are appended in a fixed order: fill, line, symbol, name, extra. Earlier contents of
// `out` are left alone. A second row with the same class and geometry would never be reached.
bool SymboliseByTable(const RenderFeature& f, const DisplaySettings& s, std::vector<Instruction>& out)
{
    // Records that the class was found, apart from whether anything was drawn. The CURENT point
    // row shows the difference: it has no fill, width 0, no symbol, no name and no extra, so
    // nothing is appended, yet the answer is true.
    bool known = false;
    for (const Row& row : kRows) {
        // The scan goes on past other classes instead of stopping at the end of a group, so rows
        // of one class need not be adjacent.
        if (row.objl != f.objl)
            continue;
        known = true;
        // Has to come after `known` is set. A BOYINB area finds only the point row, skips it here
        // and still returns true.
        if (row.geometry != f.geometry)
            continue;
        // A CAUSWY area gets a CHBRN fill and then a CSTLN line of width 1; a CAUSWY line skips
        // the fill and gets only a LANDF line of width 3.
        if (row.fill != kNoFill)
            out.push_back(AreaColour(row.style, row.fill));
        if (row.lineWidth > 0)
            out.push_back(Line(row.style, row.lineStyle, row.lineWidth, row.lineColour));
        if (row.symbol != SymbolId::None) {
            Instruction in = Symbol(row.style, row.symbol, row.symbolColour);
            // The colours of this mark come from the feature: one fill per COLOUR entry, in the
            // order of the list. An absent or empty list falls back to a single CHYLW, so the mark
            // is never queued without a fill.
            if (row.symbol == SymbolId::BuoySuper) {
                for (std::int32_t c : AttrList(f, COLOUR))
                    in.fills.push_back(MarkColour(c));
                if (in.fills.empty())
                    in.fills = {CHYLW};
            }
            out.push_back(std::move(in));
        }
        // Point names start 3.0 to the side, uncentred, to clear the mark. Line and area names are
        // centred, and move by 4.0 when a symbol holds the centre. An ACHARE area with its anchor
        // gets (0.0, 4.0), a DOCARE area without a symbol (0.0, 0.0), and an ACHARE point (3.0,
        // 0.0).
        if (row.nameGroup > 0)
            AddText(out, row.style, s, Name(f, s), row.nameGroup, row.geometry == P ? 3.0 : 0.0,
                    row.symbol != SymbolId::None && row.geometry != P ? 4.0 : 0.0, row.geometry != P);
        AddExtra(f, s, row, out);
        // One row describes the whole feature, so the scan ends at the first full match.
        break;
    }
    return known;
}

} // namespace present
