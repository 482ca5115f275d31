// Geometry clipper: Cohen-Sutherland for lines, a four-stage Sutherland-Hodgman pipeline for areas.
#include "common/GeoClipper.h"

#include "platform/geodesy/cmgbase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Outcodes of the segment clip.
enum : int {
    // One bit per side, so ClipSegment can reject a segment whose ends share a bit and accept one
    // where neither end has a bit. A point left of and below the window has 0x01 | 0x08 = 0x09.
    kLeft = 0x01,
    kRight = 0x02,
    kTop = 0x04,
    kBottom = 0x08,
};

// Chain flags set by the clipper itself.
constexpr std::int32_t kClosingChain = kChainOutside;
constexpr std::int32_t kWindowRingChain = kChainOutside | kChainEdgeBit8 | kChainRingStart;

// Failures inside a clipping run travel as HResultError, and Clip turns them back into an HRESULT.
// Code that calls the stages or Reserve outside Clip sees the exception itself.
[[noreturn]] void Raise(HRESULT hr)
{
    throw HResultError{hr};
}

// Only failure codes raise. S_FALSE passes, which the loops rely on when they check the code that
// ended an iteration.
void Check(HRESULT hr)
{
    if (FAILED(hr))
        Raise(hr);
}

// Takes 64-bit sums such as an edge plus a distance, which can leave the 32-bit range, and pins
// them to its ends instead of wrapping.
std::int32_t Clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kInt32Min, kInt32Max));
}

// The free coordinate of a crossing, rounded to the nearest whole unit.
std::int32_t RoundCoordinate(double v)
{
    const double r = round(v, 0);
    // The negated test also catches NaN, which compares false with everything. Both range tests
    // must come before the cast, because converting an out-of-range double to an integer is
    // undefined.
    if (!(r >= static_cast<double>(kInt32Min)))
        return kInt32Min;
    if (r >= static_cast<double>(kInt32Max))
        return kInt32Max;
    return static_cast<std::int32_t>(r);
}

// Coordinate along the segment a-b where the other coordinate reaches `bound`.
std::int32_t Interpolate(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1,
                         std::int32_t bound)
{
    // a0, b0: the coordinate that reaches the bound; a1, b1: the free one.
    const double t =
        static_cast<double>(std::int64_t{bound} - a0) / static_cast<double>(std::int64_t{b0} - a0);
    // Needs a0 != b0; the callers ensure it by asking only when the two ends lie on different
    // sides of the bound. The differences are taken in 64 bits because two 32-bit coordinates can
    // be further apart than 32 bits hold. With a0 = -5, b0 = 5, bound = 0, a1 = 10 and b1 = 30, t
    // is 0.5 and the result 20.
    return RoundCoordinate(static_cast<double>(a1) + static_cast<double>(std::int64_t{b1} - a1) * t);
}

// Distance as |dx| + |dy|, which needs no square root. The sum can exceed 32 bits for points at
// opposite ends of the range, hence the 64-bit result.
std::uint64_t Manhattan(const TMSPoint& a, const TMSPoint& b)
{
    return static_cast<std::uint64_t>(std::llabs(std::int64_t{a.x} - b.x)) +
           static_cast<std::uint64_t>(std::llabs(std::int64_t{a.y} - b.y));
}

// One matching rectangle is enough; a cover without rectangles contains no point.
bool InCover(const GeoCover* cover, const GeoPoint& p)
{
    for (const GeoRect& r : cover->rects)
        if (cross__GeoPoint_GeoRect(&p, &r))
            return true;
    return false;
}

// Buffer of a one-off clipping run: starts on the caller's (stack) buffer or its own heap block, and
// grows on the heap when the size estimate proves short.
class GrowingBuffer : public IClipBufferAllocator {
public:
    HRESULT Open() override { return S_OK; }
    HRESULT Close() override { return S_OK; }
    // Copies the first count points before the swap, since *buffer may point into the very storage
    // being replaced. The old heap block goes away with the local vector, while a stack buffer is
    // simply left behind. On failure *buffer keeps its old value.
    HRESULT Grow(TMSPoint** buffer, std::int32_t count, std::int32_t capacity) override
    {
        try {
            std::vector<TMSPoint> bigger(static_cast<std::size_t>(capacity));
            if (count > 0 && *buffer)
                std::copy(*buffer, *buffer + count, bigger.begin());
            storage.swap(bigger);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        *buffer = storage.data();
        return S_OK;
    }
    // Nothing to release here: the vector owns the heap block and the caller owns the stack
    // buffer, yet the clipper's destructor calls this with whichever is current.
    void Free(TMSPoint*) override {}

    std::vector<TMSPoint> storage;
};

} // namespace

// A split can leave just one part inside the window, so a part count of 1 does not mean that no
// seam is involved; mirror must be tested too.
struct CGeoClipper::Part {
    GeoRect bounds; // projected
    int mirror = 0; // 0 none, 1 first part (west edge to the seam), 2 second part (seam to east edge)
};

