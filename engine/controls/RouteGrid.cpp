/*
 * Finds a route for a ship around obstacles on a square grid, and tests whether points lie inside
 * areas. FindPath marks the cells touched by obstacles, turns the marks into distances, and keeps
 * as free the cells far enough from any mark. A* then runs over the free cells, and its staircase
 * of cell centres is pulled straight with LineFree on the same free map. Each stage needs the
 * finished result of the one before. InsideArea and BandedArea apply the same even-odd rule; the
 * second sorts the edges first, which pays off when one area is asked about many points.
 */
#include "engine/controls/RouteGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <utility>

namespace routegrid {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
// Bounds the memory of the per-cell arrays and keeps cell indices within the 32-bit parent links.
// At 50 m a cell, 3000 by 3000 cells cover 150 km by 150 km.
constexpr std::size_t kMaxCells = 9'000'000;
// Stands for no mark found in the distance field and for not reached in the search. It is finite
// so that the arithmetic of Transform1d stays defined.
constexpr float kFar = 1e20f;
// A segment is marked at steps of half a cell, so every point of it lies within this many cells of a
// marked cell's centre (half the diagonal plus a quarter step).
constexpr double kMarkReach = kSqrt2 / 2.0 + 0.25;
// A point of a cell lies within half the diagonal of its centre.
constexpr double kCellReach = kSqrt2 / 2.0;

// Cells are stored row by row, with low as the outer corner of cell (0,0). At does no range check,
// so Inside must be asked first.
struct Grid {
    int nx = 0;
    int ny = 0;
    double cell = 1.0;
    XY low;

    // Rounded down rather than towards zero, so a point just left of the grid gets column -1 and
    // not 0.
    int Col(double x) const { return static_cast<int>(std::floor((x - low.x) / cell)); }
    int Row(double y) const { return static_cast<int>(std::floor((y - low.y) / cell)); }
    bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < nx && j < ny; }
    std::size_t At(int i, int j) const { return static_cast<std::size_t>(j) * nx + i; }
    XY Centre(int i, int j) const { return {low.x + (i + 0.5) * cell, low.y + (j + 0.5) * cell}; }
};

void MarkPoint(const Grid& g, std::vector<std::uint8_t>& occupied, XY p)
{
    const int i = g.Col(p.x), j = g.Row(p.y);
    if (g.Inside(i, j))
        occupied[g.At(i, j)] = 1;
}

// Cuts a segment to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool Clip(XY& a, XY& b, XY low, XY high)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - low.x, high.x - a.x, a.y - low.y, high.y - a.y};
    for (int k = 0; k < 4; ++k) {
        // A segment parallel to this side never crosses it, so it is either wholly outside or not
        // limited by the side at all.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        // The parameter where the segment meets this side. From x = -10 to 10 with low.x = 0, p is
        // -20 and q is -10, so t is 0.5 and t0 rises to it: the first half is cut off.
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const XY from = a;
    a = {from.x + t0 * dx, from.y + t0 * dy};
    b = {from.x + t1 * dx, from.y + t1 * dy};
    return true;
}

