// Restricted and anchorage areas, shoreline constructions, quality of position, data coverage and
// overscale, topmarks, and new objects drawn by their own instructions.
#include "engine/present/ConditionalProcedures.h"

#include "engine/import/S57Dictionary.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"

#include <QString>

namespace present::procedures {

using namespace s57;

namespace {

// Restriction and category values that make an area one to take care in, or one that informs.
constexpr std::initializer_list<std::int32_t> kCautionRestrictions = {13, 16, 17, 23, 24, 25, 26, 27};
constexpr std::initializer_list<std::int32_t> kInformationRestrictions = {9,  10, 11, 12, 15,
                                                                          18, 19, 20, 21, 22};
constexpr std::initializer_list<std::int32_t> kCautionCategories = {1, 8, 9, 12, 14, 18, 19, 21, 24, 25, 26};
constexpr std::initializer_list<std::int32_t> kInformationCategories = {4, 5, 6, 7, 10, 20, 22, 23};

// The symbol of a kind of restriction ("ENTRES"): with further cautions, further information, or alone.
std::string RestrictionOfKind(const char* kind, bool caution, const std::vector<std::int32_t>& restrictions,
                              const std::vector<std::int32_t>& categories)
{
    if (caution || AnyOf(restrictions, kCautionRestrictions) || AnyOf(categories, kCautionCategories))
        return std::string(kind) + "61";
    if (AnyOf(restrictions, kInformationRestrictions) || AnyOf(categories, kInformationCategories))
        return std::string(kind) + "71";
    return std::string(kind) + "51";
}

struct AreaRestriction {
    std::string symbol;
    std::string line = "CTYARE51";
};

// The strongest restriction of RESTRN and CATREA, with further cautions or information: its symbol and the
// line style of its boundary.
AreaRestriction Restriction(const std::vector<std::int32_t>& restrictions,
                            const std::vector<std::int32_t>& categories)
{
    AreaRestriction r;
    if (AnyOf(restrictions, {7, 8, 14})) { // entry prohibited or restricted, area to be avoided
        r.symbol =
            RestrictionOfKind("ENTRES", AnyOf(restrictions, {1, 2, 3, 4, 5, 6}), restrictions, categories);
        r.line = "ENTRES51";
    } else if (AnyOf(restrictions, {1, 2})) { // anchoring
        r.symbol = RestrictionOfKind("ACHRES", AnyOf(restrictions, {3, 4, 5, 6}), restrictions, categories);
        r.line = "ACHRES51";
    } else if (AnyOf(restrictions, {3, 4, 5, 6})) { // fishing or trawling
        r.symbol = RestrictionOfKind("FSHRES", false, restrictions, categories);
        r.line = "FSHRES51";
    } else if (!restrictions.empty()) {
        r.symbol = AnyOf(restrictions, kCautionRestrictions)       ? "CTYARE51"
                   : AnyOf(restrictions, kInformationRestrictions) ? "INFARE51"
                                                                   : "RSRDEF51";
    } else if (AnyOf(categories, kCautionCategories)) {
        r.symbol = AnyOf(categories, kInformationCategories) ? "CTYARE71" : "CTYARE51";
    } else {
        r.symbol = AnyOf(categories, kInformationCategories) ? "INFARE51" : "RSRDEF51";
    }
    return r;
}

// A point gets only the low-accuracy mark, any other non-line, non-area feature nothing: true for both.
bool PointOrOther(const RenderFeature& f, Steps& out)
{
    if (f.geometry == kGeoMetricsNode) {
        if (LowAccuracy(f))
            Draw(out, "SY(LOWACC01)");
        return true;
    }
    return f.geometry != kGeoMetricsLine && f.geometry != kGeoMetricsArea;
}

} // namespace

// Restricted areas: the restriction's symbol and boundary, or dashed magenta where boundaries are plain.
// Anchorage areas: the symbol of their restrictions, and their boundary where the row draws none.
void RestrictedArea(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (f.geometry != kGeoMetricsArea)
        return;
    if (f.objl == ACHARE) {
        Restrictions(call, out);
        if (!RowDrawsBoundary(call.row))
            Draw(out, PlainBoundaries(call) ? "LS(DASH,2,CHMGF)" : "LC(ACHARE51)");
        return;
    }
    const AreaRestriction r = Restriction(AttrList(f, RESTRN), AttrList(f, CATREA));
    Draw(out, "SY(" + r.symbol + ")");
    Draw(out, PlainBoundaries(call) ? "LS(DASH,2,CHMGD)" : "LC(" + r.line + ")");
}

// Shoreline constructions: the low-accuracy mark, else a line by condition, kind and water level.
void ShorelineConstruction(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (PointOrOther(f, out))
        return;
    const auto condition = AttrInt(f, CONDTN).value_or(0);
    const auto level = AttrInt(f, WATLEV).value_or(0);
    if (LowAccuracy(f))
        Draw(out, "LC(LOWACC01)");
    else if (condition == 1 || condition == 2) // under construction, ruined
        Draw(out, "LS(DASH,1,CSTLN)");
    else if (AnyOf(AttrList(f, CATSLC), {6, 15, 16})) // wharves and quays
        Draw(out, "LS(SOLD,4,CSTLN)");
    else if (level == 3 || level == 4) // always under water, covers and uncovers
        Draw(out, "LS(DASH,2,CSTLN)");
    else
        Draw(out, "LS(SOLD,2,CSTLN)");
}

// Coastlines and land edges: the low-accuracy line, else the coastline (radar conspicuous ones wider).
// Points: the low-accuracy mark.
void PositionQuality(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (PointOrOther(f, out))
        return;
    if (LowAccuracy(f))
        Draw(out, "LC(LOWACC21)");
    else if (f.objl == COALNE && AttrInt(f, CONRAD).value_or(0) == 1)
        Draw(out, "LS(SOLD,3,CHMGF);LS(SOLD,1,CSTLN)");
    else
        Draw(out, "LS(SOLD,1,CSTLN)");
}

// Coverage: the limit of the data, the no-data ground, and the overscale pattern over data shown at a
// larger scale than it was compiled for where finer data shares the picture: a cell beside a finer cell,
// or a compilation-scale area within its cell. A cell alone zoomed in carries no pattern (the scale panel
// tells the overscale).
void DataCoverage(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (f.geometry != kGeoMetricsArea)
        return;
    std::uint32_t compiled = call.context.compilationScale;
    if (f.objl == M_COVR) {
        if (AttrInt(f, CATCOV).value_or(1) == 2) {
            Draw(out, "AC(NODTA);AP(NODATA03)");
            return;
        }
        Instruction coverage;
        coverage.op = Op::Coverage; // the picture record's coverage, not painted
        ProcedureStep step;
        step.ready = coverage;
        out.push_back(std::move(step));
        Draw(out, "LC(HODATA01)");
        const std::uint32_t finest = call.context.finestCompilationScale;
        if (finest == 0 || finest >= compiled)
            return;
    } else if (f.objl == M_CSCL) {
        if (const auto scale = AttrNumber(f, CSCALE); scale && *scale > 0.0)
            compiled = static_cast<std::uint32_t>(*scale);
    } else {
        return;
    }
    const std::uint32_t shown = call.context.displayScale;
    if (shown > 0 && compiled > 0 && shown < compiled)
        DrawAs(out, "AP(OVERSC01)", 3, DisplayCategory::DisplayBase, call.row.viewingGroup, false);
}

// Topmarks by their shape, drawn for a floating mark or for a fixed one; the default marks for shapes
// without a symbol, and the question mark when the shape is not given.
void Topmark(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (f.geometry != kGeoMetricsNode)
        return;
    const auto shape = AttrInt(f, TOPSHP);
    if (!shape) {
        Draw(out, "SY(QUESMRK1)");
        return;
    }
    // TOPSHP 1..33.
    static const char* const kFloating[] = {
        "TOPMAR02", "TOPMAR04", "TOPMAR10", "TOPMAR12", "TOPMAR13", "TOPMAR14", "TOPMAR65",
        "TOPMAR17", "TOPMAR16", "TOPMAR08", "TOPMAR07", "TOPMAR14", "TOPMAR05", "TOPMAR06",
        "TMARDEF2", "TMARDEF2", "TMARDEF2", "TOPMAR10", "TOPMAR13", "TOPMAR14", "TOPMAR13",
        "TOPMAR14", "TOPMAR14", "TOPMAR02", "TOPMAR04", "TOPMAR10", "TOPMAR17", "TOPMAR18",
        "TOPMAR02", "TOPMAR17", "TOPMAR14", "TOPMAR10", "TMARDEF2"};
    static const char* const kFixed[] = {
        "TOPMAR22", "TOPMAR24", "TOPMAR30", "TOPMAR32", "TOPMAR33", "TOPMAR34", "TOPMAR85",
        "TOPMAR86", "TOPMAR36", "TOPMAR28", "TOPMAR27", "TOPMAR14", "TOPMAR25", "TOPMAR26",
        "TOPMAR88", "TOPMAR87", "TMARDEF1", "TOPMAR30", "TOPMAR33", "TOPMAR34", "TOPMAR33",
        "TOPMAR34", "TOPMAR34", "TOPMAR22", "TOPMAR24", "TOPMAR30", "TOPMAR86", "TOPMAR89",
        "TOPMAR22", "TOPMAR86", "TOPMAR14", "TOPMAR30", "TMARDEF1"};
    static_assert(std::size(kFloating) == 33 && std::size(kFixed) == 33);
    const bool floating = call.context.onFloatingStructure;
    const char* symbol = floating ? "TMARDEF2" : "TMARDEF1";
    if (*shape >= 1 && *shape <= 33)
        symbol = (floating ? kFloating : kFixed)[*shape - 1];
    Draw(out, "SY(" + std::string(symbol) + ")");
}

// A new object class: the instructions its SYMINS attribute carries, else the new-object marks.
void SymbolInstructions(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    const ce::S57AttributeInfo* symins = ce::S57Dictionary::Instance().AttributeByAcronym("SYMINS");
    const std::u16string given = symins ? AttrText(f, symins->code) : std::u16string();
    const QString instructions = QString::fromStdU16String(given).trimmed();
    if (!instructions.isEmpty()) {
        Draw(out, instructions.toStdString());
        return;
    }
    switch (f.geometry) {
    case kGeoMetricsLine:
        Draw(out, "LC(NEWOBJ01)");
        break;
    case kGeoMetricsArea:
        Draw(out, "SY(NEWOBJ01);LS(DASH,2,CHMGD)");
        break;
    default:
        Draw(out, "SY(NEWOBJ01)");
        break;
    }
}

} // namespace present::procedures

namespace present {

std::string RestrictionSymbol(const std::vector<std::int32_t>& restrictions)
{
    return restrictions.empty() ? std::string() : procedures::Restriction(restrictions, {}).symbol;
}

std::string RestrictedAreaSymbol(const std::vector<std::int32_t>& restrictions,
                                 const std::vector<std::int32_t>& categories)
{
    return procedures::Restriction(restrictions, categories).symbol;
}

} // namespace present
