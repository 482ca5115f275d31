/*
 * Finds the point of a buffered route under the cursor, measuring in screen pixels.
 */
#include "userdb/RouteBufferPoints.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Exclusive on each axis: 9 pixels off hits, 10 misses.
constexpr int kHitPixels = 10;

bool Hit(const WP_typ& w, TPoint cursor, const OverlayContext& view)
{
    const TPoint p = view.Screen(w.Position());
    return std::abs(p.x - cursor.x) < kHitPixels && std::abs(p.y - cursor.y) < kHitPixels;
}

} // namespace

RoutePointHit HitTestRoutePoint(const R_typ& route, TPoint cursor, const OverlayContext& view)
{
    // Extra points are tried first, so one overlapping a waypoint wins; its index is the slot in
    // wp.
    const int extras = std::clamp<int>(route.extraCount, 0, kMaxExtraPoints);
    for (int i = kFirstExtraPointSlot; i < kFirstExtraPointSlot + extras; ++i)
        if (Hit(route.wp[static_cast<std::size_t>(i)], cursor, view))
            return {i, true};
    // Clamped to bound the slots read; the lowest index wins an overlap.
    const int count = std::clamp<int>(route.count, 0, kMaxRouteWaypoints);
    for (int i = 0; i < count; ++i)
        if (Hit(route.wp[static_cast<std::size_t>(i)], cursor, view))
            return {i, false};
    return {};
}