// Clipping comes first so that the number of steps depends on the grid and not on how far the
// segment runs outside it. A point exactly on the high side falls into a column or row past the
// end, which MarkPoint ignores.
void MarkSegment(const Grid& g, std::vector<std::uint8_t>& occupied, XY a, XY b)
{
    const XY high{g.low.x + g.nx * g.cell, g.low.y + g.ny * g.cell};
    if (!Clip(a, b, g.low, high))
        return;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Rounded up so that no step exceeds half a cell: 120 m at a cell of 50 m gives 5 steps of 24
    // m. A segment of zero length gives 0 steps and marks its single point.
    const int steps = static_cast<int>(std::ceil(length / (0.5 * g.cell)));
    for (int k = 0; k <= steps; ++k) {
        const double t = steps ? double(k) / steps : 0.0;
        MarkPoint(g, occupied, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
}

// Marks the cells whose centre lies inside the area (even-odd over all its rings).
void FillArea(const Grid& g, std::vector<std::uint8_t>& occupied, const std::vector<std::vector<XY>>& rings)
{
    std::vector<std::pair<int, double>> crossings;
    for (const std::vector<XY>& ring : rings) {
        for (std::size_t k = 1; k < ring.size(); ++k) {
            const XY p = ring[k - 1], q = ring[k];
            const double lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
            // The first and last rows whose centre line lies between the ends of the edge. With
            // cells of 50 from 0, an edge from y = 60 to 180 gives rows 1 to 3, with centres at
            // 75, 125 and 175.
            int j0 = static_cast<int>(std::ceil((lo - g.low.y) / g.cell - 0.5));
            int j1 = static_cast<int>(std::floor((hi - g.low.y) / g.cell - 0.5));
            j0 = std::max(j0, 0);
            j1 = std::min(j1, g.ny - 1);
            for (int j = j0; j <= j1; ++j) {
                const double yc = g.low.y + (j + 0.5) * g.cell;
                // One end counts as on the line and the other must be above it, so a corner lying
                // exactly on the line is not counted twice. Horizontal edges are dropped here too,
                // before the division by q.y - p.y.
                if ((p.y <= yc) == (q.y <= yc))
                    continue;
                crossings.emplace_back(j, p.x + (yc - p.y) / (q.y - p.y) * (q.x - p.x));
            }
        }
    }
    // Sorted by row and then by x, so that neighbours in a row pair up as entry and exit.
    // Crossings beyond the sides of the grid are kept because the pairing needs them; only the
    // columns filled are limited.
    std::sort(crossings.begin(), crossings.end());
    std::size_t k = 0;
    while (k + 1 < crossings.size()) {
        if (crossings[k].first != crossings[k + 1].first) { // an odd row: a ring not closed in the grid
            ++k;
            continue;
        }
        const int j = crossings[k].first;
        const int i0 =
            std::max(0, static_cast<int>(std::ceil((crossings[k].second - g.low.x) / g.cell - 0.5)));
        const int i1 = std::min(
            g.nx - 1, static_cast<int>(std::floor((crossings[k + 1].second - g.low.x) / g.cell - 0.5)));
        for (int i = i0; i <= i1; ++i)
            occupied[g.At(i, j)] = 1;
        k += 2;
    }
}

// One-dimensional squared distance transform: the lower envelope of the parabolas rooted at each sample.
void Transform1d(const float* f, int n, float* d, int* v, double* z)
{
    // v[k] is the sample whose parabola is lowest between z[k] and z[k + 1], so z needs one entry
    // more than there are samples.
    int k = 0;
    v[0] = 0;
    z[0] = -1e30;
    z[1] = 1e30;
    // The position where the parabolas of samples q and p cross. Two zero samples at 0 and 3 meet
    // at (9 - 0) / 6 = 1.5, halfway between them.
    const auto meet = [f](int q, int p) {
        return ((double(f[q]) + double(q) * q) - (double(f[p]) + double(p) * p)) / (2.0 * (q - p));
    };
    for (int q = 1; q < n; ++q) {
        double s = meet(q, v[k]);
        // Removes parabolas that the new one hides completely. The loop stops at k = 0 at the
        // latest, because even a kFar sample puts the meeting point far above -1e30.
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e30;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < double(q))
            ++k;
        const double dq = double(q - v[k]);
        d[q] = static_cast<float>(std::min(dq * dq + double(f[v[k]]), double(kFar)));
    }
}

// Squared distance of every cell centre to the nearest marked cell centre, in cells squared.
std::vector<float> DistanceField(const Grid& g, const std::vector<std::uint8_t>& occupied)
{
    const int n = std::max(g.nx, g.ny);
    std::vector<float> out(occupied.size()), f(n), d(n);
    std::vector<double> z(n + 1);
    std::vector<int> v(n);
    for (std::size_t k = 0; k < occupied.size(); ++k)
        out[k] = occupied[k] ? 0.0f : kFar;
    // Columns first, then rows over the column results. This is exact because a squared distance
    // is the sum of its two parts: a mark 4 rows and 3 columns away gives 16 in its own column and
    // 16 + 9 = 25 after the row pass.
    for (int i = 0; i < g.nx; ++i) {
        for (int j = 0; j < g.ny; ++j)
            f[j] = out[g.At(i, j)];
        Transform1d(f.data(), g.ny, d.data(), v.data(), z.data());
        for (int j = 0; j < g.ny; ++j)
            out[g.At(i, j)] = d[j];
    }
    for (int j = 0; j < g.ny; ++j) {
        float* row = out.data() + g.At(0, j);
        std::copy(row, row + g.nx, f.begin());
        Transform1d(f.data(), g.nx, d.data(), v.data(), z.data());
        std::copy(d.begin(), d.begin() + g.nx, row);
    }
    return out;
}

// True when every cell the segment touches is free.
bool LineFree(const Grid& g, const std::vector<std::uint8_t>& free, XY a, XY b)
{
    const double x0 = (a.x - g.low.x) / g.cell, y0 = (a.y - g.low.y) / g.cell;
    const double x1 = (b.x - g.low.x) / g.cell, y1 = (b.y - g.low.y) / g.cell;
    int i = static_cast<int>(std::floor(x0)), j = static_cast<int>(std::floor(y0));
    const int ie = static_cast<int>(std::floor(x1)), je = static_cast<int>(std::floor(y1));
    const auto ok = [&](int ci, int cj) { return g.Inside(ci, cj) && free[g.At(ci, cj)]; };
    const double dx = x1 - x0, dy = y1 - y0;
    const int si = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sj = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const double inf = std::numeric_limits<double>::infinity();
    // Positions along the segment run from 0 to 1. The delta is the share needed to cross one
    // cell, and the max values below are where the next column or row begins: from x 0.25 to 2.25,
    // maxX starts at 0.375 and grows by 0.5.
    const double deltaX = si ? 1.0 / std::abs(dx) : inf, deltaY = sj ? 1.0 / std::abs(dy) : inf;
    double maxX = si > 0 ? (i + 1 - x0) / dx : (si < 0 ? (x0 - i) / -dx : inf);
    double maxY = sj > 0 ? (j + 1 - y0) / dy : (sj < 0 ? (y0 - j) / -dy : inf);
    // Enough steps to reach the end cell, with two to spare. The limit ends the walk if rounding
    // makes it miss that cell.
    int steps = std::abs(ie - i) + std::abs(je - j) + 2;
    while (steps-- > 0) {
        if (!ok(i, j))
            return false;
        if (i == ie && j == je)
            return true;
        if (maxX < maxY) {
            maxX += deltaX;
            i += si;
        } else if (maxY < maxX) {
            maxY += deltaY;
            j += sj;
        } else { // through a corner: both neighbours count
            if (!ok(i + si, j) || !ok(i, j + sj))
                return false;
            maxX += deltaX;
            maxY += deltaY;
            i += si;
            j += sj;
        }
    }
    return ok(ie, je);
}

} // namespace

