// Geometry of S-57 features from the cell's primitives: nodes and edges with their identifiers,
// orientation, usage and masking, chained into the rings of areas, ready for the metrics blob. Shared by
// the readers, which differ only in how they collect the primitives.
#pragma once

#include "engine/import/S57Reader.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ce {

constexpr std::uint16_t kS57IsolatedNode = 110;
constexpr std::uint16_t kS57ConnectedNode = 120;
constexpr std::uint16_t kS57Edge = 130;

struct S57NodePrimitive {
    std::vector<GeoPoint3D> points; // several for a sounding node
    BlobAttributes attributes;
};

struct S57EdgePrimitive {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::vector<GeoPoint> inner;
    BlobAttributes attributes;
};

struct S57Primitives {
    std::unordered_map<std::uint32_t, S57NodePrimitive> isolated;
    std::unordered_map<std::uint32_t, S57NodePrimitive> connected;
    std::unordered_map<std::uint32_t, S57EdgePrimitive> edges;
};

struct S57Linkage {
    std::uint16_t rcnm = 0;
    std::uint32_t rcid = 0;
    int ornt = 255;
    int usag = 255;
    int mask = 255;
};

// The feature's geometry from its linkages; references to primitives the cell does not hold are counted
// in `missing`.
MetricsGeometry BuildS57Geometry(const S57Primitives& primitives, const std::string& cell,
                                 const S57Feature& feature, const std::vector<S57Linkage>& links,
                                 std::int32_t& missing);

} // namespace ce
