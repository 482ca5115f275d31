// Unit conversions and the geodesic / rhumb-line problems over GeographicLib (WGS-84).
#include "platform/geodesy/cmgbase.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kMetresPerNmcmgbase = 1852.0;
constexpr double kUnitsPerDegree = 1073741824.0 / 90.0;
constexpr double kUnitsPerRadian = 2147483648.0 / std::numbers::pi;
constexpr std::int32_t kMaxLatcmgbase = kEngineUnitsPer90Degrees;

std::int32_t ClampLatcmgbase(std::int32_t lat)
{
    return lat > kMaxLatcmgbase ? kMaxLatcmgbase : (lat < -kMaxLatcmgbase ? -kMaxLatcmgbase : lat);
}

double LatDegcmgbase(const GeoPoint& p)
{
    return nrm2deg(ClampLatcmgbase(p.lat));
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
    to->lat = ClampLatcmgbase(deg2nrm(latDeg));
    to->lon = deg2nrm(lonDeg);
    return true;
}

// The position `distance` nautical miles from `from` at `azimuth` (radians) along `line` (geodesic or
// rhumb line); 0, or 1 for bad input or no position.
template <class Line>
int DirectPosition(const Line& line, const GeoPoint* from, GeoPoint* to, double azimuth, double distance)
{
    if (!from || !to || !std::isfinite(azimuth) || !std::isfinite(distance))
        return 1;
    const GeoPoint a = *from;
    double lat2 = 0.0, lon2 = 0.0;
    line.Direct(LatDegcmgbase(a), LonDeg(a), rad2deg(azimuth), distance * kMetresPerNmcmgbase, lat2, lon2);
    return StorePoint(lat2, lon2, to) ? 0 : 1;
}

// The distance (nautical miles) and azimuth (radians) from `from` to `to`, by `solve` when the two points
// differ, zero when they are one; 0, or 1 for a missing point.
template <class Solve>
int InversePosition(const GeoPoint* from, const GeoPoint* to, double* distance, double* azimuth, Solve solve)
{
    if (!from || !to)
        return 1;
    double dist = 0.0;
    double az = 0.0;
    const GeoPoint a = *from;
    const GeoPoint b = *to;
    if (!(a.lon == b.lon && ClampLatcmgbase(a.lat) == ClampLatcmgbase(b.lat)))
        solve(a, b, dist, az);
    if (distance)
        *distance = dist;
    if (azimuth)
        *azimuth = az;
    return 0;
}

} // namespace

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
    return InversePosition(from, to, distance, azimuth,
                           [](const GeoPoint& a, const GeoPoint& b, double& dist, double& az) {
                               double s12 = 0.0, azi1 = 0.0, azi2 = 0.0;
                               GeographicLib::Geodesic::WGS84().Inverse(
                                   LatDegcmgbase(a), LonDeg(a), LatDegcmgbase(b), LonDeg(b), s12, azi1, azi2);
                               dist = s12 / kMetresPerNmcmgbase;
                               az = AzimuthRad(azi1);
                           });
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
    return DirectPosition(GeographicLib::Geodesic::WGS84(), from, to, azimuth, distance);
}

int DirPosComputation_f(const GeoPoint* from, GeoPoint* to, float azimuth, float distance, int mode)
{
    return DirPosComputation(from, to, azimuth, distance, mode);
}

