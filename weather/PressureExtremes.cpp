/*
 * Finds local peaks and troughs in a gridded field. FindPressureExtremes compares each point with
 * its neighbours first and runs the trigonometry of CircleCovered only for the few that lead them.
 */
#include "weather/PressureExtremes.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

std::atomic<std::uint64_t> searches{0};

// The grid covers the whole circle: every point of its rim, taken every 45 degrees, has a grid point near.
bool CircleCovered(const WeatherGrid& grid, double lat, double lon, double radiusDeg)
{
    const double d = radiusDeg * kRadPerDeg, la = lat * kRadPerDeg;
    for (int k = 0; k < 8; ++k) {
        const double bearing = k * 45.0 * kRadPerDeg;
        // Great-circle destination: the point at arc d from the centre along this bearing.
        const double sinLat = std::sin(la) * std::cos(d) + std::cos(la) * std::sin(d) * std::cos(bearing);
        // Rounding can push the sine just past 1, where asin would return NaN.
        const double toLat = std::asin(std::clamp(sinLat, -1.0, 1.0));
        const double toLon = lon * kRadPerDeg + std::atan2(std::sin(bearing) * std::sin(d) * std::cos(la),
                                                           std::cos(d) - std::sin(la) * sinLat);
        if (grid.Nearest(toLat / kRadPerDeg, toLon / kRadPerDeg) < 0)
            return false;
    }
    return true;
}

} // namespace

std::uint64_t PressureExtremeSearchCount()
{
    return searches.load();
}

std::vector<PressureExtreme> FindPressureExtremes(const WeatherGrid& grid, double radiusDeg)
{
    ++searches;
    std::vector<PressureExtreme> found;
    const std::size_t n = std::min({grid.lat.size(), grid.lon.size(), grid.value.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const double v = grid.value[i];
        if (std::isnan(v))
            continue;
        // Both start true and the comparisons are strict: neighbours of 1008 and 1012 around 1010
        // clear both, and so does a single equal neighbour, so a plateau yields nothing.
        bool high = true, low = true, compared = false;
        // Most points have a neighbour on either side of them and stop at the first ring.
        grid.VisitWithin(grid.lat[i], grid.lon[i], radiusDeg, [&](std::size_t j) {
            if (j == i || std::isnan(grid.value[j]))
                return true;
            compared = true;
            high = high && grid.value[j] < v;
            low = low && grid.value[j] > v;
            return high || low;
        });
        // Without a compared neighbour both flags would still be true, and a lone point would pass
        // as a high.
        if (compared && (high || low) && CircleCovered(grid, grid.lat[i], grid.lon[i], radiusDeg))
            found.push_back({grid.lat[i], grid.lon[i], v, high});
    }
    return found;
}
