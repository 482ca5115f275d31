/*
 * Collects the positions of the floating objects in a batch of features, so that a topmark can be
 * matched to its carrier by position alone, and reads the picture's scale from the projection.
 */
#include "platform/chartengine/present/ProcedureContext.h"

#include "platform/chartengine/IGeoProjection.h"
#include "platform/chartengine/present/S57Codes.h"

namespace present {

namespace {

bool IsFloating(std::int32_t objl)
{
    constexpr std::int32_t LITFLT = 76, LITVES = 77;
    switch (objl) {
    case s57::BOYCAR:
    case s57::BOYINB:
    case s57::BOYISD:
    case s57::BOYLAT:
    case s57::BOYSAW:
    case s57::BOYSPP:
    case LITFLT:
    case LITVES:
        return true;
    default:
        return false;
    }
}

} // namespace

FloatingStructures::FloatingStructures(const RenderFeature* const* features, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        const RenderFeature& f = *features[i];
        if (f.geometry == kGeoMetricsNode && !f.points.empty() && IsFloating(f.objl))
            positions_.insert({f.points.front().lon, f.points.front().lat});
    }
}

bool FloatingStructures::Carries(const RenderFeature& topmark) const
{
    // The integer coordinates must be equal: a topmark one unit away from its buoy is not carried.
    return topmark.objl == s57::TOPMAR && !topmark.points.empty() &&
           positions_.count({topmark.points.front().lon, topmark.points.front().lat}) > 0;
}

std::uint32_t DisplayScale(const GeoDrawContext& context)
{
    TGeoProjectionInit init{};
    // Zero and negative scales also end as 0; cast to unsigned, -1 would become 4294967295.
    if (!context.projection || FAILED(context.projection->GetInit(&init)) || init.scale <= 0)
        return 0;
    return static_cast<std::uint32_t>(init.scale);
}

} // namespace present