namespace {

// WGS-84 and its third flattening.
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kE2 = kF * (2.0 - kF);
const double kE = std::sqrt(kE2);
constexpr double kN = kF / (2.0 - kF);
// Meridian arc: M(phi) = kMeridianScale * (phi + sum c_k sin(2k phi)), the rectifying-latitude series to
// n^4 (below a tenth of a millimetre over any arc).
constexpr double kMeridianScale = kA / (1.0 + kN) * (1.0 + kN * kN / 4.0 + kN * kN * kN * kN / 64.0);
constexpr double kC1 = -(1.5 * kN - 9.0 / 16.0 * kN * kN * kN);
constexpr double kC2 = 15.0 / 16.0 * kN * kN - 15.0 / 32.0 * kN * kN * kN * kN;
constexpr double kC3 = -35.0 / 48.0 * kN * kN * kN;
constexpr double kC4 = 315.0 / 512.0 * kN * kN * kN * kN;

// What the rhumb line needs of one latitude: isometric latitude and meridian arc.
struct RhumbLatitude {
    double phi = 0.0, psi = 0.0, arc = 0.0;
};

// The radius of the parallel at a latitude.
double ParallelRadius(double phi)
{
    const double s = std::sin(phi), c = std::cos(phi);
    return kA * c / std::sqrt(1.0 - kE2 * s * s);
}

// The meridian arc from the equator to phi, given its sine and cosine.
double MeridianArc(double phi, double s, double c)
{
    // sin(2k phi) by the Chebyshev recurrence from sin 2phi and cos 2phi.
    const double s2 = 2.0 * s * c, c2 = c * c - s * s;
    const double s4 = 2.0 * s2 * c2, c4 = c2 * c2 - s2 * s2;
    const double s6 = s4 * c2 + c4 * s2;
    const double s8 = 2.0 * s4 * c4;
    return kMeridianScale * (phi + kC1 * s2 + kC2 * s4 + kC3 * s6 + kC4 * s8);
}

RhumbLatitude MakeRhumbLatitude(double phi)
{
    const double s = std::sin(phi), c = std::cos(phi);
    RhumbLatitude r;
    r.phi = phi;
    r.psi = std::atanh(s) - kE * std::atanh(kE * s);
    r.arc = MeridianArc(phi, s, c);
    return r;
}

// The isometric-latitude difference and the meridian arc over it between two close latitudes, from
// differences taken in closed form (sin a - sin b = 2 cos((a+b)/2) sin((a-b)/2)): plain differences of
// the values would lose digits.
void NearParallelDifferences(double phi1, double phi2, double& dPsi, double& scale)
{
    const double d = phi2 - phi1, m = 0.5 * (phi1 + phi2);
    if (d == 0.0) {
        dPsi = 0.0;
        scale = ParallelRadius(m);
        return;
    }
    // Arc: sum over k of c_k (sin 2k phi2 - sin 2k phi1) = 2 c_k cos(2k m) sin(k d).
    const double sd = std::sin(d), cd = std::cos(d), s2m = std::sin(2.0 * m), c2m = std::cos(2.0 * m);
    const double sd2 = 2.0 * sd * cd, cd2 = cd * cd - sd * sd;
    const double sd3 = sd2 * cd + cd2 * sd, sd4 = 2.0 * sd2 * cd2;
    const double c4m = c2m * c2m - s2m * s2m, s4m = 2.0 * s2m * c2m;
    const double c6m = c4m * c2m - s4m * s2m, c8m = c4m * c4m - s4m * s4m;
    const double arc =
        kMeridianScale * (d + 2.0 * (kC1 * c2m * sd + kC2 * c4m * sd2 + kC3 * c6m * sd3 + kC4 * c8m * sd4));
    // Isometric latitude: atanh x - atanh y = atanh((x - y) / (1 - x y)).
    const double s1 = std::sin(phi1), s2 = std::sin(phi2);
    const double ds = 2.0 * std::cos(m) * std::sin(0.5 * d);
    dPsi = std::atanh(ds / (1.0 - s1 * s2)) - kE * std::atanh(kE * ds / (1.0 - kE2 * s1 * s2));
    scale = arc / dPsi;
}

// The last starting latitude: targets and routes ask from one own ship or leg start many times over.
const RhumbLatitude& StartLatitude(std::int32_t lat)
{
    thread_local std::int32_t lastLat = 0;
    thread_local RhumbLatitude last = MakeRhumbLatitude(0.0);
    if (lat != lastLat) {
        lastLat = lat;
        last = MakeRhumbLatitude(lat / kUnitsPerRadian);
    }
    return last;
}

// atanh x for |x| below e sin 80 degrees (0.081): its odd series, whose first left-out term, x^17 / 17, is
// below 1e-18 of x.
double SmallAtanh(double x)
{
    const double x2 = x * x;
    constexpr double k3 = 1.0 / 3, k5 = 1.0 / 5, k7 = 1.0 / 7, k9 = 1.0 / 9, k11 = 1.0 / 11, k13 = 1.0 / 13,
                     k15 = 1.0 / 15;
    return x + x * x2 * (k3 + x2 * (k5 + x2 * (k7 + x2 * (k9 + x2 * (k11 + x2 * (k13 + x2 * k15))))));
}

// Latitudes up to 80 degrees: 1 - sin phi stays above 0.015, so the isometric latitude by one logarithm
// of (1 + s) / (1 - s) is within a few units in the last place, and the derivatives of the close-latitude
// integrals stay moderate.
constexpr std::int32_t kEstimateMaxLat = 954437176; // 80 degrees

} // namespace