// The capacity is kept in points, not bytes, and a partial point at the end of the buffer is not
// counted. A null buffer gives capacity 0, so the first write goes to the allocator, or raises
// E_OUTOFMEMORY when there is none.
CGeoClipper::CGeoClipper(TMSPoint* buffer, std::size_t bufferBytes, std::int32_t options,
                         std::uint32_t tolerance, IClipBufferAllocator* allocator)
    : options_(options), allocator_(allocator),
      capacity_(buffer ? static_cast<std::int32_t>(std::min<std::size_t>(bufferBytes / sizeof(TMSPoint),
                                                                         static_cast<std::size_t>(kInt32Max)))
                       : 0),
      buffer_(buffer), tolerance_(tolerance)
{
    BeginRing(0);
}

// With an allocator the current buffer is handed to its Free, even if it is still the one passed
// to the constructor, so the allocator must cope with that block. Without an allocator the buffer
// stays with the caller.
CGeoClipper::~CGeoClipper()
{
    ClearRecords();
    if (allocator_ && buffer_)
        allocator_->Free(buffer_);
}

// ---- window, rings and the four stages ----

void CGeoClipper::SetWindow(std::int32_t west, std::int32_t minY, std::int32_t east, std::int32_t maxY,
                            std::int32_t ringStart)
{
    west_ = west;
    minY_ = minY;
    east_ = east;
    maxY_ = maxY;
    BeginRing(ringStart);
}

// Resets the four stages so that the next point counts as the first of a ring, and records where
// that ring starts in the buffer. A negative start leaves the state alone and just returns the
// current point count.
std::int32_t CGeoClipper::BeginRing(std::int32_t start)
{
    if (start >= 0) {
        ringStart_ = start;
        for (int k = 0; k < 4; ++k) {
            firstPoint_[k] = true;
            closing_[k] = false;
        }
    }
    return count_;
}

void CGeoClipper::EndRing()
{
    CloseStage(0);
    BeginRing(count_);
}

void CGeoClipper::AddPoint(std::int32_t x, std::int32_t y)
{
    Stage(0, TMSPoint{x, y});
}

// Makes room for n more points and raises E_OUTOFMEMORY if that fails. It may move the buffer, so
// addresses into buffer_ must be formed after the call, not before.
void CGeoClipper::Reserve(std::int32_t n)
{
    if (n <= 0 || std::int64_t{count_} + n <= capacity_)
        return;
    if (!allocator_)
        Raise(E_OUTOFMEMORY);
    // Rounds the need up to a multiple of 256, so single-point writes do not grow the buffer each
    // time. With 300 points held and one more wanted, 556 & ~255 gives 512. The sum is 64-bit so
    // that the limit check below sees the true value.
    const std::int64_t capacity = (std::int64_t{count_} + n - 1 + 256) & ~std::int64_t{255};
    if (capacity > kInt32Max)
        Raise(E_OUTOFMEMORY);
    TMSPoint* grown = buffer_;
    if (FAILED(allocator_->Grow(&grown, count_, static_cast<std::int32_t>(capacity))) || !grown)
        Raise(E_OUTOFMEMORY);
    buffer_ = grown;
    capacity_ = static_cast<std::int32_t>(capacity);
}

void CGeoClipper::Write(const TMSPoint& p)
{
    Reserve(1);
    buffer_[count_++] = p;
}

// Stages cut in the order minimum y, east, maximum y, west. Points on a bound count as inside,
// which matters because Crossing returns points lying exactly on it.
bool CGeoClipper::Inside(int stage, const TMSPoint& p) const
{
    switch (stage) {
    case 0:
        return p.y >= minY_;
    case 1:
        return p.x <= east_;
    case 2:
        return p.y <= maxY_;
    default:
        return p.x >= west_;
    }
}

// Sets the cut coordinate to the bound itself instead of computing it, so rounding cannot push the
// crossing back outside the same bound. Valid only when from and to lie on different sides for
// this stage.
TMSPoint CGeoClipper::Crossing(int stage, const TMSPoint& from, const TMSPoint& to) const
{
    switch (stage) {
    case 0:
        return {Interpolate(from.y, from.x, to.y, to.x, minY_), minY_};
    case 1:
        return {east_, Interpolate(from.x, from.y, to.x, to.y, east_)};
    case 2:
        return {Interpolate(from.y, from.x, to.y, to.x, maxY_), maxY_};
    default:
        return {west_, Interpolate(from.x, from.y, to.x, to.y, west_)};
    }
}

// Each stage passes its output on by calling the next, so no intermediate polygon is stored. With
// a window of 0 to 10 on both axes, the points (5,5), (15,5), (5,9) come out as (5,5), then the
// crossing (10,5), then the crossing (10,7) and (5,9).
void CGeoClipper::Stage(int stage, const TMSPoint& p)
{
    if (stage == 4) {
        // A point equal to the one written just before adds nothing, except to start a ring.
        if (count_ > ringStart_ && buffer_[count_ - 1] == p)
            return;
        Write(p);
        return;
    }
    // The first point has no predecessor to test against. It is remembered so that CloseStage can
    // later handle the side from the last point back to it.
    if (firstPoint_[stage]) {
        firstPoint_[stage] = false;
        first_[stage] = p;
        prev_[stage] = p;
        if (Inside(stage, p))
            Stage(stage + 1, p);
        return;
    }
    const bool inside = Inside(stage, p);
    // The crossing must go on before p itself, and prev_ must still hold the preceding point here,
    // or the output order and the interpolation would be wrong.
    if (Inside(stage, prev_[stage]) != inside)
        Stage(stage + 1, Crossing(stage, prev_[stage], p));
    prev_[stage] = p;
    if (inside)
        Stage(stage + 1, p);
}