namespace {
// Whether the edge from a to b crosses the ray from p towards +x (even-odd rule).
bool CrossesRayOf(XY a, XY b, XY p)
{
    // The first test is false for a horizontal edge, so the division is never reached with equal y
    // values.
    return (a.y <= p.y) != (b.y <= p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
}
} // namespace

// Joins consecutive points only, so each chain must repeat its first point at the end to be
// closed.
bool InsideArea(const std::vector<std::vector<XY>>& chains, XY p)
{
    bool inside = false;
    for (const auto& chain : chains)
        for (std::size_t k = 1; k < chain.size(); ++k)
            if (CrossesRayOf(chain[k - 1], chain[k], p))
                inside = !inside;
    return inside;
}

// Cuts the extent in y into equal bands and files each edge under every band it touches. Inside
// then looks at one band and gets the same answer as InsideArea over all edges.
BandedArea::BandedArea(const std::vector<std::vector<XY>>& chains)
{
    double low = INFINITY, high = -INFINITY;
    std::size_t points = 0;
    for (const auto& chain : chains)
        for (const XY& q : chain) {
            low = std::min(low, q.y);
            high = std::max(high, q.y);
            ++points;
        }
    // A few edges a band; one band when the extent gives no scale.
    const std::size_t count = std::clamp<std::size_t>(points / 4, 1, 4096);
    low_ = std::isfinite(low) ? low : 0.0;
    scale_ = std::isfinite(high - low) && high > low ? static_cast<double>(count) / (high - low) : 0.0;
    bandCount_ = scale_ > 0.0 ? static_cast<int>(count) : 1;
    // The edges of all bands in one array, band after band: counted, then placed.
    const auto forEachEdge = [&chains](const auto& visit) {
        for (const auto& chain : chains)
            for (std::size_t k = 1; k < chain.size(); ++k)
                // An edge crosses a ray only at a y between its ends; one without a y never does.
                if (!std::isnan(chain[k - 1].y) && !std::isnan(chain[k].y))
                    visit(chain[k - 1], chain[k]);
    };
    // Counts go one slot late so that the running sum turns them into start positions: counts of
    // 2, 0 and 3 become 0, 2, 2, 5. Band b then owns the edges from starts_[b] up to starts_[b +
    // 1].
    starts_.assign(static_cast<std::size_t>(bandCount_) + 1, 0);
    forEachEdge([this](XY a, XY b) {
        for (int band = BandOf(std::min(a.y, b.y)), last = BandOf(std::max(a.y, b.y)); band <= last; ++band)
            ++starts_[static_cast<std::size_t>(band) + 1];
    });
    for (std::size_t band = 1; band < starts_.size(); ++band)
        starts_[band] += starts_[band - 1];
    edges_.resize(starts_.back());
    // The next free slot of each band. The second pass must visit the same edges with the same
    // bands as the counting pass, or it would write outside a band's share.
    std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
    forEachEdge([this, &filled](XY a, XY b) {
        for (int band = BandOf(std::min(a.y, b.y)), last = BandOf(std::max(a.y, b.y)); band <= last; ++band)
            edges_[filled[static_cast<std::size_t>(band)]++] = {a, b};
    });
}

// Monotonic in y, so an edge whose ends span y is filed in y's band.
int BandedArea::BandOf(double y) const
{
    if (scale_ == 0.0)
        return 0;
    const double band = std::floor((y - low_) * scale_);
    // Limited while still a double, since converting an out-of-range value to int is undefined.
    // The highest y would give bandCount_ and goes to the last band; values beyond the extent land
    // in an end band, where no edge crosses their ray.
    return static_cast<int>(std::clamp(band, 0.0, static_cast<double>(bandCount_ - 1)));
}

bool BandedArea::Inside(XY p) const
{
    if (std::isnan(p.y))
        return false; // no edge crosses a ray without a y
    const auto band = static_cast<std::size_t>(BandOf(p.y));
    bool inside = false;
    for (std::size_t k = starts_[band]; k < starts_[band + 1]; ++k)
        if (CrossesRayOf(edges_[k].a, edges_[k].b, p))
            inside = !inside;
    return inside;
}

double PathLength(const std::vector<XY>& path)
{
    double sum = 0.0;
    for (std::size_t k = 1; k < path.size(); ++k)
        sum += std::hypot(path[k].x - path[k - 1].x, path[k].y - path[k - 1].y);
    return sum;
}

// The path is cleared at the start and filled only on Found, so any other result leaves it empty.
// It may be null when only the outcome matters.
SearchResult FindPath(const Obstacles& obstacles, const SearchRequest& request, std::vector<XY>* path,
                      const std::atomic<bool>* cancel, const std::function<void(int)>& progress)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const auto report = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    if (path)
        path->clear();
    Grid g;
    g.cell = request.cell > 0.0 ? request.cell : 50.0;
    g.low = request.low;
    const double w = request.high.x - request.low.x, h = request.high.y - request.low.y;
    // Written as a negation so that NaN bounds are refused along with empty and reversed boxes.
    if (!(w > 0.0 && h > 0.0))
        return SearchResult::NoPassage;
    g.nx = static_cast<int>(std::ceil(w / g.cell));
    g.ny = static_cast<int>(std::ceil(h / g.cell));
    if (static_cast<double>(g.nx) * g.ny > double(kMaxCells))
        return SearchResult::TooLarge;

