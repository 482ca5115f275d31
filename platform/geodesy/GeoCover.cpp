// Rectangle unions and predicates with wrapped longitudes.
#include "platform/geodesy/GeoCover.h"

#include <algorithm>
#include <limits>

namespace {

using std::int32_t;
using std::int64_t;
using std::uint32_t;
using std::uint64_t;

// Keeps an area as a list of closed integer rectangles that do not overlap and do not run across
// 180 degrees, and answers questions of overlap and containment. Pieces clamps an incoming rect in
// latitude and splits it at 180 degrees; adding subtracts what is already stored, multiplying
// intersects, and both end in Normalize. The predicates on single rects and points skip that
// splitting and use longitude differences that wrap in 32 bits, so they also take rects across 180
// degrees.
constexpr int32_t kMinLon = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxLon = std::numeric_limits<int32_t>::max();
constexpr int32_t kMaxLat = kEngineUnitsPer90Degrees;

int32_t ClampLat(int32_t lat)
{
    return std::clamp(lat, -kMaxLat, kMaxLat);
}

GeoRect Make(int32_t west, int32_t south, int32_t east, int32_t north)
{
    GeoRect r;
    r.west = west;
    r.south = south;
    r.east = east;
    r.north = north;
    return r;
}

// The stored pieces of a rect: none when south > north, two when it runs across 180 degrees.
std::vector<GeoRect> Pieces(const GeoRect& r)
{
    const int32_t s = ClampLat(r.south);
    const int32_t n = ClampLat(r.north);
    if (s > n)
        return {};
    if (r.west <= r.east)
        return {Make(r.west, s, r.east, n)};
    return {Make(r.west, s, kMaxLon, n), Make(kMinLon, s, r.east, n)};
}

// Both rects stored form (west <= east, south <= north).
bool Meet(const GeoRect& a, const GeoRect& b)
{
    return a.west <= b.east && b.west <= a.east && a.south <= b.north && b.south <= a.north;
}

// Appends the parts of p outside e (closed integer ranges).
void Subtract(const GeoRect& p, const GeoRect& e, std::vector<GeoRect>& out)
{
    if (!Meet(p, e)) {
        out.push_back(p);
        return;
    }
    // The west and east strips keep p's full height, the other two only the shared longitudes, so
    // the parts never overlap. Taking 3..5 by 3..5 out of 0..10 by 0..10 leaves 0..2 and 6..10 at
    // full height, then 3..5 by 0..2 and 3..5 by 6..10.
    if (p.west < e.west)
        out.push_back(Make(p.west, p.south, e.west - 1, p.north));
    if (p.east > e.east)
        out.push_back(Make(e.east + 1, p.south, p.east, p.north));
    const int32_t w = std::max(p.west, e.west);
    const int32_t east = std::min(p.east, e.east);
    if (p.south < e.south)
        out.push_back(Make(w, p.south, east, e.south - 1));
    if (p.north > e.north)
        out.push_back(Make(w, e.north + 1, east, p.north));
}

// True for ranges that overlap or touch: 0..4 and 5..9 join because 4 + 1 >= 5. The sum is 64-bit
// because a range may end at kMaxLon.
bool Adjacent(int32_t aLo, int32_t aHi, int32_t bLo, int32_t bHi)
{
    return int64_t{aHi} + 1 >= bLo && int64_t{bHi} + 1 >= aLo;
}

// Merges rects whose union is a rect, then sorts by west and south.
void Normalize(std::vector<GeoRect>& rects)
{
    bool merged = true;
    // After a merge the scan starts over, since the grown rect may now fit one that was passed
    // before. Each merge removes a rect, so the loop ends.
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                GeoRect& a = rects[i];
                const GeoRect& b = rects[j];
                if (a.south == b.south && a.north == b.north && Adjacent(a.west, a.east, b.west, b.east)) {
                    a.west = std::min(a.west, b.west);
                    a.east = std::max(a.east, b.east);
                    merged = true;
                } else if (a.west == b.west && a.east == b.east &&
                           Adjacent(a.south, a.north, b.south, b.north)) {
                    a.south = std::min(a.south, b.south);
                    a.north = std::max(a.north, b.north);
                    merged = true;
                }
                if (merged)
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
    }
    std::sort(rects.begin(), rects.end(), [](const GeoRect& a, const GeoRect& b) {
        return a.west != b.west ? a.west < b.west : a.south < b.south;
    });
}

