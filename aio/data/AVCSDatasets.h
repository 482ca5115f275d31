// The AVCS cells a chart picture shows (datasets of the view's "CAES" and "(S63-GB)" chart databases), keyed
// by their 8-character cell names, and the area each shows as a path in the picture's logical coordinates.
// Built once per rendering pass of the overlay; the paths are made on first use within the pass.
#pragma once

#include "engine/IGeoDataSet.h"
#include "engine/IGeoInfo.h"
#include "engine/sdk/SdkTypes.h"
#include "platform/com/Unknown.h"

#include <QPainterPath>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace ostrel {

class OstrelAIOManager;

struct AVCSDatasetInfo {
    RefPtr<IGeoDataSet> dataset;
    // Where the cell shows; nothing until first used in the pass.
    std::optional<QPainterPath> boundsPath;
    RefPtr<IGeoInfo> geoInfo;
    GUID datasetGuid{};
    // The database as IGeoInfo lists it: only an argument for IGeoInfo (no reference of its own).
    IUnknown* database = nullptr;
};

// Ordered by UTF-16 code units.
using AVCSDatasetMap = std::map<std::wstring, AVCSDatasetInfo>;
// Affected cell names, each a key of the map.
using AffectedDatasets = std::set<std::wstring>;

// Fills `datasets` (emptied first) with the datasets of the AVCS databases that `geoInfo` reports. The
// same cell in two AVCS databases: the later database wins. kNullPointer without Geo Info, kNotInitialized
// without a manager, kInternal when the databases cannot be listed; a failure further on stops collecting
// with what was found and 0.
SDKResult CollectVisibleAVCSDatasets(const RefPtr<IGeoInfo>& geoInfo, OstrelAIOManager* manager,
                                     AVCSDatasetMap* datasets);

} // namespace ostrel
