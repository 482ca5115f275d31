/*
 * Finds the parts of a cover that the chosen datasets leave open and picks finer datasets to fill
 * them. Each cover rectangle becomes a GEOS polygon in longitudes relative to its own middle, and
 * the coverage of the chosen datasets is cut out of it. The finer datasets are then taken one
 * scale at a time, coarsest first: those that overlap an open part are added, and their coverage
 * is cut out in turn, until nothing is open or no candidates remain. All geometries belong to one
 * GEOS context, which has to outlive them.
 */
#include "engine/core/CoverageGaps.h"

#include "engine/core/GeosPolygon.h"

#include <geos_c.h>

#include <algorithm>
#include <cstdint>

namespace ce {

namespace {

// Owns the GEOS context handle. Copying is barred because two owners would finish the same handle;
// an object must be declared before the geometries made with it, so that it is destroyed after
// them.
class GapContext {
public:
    GapContext() : ctx_(GEOS_init_r()) {}
    ~GapContext()
    {
        if (ctx_)
            GEOS_finish_r(ctx_);
    }
    GapContext(const GapContext&) = delete;
    GapContext& operator=(const GapContext&) = delete;
    GEOSContextHandle_t Get() const { return ctx_; }

private:
    GEOSContextHandle_t ctx_;
};

// Owns one geometry.
class GapGeometry {
public:
    // Takes over the geometry. Null is allowed and counts as empty, so the result of a failed GEOS
    // call can be wrapped directly.
    GapGeometry(GEOSContextHandle_t ctx, GEOSGeometry* g) : ctx_(ctx), g_(g) {}
    ~GapGeometry()
    {
        if (g_)
            GEOSGeom_destroy_r(ctx_, g_);
    }
    GapGeometry(GapGeometry&& o) noexcept : ctx_(o.ctx_), g_(o.g_) { o.g_ = nullptr; }
    // Swapping hands the old geometry to the source. When Subtract assigns a temporary, the
    // previous gap is therefore freed at the end of that statement, after GEOS has finished
    // reading it.
    GapGeometry& operator=(GapGeometry&& o) noexcept
    {
        std::swap(ctx_, o.ctx_);
        std::swap(g_, o.g_);
        return *this;
    }
    GapGeometry(const GapGeometry&) = delete;
    GapGeometry& operator=(const GapGeometry&) = delete;
    GEOSGeometry* Get() const { return g_; }
    // GEOS answers 2 when the test itself fails; that counts as empty here, like null.
    bool Empty() const { return !g_ || GEOSisEmpty_r(ctx_, g_) != 0; }

private:
    GEOSContextHandle_t ctx_;
    GEOSGeometry* g_;
};

// Longitudes relative to the middle of a cover rectangle: a rectangle across 180 degrees stays whole.
double GapX(std::int32_t lon, std::int32_t middle)
{
    // The unsigned subtraction wraps instead of overflowing, and the cast back gives the signed
    // offset. With middle 2147483600, longitude -2147483600 becomes 96, just east of the middle.
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(lon) -
                                                         static_cast<std::uint32_t>(middle)));
}

// The ring must hold at least one point, since its first and last are read at once.
GEOSGeometry* GapRing(GEOSContextHandle_t ctx, const std::vector<GeoPoint>& ring, std::int32_t middle)
{
    const bool closed = ring.front() == ring.back();
    // GEOS wants the last point to equal the first. An open ring of 4 points gets n = 5, and the
    // modulo below makes index 4 read point 0 again; a ring already closed is copied as it is.
    const unsigned n = static_cast<unsigned>(ring.size() + (closed ? 0 : 1));
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, n, 2);
    if (!s)
        return nullptr;
    for (unsigned i = 0; i < n; ++i) {
        const GeoPoint& p = ring[i % ring.size()];
        GEOSCoordSeq_setXY_r(ctx, s, i, GapX(p.lon, middle), p.lat);
    }
    // The new ring takes over the sequence, so it is not destroyed here.
    return GEOSGeom_createLinearRing_r(ctx, s);
}

GEOSGeometry* GapBox(GEOSContextHandle_t ctx, double x0, double y0, double x1, double y1)
{
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, 5, 2);
    if (!s)
        return nullptr;
    const double xs[5] = {x0, x1, x1, x0, x0};
    const double ys[5] = {y0, y0, y1, y1, y0};
    for (unsigned i = 0; i < 5; ++i)
        GEOSCoordSeq_setXY_r(ctx, s, i, xs[i], ys[i]);
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(ctx, s);
    return ring ? GEOSGeom_createPolygon_r(ctx, ring, nullptr, 0) : nullptr;
}

// The dataset's coverage polygons (its bounds when it has none) about the middle of a cover rectangle.
std::vector<GapGeometry> GapCoverage(GEOSContextHandle_t ctx, const CatalogueEntry& e, std::int32_t middle)
{
    std::vector<GapGeometry> out;
    if (e.coverage.empty()) {
        const GeoRect& b = e.coverageBounds;
        const double west = GapX(b.west, middle);
        // East is west plus the unsigned width, so it cannot land left of west. With middle 0,
        // west 2000000000 and east -2000000000, the width is 294967296 and east becomes
        // 2294967296; converting it alone would give -2000000000.
        const double east = west + static_cast<double>(static_cast<std::uint32_t>(b.east) -
                                                       static_cast<std::uint32_t>(b.west));
        out.emplace_back(ctx, GapBox(ctx, west, b.south, east, b.north));
    } else {
        for (const CoveragePolygon& p : e.coverage)
            out.emplace_back(ctx, GeosPolygon(
                                      ctx, p,
                                      [&](const std::vector<GeoPoint>& ring) { return GapRing(ctx, ring, middle); },
                                      true));
    }
    // Polygons that could not be built are dropped, so the callers pass only real geometries to
    // GEOS.
    out.erase(std::remove_if(out.begin(), out.end(), [](const GapGeometry& g) { return !g.Get(); }), out.end());
    return out;
}

