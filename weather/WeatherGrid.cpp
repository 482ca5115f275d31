#include "weather/WeatherGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kLatBuckets = 180;
constexpr int kLonBuckets = 360;
constexpr double kRad = 3.14159265358979323846 / 180.0;

int LatRow(double lat)
{
    if (!std::isfinite(lat))
        return 0;
    return std::clamp(static_cast<int>(std::floor(lat + 90.0)), 0, kLatBuckets - 1);
}

int LonCol(double lon)
{
    if (!std::isfinite(lon))
        return 0;
    double l = std::fmod(lon, 360.0);
    if (l < 0)
        l += 360.0;
    return std::clamp(static_cast<int>(std::floor(l)), 0, kLonBuckets - 1);
}

// Monotonic in the great-circle distance: the haversine term.
double Haversine(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = std::sin((lat2 - lat1) * kRad / 2);
    const double dLon = std::sin((lon2 - lon1) * kRad / 2);
    return dLat * dLat + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * dLon * dLon;
}

double ArcDegrees(double haversine)
{
    return 2.0 * std::asin(std::sqrt(std::clamp(haversine, 0.0, 1.0))) / kRad;
}

} // namespace

void WeatherGrid::BuildIndex()
{
    const std::size_t n = std::min(lat.size(), lon.size());
    std::vector<std::uint32_t> bucket(n);
    starts_.assign(kLatBuckets * kLonBuckets + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        bucket[i] = static_cast<std::uint32_t>(LatRow(lat[i]) * kLonBuckets + LonCol(lon[i]));
        ++starts_[bucket[i] + 1];
    }
    for (std::size_t b = 1; b < starts_.size(); ++b)
        starts_[b] += starts_[b - 1];
    order_.assign(n, 0);
    std::vector<std::uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        order_[fill[bucket[i]]++] = static_cast<std::uint32_t>(i);
    reach_ = MeasureReach();
}

// The grid's own spacing, read from its points, so regular, reduced and Mercator grids alike: for sample
// points the nearest neighbour in each quarter around it; an inner point's farthest is the cell diagonal.
// Three quarters of the largest diagonal keeps every place inside a cell and about one step around the
// edge; a global grid's wrap is just another neighbour.
double WeatherGrid::MeasureReach() const
{
    constexpr int kSamples = 256;
    constexpr int kMaxRing = 30;
    const std::size_t n = order_.size();
    double widest = 0;
    for (int s = 0; s < kSamples && n > 1; ++s) {
        const std::size_t i = static_cast<std::size_t>(s) * n / kSamples;
        const double la = lat[i], lo = lon[i];
        const double scale = std::max(0.01, std::cos(la * kRad));
        const int row = LatRow(la), col = LonCol(lo);
        double best[4] = {-1, -1, -1, -1};
        double farthest = -1;
        for (int r = 0; r <= kMaxRing; ++r) {
            for (int dr = -r; dr <= r; ++dr) {
                const int rr = row + dr;
                if (rr < 0 || rr >= kLatBuckets)
                    continue;
                for (int dc = -r; dc <= r; ++dc) {
                    if (std::max(std::abs(dr), std::abs(dc)) != r)
                        continue;
                    const std::size_t b = static_cast<std::size_t>(rr) * kLonBuckets +
                                          ((col + dc) % kLonBuckets + kLonBuckets) % kLonBuckets;
                    for (std::uint32_t k = starts_[b]; k < starts_[b + 1]; ++k) {
                        const std::uint32_t j = order_[k];
                        const double dy = lat[j] - la;
                        const double dx = std::remainder(lon[j] - lo, 360.0) * scale;
                        const double d2 = dx * dx + dy * dy;
                        if (d2 < 1e-12)
                            continue; // itself, or a pole row's repeated point
                        const int q = (dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2);
                        if (best[q] < 0 || d2 < best[q])
                            best[q] = d2;
                    }
                }
            }
            farthest = std::max({best[0], best[1], best[2], best[3]});
            // Quarters still empty lie beyond the edge: stop well past the neighbours found.
            if (farthest >= 0 && r >= 2.0 * std::sqrt(farthest) + 1.0)
                break;
        }
        if (farthest > 0)
            widest = std::max(widest, std::sqrt(farthest));
    }
    // Without a neighbour there is no spacing to judge by.
    return widest > 0 ? 0.75 * widest : std::numeric_limits<double>::infinity();
}

// Buckets ring by ring around the position, ring r reaching about r degrees of arc, each bucket once:
// bucket(b) answers false to stop; ringDone(r) after each ring answers true to stop.
template <class Bucket, class RingDone>
void WeatherGrid::WalkRings(double latDeg, double lonDeg, int rings, Bucket&& bucket,
                            RingDone&& ringDone) const
{
    const int row = LatRow(latDeg), col = LonCol(lonDeg);
    int visitedHalfWidth = -1;
    for (int r = 0; r <= rings; ++r) {
        // Buckets shrink towards the poles: widen the longitudes so a ring covers about r degrees of arc.
        const double edgeLat = std::min(89.9, std::abs(latDeg) + r + 1);
        const int halfWidth =
            std::min(kLonBuckets / 2, static_cast<int>(std::ceil((r + 1) / std::cos(edgeLat * kRad))));
        for (int dr = -r; dr <= r; ++dr) {
            const int rr = row + dr;
            if (rr < 0 || rr >= kLatBuckets)
                continue;
            const bool innerRow = std::abs(dr) < r;
            for (int dc = -halfWidth; dc <= halfWidth; ++dc) {
                if (innerRow && std::abs(dc) <= visitedHalfWidth)
                    continue; // searched in an earlier ring
                if (dc == halfWidth && halfWidth == kLonBuckets / 2 && dc != 0)
                    continue; // -180 and +180 are the same column
                const int cc = ((col + dc) % kLonBuckets + kLonBuckets) % kLonBuckets;
                if (!bucket(static_cast<std::size_t>(rr) * kLonBuckets + cc))
                    return;
            }
        }
        visitedHalfWidth = halfWidth;
        if (ringDone(r))
            return;
    }
}