// Treats the side from the last point back to the first one. Only a crossing is passed on, not the
// first point, so the caller still has to close the ring. Stages close in ascending order because
// a crossing emitted by one is an input point of the next and must arrive before that one closes.
void CGeoClipper::CloseStage(int stage)
{
    if (stage == 4)
        return;
    closing_[stage] = true;
    if (!firstPoint_[stage]) {
        const TMSPoint p = first_[stage];
        if (Inside(stage, prev_[stage]) != Inside(stage, p))
            Stage(stage + 1, Crossing(stage, prev_[stage], p));
        prev_[stage] = p;
    }
    CloseStage(stage + 1);
}

// ---- segments and thinning ----

int CGeoClipper::ClipSegment(TMSPoint* a, TMSPoint* b) const
{
    if (!a || !b)
        return 0;
    const auto code = [this](const TMSPoint& p) {
        int c = 0;
        if (p.x < west_)
            c |= kLeft;
        else if (p.x > east_)
            c |= kRight;
        if (p.y < minY_)
            c |= kBottom;
        else if (p.y > maxY_)
            c |= kTop;
        return c;
    };
    // Each round moves one outside end onto one bound. An end beyond a corner can need two moves,
    // and rounding may leave a moved end just outside another bound, so the round count is capped
    // and the segment dropped when the cap is reached.
    for (int step = 0; step < 8; ++step) {
        const int ca = code(*a);
        const int cb = code(*b);
        if ((ca | cb) == 0)
            return 1;
        if (ca & cb)
            return 0;
        // Takes a while it is outside, then b. The ends share no outcode bit at this point, so the
        // other end is not beyond the chosen bound and Interpolate does not divide by zero.
        const int c = ca ? ca : cb;
        TMSPoint moved;
        if (c & kLeft)
            moved = {west_, Interpolate(a->x, a->y, b->x, b->y, west_)};
        else if (c & kRight)
            moved = {east_, Interpolate(a->x, a->y, b->x, b->y, east_)};
        else if (c & kBottom)
            moved = {Interpolate(a->y, a->x, b->y, b->x, minY_), minY_};
        else
            moved = {Interpolate(a->y, a->x, b->y, b->x, maxY_), maxY_};
        (ca ? *a : *b) = moved;
    }
    return 0;
}

// Drops interior points within tolerance of the last point kept and returns the new count; the
// first and last points stay. With tolerance 2, (0,0), (1,1), (3,0), (4,0) loses (1,1) at distance
// 2, keeps (3,0) at distance 3 and keeps (4,0) as the end. Tolerance 0 removes only repeats.
// Reverse changes the end the walk starts from, not the order of the stored points.
std::int32_t CGeoClipper::ThinPoints(TMSPoint* points, std::int32_t count, bool reverse, GeoRect* bounds,
                                     std::uint32_t tolerance)
{
    if (!points || count <= 0)
        return 0;
    std::int32_t kept = count;
    if (count > 2) {
        if (!reverse) {
            std::int32_t w = 1;
            for (std::int32_t i = 1; i < count - 1; ++i) {
                if (Manhattan(points[i], points[w - 1]) > tolerance)
                    points[w++] = points[i];
            }
            points[w++] = points[count - 1];
            kept = w;
        } else {
            // Walk from the last point; kept points gather at the back, then move to the front.
            std::int32_t w = count - 1;
            for (std::int32_t i = count - 2; i > 0; --i) {
                if (Manhattan(points[i], points[w]) > tolerance)
                    points[--w] = points[i];
            }
            points[--w] = points[0];
            kept = count - w;
            std::memmove(points, points + w, sizeof(TMSPoint) * static_cast<std::size_t>(kept));
        }
    }
    // The box is taken over the kept points, so it can be smaller than that of the input. It is
    // left untouched when there are no points.
    if (bounds) {
        GeoRect r;
        r.west = r.east = points[0].x;
        r.south = r.north = points[0].y;
        for (std::int32_t i = 1; i < kept; ++i) {
            r.west = std::min(r.west, points[i].x);
            r.east = std::max(r.east, points[i].x);
            r.south = std::min(r.south, points[i].y);
            r.north = std::max(r.north, points[i].y);
        }
        *bounds = r;
    }
    return kept;
}

// ---- output records ----

void CGeoClipper::AddChain(std::int32_t count, std::int32_t flags, const std::uint8_t* data, const GUID* id)
{
    TMSChain c;
    c.count = count;
    c.flags = flags;
    if (data)
        std::memcpy(c.data, data, sizeof c.data);
    if (id)
        std::memcpy(c.id, id, sizeof c.id);
    chains_.push_back(c);
}