// Longitude extent as start and width in wrapped arithmetic.
uint32_t Width(const GeoRect& r)
{
    // A rect from 10 units before 180 degrees to 9 units past it gives 19, although its east is
    // less than its west.
    return static_cast<uint32_t>(r.east) - static_cast<uint32_t>(r.west);
}

bool LonCross(const GeoRect& a, const GeoRect& b)
{
    // Two arcs meet exactly when the west edge of one lies within the other, so both directions
    // are tried.
    const uint32_t ab = static_cast<uint32_t>(b.west) - static_cast<uint32_t>(a.west);
    const uint32_t ba = static_cast<uint32_t>(a.west) - static_cast<uint32_t>(b.west);
    return ab <= Width(a) || ba <= Width(b);
}

bool LatCross(const GeoRect& a, const GeoRect& b)
{
    return a.south <= a.north && b.south <= b.north && a.south <= b.north && b.south <= a.north;
}

} // namespace

void GeoCover__clear(GeoCover* cover)
{
    // The swap also gives the memory back, which clear() need not do.
    if (cover)
        std::vector<GeoRect>().swap(cover->rects);
}

int GeoCover__asn_GeoRect(GeoCover* cover, const GeoRect* rect)
{
    if (!cover)
        return -1;
    // Cleared before rect is looked at, so a null rect leaves an empty cover and returns 0.
    cover->rects.clear();
    return GeoCover__add_GeoRect(cover, rect);
}

int GeoCover__add_GeoRect(GeoCover* cover, const GeoRect* rect)
{
    if (!cover)
        return -1;
    if (!rect)
        return cover->count();
    std::vector<GeoRect> work = Pieces(*rect);
    std::vector<GeoRect> next;
    // work holds the parts of the new rect that no stored rect has covered so far. Only the new
    // rect is cut, and once nothing is left the cover stays as it was.
    for (const GeoRect& e : cover->rects) {
        next.clear();
        for (const GeoRect& p : work)
            Subtract(p, e, next);
        work.swap(next);
        if (work.empty())
            break;
    }
    cover->rects.insert(cover->rects.end(), work.begin(), work.end());
    Normalize(cover->rects);
    return cover->count();
}

int GeoCover__mul_GeoRect(GeoCover* cover, const GeoRect* rect)
{
    if (!cover)
        return -1;
    if (!rect)
        return cover->count();
    // A rect with south above north has no pieces and so empties the cover, whereas a null rect
    // leaves it unchanged.
    const std::vector<GeoRect> pieces = Pieces(*rect);
    std::vector<GeoRect> result;
    for (const GeoRect& e : cover->rects) {
        for (const GeoRect& p : pieces) {
            if (Meet(p, e))
                result.push_back(Make(std::max(p.west, e.west), std::max(p.south, e.south),
                                      std::min(p.east, e.east), std::min(p.north, e.north)));
        }
    }
    Normalize(result);
    cover->rects.swap(result);
    return cover->count();
}

