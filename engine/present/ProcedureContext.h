// What the conditional procedures need to know around a feature, gathered once per batch of features.
#pragma once

#include "engine/GeoDrawContext.h"
#include "engine/RenderFeature.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace present {

// The positions of the batch's floating structures (buoys, light floats, light vessels): a topmark at one
// of them is a floating mark's.
class FloatingStructures {
public:
    FloatingStructures(const RenderFeature* const* features, std::int32_t count);
    bool Carries(const RenderFeature& topmark) const;

private:
    std::set<std::pair<std::int32_t, std::int32_t>> positions_;
};

// A light's sector limits (SECTR1, SECTR2: degrees clockwise, from seaward); nothing for an all-round light
// (no limits, or a sector of 0 or 360 degrees).
struct LightSectorLimits {
    double from = 0.0;
    double to = 0.0;
};
std::optional<LightSectorLimits> LightSector(const RenderFeature& light);
// Whether two sectors share more than a limit.
bool SectorsOverlap(const LightSectorLimits& a, const LightSectorLimits& b);

// The sectors of the batch's sector lights by position: a light whose sector overlaps a sector of another
// light at its position draws its arc further out, so that both arcs show.
class LightSectors {
public:
    LightSectors(const RenderFeature* const* features, std::int32_t count);
    bool OverlapsAnother(const RenderFeature& light) const;

private:
    struct Sector {
        const RenderFeature* light;
        LightSectorLimits limits;
    };
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Sector>> byPosition_;
};

// The picture's scale (1:N) from the context's projection; 0 when it has none.
std::uint32_t DisplayScale(const GeoDrawContext& context);

} // namespace present