// Appends at the tail so that polylines stay in the order their points were written, which
// BuildOutput needs to match them with their chains.
void CGeoClipper::AddPolyline(std::int32_t count)
{
    TMSLink* link = new__TMSLink(count);
    if (!link)
        Raise(E_OUTOFMEMORY);
    if (polylineTail_)
        polylineTail_->next = link;
    else
        polylineHead_ = link;
    polylineTail_ = link;
    ++polylineCount_;
}

void CGeoClipper::ClearRecords()
{
    chains_.clear();
    del__TMSLink(polylineHead_);
    polylineHead_ = polylineTail_ = nullptr;
    polylineCount_ = 0;
}

// Copies points, chains and polylines to the output. Chains do not name their polyline; the match
// rests on order and counts, so the chains recorded for a polyline must add up to its point count.
HRESULT CGeoClipper::BuildOutput(TMapMetrics* out)
{
    std::int32_t chainCount = 0;
    for (const TMSChain& c : chains_)
        chainCount += c.count > 0 ? 1 : 0;
    TMSPolyline* polylines = new_PMM_PolyPoints(out, polylineCount_);
    TMSChain* chains = polylines ? new_PMM_PolyChains(out, chainCount) : nullptr;
    TMSPoint* points = chains ? new_PMM_Points(out, count_) : nullptr;
    if (!points) {
        del_PMM_Points(out);
        del_PMM_PolyChains(out);
        return E_OUTOFMEMORY;
    }
    std::copy(buffer_, buffer_ + count_, points);
    std::size_t next = 0;
    std::int32_t written = 0;
    std::int32_t i = 0;
    for (const TMSLink* link = polylineHead_; link; link = link->next, ++i) {
        std::int32_t remaining = link->count;
        std::int32_t used = 0;
        // Takes chains until their points fill the polyline: a count of 6 uses up chains of 3, 2
        // and 1. Empty chains are stepped over, as they were left out of chainCount when the array
        // was sized.
        while (remaining > 0 && next < chains_.size()) {
            const TMSChain& c = chains_[next++];
            if (c.count <= 0)
                continue;
            chains[written++] = c;
            remaining -= c.count;
            ++used;
        }
        polylines[i].count = link->count;
        polylines[i].chainCount = used;
    }
    TMapMetrics__calcCover(out);
    return S_OK;
}

// ---- the run ----