int GeoCover__calc_GeoRect(const GeoCover* cover, GeoRect* out)
{
    if (!cover || cover->rects.empty())
        return 0;
    // Longitude ranges of the stored rects joined into disjoint arcs, in order (no arc crosses 180).
    std::vector<GeoRect> arcs = cover->rects;
    std::sort(arcs.begin(), arcs.end(), [](const GeoRect& a, const GeoRect& b) { return a.west < b.west; });
    std::vector<std::pair<int32_t, int32_t>> lon;
    // The limits start reversed, so the first rect sets both.
    int32_t south = kMaxLat;
    int32_t north = -kMaxLat;
    for (const GeoRect& r : arcs) {
        south = std::min(south, r.south);
        north = std::max(north, r.north);
        // The rects come sorted by west, so only the last arc can overlap or touch the next one.
        if (!lon.empty() && int64_t{lon.back().second} + 1 >= r.west)
            lon.back().second = std::max(lon.back().second, r.east);
        else
            lon.emplace_back(r.west, r.east);
    }
    // The largest uncovered gap decides the extent: across 180 degrees when an inner gap beats the outer one.
    const int64_t outerGap = (int64_t{lon.front().first} - kMinLon) + (int64_t{kMaxLon} - lon.back().second);
    int64_t bestGap = outerGap;
    // lon.size() stands for the outer gap. An inner gap must be strictly larger to win, so a tie
    // keeps the extent that does not cross 180. In degrees, arcs -170..-160 and 170..175 leave 15
    // outside and 330 between, so the extent runs from 170 to -160.
    std::size_t bestAfter = lon.size();
    for (std::size_t i = 0; i + 1 < lon.size(); ++i) {
        const int64_t gap = int64_t{lon[i + 1].first} - lon[i].second - 1;
        if (gap > bestGap) {
            bestGap = gap;
            bestAfter = i;
        }
    }
    GeoRect r;
    if (bestAfter == lon.size())
        r = Make(lon.front().first, south, lon.back().second, north);
    else
        r = Make(lon[bestAfter + 1].first, south, lon[bestAfter].second, north);
    // out may be null when only the flags are wanted; for an empty cover it is not written.
    if (out)
        *out = r;
    int flags = kGeoCoverValid;
    if (r.west > r.east)
        flags |= kGeoCoverCrosses180;
    if (cover->rects.size() > 1)
        flags |= kGeoCoverSeveralRects;
    return flags;
}

bool cross__GeoRect_GeoRect(const GeoRect* a, const GeoRect* b)
{
    return a && b && LatCross(*a, *b) && LonCross(*a, *b);
}

// Tells whether a lies wholly within b; shared edges count as inside.
bool include__GeoRect_GeoRect(const GeoRect* a, const GeoRect* b)
{
    if (!a || !b || a->south > a->north || b->south > b->north)
        return false;
    if (a->south < b->south || a->north > b->north)
        return false;
    const uint32_t wb = Width(*b);
    // At full width the test below could fail for an a that runs past b's west edge, though b has
    // no real edge there.
    if (wb == std::numeric_limits<uint32_t>::max())
        return true; // b holds every longitude
    // With b 10..20 and a 12..15 the offset 2 plus the width 3 is within 10. The sum is 64-bit so
    // that it cannot wrap to a small value.
    const uint32_t offset = static_cast<uint32_t>(a->west) - static_cast<uint32_t>(b->west);
    return uint64_t{offset} + Width(*a) <= wb;
}

bool cross__GeoPoint_GeoRect(const GeoPoint* p, const GeoRect* r)
{
    if (!p || !r || p->lat < r->south || p->lat > r->north)
        return false;
    // A point west of the rect wraps to a huge difference: 5 - 10 becomes 2^32 - 5, so one
    // comparison checks both edges.
    return static_cast<uint32_t>(p->lon) - static_cast<uint32_t>(r->west) <= Width(*r);
}

bool cross__GeoCover_GeoCover(const GeoCover* a, const GeoCover* b)
{
    if (!a || !b)
        return false;
    // The first pair that meets decides; an empty cover meets nothing.
    for (const GeoRect& ra : a->rects)
        for (const GeoRect& rb : b->rects)
            if (cross__GeoRect_GeoRect(&ra, &rb))
                return true;
    return false;
}

bool cross__GeoCover_GeoRect(const GeoCover* cover, const GeoRect* r)
{
    if (!cover || !r)
        return false;
    for (const GeoRect& c : cover->rects)
        if (cross__GeoRect_GeoRect(&c, r))
            return true;
    return false;
}