long WeatherGrid::Nearest(double latDeg, double lonDeg) const
{
    if (order_.empty() || !std::isfinite(latDeg) || !std::isfinite(lonDeg))
        return -1;
    latDeg = std::clamp(latDeg, -90.0, 90.0);
    long best = -1;
    double bestH = std::numeric_limits<double>::max();
    WalkRings(
        latDeg, lonDeg, kLatBuckets,
        [&](std::size_t b) {
            for (std::uint32_t k = starts_[b]; k < starts_[b + 1]; ++k) {
                const std::uint32_t i = order_[k];
                const double h = Haversine(latDeg, lonDeg, lat[i], lon[i]);
                if (h < bestH) {
                    bestH = h;
                    best = i;
                }
            }
            return true;
        },
        // Every bucket not yet searched lies at least r degrees of arc away.
        [&](int r) { return (best >= 0 && ArcDegrees(bestH) <= r) || r >= reach_; });
    if (best >= 0 && ArcDegrees(bestH) > reach_)
        return -1; // outside the grid's coverage
    return best;
}

double WeatherGrid::ValueAt(double latDeg, double lonDeg) const
{
    const long i = Nearest(latDeg, lonDeg);
    if (i < 0 || static_cast<std::size_t>(i) >= value.size())
        return std::numeric_limits<double>::quiet_NaN();
    return value[static_cast<std::size_t>(i)];
}

double WeatherGrid::Interpolated(double latDeg, double lonDeg) const
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const long nearest = Nearest(latDeg, lonDeg);
    if (nearest < 0 || static_cast<std::size_t>(nearest) >= value.size() || std::isnan(value[nearest]))
        return nan;
    latDeg = std::clamp(latDeg, -90.0, 90.0);
    const double scale = std::max(0.01, std::cos(latDeg * kRad));
    const int row = LatRow(latDeg), col = LonCol(lonDeg);
    double best[4] = {-1, -1, -1, -1}; // squared distance of each quarter's point; -1 none yet
    double found[4] = {0, 0, 0, 0};
    const auto visit = [&](int rr, int cc) {
        if (rr < 0 || rr >= kLatBuckets)
            return;
        const std::size_t b =
            static_cast<std::size_t>(rr) * kLonBuckets + ((cc % kLonBuckets) + kLonBuckets) % kLonBuckets;
        for (std::uint32_t k = starts_[b]; k < starts_[b + 1]; ++k) {
            const std::uint32_t i = order_[k];
            if (i >= value.size() || std::isnan(value[i]))
                continue;
            const double dy = lat[i] - latDeg;
            const double dx = std::remainder(lon[i] - lonDeg, 360.0) * scale;
            const double d2 = dx * dx + dy * dy;
            const int q = (dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2);
            if (best[q] < 0 || d2 < best[q]) {
                best[q] = d2;
                found[q] = value[i];
            }
        }
    };
    // Rings of buckets until every quarter has a point (coarse grids need a few degrees).
    for (int r = 0; r <= 3; ++r) {
        for (int dr = -r; dr <= r; ++dr)
            for (int dc = -r; dc <= r; ++dc)
                if (std::max(std::abs(dr), std::abs(dc)) == r)
                    visit(row + dr, col + dc);
        if (best[0] >= 0 && best[1] >= 0 && best[2] >= 0 && best[3] >= 0)
            break;
    }
    double sum = 0, weights = 0;
    for (int q = 0; q < 4; ++q) {
        if (best[q] < 0)
            continue;
        if (best[q] < 1e-12)
            return found[q];
        sum += found[q] / best[q];
        weights += 1.0 / best[q];
    }
    return weights > 0 ? sum / weights : value[nearest];
}

bool WeatherGrid::VisitWithin(double latDeg, double lonDeg, double radiusDeg,
                              const std::function<bool(std::size_t)>& visit) const
{
    if (order_.empty() || !std::isfinite(latDeg) || !std::isfinite(lonDeg) || !(radiusDeg >= 0))
        return true;
    latDeg = std::clamp(latDeg, -90.0, 90.0);
    const double limit = Haversine(0, 0, std::min(radiusDeg, 180.0), 0);
    const int rings = static_cast<int>(std::ceil(std::min(radiusDeg, 180.0))) + 1;
    bool complete = true;
    WalkRings(
        latDeg, lonDeg, rings,
        [&](std::size_t b) {
            for (std::uint32_t k = starts_[b]; k < starts_[b + 1]; ++k) {
                const std::uint32_t i = order_[k];
                if (Haversine(latDeg, lonDeg, lat[i], lon[i]) <= limit && !visit(i))
                    return complete = false;
            }
            return true;
        },
        [](int) { return false; });
    return complete;
}

const WeatherGrid* FieldAt(const std::vector<WeatherGrid>& grids, std::int32_t paramClass,
                           std::int32_t metric, double time)
{
    const WeatherGrid *before = nullptr, *after = nullptr;
    for (const WeatherGrid& g : grids) {
        if (g.paramClass != paramClass || g.metric != metric)
            continue;
        if (g.time <= time && (!before || g.time > before->time))
            before = &g;
        if (g.time > time && (!after || g.time < after->time))
            after = &g;
    }
    return before ? before : after;
}