HRESULT CGeoClipper::Clip(IGeoProjection* projection, const GeoCover* cover, IGeoMetrics* source,
                          TMapMetrics* out)
{
    if (!projection || !cover || !source || !out)
        return E_POINTER;
    TMapMetrics__clear(out);
    GeoRect coverRect;
    const int coverFlags = GeoCover__calc_GeoRect(cover, &coverRect);
    std::int32_t type = 0;
    HRESULT hr = source->GetType(&type);
    if (FAILED(hr))
        return hr;
    TMapMetrics__init(out, type);

    switch (type) {
    case kGeoMetricsNone:
        return S_OK;
    case kGeoMetricsNode:
        return ClipNode(projection, cover, source, out);
    case kGeoMetricsPoints3D:
        return ClipPoints3D(projection, cover, source, out);
    case kGeoMetricsLine:
    case kGeoMetricsArea:
        break;
    default:
        return E_UNEXPECTED;
    }

    // Holds a reference for the whole run, because projection2_ is a bare pointer to the same
    // object. When it is null, ProjectEdge falls back to the plain point projection.
    RefPtr<IGeoProjection2> projection2 =
        RefPtr<IGeoProjection>(projection).As<IGeoProjection2>(IID_IGeoProjection2);
    projection_ = projection;
    projection2_ = projection2.Get();
    ClearRecords();
    count_ = 0;
    BeginRing(0);
    if (allocator_)
        allocator_->Open();
    hr = S_OK;
    try {
        // A cover that is one plain rectangle needs a single pass. Otherwise the source is walked
        // once per rectangle, and a geometry reaching into several of them yields separate pieces.
        if ((coverFlags & kGeoCoverValid) && !(coverFlags & (kGeoCoverCrosses180 | kGeoCoverSeveralRects))) {
            Pass(type, coverRect, source);
        } else {
            for (const GeoRect& r : cover->rects)
                Pass(type, r, source);
        }
    } catch (const HResultError& e) {
        hr = e.hr;
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    // Reached after failures too, since the exceptions were caught above, so Open is followed by
    // Close on each path.
    if (allocator_)
        allocator_->Close();
    projection_ = nullptr;
    projection2_ = nullptr;
    if (SUCCEEDED(hr))
        hr = count_ > 0 ? BuildOutput(out) : S_FALSE;
    ClearRecords();
    count_ = 0;
    return hr;
}

// The cover test uses the geographic position, before projecting. A node outside gives S_FALSE and
// no point.
HRESULT CGeoClipper::ClipNode(IGeoProjection* projection, const GeoCover* cover, IGeoMetrics* source,
                              TMapMetrics* out)
{
    IGeoMetricsNode* node = nullptr;
    HRESULT hr = source->GetNode(&node);
    if (FAILED(hr))
        return hr;
    if (!node)
        return E_POINTER;
    GeoPoint position;
    hr = node->GetPosition(&position);
    if (FAILED(hr))
        return hr;
    if (!InCover(cover, position))
        return S_FALSE;
    TMSPoint* point = new_PMM_Points(out, 1);
    if (!point)
        return E_OUTOFMEMORY;
    hr = projection->GeoToProj(&position, point, 1);
    if (FAILED(hr)) {
        del_PMM_Points(out);
        return hr;
    }
    node->GetData(out->nodeData);
    TMapMetrics__calcCover(out);
    return S_OK;
}

// Sizes the output for all n points first, fills it from the front with those inside the cover,
// then shrinks it to the number kept. Height is passed through without projection.
HRESULT CGeoClipper::ClipPoints3D(IGeoProjection* projection, const GeoCover* cover, IGeoMetrics* source,
                                  TMapMetrics* out)
{
    std::int32_t n = 0;
    HRESULT hr = source->GetPointCount(&n);
    if (FAILED(hr))
        return hr;
    if (n <= 0)
        return S_FALSE;
    if (!new_PMM_3DPoints(out, n))
        return E_OUTOFMEMORY;
    std::int32_t kept = 0;
    std::int32_t seen = 0;
    GeoPoint3D p;
    // The limit on seen keeps the writes within the n allocated entries even if the source
    // delivers more points than it announced.
    for (hr = source->FirstPoint(&p); hr == S_OK && seen < n; hr = source->NextPoint(&p), ++seen) {
        const GeoPoint g{p.lon, p.lat};
        if (!InCover(cover, g))
            continue;
        TMSPoint projected;
        const HRESULT ph = projection->GeoToProj(&g, &projected, 1);
        if (FAILED(ph)) {
            del_PMM_3DPoints(out);
            return ph;
        }
        out->points3D[static_cast<std::size_t>(kept++)] = {projected.x, projected.y, p.z};
    }
    if (FAILED(hr)) {
        del_PMM_3DPoints(out);
        return hr;
    }
    if (kept == 0) {
        del_PMM_3DPoints(out);
        return S_FALSE;
    }
    if (TMapMetrics__realloc(out, kept) != 0) {
        del_PMM_3DPoints(out);
        return E_OUTOFMEMORY;
    }
    del_PMM_PolyChains(out);
    TMapMetrics__calcCover(out);
    return S_OK;
}

// The window is in projected units while clipRect stays geographic, since bounds tests on edges
// and faces use the latter. Starting the ring at count_ keeps the duplicate test from comparing
// with a point of an earlier pass.
void CGeoClipper::Pass(std::int32_t type, const GeoRect& clipRect, IGeoMetrics* source)
{
    GeoRect window;
    Check(projection_->GeoRectToProj(&clipRect, &window));
    SetWindow(window.west, window.south, window.east, window.north, count_);
    if (type == kGeoMetricsLine)
        LinePass(clipRect, source);
    else
        AreaPass(clipRect, source);
}

// Projected bounds of an edge or face; two parts when the projection's seam runs through them, each kept
// only when it overlaps the window.
int CGeoClipper::SplitParts(const GeoRect& bounds, Part parts[2])
{
    GeoRect projected;
    Check(projection_->GeoRectToProj(&bounds, &projected));
    // Projected west beyond east means the bounds wrap over the seam. Unsplit bounds are returned
    // without an overlap test; of split ones 0, 1 or 2 parts may remain.
    if (projected.west <= projected.east) {
        parts[0] = {projected, 0};
        return 1;
    }
    const auto overlaps = [this](const GeoRect& r) {
        return r.west <= east_ && r.east >= west_ && r.south <= maxY_ && r.north >= minY_;
    };
    int n = 0;
    GeoRect first = projected;
    first.east = 0x7FFFFFFE;
    if (overlaps(first))
        parts[n++] = {first, 1};
    GeoRect second = projected;
    second.west = static_cast<std::int32_t>(0x80000002u);
    if (overlaps(second))
        parts[n++] = {second, 2};
    return n;
}

// Fills run with the edge's projected points in stored order: first, interior, last. An edge
// without points, or whose first point cannot be read, leaves run empty for the caller to skip;
// later failures raise.
void CGeoClipper::ProjectEdge(IGeoMetricsEdge* edge, std::vector<TMSPoint>& run)
{
    run.clear();
    std::int32_t n = 0;
    if (FAILED(edge->GetPointCount(&n)) || n <= 0)
        return;
    GeoPoint first;
    GeoPoint last;
    const GeoPoint* interior = nullptr;
    std::int32_t interiorCount = 0;
    if (FAILED(edge->GetFirstPoint(&first)))
        return;
    std::vector<GeoPoint> geo;
    geo.push_back(first);
    if (n > 1) {
        Check(edge->GetLastPoint(&last));
        Check(edge->GetInteriorPoints(&interior, &interiorCount));
        if (interior && interiorCount > 0)
            geo.insert(geo.end(), interior, interior + interiorCount);
        geo.push_back(last);
    }
    const auto count = static_cast<std::int32_t>(geo.size());
    if (projection2_) {
        TMapMetrics projected;
        Check(projection2_->ProjectPolyline(geo.data(), count, &projected));
        // The count of the projected polyline is used as it comes, so run may differ in length
        // from the geographic input.
        run.swap(projected.points);
    } else {
        run.resize(geo.size());
        Check(projection_->GeoToProj(geo.data(), run.data(), count));
    }
}

namespace {

// Moves points from beyond the seam to the window's side of it.
void Mirror(std::vector<TMSPoint>& run, int mirror, const GeoRect& part, std::int32_t west, std::int32_t east)
{
    // A wrapped point is placed past the opposite window edge, as far out as it lies from the near
    // one. For the first part with a window of 1000 to 5000, x = -3000 becomes 5000 + 4000 = 9000,
    // so the line leaves on the east side instead of running back across the window.
    if (mirror == 1) {
        for (TMSPoint& p : run)
            if (p.x < part.west)
                p.x = Clamp32(std::int64_t{east} + std::llabs(std::int64_t{west} - p.x));
    } else if (mirror == 2) {
        for (TMSPoint& p : run)
            if (p.x > part.east)
                p.x = Clamp32(std::int64_t{west} - std::llabs(std::int64_t{east} - p.x));
    }
}

} // namespace

// Writes each edge that touches the clip area as one or more polylines of a single chain each, all
// carrying the edge's flags, data and id.
void CGeoClipper::LinePass(const GeoRect& clipRect, IGeoMetrics* source)
{
    std::vector<TMSPoint> run;
    std::vector<TMSPoint> part;
    IGeoMetricsEdge* edge = nullptr;
    HRESULT hr = S_OK;
    for (hr = source->FirstEdge(&edge); hr == S_OK && edge; hr = source->NextEdge(&edge)) {
        GeoRect bounds;
        Check(edge->GetBounds(&bounds));
        if (!cross__GeoRect_GeoRect(&bounds, &clipRect))
            continue;
        Part parts[2];
        const int partCount = SplitParts(bounds, parts);
        if (partCount == 0)
            continue;
        std::int32_t word = 0;
        edge->GetEdgeWord(&word);
        const bool reversed = (word & kEdgeReversed) != 0;
        TMSChain record;
        record.flags = (reversed ? kChainReversed : 0) | (word & (kEdgeProperty4 | kEdgeProperty8));
        edge->GetData(record.data);
        GUID id;
        if (SUCCEEDED(edge->GetGuid(&id)))
            std::memcpy(record.id, &id, sizeof record.id);

        ProjectEdge(edge, run);
        if (run.empty())
            continue;
        // Thinning runs on the stored order, before any reversal, so the direction is passed along
        // to start the walk at the end that will be drawn first.
        if (!(options_ & kNoThinning))
            run.resize(static_cast<std::size_t>(ThinPoints(run.data(), static_cast<std::int32_t>(run.size()),
                                                           reversed, nullptr, tolerance_)));

        // An edge wholly within the clip area and clear of the seam is copied without clipping.
        // The mirror test is needed because a lone part may still be one half of a split.
        if (partCount == 1 && parts[0].mirror == 0 && include__GeoRect_GeoRect(&bounds, &clipRect)) {
            const auto n = static_cast<std::int32_t>(run.size());
            Reserve(n);
            if (reversed)
                std::reverse_copy(run.begin(), run.end(), buffer_ + count_);
            else
                std::copy(run.begin(), run.end(), buffer_ + count_);
            count_ += n;
            AddChain(n, record.flags, record.data, reinterpret_cast<const GUID*>(record.id));
            AddPolyline(n);
            continue;
        }
        for (int i = 0; i < partCount; ++i) {
            // Mirror changes points in place, so each part starts from a fresh copy.
            part = run;
            Mirror(part, parts[i].mirror, parts[i].bounds, west_, east_);
            ClipLineRun(part, reversed, record);
        }
    }
    Check(hr);
}

// Writes the start of each visible segment, and its end only where the line leaves the window or
// finishes, so shared points appear once. With x from 0 to 10, the run (2,5), (8,5), (20,5),
// (20,8), (4,8) gives (2,5), (8,5), (10,5) and, as a second polyline, (10,8), (4,8).
void CGeoClipper::ClipLineRun(const std::vector<TMSPoint>& run, bool reversed, const TMSChain& record)
{
    const auto n = static_cast<std::int32_t>(run.size());
    const auto at = [&](std::int32_t i) {
        return reversed ? run[static_cast<std::size_t>(n - 1 - i)] : run[static_cast<std::size_t>(i)];
    };
    const auto outside = [this](const TMSPoint& p) {
        return p.x < west_ || p.x > east_ || p.y < minY_ || p.y > maxY_;
    };
    std::int32_t chainStart = count_;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        TMSPoint a = at(i);
        TMSPoint b = at(i + 1);
        // Must be asked before ClipSegment, which moves b onto the window and so hides that the
        // line went outside.
        const bool endMoves = outside(b);
        if (!ClipSegment(&a, &b))
            continue;
        Write(a);
        if (endMoves || i + 2 == n) {
            Write(b);
            const std::int32_t points = count_ - chainStart;
            AddChain(points, record.flags, record.data, reinterpret_cast<const GUID*>(record.id));
            AddPolyline(points);
            chainStart = count_;
        }
    }
}

