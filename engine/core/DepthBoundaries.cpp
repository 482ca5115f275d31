#include "engine/core/DepthBoundaries.h"

#include "engine/present/FeatureAttributes.h"
#include "engine/present/S57Codes.h"
#include "engine/render/ProjectionMath.h"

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
    std::uint64_t a, b; // in travel order over all rings of all sides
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
                segments.push_back({a, b, s});
            }
        }
    if (segments.empty())
        return {};

    // The deeper side across each segment, for segments of the shallower side. Segments with the same ends
    // are found through a hash table and chained (a sort of all segments cost more than the rest of the
    // search); the deepest of the others does not depend on the order of a chain.
    std::vector<double> across(segments.size(), kNoDepth);
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::size_t tableSize = 16;
    while (tableSize < 2 * segments.size())
        tableSize <<= 1;
    const std::size_t mask = tableSize - 1;
    std::vector<std::uint32_t> head(tableSize, kNone);
    std::vector<std::uint32_t> next(segments.size(), kNone);
    std::vector<std::uint32_t> shared; // first segment of each chain of two or more
    for (std::uint32_t i = 0; i < segments.size(); ++i) {
        const Segment& g = segments[i];
        std::uint64_t h = g.a * 0x9E3779B97F4A7C15ull ^ (g.b + (g.b << 17) + (g.b >> 13));
        h ^= h >> 31;
        std::size_t slot = static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull >> 20) & mask;
        while (head[slot] != kNone && (segments[head[slot]].a != g.a || segments[head[slot]].b != g.b))
            slot = (slot + 1) & mask;
        if (head[slot] == kNone) {
            head[slot] = i;
            continue;
        }
        const std::uint32_t first = head[slot];
        if (next[first] == kNone)
            shared.push_back(first);
        next[i] = next[first];
        next[first] = i;
    }
    for (const std::uint32_t first : shared)
        for (std::uint32_t x = first; x != kNone; x = next[x])
            for (std::uint32_t y = first; y != kNone; y = next[y]) {
                const double own = depths[segments[x].side], other = depths[segments[y].side];
                if (own < other && (std::isnan(across[x]) || other > across[x]))
                    across[x] = other;
            }

    // Runs of consecutive segments along the shallower side's rings with the same deeper side.
    std::vector<DepthBoundary> out;
    std::uint32_t id = 0;
    for (std::uint32_t s = 0; s < sides.size(); ++s) {
        const RenderFeature& side = features[sides[s]];
        for (std::size_t r = 0; r < side.parts.size(); ++r) {
            const std::vector<GeoPoint>& ring = side.parts[r];
            const std::size_t n = ringSize(ring);
            if (n < 3)
                continue;
            // The isometric latitudes a decoded cell keeps are those computed below.
            const std::vector<double>* kept =
                r < side.partIsometric.size() && side.partIsometric[r].size() == ring.size()
                    ? &side.partIsometric[r]
                    : nullptr;
            const auto add = [&](DepthBoundary& run, std::size_t k) {
                run.points.push_back(ring[k]);
                run.isometric.push_back(kept ? (*kept)[k] : projmath::IsometricOfLat(ring[k].lat));
            };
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
                    add(*run, k);
                }
                add(*run, (k + 1) % n);
            }
        }
    }
    for (DepthBoundary& b : out) {
        b.bounds = {b.points[0].lon, b.points[0].lat, b.points[0].lon, b.points[0].lat};
        for (const GeoPoint& p : b.points) {
            b.bounds.west = std::min(b.bounds.west, p.lon);
            b.bounds.east = std::max(b.bounds.east, p.lon);
            b.bounds.south = std::min(b.bounds.south, p.lat);
            b.bounds.north = std::max(b.bounds.north, p.lat);
        }
    }
    return out;
}

} // namespace ce