// One rectangle of the cover and what of it is still uncovered.
struct GapRect {
    // The coordinates in open are relative to this longitude, so coverage compared with them must
    // be built with the same value.
    std::int32_t middle = 0;
    GapGeometry open;
};

// Takes the dataset's coverage out of what is uncovered. (A failed difference keeps the gap: at worst one
// finer dataset more is drawn.)
void Subtract(GEOSContextHandle_t ctx, GapRect& r, const CatalogueEntry& e)
{
    if (r.open.Empty())
        return;
    for (GapGeometry& p : GapCoverage(ctx, e, r.middle)) {
        GEOSGeometry* rest = GEOSDifference_r(ctx, r.open.Get(), p.Get());
        if (rest)
            r.open = GapGeometry(ctx, rest);
        if (r.open.Empty())
            return;
    }
}

bool MeetsGap(GEOSContextHandle_t ctx, const GapRect& r, const CatalogueEntry& e)
{
    if (r.open.Empty())
        return false;
    // Only an answer of 1 counts as meeting, because GEOS reports a failed test as 2.
    for (const GapGeometry& p : GapCoverage(ctx, e, r.middle))
        if (GEOSIntersects_r(ctx, r.open.Get(), p.Get()) == 1) {
            // (touching along an edge fills nothing)
            GapGeometry common(ctx, GEOSIntersection_r(ctx, r.open.Get(), p.Get()));
            double area = 0.0;
            // If the intersection cannot be computed, the dataset counts as meeting the gap.
            if (!common.Get() || (GEOSArea_r(ctx, common.Get(), &area) == 1 && area > 0.0))
                return true;
        }
    return false;
}

} // namespace

std::vector<const CatalogueEntry*> FillCoverageGaps(const GeoCover& cover,
                                                    const std::vector<const CatalogueEntry*>& chosen,
                                                    std::vector<const CatalogueEntry*> finer)
{
    std::vector<const CatalogueEntry*> added;
    if (finer.empty() || cover.rects.empty())
        return added;
    // Shortcut without GEOS: each rectangle lies within a single chosen dataset. A rectangle that
    // only several datasets cover together goes through the full calculation.
    const bool covered = std::all_of(cover.rects.begin(), cover.rects.end(), [&](const GeoRect& r) {
        return std::any_of(chosen.begin(), chosen.end(),
                           [&](const CatalogueEntry* e) { return e->CoverageContains(r); });
    });
    if (covered)
        return added;

    GapContext geos;
    GEOSContextHandle_t ctx = geos.Get();
    if (!ctx)
        return added;
    std::vector<GapRect> gaps;
    for (const GeoRect& r : cover.rects) {
        // Unsigned, so the width is also right across 180 degrees: west 2000000000 and east
        // -2000000000 give 294967296.
        const std::uint32_t span = static_cast<std::uint32_t>(r.east) - static_cast<std::uint32_t>(r.west);
        GapRect g{static_cast<std::int32_t>(static_cast<std::uint32_t>(r.west) + span / 2),
                  GapGeometry(ctx, nullptr)};
        // (a point or a line is widened to a unit: its gap then has an area)
        const double half = std::max(1.0, static_cast<double>(span) / 2.0);
        const double south = r.south, north = std::max<double>(r.north, r.south + 1.0);
        g.open = GapGeometry(ctx, GapBox(ctx, -half, south, half, north));
        for (const CatalogueEntry* e : chosen)
            Subtract(ctx, g, *e);
        gaps.push_back(std::move(g));
    }
    const auto open = [&] {
        return std::any_of(gaps.begin(), gaps.end(), [](const GapRect& g) { return !g.open.Empty(); });
    };
    // Coarser first; the datasets of one scale fill together.
    std::stable_sort(finer.begin(), finer.end(), [](const CatalogueEntry* a, const CatalogueEntry* b) {
        return a->row.compilationScale > b->row.compilationScale;
    });
    for (std::size_t i = 0; i < finer.size() && open();) {
        std::size_t end = i;
        // The entry at i equals itself, so end moves on by at least one and the outer loop always
        // advances.
        while (end < finer.size() && finer[end]->row.compilationScale == finer[i]->row.compilationScale)
            ++end;
        const std::size_t first = added.size();
        // The whole group is tested against the same gaps before any of it is subtracted.
        // Otherwise the first of two overlapping datasets of one scale could close the gap and
        // shut out the second.
        for (std::size_t k = i; k < end; ++k)
            if (std::any_of(gaps.begin(), gaps.end(),
                            [&](const GapRect& g) { return MeetsGap(ctx, g, *finer[k]); }))
                added.push_back(finer[k]);
        // Only the datasets added from this group, from first onwards, still have to be cut out.
        for (std::size_t k = first; k < added.size(); ++k)
            for (GapRect& g : gaps)
                Subtract(ctx, g, *added[k]);
        i = end;
    }
    return added;
}

} // namespace ce
