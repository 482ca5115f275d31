// Unit conversions and the geodesic / rhumb-line problems over GeographicLib (WGS-84).
#include "platform/geodesy/cmgbase.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <cmath>
#include <numbers>

namespace {

constexpr double kMetresPerNm = 1852.0;
constexpr double kTwo32 = 4294967296.0;
constexpr double kUnitsPerDegree = 1073741824.0 / 90.0;
constexpr double kUnitsPerRadian = 2147483648.0 / std::numbers::pi;
constexpr std::int32_t kMaxLat = kEngineUnitsPer90Degrees;

// Rounds to the nearest unit and wraps modulo 2^32; non-finite values give 0.
std::int32_t WrapUnits(double units)
{
    if (!std::isfinite(units))
        return 0;
    // Round first (halves away from zero), then reduce: remainder of a whole number is exact and whole.
    const double reduced = std::remainder(std::round(units), kTwo32); // [-2^31, 2^31]
    const long long whole = static_cast<long long>(reduced);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}

std::int32_t ClampLat(std::int32_t lat)
{
    return lat > kMaxLat ? kMaxLat : (lat < -kMaxLat ? -kMaxLat : lat);
}

double LatDeg(const GeoPoint& p)
{
    return nrm2deg(ClampLat(p.lat));
}
double LonDeg(const GeoPoint& p)
{
    return nrm2deg(p.lon);
}

// Degrees in [-180, 180] to radians in (-pi, pi].
double AzimuthRad(double degrees)
{
    double r = deg2rad(degrees);
    if (r <= -std::numbers::pi)
        r += 2.0 * std::numbers::pi;
    return r;
}

// Stores a computed position; false when it is not a position (NaN, beyond a pole).
bool StorePoint(double latDeg, double lonDeg, GeoPoint* to)
{
    if (!std::isfinite(latDeg) || !std::isfinite(lonDeg) || std::fabs(latDeg) > 90.0)
        return false;
    to->lat = ClampLat(deg2nrm(latDeg));
    to->lon = deg2nrm(lonDeg);
    return true;
}

} // namespace

std::int32_t deg2nrm(double degrees)
{
    return WrapUnits(degrees * kUnitsPerDegree);
}

double nrm2deg(std::int32_t units)
{
    return units / kUnitsPerDegree;
}

double deg2rad(double degrees)
{
    return degrees * (std::numbers::pi / 180.0);
}

double rad2deg(double radians)
{
    return radians * (180.0 / std::numbers::pi);
}

double nrm2rad(std::int32_t units)
{
    return units / kUnitsPerRadian;
}

std::int32_t rad2nrm(double radians)
{
    return WrapUnits(radians * kUnitsPerRadian);
}

double round(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    if (digits == 0)
        return std::round(value);
    const double scale = std::pow(10.0, digits);
    if (scale == 0.0) // so coarse that every finite value rounds to zero
        return 0.0;
    const double scaled = value * scale;
    // Infinite scale or scaled value, or a scaled value of 2^52 or more: already whole at that precision.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return value;
    return std::round(scaled) / scale;
}

int InvPosComputation(const GeoPoint* from, const GeoPoint* to, double* distance, double* azimuth, int mode)
{
    if (!from || !to)
        return 1;
    double dist = 0.0;
    double az = 0.0;
    const GeoPoint a = *from;
    const GeoPoint b = *to;
    if (!(a.lon == b.lon && ClampLat(a.lat) == ClampLat(b.lat))) {
        double s12 = 0.0, azi1 = 0.0, azi2 = 0.0;
        GeographicLib::Geodesic::WGS84().Inverse(LatDeg(a), LonDeg(a), LatDeg(b), LonDeg(b), s12, azi1, azi2);
        dist = s12 / kMetresPerNm;
        az = AzimuthRad(azi1);
    }
    if (distance)
        *distance = dist;
    if (azimuth)
        *azimuth = az;
    return 0;
}

int InvPosComputation_f(const GeoPoint* from, const GeoPoint* to, float* distance, float* azimuth, int mode)
{
    double d = 0.0, az = 0.0;
    const int rc = InvPosComputation(from, to, &d, &az, mode);
    if (rc != 0)
        return rc;
    if (distance)
        *distance = static_cast<float>(d);
    if (azimuth)
        *azimuth = static_cast<float>(az);
    return 0;
}

int DirPosComputation(const GeoPoint* from, GeoPoint* to, double azimuth, double distance, int mode)
{
    if (!from || !to || !std::isfinite(azimuth) || !std::isfinite(distance))
        return 1;
    const GeoPoint a = *from;
    double lat2 = 0.0, lon2 = 0.0;
    GeographicLib::Geodesic::WGS84().Direct(LatDeg(a), LonDeg(a), rad2deg(azimuth), distance * kMetresPerNm,
                                            lat2, lon2);
    return StorePoint(lat2, lon2, to) ? 0 : 1;
}

int DirPosComputation_f(const GeoPoint* from, GeoPoint* to, float azimuth, float distance, int mode)
{
    return DirPosComputation(from, to, azimuth, distance, mode);
}

int RL_InvPosComputation(const GeoPoint* from, const GeoPoint* to, double* distance, double* azimuth)
{
    if (!from || !to)
        return 1;
    double dist = 0.0;
    double az = 0.0;
    const GeoPoint a = *from;
    const GeoPoint b = *to;
    if (!(a.lon == b.lon && ClampLat(a.lat) == ClampLat(b.lat))) {
        double s12 = 0.0, azi12 = 0.0;
        GeographicLib::Rhumb::WGS84().Inverse(LatDeg(a), LonDeg(a), LatDeg(b), LonDeg(b), s12, azi12);
        if (std::isfinite(s12) && std::isfinite(azi12)) {
            dist = s12 / kMetresPerNm;
            az = AzimuthRad(azi12);
        }
    }
    if (distance)
        *distance = dist;
    if (azimuth)
        *azimuth = az;
    return 0;
}

int RL_DirPosComputation(const GeoPoint* from, GeoPoint* to, double azimuth, double distance)
{
    if (!from || !to || !std::isfinite(azimuth) || !std::isfinite(distance))
        return 1;
    const GeoPoint a = *from;
    double lat2 = 0.0, lon2 = 0.0;
    GeographicLib::Rhumb::WGS84().Direct(LatDeg(a), LonDeg(a), rad2deg(azimuth), distance * kMetresPerNm,
                                         lat2, lon2);
    return StorePoint(lat2, lon2, to) ? 0 : 1;
}
