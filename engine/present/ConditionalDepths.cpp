// Depth areas, depth contours and soundings.
#include "engine/present/ConditionalProcedures.h"

#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"

#include <cmath>

namespace present::procedures {

using namespace s57;

// Depth and dredged areas: the shade of their depth range, the shallow pattern inside the safety contour,
// and the dredged area's pattern, boundary and restrictions. The safety contour along the areas' edges
// comes as a contour of the displayed value from the cell's depth boundaries, at every scale.
void DepthArea(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (f.geometry != kGeoMetricsArea)
        return;
    const double drval1 = AttrNumber(f, DRVAL1).value_or(-1.0);
    const double drval2 = AttrNumber(f, DRVAL2).value_or(drval1 + 0.01);
    const ColourToken colour = DepthAreaColour(drval1, drval2, call.settings);
    Draw(out, "AC(" + std::string(ColourTokenName(colour)) + ")");
    if (call.settings.shallowPattern && colour != DEPMD && colour != DEPDW)
        Draw(out, "AP(DIAMOND1)");
    if (f.objl == DRGARE) {
        Draw(out, "AP(DRGARE01)");
        Draw(out, "LS(DASH,1,CHGRF)");
        Restrictions(call, out);
    }
}

// Contours and depth-area edges: the safety contour bold in its colour over everything of the base display,
// the others thin; dashed where the position is approximate.
void DepthContour(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (f.geometry != kGeoMetricsLine)
        return;
    const double shown = ShownSafetyContour(call);
    bool safety = false;
    if (f.objl == DEPCNT) {
        const auto value = AttrNumber(f, VALDCO);
        safety = value && std::fabs(*value - shown) < 1e-6;
    } else {
        const double drval1 = AttrNumber(f, DRVAL1).value_or(-1.0);
        const double drval2 = AttrNumber(f, DRVAL2).value_or(drval1);
        safety = drval1 <= shown && shown <= drval2;
    }
    const std::string style = LowAccuracy(f) ? "DASH" : "SOLD";
    if (safety)
        DrawAs(out, "LS(" + style + ",2,DEPSC)", 8, DisplayCategory::DisplayBase, 13030, true);
    else
        Draw(out, "LS(" + style + ",1,DEPCN)");
}

// Soundings in the library's digits, in the colour that tells those at or above the safety depth.
void Soundings(const ProcedureCall& call, Steps& out)
{
    const RenderFeature& f = call.feature;
    if (f.geometry == kGeoMetricsPoints3D) {
        for (std::size_t i = 0; i < f.soundings.size(); ++i)
            Sounding(out, f, f.soundings[i].z, call.settings, static_cast<std::int32_t>(i));
    } else if (f.geometry == kGeoMetricsNode) {
        if (const auto depth = AttrNumber(f, VALSOU))
            Sounding(out, f, *depth, call.settings);
    }
}

} // namespace present::procedures
