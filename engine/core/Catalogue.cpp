// The in-memory dataset catalogue of a database and the coverage tests.
#include "engine/core/Catalogue.h"

#include "engine/store/MetricsBlob.h"
#include "platform/geodesy/cmgbase.h"

#include <algorithm>
#include <array>

namespace ce {

namespace {

// Longitudes are compared unwrapped around a reference longitude, so that polygons across 180 degrees
// test like any other.
std::int64_t Unwrap(std::int32_t lon, std::int32_t reference)
{
    // The unsigned subtraction wraps modulo 2^32 and the signed cast then picks the shorter way
    // round, so the result lies within 2^31 of the reference and may leave the 32-bit range. With
    // reference 2147483640 and lon -2147483638 the difference is 18, giving 2147483658 instead of
    // a jump to the far side.
    return static_cast<std::int64_t>(reference) +
           static_cast<std::int32_t>(static_cast<std::uint32_t>(lon) - static_cast<std::uint32_t>(reference));
}

// 64-bit, because an unwrapped longitude may not fit in 32 bits.
struct P {
    std::int64_t x;
    std::int64_t y;
};

bool OnSegment(P a, P b, P p);

// Even-odd crossing test of one ring; `onBoundary` is set when the point lies on the ring.
bool RingContains(const std::vector<GeoPoint>& ring, P p, std::int32_t reference, bool* onBoundary)
{
    bool inside = false;
    const std::size_t n = ring.size();
    // Fewer than three points enclose nothing; onBoundary stays as the caller set it.
    if (n < 3)
        return false;
    // j trails i and starts at the last point, so the closing edge is tested too. A ring that
    // repeats its first point at the end only adds an edge of no length, which flips nothing.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const P a{Unwrap(ring[i].lon, reference), ring[i].lat};
        const P b{Unwrap(ring[j].lon, reference), ring[j].lat};
        // Each difference can take about 33 bits, so a product can overflow 64 bits; hence the
        // 128-bit arithmetic. Zero means that p lies on the line through a and b, not yet that it
        // lies between them.
        const __int128 cross =
            static_cast<__int128>(b.x - a.x) * (p.y - a.y) - static_cast<__int128>(b.y - a.y) * (p.x - a.x);
        if (cross == 0 && OnSegment(a, b, p)) {
            *onBoundary = true;
            return true;
        }
        // One end counts as above only when strictly greater, so a vertex at exactly p.y belongs
        // to one side and a ray through it is not counted twice. Horizontal edges drop out here,
        // which keeps dy from being zero below.
        if ((a.y > p.y) != (b.y > p.y)) {
            // x of the edge at p.y compared without division (the sign of dy decides the direction)
            const __int128 lhs = static_cast<__int128>(p.x - a.x) * (b.y - a.y);
            const __int128 rhs = static_cast<__int128>(b.x - a.x) * (p.y - a.y);
            // Flips when the edge passes to the right of p. For a = (0,0), b = (4,4) and p =
            // (1,2), lhs is 1*4 = 4 and rhs is 4*2 = 8; the edge rises and 4 < 8, so it counts:
            // its x at height 2 is 2, beyond 1.
            if ((b.y > a.y) ? lhs < rhs : lhs > rhs)
                inside = !inside;
        }
    }
    return inside;
}

// Longitudes of a polygon are unwrapped around its first point.
std::int32_t ReferenceOf(const CoveragePolygon& polygon)
{
    return polygon.empty() || polygon[0].empty() ? 0 : polygon[0][0].lon;
}

// Inside, or on the boundary of any ring (a hole's edge belongs to the polygon).
bool PolygonContainsP(const CoveragePolygon& polygon, P p, std::int32_t reference)
{
    // Each ring that holds the point flips the answer: inside the outer ring gives true, inside a
    // hole as well gives false again.
    bool inside = false;
    for (const auto& ring : polygon) {
        bool boundary = false;
        if (RingContains(ring, p, reference, &boundary))
            inside = !inside;
        // Has to overrule the flip above, since RingContains also returns true for a boundary
        // point and a hole's edge would otherwise come out as outside.
        if (boundary)
            return true;
    }
    return inside;
}

// Gives 1 when c lies to the left of the direction from a to b, -1 to the right and 0 on the line:
// a = (0,0), b = (1,0), c = (0,1) gives 1.
int Orientation(P a, P b, P c)
{
    const __int128 v =
        static_cast<__int128>(b.x - a.x) * (c.y - a.y) - static_cast<__int128>(b.y - a.y) * (c.x - a.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Tests only the box around a and b, so the callers must first have found p on the line through
// them.
bool OnSegment(P a, P b, P p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(P a, P b, P c, P d)
{
    const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
    const int o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
    // Each segment has its ends on different sides of the other. An end exactly on the other line
    // has orientation 0, which also differs from 1 or -1, so touching counts as meeting.
    if (o1 != o2 && o3 != o4)
        return true;
    // Catches segments on one line that overlap, and sides shrunk to a point when the rectangle
    // has no width or height.
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
           (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

// The rectangle's pieces, each with west <= east and at most 90 degrees wide (so that unwrapped longitudes
// keep their order).
std::vector<GeoRect> Pieces(const GeoRect& rect)
{
    std::vector<GeoRect> out;
    for (const GeoRect& piece : SplitAtAntimeridian(rect)) {
        std::int64_t west = piece.west;
        while (true) {
            GeoRect part = piece;
            part.west = static_cast<std::int32_t>(west);
            // A piece from -100 to 100 degrees becomes -100 to -10, -10 to 80 and 80 to 100.
            // Exactly 90 degrees stays whole, and neighbouring parts share their common meridian,
            // so no gap opens between them.
            if (static_cast<std::int64_t>(piece.east) - west > kEngineUnitsPer90Degrees) {
                part.east = static_cast<std::int32_t>(west + kEngineUnitsPer90Degrees);
                out.push_back(part);
                west += kEngineUnitsPer90Degrees;
                continue;
            }
            out.push_back(part);
            break;
        }
    }
    return out;
}

// The corners of a rectangle piece, its longitudes unwrapped around the reference.
std::array<P, 4> Corners(const GeoRect& r, std::int32_t ref)
{
    const std::int64_t x0 = Unwrap(r.west, ref);
    // East is west plus the width instead of being unwrapped by itself, so it cannot land to the
    // left of x0. The corners run round the rectangle from the south-west: callers read the x
    // range from corners 0 and 1 and pair each corner with the next to get the sides.
    const std::int64_t x1 = x0 + static_cast<std::int64_t>(static_cast<std::uint32_t>(r.east) -
                                                           static_cast<std::uint32_t>(r.west));
    return {P{x0, r.south}, P{x1, r.south}, P{x1, r.north}, P{x0, r.north}};
}

// Tries three cases in turn, as none covers the others: a corner of the rectangle in the polygon,
// a polygon vertex in the rectangle, and crossing edges where neither holds a point of the other,
// as with two bars forming a plus sign.
bool PieceMeets(const CoveragePolygon& polygon, const GeoRect& r)
{
    const std::int32_t ref = ReferenceOf(polygon);
    const std::array<P, 4> corners = Corners(r, ref);
    for (const P& c : corners)
        if (PolygonContainsP(polygon, c, ref))
            return true;
    const std::int64_t x0 = corners[0].x, x1 = corners[1].x;
    for (const auto& ring : polygon) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const P a{Unwrap(ring[i].lon, ref), ring[i].lat};
            // Finds a polygon lying wholly within the rectangle, whose corners are then all
            // outside it. Vertices of holes count as well, as a hole's edge belongs to the
            // polygon.
            if (a.x >= x0 && a.x <= x1 && a.y >= r.south && a.y <= r.north)
                return true;
            const P b{Unwrap(ring[(i + 1) % n].lon, ref), ring[(i + 1) % n].lat};
            for (int k = 0; k < 4; ++k)
                if (SegmentsMeet(a, b, corners[k], corners[(k + 1) % 4]))
                    return true;
        }
    }
    return false;
}

// Corners inside are not enough, since a hole or a notch may reach in between them. The ring
// vertices and edges are therefore checked as well.
bool PieceInside(const CoveragePolygon& polygon, const GeoRect& r)
{
    const std::int32_t ref = ReferenceOf(polygon);
    const std::array<P, 4> corners = Corners(r, ref);
    for (const P& c : corners)
        if (!PolygonContainsP(polygon, c, ref))
            return false;
    // No boundary may pass through the rectangle's inside.
    const std::int64_t x0 = corners[0].x, x1 = corners[1].x;
    for (const auto& ring : polygon) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            const P a{Unwrap(ring[i].lon, ref), ring[i].lat};
            // Strict comparisons: a vertex on the rectangle's own side takes nothing from its
            // inside, so a rectangle that shares an edge with the polygon can still be contained.
            if (a.x > x0 && a.x < x1 && a.y > r.south && a.y < r.north)
                return false;
            const P b{Unwrap(ring[(i + 1) % n].lon, ref), ring[(i + 1) % n].lat};
            for (int k = 0; k < 4; ++k) {
                const P c = corners[k], d = corners[(k + 1) % 4];
                // A proper crossing of a rectangle side.
                const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
                const int o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
                // Both products are negative only when each segment strictly separates the other's
                // ends. A touch makes one orientation 0 and is let through.
                if (o1 * o2 < 0 && o3 * o4 < 0)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

// The first word is not read and the second is the number of polygons. Each polygon then has its
// number of holes, the point count of its outer ring and those points at two words each, followed
// by a count and points for each hole. A single triangle without holes thus takes 2 + 2 + 6 = 10
// words.
std::vector<CoveragePolygon> ParseCoverageWords(const std::vector<std::int32_t>& words)
{
    std::vector<CoveragePolygon> out;
    if (words.size() < 2 || words[1] <= 0)
        return out;
    std::size_t at = 2;
    const auto take = [&](std::int64_t count, std::vector<GeoPoint>* ring) {
        // Dividing what is left, instead of doubling the count, keeps a huge count from
        // overflowing. With 10 words and at = 4 there is room for 3 points, so a count of 4 is
        // refused before anything is reserved.
        if (count < 0 || static_cast<std::uint64_t>(count) > (words.size() - at) / 2)
            return false;
        ring->reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i, at += 2)
            ring->push_back({words[at], words[at + 1]});
        return true;
    };
    for (std::int32_t p = 0; p < words[1]; ++p) {
        if (at + 2 > words.size())
            break;
        const std::int32_t inner = words[at++];
        const std::int32_t outerCount = words[at++];
        CoveragePolygon polygon(1);
        // After a bad count the start of the next polygon is unknown, so reading ends here and the
        // polygons already complete are kept.
        if (inner < 0 || !take(outerCount, &polygon[0]))
            break;
        bool ok = true;
        for (std::int32_t r = 0; r < inner && ok; ++r) {
            if (at >= words.size()) {
                ok = false;
                break;
            }
            std::vector<GeoPoint> ring;
            ok = take(words[at++], &ring);
            if (ok)
                polygon.push_back(std::move(ring));
        }
        if (!ok)
            break;
        // Too short an outer ring drops the polygon, but its words have been consumed and the next
        // one is still read from the right place. Every polygon returned therefore has a ring 0 of
        // at least three points, which Load relies on.
        if (polygon[0].size() >= 3)
            out.push_back(std::move(polygon));
    }
    return out;
}

bool PolygonContains(const CoveragePolygon& polygon, GeoPoint p)
{
    const std::int32_t ref = ReferenceOf(polygon);
    // The point must be unwrapped around the same reference as the rings; otherwise the two could
    // differ by a full turn.
    return PolygonContainsP(polygon, P{Unwrap(p.lon, ref), p.lat}, ref);
}

bool PolygonMeetsRect(const CoveragePolygon& polygon, const GeoRect& rect)
{
    if (rect.south > rect.north)
        return false;
    for (const GeoRect& piece : Pieces(rect))
        if (PieceMeets(polygon, piece))
            return true;
    return false;
}

bool PolygonContainsRect(const CoveragePolygon& polygon, const GeoRect& rect)
{
    if (rect.south > rect.north)
        return false;
    // The pieces together make up the rectangle, so each must be inside, whereas for
    // PolygonMeetsRect a single hit is enough.
    for (const GeoRect& piece : Pieces(rect))
        if (!PieceInside(polygon, piece))
            return false;
    return true;
}

bool CatalogueEntry::CoverageMeets(const GeoRect& rect) const
{
    // A cheap rejection on the bounds, before the walk over every polygon edge.
    if (!cross__GeoRect_GeoRect(&coverageBounds, &rect))
        return false;
    if (coverage.empty())
        return true;
    for (const CoveragePolygon& polygon : coverage)
        if (PolygonMeetsRect(polygon, rect))
            return true;
    return false;
}

bool CatalogueEntry::CoverageMeets(const GeoCover& cover) const
{
    for (const GeoRect& r : cover.rects)
        if (CoverageMeets(r))
            return true;
    return false;
}

CoverageBox CoverageBoxOf(const CoveragePolygon& polygon)
{
    // Without any point the box keeps its defaults, whose west lies beyond its east, so BoxMayHold
    // finds no longitude that fits.
    CoverageBox box;
    box.reference = ReferenceOf(polygon);
    bool first = true;
    for (const auto& ring : polygon)
        for (const GeoPoint& point : ring) {
            const std::int64_t x = Unwrap(point.lon, box.reference);
            if (first) {
                box.west = box.east = x;
                box.south = box.north = point.lat;
                first = false;
                continue;
            }
            box.west = std::min(box.west, x);
            box.east = std::max(box.east, x);
            box.south = std::min(box.south, point.lat);
            box.north = std::max(box.north, point.lat);
        }
    return box;
}

namespace {

// False where a corner of the rectangle lies outside the box: no ring can hold that corner then.
bool BoxMayHold(const CoverageBox& box, const GeoRect& rect)
{
    // Passing this test proves nothing by itself; it only saves PolygonContainsRect the work where
    // the answer is already no.
    const std::int64_t west = Unwrap(rect.west, box.reference), east = Unwrap(rect.east, box.reference);
    return rect.south >= box.south && rect.north <= box.north && west >= box.west && west <= box.east &&
           east >= box.west && east <= box.east;
}

} // namespace

bool CatalogueEntry::CoverageContains(const GeoRect& rect) const
{
    if (coverage.empty())
        return include__GeoRect_GeoRect(&rect, &coverageBounds);
    // An entry filled without boxes still gives the same answers, only more slowly; the boxes are
    // used when there is one for each polygon, as they are matched by index.
    const bool boxed = coverageBoxes.size() == coverage.size();
    // One polygon must hold the whole rectangle; lying partly in each of two adjoining polygons
    // does not count.
    for (std::size_t i = 0; i < coverage.size(); ++i)
        if ((!boxed || BoxMayHold(coverageBoxes[i], rect)) && PolygonContainsRect(coverage[i], rect))
            return true;
    return false;
}

const CatalogueEntry* Catalogue::Find(const GUID& key) const
{
    const auto it = byKey.find(key);
    // The pointer leads into entries and holds as long as the catalogue lives and that vector is
    // not changed, so callers should keep their shared pointer to the snapshot.
    return it == byKey.end() ? nullptr : &entries[it->second];
}

std::shared_ptr<const Catalogue> Catalogue::Load(const ChartStore& store)
{
    auto catalogue = std::make_shared<Catalogue>();
    for (const GUID& key : store.CurrentDatasetKeys()) {
        std::optional<DatasetRow> row = store.DatasetByKey(key);
        // A key whose row cannot be had is left out, and the rest still load.
        if (!row)
            continue;
        CatalogueEntry entry;
        entry.row = std::move(*row);
        entry.coverage = ParseCoverageWords(entry.row.coverage);
        entry.coverageBounds = entry.row.bounds;
        if (!entry.coverage.empty()) {
            std::vector<GeoPoint> outer;
            // Only outer rings go into the bounds, as a hole cuts away from its polygon and cannot
            // extend it.
            for (const CoveragePolygon& p : entry.coverage)
                outer.insert(outer.end(), p[0].begin(), p[0].end());
            entry.coverageBounds = PointRunBounds(outer.data(), outer.size());
            for (const CoveragePolygon& p : entry.coverage)
                entry.coverageBoxes.push_back(CoverageBoxOf(p));
        }
        // Must come before the push: size() is then the index the entry is about to get, and
        // entry.row has not been moved from yet.
        catalogue->byKey.emplace(entry.row.key, catalogue->entries.size());
        catalogue->entries.push_back(std::move(entry));
    }
    return catalogue;
}

// Bands 2 to 7 become levels 1 to 6, and bands 0 and 1 go behind them as 7 and 8. BandOfLevel is
// the exact inverse within that range: band 5 gives level 4, and level 4 gives band 5. Values
// outside it are not checked.
std::int32_t LevelOfBand(std::int32_t band)
{
    if (band == 0)
        return 7;
    if (band == 1)
        return 8;
    return band - 1;
}

std::int32_t BandOfLevel(std::int32_t level)
{
    if (level == 7)
        return 0;
    if (level == 8)
        return 1;
    return level + 1;
}

} // namespace ce