    std::vector<std::uint8_t> occupied(static_cast<std::size_t>(g.nx) * g.ny, 0);
    for (const XY& p : obstacles.points)
        MarkPoint(g, occupied, p);
    for (const auto& line : obstacles.lines)
        for (std::size_t k = 1; k < line.size(); ++k)
            MarkSegment(g, occupied, line[k - 1], line[k]);
    // The outline is marked as well as the inside, because FillArea takes only cells whose centre
    // is inside and would miss an area thinner than a cell.
    for (const auto& area : obstacles.areas) {
        for (const auto& chain : area)
            for (std::size_t k = 1; k < chain.size(); ++k)
                MarkSegment(g, occupied, chain[k - 1], chain[k]);
        FillArea(g, occupied, area);
        if (cancelled())
            return SearchResult::Cancelled;
    }
    report(10);

    const std::vector<float> distance = DistanceField(g, occupied);
    occupied.clear();
    occupied.shrink_to_fit();
    // Adds the rounding of marks and of cells to the clearance. For 100 m at a cell of 50 m this
    // is 2 + 0.957 + 0.707 = 3.664 cells, or 13.43 squared: a mark 3 and 2 cells away (13) blocks
    // the cell, one 4 cells away (16) does not.
    const double needCells = request.clearance / g.cell + kMarkReach + kCellReach;
    const float need2 = static_cast<float>(needCells * needCells);
    std::vector<std::uint8_t> free(distance.size());
    for (std::size_t k = 0; k < distance.size(); ++k)
        free[k] = distance[k] >= need2;
    if (cancelled())
        return SearchResult::Cancelled;
    report(20);