int RL_InvPosEstimate(const GeoPoint& from, const GeoPoint& to, double& distance, double& azimuth,
                      double& distanceError, double& azimuthError)
{
    const std::int32_t latA = ClampLatcmgbase(from.lat), latB = ClampLatcmgbase(to.lat);
    if ((from.lon == to.lon && latA == latB) || latA > kEstimateMaxLat || latA < -kEstimateMaxLat ||
        latB > kEstimateMaxLat || latB < -kEstimateMaxLat)
        return 1;
    const RhumbLatitude& p1 = StartLatitude(latA);
    // Within a unit in the last place of the full evaluation's latitude, without its division.
    const double phi2 = latB * (1.0 / kUnitsPerRadian);
    const auto dUnits =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(to.lon) - static_cast<std::uint32_t>(from.lon));
    const double dLon = dUnits * (1.0 / kUnitsPerRadian);
    double dPsi = 0.0, scale = 0.0;
    if (std::fabs(phi2 - p1.phi) >= 1e-3) {
        const double s = std::sin(phi2), c = std::cos(phi2);
        const double psi2 = 0.5 * std::log((1.0 + s) / (1.0 - s)) - kE * SmallAtanh(kE * s);
        dPsi = psi2 - p1.psi;
        scale = (MeridianArc(phi2, s, c) - p1.arc) / dPsi;
        // The isometric latitudes are within 4e-15 of the full evaluation's, and their difference is at
        // least 1e-3: the length is within a few 1e-12 of it relatively, the azimuth within a few 1e-12 rad.
    } else if (const double phiB = latB / kUnitsPerRadian; phiB != p1.phi) {
        // Close latitudes, their difference taken as the full evaluation takes it: on a short line it
        // sets length and direction. Both differences as integrals of their derivatives over the latitude,
        // by the three-point Gauss rule (its error, d^7 / 2016000 times a sixth derivative, is below 1e-19
        // of them), within a few units in the last place like the full evaluation's closed forms.
        const double half = 0.5 * (phiB - p1.phi), mid = 0.5 * (phiB + p1.phi);
        const double offset = half * 0.7745966692414834; // sqrt(3/5)
        double psiSum = 0.0, arcSum = 0.0;
        for (const auto& [at, weight] : {std::pair{mid - offset, 5.0 / 9.0}, std::pair{mid, 8.0 / 9.0},
                                         std::pair{mid + offset, 5.0 / 9.0}}) {
            const double s = std::sin(at), c = std::cos(at);
            const double q = 1.0 - kE2 * s * s;
            psiSum += weight / (q * c);
            arcSum += weight / (q * std::sqrt(q));
        }
        dPsi = (1.0 - kE2) * half * psiSum;
        scale = kA * (1.0 - kE2) * half * arcSum / dPsi;
    } else {
        scale = ParallelRadius(p1.phi); // along the parallel
    }
    distance = scale * std::sqrt(dLon * dLon + dPsi * dPsi) * (1.0 / kMetresPerNmcmgbase);
    azimuth = std::atan2(dLon, dPsi);
    // The bounds keep a factor of 20 over the differences above.
    distanceError = distance * 1e-10;
    azimuthError = 1e-10;
    return 0;
}

// Closed form on the ellipsoid: the azimuth from the isometric-latitude and longitude differences, the
// length from the meridian arc over the isometric latitude (its derivative, the parallel's radius, on an
// east-west line).
int RL_InvPosComputation(const GeoPoint* from, const GeoPoint* to, double* distance, double* azimuth)
{
    return InversePosition(
        from, to, distance, azimuth, [](const GeoPoint& a, const GeoPoint& b, double& dist, double& az) {
            const std::int32_t latA = ClampLatcmgbase(a.lat), latB = ClampLatcmgbase(b.lat);
            // The wrapped unit difference is the shorter way round.
            const auto dUnits = static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lon) -
                                                          static_cast<std::uint32_t>(a.lon));
            const double dLon = dUnits / kUnitsPerRadian;
            const RhumbLatitude p1 = StartLatitude(latA);
            const RhumbLatitude p2 = MakeRhumbLatitude(latB / kUnitsPerRadian);
            double dPsi = p2.psi - p1.psi;
            // A pole has no finite isometric latitude: the line to it is a meridian.
            const bool pole = !std::isfinite(dPsi);
            double scale = 0.0;
            if (pole)
                ;
            else if (std::fabs(p2.phi - p1.phi) < 1e-3)
                NearParallelDifferences(p1.phi, p2.phi, dPsi, scale);
            else
                scale = (p2.arc - p1.arc) / dPsi;
            const double s12 = pole ? std::fabs(p2.arc - p1.arc) : scale * std::hypot(dLon, dPsi);
            const double azi = pole ? (p2.phi > p1.phi ? 0.0 : std::numbers::pi) : std::atan2(dLon, dPsi);
            if (std::isfinite(s12) && std::isfinite(azi)) {
                dist = s12 / kMetresPerNmcmgbase;
                az = azi <= -std::numbers::pi ? azi + 2.0 * std::numbers::pi : azi;
            }
        });
}

int RL_DirPosComputation(const GeoPoint* from, GeoPoint* to, double azimuth, double distance)
{
    return DirectPosition(GeographicLib::Rhumb::WGS84(), from, to, azimuth, distance);
}