void CGeoClipper::AreaPass(const GeoRect& clipRect, IGeoMetrics* source)
{
    std::vector<TMSPoint> run;
    IGeoMetricsFace* face = nullptr;
    HRESULT hr = S_OK;
    for (hr = source->FirstFace(&face); hr == S_OK && face; hr = source->NextFace(&face)) {
        GeoRect faceBounds;
        if (face->GetBounds(&faceBounds) != S_OK || faceBounds.north < faceBounds.south) {
            // A face without usable bounds covers the window.
            BeginRing(count_);
            Reserve(5);
            // The ring is already closed, with its first corner repeated, and lies on the window,
            // so it bypasses the stages. BeginRing around it keeps their state apart from
            // neighbouring rings.
            const TMSPoint ring[5] = {
                {west_, minY_}, {west_, maxY_}, {east_, maxY_}, {east_, minY_}, {west_, minY_}};
            std::copy(ring, ring + 5, buffer_ + count_);
            count_ += 5;
            AddChain(5, kWindowRingChain, nullptr, nullptr);
            AddPolyline(5);
            BeginRing(count_);
            continue;
        }
        if (!cross__GeoRect_GeoRect(&faceBounds, &clipRect))
            continue;
        Part parts[2];
        const int partCount = SplitParts(faceBounds, parts);
        const bool onePart = partCount == 1 && parts[0].mirror == 0;
        // Each part walks all rings again with its own mirroring, so a face across the seam gives
        // one set of rings per visible part.
        for (int pi = 0; pi < partCount; ++pi) {
            IGeoMetricsRing* ring = nullptr;
            HRESULT rh = S_OK;
            for (rh = face->FirstRing(&ring); rh == S_OK && ring; rh = face->NextRing(&ring)) {
                const std::int32_t start = count_;
                BeginRing(start);
                const std::int32_t innerFlag = ring->IsExterior() ? 0 : kChainInnerRing;
                bool firstChain = true;
                IGeoMetricsEdge* edge = nullptr;
                HRESULT eh = S_OK;
                for (eh = ring->FirstEdge(&edge); eh == S_OK && edge; eh = ring->NextEdge(&edge)) {
                    GeoRect bounds;
                    Check(edge->GetBounds(&bounds));
                    std::int32_t word = 0;
                    edge->GetEdgeWord(&word);
                    const bool reversed = (word & kEdgeReversed) != 0;
                    // Such an edge cannot simply be skipped: the ring would then run straight from
                    // the previous edge to the next one, possibly across the window. Its end
                    // points keep the path around the outside.
                    const bool away = !cross__GeoRect_GeoRect(&bounds, &clipRect);
                    if (away) {
                        // Only the end points of an edge away from the clip area count.
                        run.clear();
                        GeoPoint ends[2];
                        std::int32_t n = 0;
                        if (SUCCEEDED(edge->GetPointCount(&n)) && n > 0 &&
                            SUCCEEDED(edge->GetFirstPoint(&ends[0])) &&
                            SUCCEEDED(edge->GetLastPoint(&ends[1]))) {
                            run.resize(n > 1 ? 2 : 1);
                            Check(projection_->GeoToProj(ends, run.data(),
                                                         static_cast<std::int32_t>(run.size())));
                        }
                    } else {
                        ProjectEdge(edge, run);
                        if (!(options_ & kNoThinning) && !run.empty())
                            run.resize(static_cast<std::size_t>(
                                ThinPoints(run.data(), static_cast<std::int32_t>(run.size()), reversed,
                                           nullptr, tolerance_)));
                    }
                    if (run.empty())
                        continue;
                    Mirror(run, parts[pi].mirror, parts[pi].bounds, west_, east_);
                    if (reversed)
                        std::reverse(run.begin(), run.end());

                    const std::int32_t before = count_;
                    const auto n = static_cast<std::int32_t>(run.size());
                    // The interior of a fully contained edge skips the stages, but both end points
                    // still go through AddPoint. That way the stages know the ring's first point
                    // and the point from which the next edge continues.
                    if (!away && onePart && n > 2 && include__GeoRect_GeoRect(&bounds, &clipRect)) {
                        AddPoint(run[0].x, run[0].y);
                        Reserve(n - 2);
                        std::copy(run.begin() + 1, run.end() - 1, buffer_ + count_);
                        count_ += n - 2;
                        AddPoint(run[static_cast<std::size_t>(n - 1)].x,
                                 run[static_cast<std::size_t>(n - 1)].y);
                    } else {
                        for (const TMSPoint& p : run)
                            AddPoint(p.x, p.y);
                    }
                    // Counts what this edge added. Its start usually equals the end of the
                    // previous edge and is dropped as a repeat, so edges A-B-C and C-D give chains
                    // of 3 and 1 points. An edge that adds nothing gets no chain, and the
                    // ring-start flag waits for the next one.
                    const std::int32_t produced = count_ - before;
                    if (produced > 0) {
                        std::int32_t flags =
                            (reversed ? kChainReversed : 0) | innerFlag | (away ? kChainOutside : 0) |
                            (word & (kEdgeProperty4 | kEdgeProperty8)) | (firstChain ? kChainRingStart : 0);
                        firstChain = false;
                        std::uint8_t data[8] = {};
                        edge->GetData(data);
                        GUID id;
                        edge->GetGuid(&id);
                        AddChain(produced, flags, data, &id);
                    }
                }
                Check(eh);

                // Closing can add crossings on the window's border that belong to no edge; they
                // get a chain of their own so that the chain counts still add up to the ring's
                // total.
                const std::int32_t beforeClose = count_;
                CloseStage(0);
                if (count_ > beforeClose)
                    AddChain(count_ - beforeClose, innerFlag | kClosingChain, nullptr, nullptr);
                std::int32_t total = count_ - start;
                // Closes the ring by repeating its first point unless it already ends there. A
                // ring reduced to one point is doubled, so a written ring has at least two points.
                if (total > 0 && (total < 2 || !(buffer_[count_ - 1] == buffer_[start]))) {
                    // A copy is needed because Write may move the buffer and would leave a
                    // reference into it dangling.
                    const TMSPoint firstPoint = buffer_[start];
                    Write(firstPoint);
                    AddChain(1, innerFlag | kClosingChain, nullptr, nullptr);
                    ++total;
                }
                if (total > 0)
                    AddPolyline(total);
                BeginRing(count_);
            }
            Check(rh);
        }
    }
    Check(hr);
}

