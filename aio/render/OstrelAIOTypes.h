// Records the overlay's renderers share: a drawn feature, the map of drawn features by identifier and the
// display flags of the AIO window's option boxes.
#pragma once

#include "aio/render/AIOGraphics.h"
#include "engine/sdk/IGdbFeatures.h"

#include <QString>

#include <cstdint>
#include <map>

namespace ostrel {

using ObjectID = sdk::gdb::ObjectID;
inline constexpr ObjectID kNoObject = sdk::gdb::kNoObjectID;
using FeatureRef = sdk::SDKRefPtr<sdk::gdb::IFeature>;

// One drawn feature: its class, the feature and its drawn outline in view coordinates.
struct RenderedFeature {
    std::int32_t classCode = 0;
    FeatureRef feature;
    sdk::SDKRefPtr<sdk::geometry::I2DGeometryPath> path;
};

using RenderedFeatureMap = std::map<ObjectID, RenderedFeature, sdk::gdb::OIDLessCompare>;

// The AIO window's option boxes.
struct DisplayFlags {
    bool t = true, p = true, ep = true, ni = true, areas = true, areaFill = true, texts = true;
};

// A text attribute of the feature; empty when it has none, cannot be read or is no text.
QString FeatureText(sdk::gdb::IFeature* feature, std::int32_t attribute);

} // namespace ostrel
