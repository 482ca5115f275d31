// Chart object geometry decoded from the engine's metrics blob (nodes, edges, rings, faces and point sets
// with depths), and the points of a sounding object read straight from its blob.
#pragma once

#include "engine/IGeoObject.h"
#include "engine/IGeoProjection.h"
#include "engine/IMapViewport.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/MapMetrics.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Blob layouts: 0 as the feature model writes it, 2 with the end nodes of every edge written out.
enum : std::int32_t {
    kMetricsLayoutPlain = 0,
    kMetricsLayoutExplicitNodes = 2,
};

// Geometry types of the blob header are those of TMapMetrics: kMetricsPoint (a node), kMetricsLine,
// kMetricsArea and kMetrics3DPoints (a point set with depths).
// The whole geometry of one blob. Only the attributes 400, 401 and 402 are kept; their meaning is the
// engine's.
struct geo_metrics_t {
    struct point_t {
        std::int32_t x = 0;
        std::int32_t y = 0;
        friend bool operator==(const point_t&, const point_t&) = default;
    };
    struct node_t {
        std::uint8_t attribute400 = 0;
        std::int16_t attribute401 = 0;
        std::uint8_t attribute402 = 0;
        GUID id{};
        std::int32_t x = 0; // longitude, engine units
        std::int32_t y = 0; // latitude
    };
    struct edge_t {
        std::uint8_t attribute400 = 0;
        std::int16_t attribute401 = 0;
        std::uint8_t attribute402 = 0;
        GUID id{};
        std::int32_t edgeWord = 0;
        node_t start;
        node_t end;
        // Empty for an edge without inner points; otherwise the start node, the inner points, the end node.
        std::vector<point_t> points;
    };
    struct ring_t {
        GUID id{};
        std::int32_t west = 0, south = 0, east = 0, north = 0;
        std::int32_t ringWord = 0;
        std::vector<edge_t> edges;
    };
    struct face_t {
        GUID id{};
        std::vector<ring_t> rings;
    };
    struct pt3d_t {
        std::int32_t x = 0;
        std::int32_t y = 0;
        double z = 0.0; // the depth of a sounding
    };
    static_assert(sizeof(pt3d_t) == 16, "points are read as stored");
    struct multipoint_t {
        std::uint8_t attribute400 = 0;
        std::int16_t attribute401 = 0;
        std::uint8_t attribute402 = 0;
        GUID id{};
        std::int32_t west = 0, south = 0, east = 0, north = 0;
        std::vector<pt3d_t> points;
    };

    std::int32_t kind = 0;
    std::int32_t count = 0;       // 1 for a node, line or point set, the face count for an area, 0 when empty
    std::unique_ptr<node_t> node; // kind 1
    std::unique_ptr<ring_t> ring; // kind 2
    std::vector<face_t> faces;    // kind 3
    std::unique_ptr<multipoint_t> multipoint; // kind 6

    geo_metrics_t() = default;
    geo_metrics_t(const geo_metrics_t&) = delete;
    geo_metrics_t& operator=(const geo_metrics_t&) = delete;
    ~geo_metrics_t() { clear(); }

    // Decodes the payload (the blob behind its 8-byte header) of geometry type `kind`. S_OK; a payload that
    // ends early or holds impossible counts leaves the geometry empty and gives E_FAIL.
    HRESULT assign(std::int32_t kind, const std::uint8_t* payload, std::size_t size, std::int32_t layout);
    // Decodes a whole blob, header included.
    HRESULT assign(const std::uint8_t* blob, std::size_t size);
    HRESULT clear();
};

// The points of a point-set object (soundings) read from its locked metrics blob.
class C3DObjectHelper {
public:
    // Raises HResultError with E_POINTER for a null object and E_INVALIDARG when the object's geometry is
    // not a point set. A blob that cannot be had or read only means no points.
    explicit C3DObjectHelper(IGeoObject* object);
    ~C3DObjectHelper();
    C3DObjectHelper(const C3DObjectHelper&) = delete;
    C3DObjectHelper& operator=(const C3DObjectHelper&) = delete;

    std::int32_t PointCount() const { return count_; }
    // The point's depth; E_INVALIDARG (depth untouched) without points or for an index not below the count.
    HRESULT GetDepth(std::int32_t index, double* depth) const;
    // The point in projected coordinates, then, with a viewport, in logical coordinates. E_INVALIDARG for no
    // points or a bad index, E_POINTER without a projection or out point.
    HRESULT ToView(TMSPoint* out, std::int32_t index, IGeoProjection* projection,
                   IMapViewport* viewport) const;

private:
    RefPtr<IGeoObject> object_;
    SAFEARRAY* metrics_ = nullptr; // locked while held
    const geo_metrics_t::pt3d_t* points_ = nullptr;
    std::int32_t count_ = 0;
};