// ---- one-off calls ----

namespace {

// Points plus two per edge, over the whole geometry; -1 for a type without an estimate.
std::int64_t EstimatePoints(IGeoMetrics* metrics, std::int32_t type)
{
    std::int64_t n = 0;
    const auto addEdge = [&n](IGeoMetricsEdge* edge) {
        std::int32_t points = 0;
        if (SUCCEEDED(edge->GetPointCount(&points)) && points > 0)
            n += points;
        // Two extra per edge leave room for crossings, even when the edge's count cannot be read;
        // an edge of 10 points adds 12. This is a starting size and not a limit, as the buffer can
        // grow.
        n += 2;
    };
    IGeoMetricsEdge* edge = nullptr;
    if (type == kGeoMetricsLine) {
        for (HRESULT hr = metrics->FirstEdge(&edge); hr == S_OK && edge; hr = metrics->NextEdge(&edge))
            addEdge(edge);
        return n;
    }
    IGeoMetricsFace* face = nullptr;
    for (HRESULT hr = metrics->FirstFace(&face); hr == S_OK && face; hr = metrics->NextFace(&face)) {
        IGeoMetricsRing* ring = nullptr;
        for (HRESULT rh = face->FirstRing(&ring); rh == S_OK && ring; rh = face->NextRing(&ring))
            for (HRESULT eh = ring->FirstEdge(&edge); eh == S_OK && edge; eh = ring->NextEdge(&edge))
                addEdge(edge);
    }
    return n;
}

} // namespace

