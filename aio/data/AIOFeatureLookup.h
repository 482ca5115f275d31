// One notice of the overlay database by its identifier, and the rectangle its geometry covers.
#pragma once

#include "engine/sdk/IGdbFeatures.h"
#include "engine/sdk/IWorkspace.h"
#include "engine/sdk/SdkRefPtr.h"

namespace ostrel {

// The workspace's feature with that identifier; kNotFound (and an empty holder) when no dataset has it.
SDKResult FindAIOFeature(sdk::gdb::IWorkspace* workspace, const sdk::gdb::ObjectID& id,
                         sdk::SDKRefPtr<sdk::gdb::IFeature>* out);

// West, south, east, north of every point of the feature's geometry in engine units; false when it has
// no point.
bool AIOFeatureBounds(sdk::gdb::IFeature* feature, std::int32_t box[4]);

} // namespace ostrel
