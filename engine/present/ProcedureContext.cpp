/*
 * Answers questions about a feature that depend on its surroundings: whether a topmark sits on a
 * floating structure, whether a light's sector overlaps another at the same place, and what scale
 * the picture has. The two classes index a batch by position in their constructors and are then
 * only queried. Positions are compared as exact integer lon/lat pairs, so features match only when
 * their first points are identical.
 */
#include "engine/present/ProcedureContext.h"

#include "engine/IGeoProjection.h"
#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"

#include <cmath>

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
        // Only point features count, and those without points are skipped because front() on an
        // empty vector is undefined.
        if (f.geometry == kGeoMetricsNode && !f.points.empty() && IsFloating(f.objl))
            positions_.insert({f.points.front().lon, f.points.front().lat});
    }
}

bool FloatingStructures::Carries(const RenderFeature& topmark) const
{
    return topmark.objl == s57::TOPMAR && !topmark.points.empty() &&
           positions_.count({topmark.points.front().lon, topmark.points.front().lat}) > 0;
}

namespace {

// The angle clockwise from `from` to `to`, 0 up to 360 (not included).
double Clockwise(double from, double to)
{
    // fmod keeps the sign of its first argument, so a sector across north needs the correction:
    // from 350 to 20 gives -330, then 30.
    const double d = std::fmod(to - from, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

} // namespace

std::optional<LightSectorLimits> LightSector(const RenderFeature& light)
{
    const auto s1 = AttrNumber(light, s57::SECTR1);
    const auto s2 = AttrNumber(light, s57::SECTR2);
    // Equal limits and a full circle such as 0 to 360 both reduce to 0 here, so neither counts as
    // a sector.
    if (!s1 || !s2 || Clockwise(*s1, *s2) <= 0.0)
        return std::nullopt;
    return LightSectorLimits{*s1, *s2};
}

// Both directions are tested because either sector may begin first. For 350-20 and 10-40, the
// second starts 20 degrees into a sector 30 wide, so they overlap. For 350-20 and 20-40, 30 < 30
// and 330 < 20 both fail, so touching limits do not count.
bool SectorsOverlap(const LightSectorLimits& a, const LightSectorLimits& b)
{
    // One starts inside the other (sectors that only meet at a limit do not overlap).
    return Clockwise(a.from, b.from) < Clockwise(a.from, a.to) ||
           Clockwise(b.from, a.from) < Clockwise(b.from, b.to);
}

LightSectors::LightSectors(const RenderFeature* const* features, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        const RenderFeature& f = *features[i];
        if (f.objl != s57::LIGHTS || f.geometry != kGeoMetricsNode || f.points.empty())
            continue;
        // The feature's address is stored, not a copy, so OverlapsAnother can tell a light from
        // its neighbours.
        if (const auto limits = LightSector(f))
            byPosition_[{f.points.front().lon, f.points.front().lat}].push_back({&f, *limits});
    }
}

bool LightSectors::OverlapsAnother(const RenderFeature& light) const
{
    if (light.objl != s57::LIGHTS || light.points.empty())
        return false;
    const auto it = byPosition_.find({light.points.front().lon, light.points.front().lat});
    if (it == byPosition_.end() || it->second.size() < 2)
        return false;
    const auto own = LightSector(light);
    if (!own)
        return false;
    // A light is excluded by address. Pass the same object that the constructor saw: a copy would
    // find its own sector in the list and report an overlap.
    for (const Sector& other : it->second)
        if (other.light != &light && SectorsOverlap(*own, other.limits))
            return true;
    return false;
}

std::uint32_t DisplayScale(const GeoDrawContext& context)
{
    TGeoProjectionInit init{};
    // A scale of zero or below is treated as unknown, which also keeps a negative value from
    // wrapping to a huge unsigned one.
    if (!context.projection || FAILED(context.projection->GetInit(&init)) || init.scale <= 0)
        return 0;
    return static_cast<std::uint32_t>(init.scale);
}

} // namespace present
