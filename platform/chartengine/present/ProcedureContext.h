// What the conditional procedures need to know around a feature, gathered once per batch of features.
#pragma once

#include "platform/chartengine/GeoDrawContext.h"
#include "platform/chartengine/RenderFeature.h"

#include <cstdint>
#include <set>
#include <utility>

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

// The picture's scale (1:N) from the context's projection; 0 when it has none.
std::uint32_t DisplayScale(const GeoDrawContext& context);

} // namespace present
