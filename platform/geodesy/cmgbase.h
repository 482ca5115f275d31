// Geodesy functions under the names the rest of the system calls (WGS-84, over GeographicLib).
// Distances are nautical miles (1852 m), azimuths radians clockwise from north, positions engine units.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cmath>
#include <cstdint>

// Rounds to the nearest unit (halves away from zero) and wraps modulo 2^32; non-finite values give 0.
// Inline with deg2nrm: every received position goes through it twice.
inline std::int32_t WrapUnits(double units)
{
    if (!std::isfinite(units))
        return 0;
    // Below 2^62 in whole numbers: the truncated value and the fraction it leaves are both exact.
    if (std::fabs(units) < 4611686018427387904.0) {
        const long long truncated = static_cast<long long>(units);
        const double fraction = units - static_cast<double>(truncated);
        // Without branches: which way a value rounds is as good as random.
        const long long whole =
            truncated + static_cast<long long>(fraction >= 0.5) - static_cast<long long>(fraction <= -0.5);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
    }
    // Beyond: remainder of a whole number is exact and whole.
    const double reduced = std::remainder(std::round(units), 4294967296.0); // [-2^31, 2^31]
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<long long>(reduced)));
}

// Unit conversions. Conversions to engine units round to nearest and wrap modulo 2^32.
inline std::int32_t deg2nrm(double degrees)
{
    return WrapUnits(degrees * (1073741824.0 / 90.0));
}
double nrm2deg(std::int32_t units);
double deg2rad(double degrees);
double rad2deg(double radians);
double nrm2rad(std::int32_t units);
std::int32_t rad2nrm(double radians);

// A value rounded to a number of decimal digits; digits 0 gives the nearest whole number.
double round(double value, int digits);

// Geodesic inverse on the ellipsoid: distance and initial azimuth at `from` (azimuth in (-pi, pi]).
// Either output may be null. mode is reserved (0). Equal points give 0 and 0. Returns 0, non-zero when
// from or to is null. Latitudes beyond +-0x40000000 are taken as the pole.
int InvPosComputation(const GeoPoint* from, const GeoPoint* to, double* distance, double* azimuth, int mode);
int InvPosComputation_f(const GeoPoint* from, const GeoPoint* to, float* distance, float* azimuth, int mode);

// Geodesic direct: the point reached from `from` along `azimuth` over `distance`. `to` may alias `from`.
// Returns 0 on success, non-zero for a non-finite input or a null pointer (to then unchanged).
// Results keep latitudes within +-0x40000000; longitudes wrap.
int DirPosComputation(const GeoPoint* from, GeoPoint* to, double azimuth, double distance, int mode);
int DirPosComputation_f(const GeoPoint* from, GeoPoint* to, float azimuth, float distance, int mode);

// Rhumb-line inverse: distance and azimuth from `from` to `to`; equal points give 0 and 0.
// Either output may be null. Returns 0, non-zero when from or to is null.
int RL_InvPosComputation(const GeoPoint* from, const GeoPoint* to, double* distance, double* azimuth);

// A quicker estimate of RL_InvPosComputation's distance and azimuth, with bounds of the differences
// from its results: for callers that round the results and can tell whether the bounds change the
// rounding. Non-zero where it has no estimate (equal points, latitudes beyond 80 degrees); the full
// evaluation is then needed.
int RL_InvPosEstimate(const GeoPoint& from, const GeoPoint& to, double& distance, double& azimuth,
                      double& distanceError, double& azimuthError);

// Rhumb-line direct; `to` may alias `from`. Returns 0 on success, non-zero on failure
// (null pointer, non-finite input, or a line that would pass a pole).
int RL_DirPosComputation(const GeoPoint* from, GeoPoint* to, double azimuth, double distance);

// Geodetic datums of the datum lists, codes 1 to kGeodeticDatumCount: code 1 is WGS 72, code 2 WGS 84.
constexpr int kGeodeticDatumCount = 131;

// The datum's name; empty for a code outside the table.
const char* GetGeodeticDatumTypeName(int code);

// The corrections in arc seconds that take a position (radians) of datum `code` to WGS 84. mode is
// reserved (0). Returns 0; non-zero for a code outside the table or a null output (outputs then 0).
int CalcCorrections(int code, double latitude, double longitude, double* dLat, double* dLon, int mode);
int CalcCorrections_WGS72_WGS84(double latitude, double longitude, double* dLat, double* dLon, int mode);
