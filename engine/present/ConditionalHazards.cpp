// Underwater hazards: obstructions, rocks and wrecks, the isolated-danger symbol of those shallower than the
// safety contour in otherwise safe water, and the mark of an approximate position.
#include "engine/present/ConditionalProcedures.h"

#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"

namespace present::procedures {

using namespace s57;

namespace {

// Depths down to this are printed inside the dotted danger circle; deeper ones in the plain circle.
constexpr double kDangerCircleDepth = 20.0;

void LowAccuracyMark(const RenderFeature& f, Steps& out)
{
    if (!LowAccuracy(f))
        return;
    Draw(out, f.geometry == kGeoMetricsNode ? "SY(LOWACC01)" : "LC(LOWACC41)");
}

// A hazard of known depth at a point: the danger circle and its sounding.
void KnownDepthPoint(double depth, const ProcedureCall& call, Steps& out)
{
    Draw(out, depth <= kDangerCircleDepth ? "SY(DANGER01)" : "SY(DANGER02)");
    Sounding(out, call.feature, depth, call.settings);
}

// The fill and boundary of a hazard's area by its water level, when no depth is known.
void AreaByWaterLevel(const RenderFeature& f, Steps& out)
{
    switch (AttrInt(f, WATLEV).value_or(0)) {
    case 1: // partly submerged at high water
    case 2: // always dry
        Draw(out, "AC(CHBRN);LS(SOLD,2,CSTLN)");
        break;
    case 4: // covers and uncovers
        Draw(out, "AC(DEPIT);LS(DASH,2,CSTLN)");
        break;
    default:
        Draw(out, "AC(DEPVS);LS(DOTT,2,CHBLK)");
        break;
    }
}

// Line and area hazards of known depth: dotted when the depth is within the safety contour.
void KnownDepthOutline(double depth, const ProcedureCall& call, Steps& out)
{
    Draw(out, depth <= call.settings.safetyContour ? "LS(DOTT,2,CHBLK)" : "LS(DASH,2,CHBLK)");
    Sounding(out, call.feature, depth, call.settings);
}

// Least depth of a hazard: its sounding; else what its kind and water level allow. Awash ones lie at the
// surface, rocks and obstructions always under water just below it; wrecks of unknown depth, and hazards
// that cover or are dry, count as shallow; wrecks known not to be dangerous and foul ground as deep.
double LeastDepth(const RenderFeature& f)
{
    if (const auto valsou = AttrNumber(f, VALSOU))
        return *valsou;
    constexpr double kShallow = -15.0, kDeep = 20.1;
    const std::int32_t level = AttrInt(f, WATLEV).value_or(0);
    if ((f.objl == WRECKS && AttrInt(f, CATWRK).value_or(0) == 1 && level == 3) ||
        (f.objl == OBSTRN && AttrInt(f, CATOBS).value_or(0) == 6))
        return kDeep;
    switch (level) {
    case 5:
        return 0.0;
    case 3:
        return f.objl == WRECKS ? kShallow : 0.01;
    default:
        return kShallow;
    }
}

} // namespace

std::optional<ProcedureStep> IsolatedDanger(const ProcedureCall& call, std::optional<double> depth)
{
    const RenderFeature& f = call.feature;
    const DisplaySettings& s = call.settings;
    if (!depth || *depth > s.safetyContour)
        return std::nullopt;
    // Dry ones are charted as land or structures, not as dangers under water.
    const auto level = AttrInt(f, WATLEV);
    if (level && (*level == 1 || *level == 2))
        return std::nullopt;
    const std::optional<double> around = call.context.surroundingDepth;
    // Unknown surroundings count as safe water, so the danger is not hidden.
    const bool inSafeWater = !around || *around >= s.safetyContour;
    Steps step;
    if (inSafeWater)
        DrawAs(step, "SY(ISODGR01)", 8, DisplayCategory::DisplayBase, 14010, true);
    else if (s.isolatedDangersInShallowWater && *around >= 0.0)
        DrawAs(step, "SY(ISODGR01)", 8, DisplayCategory::Standard, 24050, true);
    else
        return std::nullopt;
    return step.front();
}

// Obstructions and underwater rocks. A rock that covers and uncovers shows its own symbol without its
// drying height; a rock of known depth the danger circle with its sounding, not the unknown-depth symbol.
void Obstruction(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    const auto valsou = AttrNumber(f, VALSOU);
    const auto level = AttrInt(f, WATLEV);
    const std::optional<ProcedureStep> danger = IsolatedDanger(call, LeastDepth(f));
    switch (f.geometry) {
    case kGeoMetricsNode:
        if (danger) {
            out.push_back(*danger);
        } else if (f.objl == UWTROC) {
            const bool dries = level && (*level == 4 || *level == 5);
            if (dries)
                Draw(out, "SY(UWTROC04)");
            else if (valsou)
                KnownDepthPoint(*valsou, call, out);
            else
                Draw(out, "SY(UWTROC03)");
        } else if (valsou) {
            KnownDepthPoint(*valsou, call, out);
        } else if (AttrInt(f, CATOBS).value_or(0) == 6) {
            Draw(out, "SY(FOULGND1)");
        } else if (level && (*level == 1 || *level == 2)) {
            Draw(out, "SY(OBSTRN11)");
        } else if (level && (*level == 4 || *level == 5)) {
            Draw(out, "SY(OBSTRN03)");
        } else {
            Draw(out, "SY(OBSTRN01)");
        }
        break;
    case kGeoMetricsLine:
        if (valsou)
            KnownDepthOutline(*valsou, call, out);
        else
            Draw(out, "LS(DOTT,2,CHBLK)");
        if (danger)
            out.push_back(*danger);
        break;
    case kGeoMetricsArea:
        if (danger) {
            Draw(out, "AC(DEPVS);AP(FOULAR01);LS(DOTT,2,CHBLK)");
            out.push_back(*danger);
        } else if (valsou) {
            KnownDepthOutline(*valsou, call, out);
        } else if (AttrInt(f, CATOBS).value_or(0) == 6) {
            // Foul ground: the row gives pattern and boundary.
            if (!RowDrawsBoundary(call.row))
                Draw(out, "AP(FOULAR01);LS(DOTT,2,CHBLK)");
        } else {
            AreaByWaterLevel(f, out);
        }
        break;
    default:
        return;
    }
    LowAccuracyMark(f, out);
}

void Wreck(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    const auto valsou = AttrNumber(f, VALSOU);
    const std::int32_t level = AttrInt(f, WATLEV).value_or(0);
    const std::int32_t category = AttrInt(f, CATWRK).value_or(0);
    const std::optional<ProcedureStep> danger = IsolatedDanger(call, LeastDepth(f));
    switch (f.geometry) {
    case kGeoMetricsNode:
        if (danger)
            out.push_back(*danger);
        else if (valsou)
            KnownDepthPoint(*valsou, call, out);
        else if (category == 1 && level == 3) // not dangerous, always under water
            Draw(out, "SY(WRECKS04)");
        else if (category == 2 && level == 3) // dangerous, always under water
            Draw(out, "SY(WRECKS05)");
        else if (category == 4 || category == 5 || level == 1 || level == 2 || level == 4 || level == 5)
            Draw(out, "SY(WRECKS01)"); // hull or superstructure showing
        else
            Draw(out, "SY(WRECKS05)");
        break;
    case kGeoMetricsArea:
        if (valsou)
            KnownDepthOutline(*valsou, call, out);
        else
            AreaByWaterLevel(f, out);
        if (danger)
            out.push_back(*danger);
        break;
    default:
        return;
    }
    LowAccuracyMark(f, out);
}

} // namespace present::procedures
