// The engine's metrics blob and attribute lists: little-endian, packed.
//
// Blob: layout word (0 or 2), geometry type (1 node, 2 line, 3 area, 6 point set with depths), payload.
//   node      id(16) lon lat attribute-list
//   edge      id(16) word bounds(4 x int32) then
//               layout 0: n, n points (lon, lat)
//               layout 2: start node, end node (each as a node), inner point count, inner points
//             attribute-list
//   line      edge count, edges
//   area      face count, faces; face = id(16) ring count, rings;
//             ring = id(16) word bounds(16) edge count, edges
//   point set id(16) bounds(16) count, count x {lon, lat int32, depth double}, attribute-list
// Attribute list: count, then per attribute code(int32) VARIANT type(int16) value: 2, 4 or 8 bytes for
// scalars, BSTR as unit count + UTF-16 units, arrays (0x2000 | element type) as element count + elements.
// Empty texts and arrays and types without a blob form are written as type 0 without value.
// Edges without points and rings without edges are not written (nor counted).
#pragma once

#include "engine/IGeoMetrics.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ce {

using Bytes = std::vector<std::uint8_t>;

struct BlobAttribute {
    std::int32_t code = 0;
    Variant value;
};
using BlobAttributes = std::vector<BlobAttribute>;

struct MetricsNode {
    GUID id;
    GeoPoint position;
    BlobAttributes attributes;
};

struct MetricsEdge {
    GUID id;
    std::int32_t word = 0;
    GeoRect bounds;
    std::vector<GeoPoint> points; // all points, end nodes included
    BlobAttributes attributes;
    // Layout 2 writes these as the edge's end nodes (their positions are the first and last point).
    GUID startNodeId;
    GUID endNodeId;
    BlobAttributes startNodeAttributes;
    BlobAttributes endNodeAttributes;
};

struct MetricsRing {
    GUID id;
    std::int32_t word = 0;
    GeoRect bounds;
    std::vector<MetricsEdge> edges;
};

struct MetricsFace {
    GUID id;
    std::vector<MetricsRing> rings;
};

struct MetricsPointSet {
    GUID id;
    GeoRect bounds;
    std::vector<GeoPoint3D> points;
    BlobAttributes attributes;
};

struct MetricsGeometry {
    std::int32_t type = kGeoMetricsNone;
    MetricsNode node;               // type 1
    std::vector<MetricsEdge> edges; // type 2
    std::vector<MetricsFace> faces; // type 3
    MetricsPointSet pointSet;       // type 6
};

// Attribute lists.
void AppendAttributeList(Bytes& out, const BlobAttributes& attributes);
Bytes EncodeAttributeList(const BlobAttributes& attributes);
// Reads one list from data; false for a list that is damaged or reaches beyond size (out is then empty).
// Unknown array element types are read with their fixed size when they have one.
bool DecodeAttributeList(const std::uint8_t* data, std::size_t size, BlobAttributes* out,
                         std::size_t* consumed = nullptr);

// Metrics blobs. Layout 0 or 2; any other value is treated as 0.
Bytes EncodeMetrics(const MetricsGeometry& geometry, std::int32_t layout = 0);
// Decodes a blob of layout 0 or 2; false for anything damaged, truncated or of another layout.
// Layout 2 edges come back with their end nodes' ids and attributes and all points.
bool DecodeMetrics(const std::uint8_t* data, std::size_t size, MetricsGeometry* out,
                   std::int32_t* layout = nullptr);

// Bounds of a run of points, longitudes taken the short way round between neighbours. A run that goes
// round the whole circle gets west = east = 0x80000000 (and *wholeCircle true). No points: the default
// (whole world) rectangle.
GeoRect PointRunBounds(const GeoPoint* points, std::size_t count, bool* wholeCircle = nullptr);

// Bounds of everything in the geometry, its parts joined the short way round; false without points.
// A geometry that goes round the whole circle gets west 0x80000000 and east 0x7FFFFFFF.
bool GeometryBounds(const MetricsGeometry& geometry, GeoRect* out);

} // namespace ce
