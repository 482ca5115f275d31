// Mercator on the WGS-84 ellipsoid in real numbers: the frame of one projection state and its conversions.
#include "engine/render/ProjectionMath.h"

#include <GeographicLib/Math.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace projmath {

namespace {

constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;
const double kEccentricity = std::sqrt(kFlattening * (2.0 - kFlattening));
constexpr double kRadPerUnit = std::numbers::pi / kTwo31;
constexpr std::int32_t kMaxLat = kEngineUnitsPer90Degrees;
// Beyond this the latitude is pi/2 to double precision.
constexpr double kMaxIsometric = 40.0;

double LatRadians(std::int32_t lat)
{
    return std::clamp(lat, -kLatLimit, kLatLimit) * kRadPerUnit;
}

bool ValidDensity(std::int32_t d)
{
    return d >= 1 && d <= kMaxPixelsPerMetre;
}

} // namespace

double IsometricLatitude(double phi)
{
    // atanh(sin phi) - e atanh(e sin phi), the second term as its series in e^2 sin^2 phi (six terms are
    // exact to double precision): a sine and one logarithm per point, several times cheaper than the form in
    // tangents and as exact away from the poles (a picture projects every point of every line through
    // here). The tangent form near the poles.
    const double s = std::sin(phi);
    if (std::fabs(s) >= 0.999)
        return std::asinh(GeographicLib::Math::taupf(std::tan(phi), kEccentricity));
    const double e2 = kEccentricity * kEccentricity;
    const double q = e2 * s * s;
    const double series =
        1.0 + q * (1.0 / 3.0 + q * (1.0 / 5.0 + q * (1.0 / 7.0 + q * (1.0 / 9.0 + q / 11.0))));
    return std::atanh(s) - e2 * s * series;
}

double LatitudeFromIsometric(double psi)
{
    if (std::isnan(psi))
        return 0.0;
    psi = std::clamp(psi, -kMaxIsometric, kMaxIsometric);
    return std::atan(GeographicLib::Math::tauf(std::sinh(psi), kEccentricity));
}

TGeoProjectionInit MercatorFrame::Normalized(const TGeoProjectionInit& init)
{
    TGeoProjectionInit r = init;
    r.centre.lat = std::clamp(init.centre.lat, -kLatLimit, kLatLimit);
    return r;
}

std::optional<MercatorFrame> MercatorFrame::Make(const TGeoProjectionInit& init)
{
    if (init.scale < 1 || !ValidDensity(init.pixelsPerMetreX) || !ValidDensity(init.pixelsPerMetreY))
        return std::nullopt;
    const TGeoProjectionInit n = Normalized(init);
    const double phi0 = LatRadians(n.centre.lat);
    const double s = std::sin(phi0);
    // Scale factor that makes the parallel of the centre true to scale.
    const double k0 = std::cos(phi0) / std::sqrt(1.0 - kEccentricity * kEccentricity * s * s);
    const double groundX = kSemiMajor * k0 * n.pixelsPerMetreX / n.scale;
    const double groundY = kSemiMajor * k0 * n.pixelsPerMetreY / n.scale;
    MercatorFrame f;
    f.lon0_ = n.centre.lon;
    f.psi0_ = IsometricLatitude(phi0);
    f.pxPerUnitX_ = groundX * kRadPerUnit;
    f.pxPerPsiY_ = groundY;
    if (!std::isfinite(f.pxPerUnitX_) || !std::isfinite(f.pxPerPsiY_) || f.pxPerUnitX_ <= 0.0 ||
        f.pxPerPsiY_ <= 0.0)
        return std::nullopt;
    return f;
}

double IsometricOfLat(std::int32_t lat)
{
    return IsometricLatitude(LatRadians(lat));
}

double MercatorFrame::LatitudeRadians(double y) const
{
    return LatitudeFromIsometric(psi0_ + y / pxPerPsiY_);
}

GeoRect MercatorFrame::Extent(const XY* points, int count) const
{
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    GeoRect r;
    const double south = FloorEdge(LatitudeRadians(minY) / kRadPerUnit);
    const double north = CeilEdge(LatitudeRadians(maxY) / kRadPerUnit);
    r.south = static_cast<std::int32_t>(
        std::clamp(south, -static_cast<double>(kMaxLat), static_cast<double>(kMaxLat)));
    r.north = static_cast<std::int32_t>(
        std::clamp(north, -static_cast<double>(kMaxLat), static_cast<double>(kMaxLat)));
    const double west = FloorEdge(LonOffsetUnits(minX));
    const double east = CeilEdge(LonOffsetUnits(maxX));
    if (!(east - west < kTwo32 - 2.0))
        return r; // every longitude (the whole-world preset of GeoRect)
    r.west = WrapLon(lon0_ + west);
    r.east = WrapLon(lon0_ + east);
    return r;
}

double FloorEdge(double v)
{
    return std::floor(v + 1e-9 + std::fabs(v) * 1e-12);
}

double CeilEdge(double v)
{
    return std::ceil(v - 1e-9 - std::fabs(v) * 1e-12);
}

std::int32_t WrapLon(double units)
{
    if (!std::isfinite(units))
        return 0;
    const double reduced = std::remainder(std::round(units), kTwo32); // [-2^31, 2^31]
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<long long>(reduced)));
}

} // namespace projmath
