// The edition and update number of every dataset of the AIO workspace, as the chart view keeps them for
// the chart update monitor.
#pragma once

#include "engine/sdk/IGdbFeatures.h"
#include "engine/sdk/SdkRefPtr.h"
#include "exchangeset/S57Contents.h"

#include <map>
#include <string>

namespace ostrel {

class OstrelAIOManager;

// Fills `versions` (emptied first), keyed by cell name: update text "%03d", EDTN, UPDN, base numbers -1,
// dates 0. kNotInitialized without a manager; kInternal when the workspace or its catalogue cannot be
// had; 0 with an empty map when no AIO database is installed. Unreadable entries are left out.
SDKResult GetAIODatasetVersions(OstrelAIOManager* manager, std::map<std::string, S57_VerifyData>* versions);

// One catalogue-entry property as text / as a number: 0; kWrongArgument without an entry; the SDK's code
// when the property cannot be read; kCannotPerform when the value is no text / no number.
SDKResult GetEntryString(const sdk::SDKRefPtr<sdk::gdb::ICatalogEntry>& entry, std::int32_t property,
                         std::string* out);
SDKResult GetEntryNumber(const sdk::SDKRefPtr<sdk::gdb::ICatalogEntry>& entry, std::int32_t property,
                         std::uint32_t* out);

} // namespace ostrel
