// Geometry source callbacks: how the engine (and the clipper) walks the geometry of a feature.
// Iterators return S_OK with an item, or S_FALSE with null at the end (or without a First call);
// an operation that does not fit the geometry type returns E_NOTIMPL.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>

// Geometry types of a metrics source.
enum : std::int32_t {
    kGeoMetricsNone = 0,
    kGeoMetricsNode = 1,
    kGeoMetricsLine = 2,
    kGeoMetricsArea = 3,
    kGeoMetricsPoints3D = 6, // point set with a depth per point (soundings)
};

// Edge word bits.
enum : std::int32_t {
    kEdgeReversed = 0x01,  // the edge is traversed from its last point to its first
    kEdgeInnerRing = 0x02, // the edge belongs to an inner ring
    kEdgeProperty4 = 0x04, // further edge properties carried on by clipped chains
    kEdgeProperty8 = 0x08,
};

// A position with a value per point (the depth of a sounding).
struct GeoPoint3D {
    std::int32_t lon = 0;
    std::int32_t lat = 0;
    double z = 0.0;
};

class IGeoMetricsNode {
public:
    virtual HRESULT GetPosition(GeoPoint* position) = 0;
    virtual HRESULT GetGuid(GUID* guid) = 0;
    // Eight bytes of engine data about the node; left unchanged when the source has none.
    virtual HRESULT GetData(std::uint8_t data[8]) = 0;

protected:
    ~IGeoMetricsNode() = default;
};

class IGeoMetricsEdge {
public:
    virtual HRESULT GetBounds(GeoRect* bounds) = 0;
    virtual HRESULT GetEdgeWord(std::int32_t* word) = 0;
    virtual HRESULT GetPointCount(std::int32_t* count) = 0;
    // First and last stored point (the same point for an edge of one point); E_FAIL without points.
    virtual HRESULT GetFirstPoint(GeoPoint* point) = 0;
    virtual HRESULT GetLastPoint(GeoPoint* point) = 0;
    // The points between the first and the last, in stored order; count 0 (points may be null) when none.
    virtual HRESULT GetInteriorPoints(const GeoPoint** points, std::int32_t* count) = 0;
    virtual HRESULT GetGuid(GUID* guid) = 0;
    // Eight bytes of engine data about the edge; left unchanged when the source has none.
    virtual HRESULT GetData(std::uint8_t data[8]) = 0;

protected:
    ~IGeoMetricsEdge() = default;
};

class IGeoMetricsRing {
public:
    virtual HRESULT GetBounds(GeoRect* bounds) = 0;
    virtual bool IsExterior() = 0;
    virtual HRESULT FirstEdge(IGeoMetricsEdge** edge) = 0;
    virtual HRESULT NextEdge(IGeoMetricsEdge** edge) = 0;
    virtual HRESULT GetGuid(GUID* guid) = 0;

protected:
    ~IGeoMetricsRing() = default;
};

class IGeoMetricsFace {
public:
    // Bounds of the first ring; S_FALSE without rings.
    virtual HRESULT GetBounds(GeoRect* bounds) = 0;
    virtual HRESULT FirstRing(IGeoMetricsRing** ring) = 0;
    virtual HRESULT NextRing(IGeoMetricsRing** ring) = 0;
    virtual HRESULT GetGuid(GUID* guid) = 0;

protected:
    ~IGeoMetricsFace() = default;
};

class IGeoMetrics {
public:
    virtual HRESULT GetType(std::int32_t* type) = 0;
    virtual HRESULT GetNode(IGeoMetricsNode** node) = 0;   // node geometry
    virtual HRESULT FirstFace(IGeoMetricsFace** face) = 0; // area geometry
    virtual HRESULT NextFace(IGeoMetricsFace** face) = 0;
    virtual HRESULT FirstEdge(IGeoMetricsEdge** edge) = 0; // line geometry
    virtual HRESULT NextEdge(IGeoMetricsEdge** edge) = 0;
    virtual HRESULT GetPointCount(std::int32_t* count) = 0; // point set with depths
    virtual HRESULT FirstPoint(GeoPoint3D* point) = 0;
    virtual HRESULT NextPoint(GeoPoint3D* point) = 0;
    virtual ~IGeoMetrics() = default;
};
