// Drawable metrics: the projected (integer map coordinate) geometry of one chart object, as the clipper
// produces it and the chart views draw it.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <vector>

// Geometry types of TMapMetrics::type.
constexpr std::int32_t kMetricsNone = 0;
constexpr std::int32_t kMetricsPoint = 1;    // node: points[0]
constexpr std::int32_t kMetricsLine = 2;     // polylines of points
constexpr std::int32_t kMetricsArea = 3;     // rings of points
constexpr std::int32_t kMetrics3DPoints = 6; // point set with depths: points3D

// Largest item count the allocators accept; more gives null.
constexpr std::int32_t kMaxMetricsItems = 1 << 24;

// A projected point.
struct TMSPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const TMSPoint&, const TMSPoint&) = default;
};

// A projected point with its depth (soundings); 16 bytes.
struct TMS3DPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    double z = 0.0;
};
static_assert(sizeof(TMS3DPoint) == 16);

// Chain flags (TMSChain::flags).
constexpr std::int32_t kChainReversed = 0x01;  // the edge was taken in reverse
constexpr std::int32_t kChainInnerRing = 0x02; // the chain belongs to an inner ring
constexpr std::int32_t kChainOutside = 0x04;   // edge outside the clip area (or edge-word bit 0x04)
constexpr std::int32_t kChainEdgeBit8 = 0x08;  // edge-word bit 0x08
constexpr std::int32_t kChainRingStart = 0x10; // first chain of its ring

// A run of consecutive points taken from one source edge; 32 bytes.
struct TMSChain {
    std::int32_t count = 0; // points of this chain
    std::int32_t flags = 0;
    std::uint8_t data[8] = {};
    std::uint8_t id[16] = {}; // the edge identifier
};
static_assert(sizeof(TMSChain) == 32);

// One output line or ring: its point count and how many chains make it up.
struct TMSPolyline {
    std::int32_t count = 0;      // points
    std::int32_t chainCount = 0; // chains
};

// A link of a singly linked list of polyline point counts (the clipper's work list).
struct TMSLink {
    TMSLink* next = nullptr;
    std::int32_t count = 0;
};

// The metrics record. Layout of each type:
// - 1 point: points[0] (one point) and nodeData;
// - 2 line, 3 area: polylines in order; polyline i owns the next polylines[i].count entries of points and
//   the next polylines[i].chainCount entries of chains, after those of polyline i-1 (the chain counts of a
//   polyline add up to its point count);
// - 6 point set: points3D;
// cover: bounding rect of the points in map coordinates (west/east = min/max x, south/north = min/max y,
// no wrapping), "not computed" until TMapMetrics__calcCover finds a point.
struct TMapMetrics {
    std::int32_t type = kMetricsNone;
    std::vector<TMSPolyline> polylines;
    std::vector<TMSChain> chains;
    std::vector<TMSPoint> points;
    std::vector<TMS3DPoint> points3D;
    std::uint8_t nodeData[8] = {};
    GeoRect cover;
};

// Sets an empty record of the given type.
void TMapMetrics__init(TMapMetrics* m, std::int32_t type = kMetricsNone);
// Frees all arrays, type 0, cover "not computed".
void TMapMetrics__clear(TMapMetrics* m);
// Computes the cover from points (or points3D for type 6). Returns 0, non-zero when there is no point.
int TMapMetrics__calcCover(TMapMetrics* m);
// Resizes the point array of the record's type (points3D for type 6, points otherwise) to count, keeping
// the first entries and zeroing new ones. Returns 0, non-zero for a bad count or failed allocation.
int TMapMetrics__realloc(TMapMetrics* m, std::int32_t count);

// Allocators: replace the array of the record with count zeroed entries and return its first entry;
// null (record unchanged) for a null record, count < 1, count > kMaxMetricsItems or failed allocation.
TMSPoint* new_PMM_Points(TMapMetrics* m, std::int32_t count);
TMSPolyline* new_PMM_PolyPoints(TMapMetrics* m, std::int32_t count);
TMSChain* new_PMM_PolyChains(TMapMetrics* m, std::int32_t count);
TMS3DPoint* new_PMM_3DPoints(TMapMetrics* m, std::int32_t count);
// Releases points; polylines and chains; 3-D points.
void del_PMM_Points(TMapMetrics* m);
void del_PMM_PolyChains(TMapMetrics* m);
void del_PMM_3DPoints(TMapMetrics* m);

// A new list link holding count (next null); null for count < 0 or failed allocation.
TMSLink* new__TMSLink(std::int32_t count);
// Releases a link and every link after it.
void del__TMSLink(TMSLink* head);
