#include "platform/chartengine/core/DepthBoundaries.h"

#include "platform/chartengine/present/FeatureAttributes.h"
#include "platform/chartengine/present/S57Codes.h"
#include "platform/chartengine/render/ProjectionMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ce {

namespace {

namespace s57 = present::s57;

constexpr double kNoDepth = std::numeric_limits<double>::quiet_NaN();

// The depth an area stands for at its edges: DRVAL1 of depth and dredged areas (a dredged area without it
// is dredged to 0 m, a depth area without it dries), minus infinity for land and unsurveyed areas, NaN for
// any other object.
double SideDepth(const RenderFeature& f)
{
    if (f.geometry != kGeoMetricsArea)
        return kNoDepth;
    switch (f.objl) {
    case s57::DEPARE:
        return present::AttrNumber(f, s57::DRVAL1).value_or(-1.0);
    case s57::DRGARE:
        return present::AttrNumber(f, s57::DRVAL1).value_or(0.0);
    case s57::LNDARE:
    case s57::UNSARE:
        return -std::numeric_limits<double>::infinity();
    default:
        return kNoDepth;
    }
}

std::uint64_t Key(GeoPoint p)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.lon)) << 32) |
           static_cast<std::uint32_t>(p.lat);
}

// One ring segment, its ends in a fixed order so that both areas sharing it give the same key.
struct Segment {
    std::uint64_t a, b;
    std::uint32_t id;   // in travel order over all rings of all sides
    std::uint32_t side; // the area it belongs to
};

} // namespace

std::vector<DepthBoundary> FindDepthBoundaries(const std::vector<RenderFeature>& features)
{
    std::vector<std::uint32_t> sides;
    std::vector<double> depths;
    for (std::uint32_t i = 0; i < features.size(); ++i) {
        const double d = SideDepth(features[i]);
        if (!std::isnan(d)) {
            sides.push_back(i);
            depths.push_back(d);
        }
    }
    const auto ringSize = [](const std::vector<GeoPoint>& ring) {
        // a ring that repeats its first point at the end has one segment less
        return ring.size() >= 2 && ring.front() == ring.back() ? ring.size() - 1 : ring.size();
    };
    std::vector<Segment> segments;
    for (std::uint32_t s = 0; s < sides.size(); ++s)
        for (const auto& ring : features[sides[s]].parts) {
            const std::size_t n = ringSize(ring);
            if (n < 3)
                continue;
            for (std::size_t k = 0; k < n; ++k) {
                std::uint64_t a = Key(ring[k]), b = Key(ring[(k + 1) % n]);
                if (a > b)
                    std::swap(a, b);
                segments.push_back({a, b, static_cast<std::uint32_t>(segments.size()), s});
            }
        }
    if (segments.empty())
        return {};

    // The deeper side across each segment, for segments of the shallower side.
    std::vector<double> across(segments.size(), kNoDepth);
    std::vector<Segment> sorted = segments;
    std::sort(sorted.begin(), sorted.end(),
              [](const Segment& x, const Segment& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i + 1;
        while (j < sorted.size() && sorted[j].a == sorted[i].a && sorted[j].b == sorted[i].b)
            ++j;
        for (std::size_t x = i; x < j; ++x)
            for (std::size_t y = i; y < j; ++y) {
                const double own = depths[sorted[x].side], other = depths[sorted[y].side];
                if (own < other && (std::isnan(across[sorted[x].id]) || other > across[sorted[x].id]))
                    across[sorted[x].id] = other;
            }
        i = j;
    }

    // Runs of consecutive segments along the shallower side's rings with the same deeper side.
    std::vector<DepthBoundary> out;
    std::uint32_t id = 0;
    for (std::uint32_t s = 0; s < sides.size(); ++s)
        for (const auto& ring : features[sides[s]].parts) {
            const std::size_t n = ringSize(ring);
            if (n < 3)
                continue;
            const std::uint32_t first = id;
            id += static_cast<std::uint32_t>(n);
            // Start after a segment that ends a run, so that a run across the ring's start stays whole.
            std::size_t start = 0;
            for (std::size_t k = 0; k < n; ++k) {
                const double here = across[first + k], before = across[first + (k + n - 1) % n];
                if (!(here == before)) {
                    start = k;
                    break;
                }
            }
            DepthBoundary* run = nullptr;
            for (std::size_t m = 0; m < n; ++m) {
                const std::size_t k = (start + m) % n;
                const double deep = across[first + k];
                if (std::isnan(deep)) {
                    run = nullptr;
                    continue;
                }
                if (!run || run->deep != deep) {
                    out.emplace_back();
                    run = &out.back();
                    run->shallow = depths[s];
                    run->deep = deep;
                    run->points.push_back(ring[k]);
                }
                run->points.push_back(ring[(k + 1) % n]);
            }
        }
    for (DepthBoundary& b : out) {
        b.isometric.reserve(b.points.size());
        b.bounds = {b.points[0].lon, b.points[0].lat, b.points[0].lon, b.points[0].lat};
        for (const GeoPoint& p : b.points) {
            b.isometric.push_back(projmath::IsometricOfLat(p.lat));
            b.bounds.west = std::min(b.bounds.west, p.lon);
            b.bounds.east = std::max(b.bounds.east, p.lon);
            b.bounds.south = std::min(b.bounds.south, p.lat);
            b.bounds.north = std::max(b.bounds.north, p.lat);
        }
    }
    return out;
}

} // namespace ce
