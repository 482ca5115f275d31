// Drawable metrics record and its allocators.
#include "platform/geodesy/MapMetrics.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Allocates, resizes and frees the arrays of a metrics record and derives its bounding rect. The
// record owns the vectors; callers fill them through raw pointers to the first entry, which must
// not be used once that array is replaced, resized or released. The type picks the array that the
// cover and the resize work on, but the allocators neither check nor set it. List links are
// separate heap objects owned by the caller.
template <typename T> T* Allocate(TMapMetrics* m, std::vector<T> TMapMetrics::*member, std::int32_t count)
{
    if (!m || count < 1 || count > kMaxMetricsItems)
        return nullptr;
    try {
        // Built aside and swapped in, so a failed allocation leaves the old array in place.
        std::vector<T> fresh(static_cast<std::size_t>(count));
        (m->*member).swap(fresh);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return (m->*member).data();
}

template <typename T> void Release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

template <typename P> void Bounds(const std::vector<P>& pts, GeoRect& r)
{
    // Reads the first point, so pts must not be empty; TMapMetrics__calcCover checks that.
    r.west = r.east = pts.front().x;
    r.south = r.north = pts.front().y;
    for (const P& p : pts) {
        r.west = std::min(r.west, p.x);
        r.east = std::max(r.east, p.x);
        r.south = std::min(r.south, p.y);
        r.north = std::max(r.north, p.y);
    }
}

template <typename T> int Resize(std::vector<T>& v, std::int32_t count)
{
    try {
        v.resize(static_cast<std::size_t>(count));
        v.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

} // namespace

void TMapMetrics__init(TMapMetrics* m, std::int32_t type)
{
    if (!m)
        return;
    // Clearing resets the type, so it has to come before the assignment.
    TMapMetrics__clear(m);
    m->type = type;
}

void TMapMetrics__clear(TMapMetrics* m)
{
    if (!m)
        return;
    m->type = kMetricsNone;
    Release(m->polylines);
    Release(m->chains);
    Release(m->points);
    Release(m->points3D);
    std::memset(m->nodeData, 0, sizeof m->nodeData);
    m->cover = GeoRect{};
}

int TMapMetrics__calcCover(TMapMetrics* m)
{
    if (!m)
        return 1;
    // Reset first, so a record without points does not keep an old cover.
    m->cover = GeoRect{};
    if (m->type == kMetrics3DPoints) {
        if (m->points3D.empty())
            return 1;
        Bounds(m->points3D, m->cover);
        return 0;
    }
    if (m->points.empty())
        return 1;
    Bounds(m->points, m->cover);
    return 0;
}

int TMapMetrics__realloc(TMapMetrics* m, std::int32_t count)
{
    // Zero is accepted here, unlike in the allocators, and empties the array. The counts in
    // polylines and chains are not adjusted to the new size.
    if (!m || count < 0 || count > kMaxMetricsItems)
        return 1;
    return m->type == kMetrics3DPoints ? Resize(m->points3D, count) : Resize(m->points, count);
}

TMSPoint* new_PMM_Points(TMapMetrics* m, std::int32_t count)
{
    return Allocate(m, &TMapMetrics::points, count);
}

TMSPolyline* new_PMM_PolyPoints(TMapMetrics* m, std::int32_t count)
{
    return Allocate(m, &TMapMetrics::polylines, count);
}

TMSChain* new_PMM_PolyChains(TMapMetrics* m, std::int32_t count)
{
    return Allocate(m, &TMapMetrics::chains, count);
}

TMS3DPoint* new_PMM_3DPoints(TMapMetrics* m, std::int32_t count)
{
    return Allocate(m, &TMapMetrics::points3D, count);
}

void del_PMM_Points(TMapMetrics* m)
{
    if (m)
        Release(m->points);
}

void del_PMM_PolyChains(TMapMetrics* m)
{
    if (m) {
        Release(m->polylines);
        Release(m->chains);
    }
}

void del_PMM_3DPoints(TMapMetrics* m)
{
    if (m)
        Release(m->points3D);
}

TMSLink* new__TMSLink(std::int32_t count)
{
    if (count < 0)
        return nullptr;
    TMSLink* link = new (std::nothrow) TMSLink;
    if (link)
        link->count = count;
    return link;
}

void del__TMSLink(TMSLink* head)
{
    while (head) {
        // Read before the delete, after which head can no longer be followed.
        TMSLink* next = head->next;
        delete head;
        head = next;
    }
}
