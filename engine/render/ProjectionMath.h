// Mercator on the WGS-84 ellipsoid in real numbers: the frame of one projection state and its conversions.
#pragma once

#include "engine/TGeoProjectionInit.h"
#include "platform/geodesy/GeoTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace projmath {

// Centre latitudes and the latitudes of projected points are held within +/-85 degrees.
constexpr std::int32_t kLatLimit = 1014089500; // 85 degrees in engine units
constexpr double kTwo31 = 2147483648.0;
constexpr double kTwo32 = 4294967296.0;

// Isometric latitude of a geodetic latitude (radians), and back. Finite for every finite input; the
// inverse gives +/-pi/2 for very large values.
double IsometricLatitude(double phi);
double LatitudeFromIsometric(double psi);
// Isometric latitude of a latitude in engine units held within the limit: what map y is made of. It does
// not depend on the projection state, so a decoded chart keeps it for its points.
double IsometricOfLat(std::int32_t lat);

// Real (unrounded) map coordinates.
struct XY {
    double x = 0.0;
    double y = 0.0;
};

// Mercator with true scale at the centre latitude: map units are screen pixels at 1:scale and the given
// pixel densities, origin at the centre.
class MercatorFrame {
public:
    // Nothing for a state the projection refuses (scale < 1, density outside 1 .. kMaxPixelsPerMetre).
    static std::optional<MercatorFrame> Make(const TGeoProjectionInit& init);

    // The record as kept: centre latitude held within the limit.
    static TGeoProjectionInit Normalized(const TGeoProjectionInit& init);

    // Longitude offset from the centre in [-2^31, 2^31) engine units, as map x.
    double X(std::int32_t lon) const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(lon) -
                                         static_cast<std::uint32_t>(lon0_)) *
               pxPerUnitX_;
    }
    // Latitude (held within the limit) as map y.
    double Y(std::int32_t lat) const { return YOfIsometric(IsometricOfLat(lat)); }
    // Map y of an isometric latitude from IsometricOfLat.
    double YOfIsometric(double psi) const { return (psi - psi0_) * pxPerPsiY_; }
    XY Forward(const GeoPoint& p) const { return {X(p.lon), Y(p.lat)}; }

    // Engine units east of the centre for map x (unwrapped), and the latitude in radians for map y.
    double LonOffsetUnits(double x) const { return x / pxPerUnitX_; }
    double LatitudeRadians(double y) const;

    // Width of the whole world in map units.
    double WorldWidth() const { return pxPerUnitX_ * kTwo32; }
    std::int32_t CentreLon() const { return lon0_; }

    // Geographic extent of the box around count map points: west and east from the extreme x, south and
    // north from the extreme y (longitude is linear in x and latitude monotonic in y, so the corners of a
    // box hold its extremes). Rounded outwards; every longitude when the box is a world wide.
    GeoRect Extent(const XY* points, int count) const;

private:
    std::int32_t lon0_ = 0;
    double psi0_ = 0.0;
    double pxPerUnitX_ = 0.0; // map x per engine unit of longitude
    double pxPerPsiY_ = 0.0;  // map y per unit of isometric latitude
};

// Rounds to the nearest whole number (halves away from zero) held within +/-limit (at most 2^31).
inline std::int32_t RoundClamp(double v, double limit)
{
    if (std::isnan(v))
        return 0;
    // std::round without the library call (every point of a picture comes through here): the held value
    // is far inside 64 bits, the cast truncates and the fraction left is exact.
    const double held = std::clamp(v, -limit, limit);
    const auto whole = static_cast<std::int64_t>(held);
    const double fraction = held - static_cast<double>(whole);
    return static_cast<std::int32_t>(whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0));
}
// Outward rounding of rectangle edges, forgiving tiny errors of the arithmetic.
double FloorEdge(double v);
double CeilEdge(double v);
// A whole number of engine units wrapped into the longitude range.
std::int32_t WrapLon(double units);

} // namespace projmath
