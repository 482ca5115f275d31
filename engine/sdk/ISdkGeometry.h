// Geometries the SDK hands out for features and datasets: points, point sequences and collections of
// them, and envelopes. Coordinates are engine position units (90 degrees = 0x40000000, longitude as x)
// in coordinate format 8, or degrees through the helpers below.
#pragma once

#include "engine/sdk/ISDKComponent.h"

#include <cmath>
#include <cstdint>

namespace sdk {

// A geographic point in engine units: x longitude, y latitude.
struct GeoIntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
// The same with a third coordinate (unused by the overlay); 16 bytes in the SDK's point buffers.
struct GeoIntPoint3D {
    std::int32_t x = 0;
    std::int32_t y = 0;
    double z = 0;
};
static_assert(sizeof(GeoIntPoint) == 8 && sizeof(GeoIntPoint3D) == 16);

// Engine units and degrees.
inline double EngineUnitsToDegrees(std::int32_t v) { return v * 90.0 / 1073741824.0; }
inline std::int32_t DegreesToEngineUnits(double degrees)
{
    const double v = std::round(degrees * 1073741824.0 / 90.0);
    return v >= 2147483647.0 ? 2147483647 : v <= -2147483647.0 ? -2147483647 : static_cast<std::int32_t>(v);
}

} // namespace sdk

namespace sdk::geometry {

// Geometry type codes.
enum GeometryType : std::uint32_t {
    kGeometryNone = 0,
    kGeometryPoint = 1,          // IPoint
    kGeometryMultiPoint = 2,     // one point collection
    kGeometryLine = 3,           // one point sequence
    kGeometryPolygon = 4,        // a collection of closed rings (outer ring first)
    kGeometryMultiLine = 8,      // a collection of point sequences
    kGeometryMultiPolygon = 12,  // a collection of polygons
    kGeometryEnvelopeShape = 15, // a rectangle as one closed ring
};

// Coordinate formats.
enum : std::int32_t {
    kCoordsEngineUnits = 8,
};
// Point formats of IPointCollection::GetPoints.
enum : std::int32_t {
    kPointsGeoInt = 0,   // GeoIntPoint records
    kPointsGeoInt3D = 1, // GeoIntPoint3D records
};

class IPointCollection;

class IGeometry : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IGeometry";
    virtual SDKResult GetGeometryType(std::uint32_t* type) = 0;
    // The geometry's own points (option 0); kNotImplemented for collections of parts.
    virtual SDKResult GetPointCollection(std::int32_t option, IPointCollection** points) = 0;

protected:
    ~IGeometry() = default;
};

class IPoint : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IPoint";
    virtual SDKResult GetCoords(std::int32_t format, std::int32_t* x, std::int32_t* y) = 0;

protected:
    ~IPoint() = default;
};

class IPointCollection : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IPointCollection";
    virtual SDKResult GetCount(std::uint32_t* count) = 0;
    // Copies points [first, first + count) as records of `format` into `buffer`.
    virtual SDKResult GetPoints(std::uint32_t first, std::uint32_t count, std::int32_t format, void* buffer) = 0;

protected:
    ~IPointCollection() = default;
};

class IGeometryCollection : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IGeometryCollection";
    virtual SDKResult GetGeometryCount(std::uint32_t* count) = 0;
    virtual SDKResult GetGeometry(std::uint32_t index, IGeometry** member) = 0;

protected:
    ~IGeometryCollection() = default;
};

class IEnvelope : public ISDKComponent {
public:
    static constexpr const char* kInterfaceName = "IEnvelope";
    virtual SDKResult GetCoords(std::int32_t format, std::int32_t* xmin, std::int32_t* ymin, std::int32_t* xmax,
                                std::int32_t* ymax) = 0;

protected:
    ~IEnvelope() = default;
};

} // namespace sdk::geometry