    const int si = g.Col(request.start.x), sj = g.Row(request.start.y);
    const int ei = g.Col(request.end.x), ej = g.Row(request.end.y);
    if (!g.Inside(si, sj) || !free[g.At(si, sj)])
        return SearchResult::StartBlocked;
    if (!g.Inside(ei, ej) || !free[g.At(ei, ej)])
        return SearchResult::EndBlocked;

    // A*: eight neighbours, octile distance as the estimate.
    const auto estimate = [&](int i, int j) {
        const int dx = std::abs(i - ei), dy = std::abs(j - ej);
        // The length of the best route on an empty grid: for 5 and 2 cells it is 7 - 0.586 * 2 =
        // 5.83, two diagonal steps and three straight ones. It does not exceed the real cost,
        // which A* needs to find a shortest grid path.
        return float(dx + dy + (kSqrt2 - 2.0) * std::min(dx, dy));
    };
    const std::size_t count = free.size();
    std::vector<float> cost(count, kFar);
    std::vector<std::int32_t> parent(count, -1);
    std::vector<std::uint8_t> closed(count, 0);
    using Entry = std::pair<float, std::int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const std::size_t startIndex = g.At(si, sj), endIndex = g.At(ei, ej);
    cost[startIndex] = 0.0f;
    open.emplace(estimate(si, sj), static_cast<std::int32_t>(startIndex));
    // At least 1, so the progress below never divides by zero when start and end share a cell.
    const float first = std::max(estimate(si, sj), 1.0f);
    float nearest = first;
    int lastPercent = 20;
    std::size_t pops = 0;
    static constexpr int kDi[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    bool found = false;
    while (!open.empty()) {
        const std::size_t c = static_cast<std::size_t>(open.top().second);
        open.pop();
        // A cell is queued again each time its cost drops, and the older entries stay in the
        // queue. The cheapest comes out first and the rest are skipped here.
        if (closed[c])
            continue;
        closed[c] = 1;
        if (c == endIndex) {
            found = true;
            break;
        }
        const int ci = static_cast<int>(c % g.nx), cj = static_cast<int>(c / g.nx);
        // Cancelling and progress are looked at once in 16384 cells to keep the loop fast.
        // Progress goes from 20 towards 90 with the closest approach to the end, so halfway
        // reports 55.
        if ((++pops & 0x3FFF) == 0) {
            if (cancelled())
                return SearchResult::Cancelled;
            const int percent = 20 + static_cast<int>(70.0f * (1.0f - nearest / first));
            if (percent > lastPercent) {
                lastPercent = percent;
                report(percent);
            }
        }
        nearest = std::min(nearest, estimate(ci, cj));
        for (int k = 0; k < 8; ++k) {
            const int ni = ci + kDi[k], nj = cj + kDj[k];
            if (!g.Inside(ni, nj))
                continue;
            const std::size_t n = g.At(ni, nj);
            if (!free[n] || closed[n])
                continue;
            // A diagonal step may not cut the corner of a blocked cell.
            if (k >= 4 && (!free[g.At(ci + kDi[k], cj)] || !free[g.At(ci, cj + kDj[k])]))
                continue;
            const float step = k < 4 ? 1.0f : float(kSqrt2);
            const float next = cost[c] + step;
            if (next < cost[n]) {
                cost[n] = next;
                parent[n] = static_cast<std::int32_t>(c);
                open.emplace(next + estimate(ni, nj), static_cast<std::int32_t>(n));
            }
        }
    }
    if (!found)
        return SearchResult::NoPassage;

    std::vector<XY> points;
    // Follows the parents back from the end. The start is closed first and never gets a parent, so
    // its -1 ends the walk.
    for (std::int64_t c = static_cast<std::int64_t>(endIndex); c >= 0;
         c = parent[static_cast<std::size_t>(c)])
        points.push_back(g.Centre(static_cast<int>(c % g.nx), static_cast<int>(c / g.nx)));
    std::reverse(points.begin(), points.end());
    points.front() = request.start;
    points.back() = request.end;
    if (points.size() == 1)
        points.push_back(request.end);

    // Pulled straight: from each corner, the furthest later point still in sight.
    std::vector<XY> pulled{points.front()};
    std::size_t a = 0;
    while (a + 1 < points.size()) {
        if (cancelled())
            return SearchResult::Cancelled;
        // The next point is accepted without a test, so every round moves on and the loop must
        // end.
        std::size_t best = a + 1;
        int misses = 0;
        for (std::size_t k = a + 2; k < points.size(); ++k) {
            if (LineFree(g, free, points[a], points[k])) {
                best = k;
                // Sight can be lost behind an obstacle and come back further on, so up to 40
                // failures in a row are allowed. Giving up after that keeps long paths from
                // testing every pair of points.
                misses = 0;
            } else if (++misses > 40) {
                break;
            }
        }
        pulled.push_back(points[best]);
        a = best;
    }
    // A corner whose neighbours see each other is not needed.
    for (std::size_t k = 1; k + 1 < pulled.size();) {
        // After an erase k stays put, because the following corner has moved into its place and
        // must be tested against the same predecessor. The first and last points are never
        // removed.
        if (LineFree(g, free, pulled[k - 1], pulled[k + 1]))
            pulled.erase(pulled.begin() + static_cast<std::ptrdiff_t>(k));
        else
            ++k;
    }
    report(100);
    if (path)
        *path = std::move(pulled);
    return SearchResult::Found;
}

} // namespace routegrid