// With a clipper supplied, its own buffer, options and tolerance apply and the tolerance argument
// is not used. Without one, a temporary clipper is set up for this call alone.
HRESULT ClipMetricsToRect(IGeoMetrics* metrics, IGeoProjection* projection, const GeoCover* cover,
                          TMapMetrics* out, std::uint32_t tolerance, CGeoClipper* clipper)
{
    if (!metrics || !out)
        return E_POINTER;
    TMapMetrics__clear(out);
    std::int32_t type = 0;
    HRESULT hr = metrics->GetType(&type);
    if (FAILED(hr))
        return hr;
    out->type = type;
    if (type == kGeoMetricsNone)
        return S_OK;
    if (clipper)
        return clipper->Clip(projection, cover, metrics, out);

    std::int64_t bytes = 0;
    switch (type) {
    case kGeoMetricsNode:
    case kGeoMetricsPoints3D:
        bytes = sizeof(TMSPoint); // the points go straight to the output
        break;
    case kGeoMetricsLine:
    case kGeoMetricsArea: {
        const std::int64_t n = EstimatePoints(metrics, type);
        if (n <= 0)
            return E_UNEXPECTED;
        // Eight bytes a point, with double room for small geometries and half as much again for
        // larger ones: n = 200 gives 3200 bytes, which fit the local array, and n = 1000 gives
        // 12000 bytes, or 1500 points on the heap.
        bytes = n < 512 ? n * 8 * 2 : n * 8 * 3 / 2;
        break;
    }
    default:
        return E_UNEXPECTED;
    }

    // Small runs work on the stack; larger ones, and runs the estimate proves short, on the heap.
    TMSPoint local[512];
    // Must be declared before the clipper below, whose destructor still calls Free on this object.
    GrowingBuffer heap;
    TMSPoint* buffer = local;
    if (bytes > static_cast<std::int64_t>(sizeof local)) {
        if (bytes / 8 > kInt32Max)
            return E_OUTOFMEMORY;
        try {
            heap.storage.resize(static_cast<std::size_t>(bytes / 8));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        buffer = heap.storage.data();
    }
    // The clipper is told the estimated size, not that of the local array. For n = 200 it starts
    // with 400 points, and the 401st makes Reserve ask for 512 on the heap.
    CGeoClipper oneOff(buffer, static_cast<std::size_t>(bytes), 0, tolerance, &heap);
    return oneOff.Clip(projection, cover, metrics, out);
}
