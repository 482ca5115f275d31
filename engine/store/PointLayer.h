// A supplementary layer of point objects (tide stations, piracy incidents ...) kept as one dataset of the
// layer's code in a chart database, and listed among the database's supplementary layers (off at first).
#pragma once

#include "engine/store/MetricsBlob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ce {

class ChartStore;

struct PointLayerObject {
    std::int32_t objl = 0;
    GeoPoint position;
    BlobAttributes attributes;
};

struct PointLayerInfo {
    std::string cell; // the dataset's cell name
    std::int32_t layer = 0;
    std::string title;
    std::string description;
};

// Replaces the layer's dataset by the objects (removes dataset and listing when there are none). The
// number of objects written, or -1 with *error set.
int WritePointLayer(ChartStore& store, const PointLayerInfo& info,
                    const std::vector<PointLayerObject>& objects, std::string* error = nullptr);

} // namespace ce
