// The search patterns built leg by leg with GeographicLib from what each pattern is: the points a pattern
// must have, independently of the code under test.
#pragma once

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <vector>

namespace sartest {

constexpr double kMetresPerNm = 1852.0;

struct LatLon {
    double lat = 0.0;
    double lon = 0.0;
};

inline LatLon Direct(const LatLon& from, double azimuth, double nm)
{
    LatLon to;
    GeographicLib::Geodesic::WGS84().Direct(from.lat, from.lon, azimuth, nm * kMetresPerNm, to.lat, to.lon);
    return to;
}

// Distance (NM) and initial azimuth (degrees 0..360) from a to b.
struct Leg {
    double nm = 0.0;
    double azimuth = 0.0;
};
inline Leg Inverse(const LatLon& a, const LatLon& b)
{
    double s12 = 0, azi1 = 0, azi2 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, s12, azi1, azi2);
    return {s12 / kMetresPerNm, azi1 < 0 ? azi1 + 360 : azi1};
}

// Turn from one course to the next, -180..180, positive to starboard.
inline double Turn(double from, double to)
{
    double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return d;
}

// Sector: two triangle rounds of legs L, L, 2L, L, 2L, L, L at 120 degree turns, the second turned by 30.
inline std::vector<LatLon> Sector(const LatLon& start, double course, double leg, int rounds)
{
    const double lengths[] = {1, 1, 2, 1, 2, 1, 1};
    const double turns[] = {0, 120, 240, 0, 120, 240, 0};
    std::vector<LatLon> points{start};
    for (int r = 0; r < (rounds >= 2 ? 2 : 1); ++r)
        for (int k = 0; k < 7; ++k)
            points.push_back(Direct(points.back(), course + 30 * r + turns[k], lengths[k] * leg));
    return points;
}

// Expanding square: legs L, L, 2L, 2L, 3L, 3L ... with a right turn of 90 degrees after each.
inline std::vector<LatLon> Square(const LatLon& start, double course, double leg, int rounds)
{
    std::vector<LatLon> points{start};
    for (int k = 0; k < 4 * rounds; ++k)
        points.push_back(Direct(points.back(), course + 90.0 * k, leg * (k / 2 + 1)));
    return points;
}

// Parallel tracks: the ends of tracks across the field, half the width either side of the start course,
// spaced one leg apart along it; the start first.
inline std::vector<LatLon> Parallel(const LatLon& start, double course, double leg, double width, int rounds)
{
    std::vector<LatLon> points{start};
    for (int k = 0; k <= 2 * rounds; ++k) {
        const LatLon along = Direct(start, course, leg * ((k + 1) / 2));
        const bool left = (k / 2) % 2 == 0;
        points.push_back(Direct(along, course + (left ? -90.0 : 90.0), width / 2));
    }
    return points;
}

} // namespace sartest
