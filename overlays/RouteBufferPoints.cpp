/*
 * Finds the point of a route under the cursor by comparing screen positions. HitTestRoutePoint
 * tries the extra points and then falls back on HitTestRouteWaypoint, so an extra point hides a
 * waypoint beneath it.
 */
#include "overlays/RouteBufferPoints.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kHitPixels = 10;

bool Hit(const WP_typ& w, TPoint cursor, const OverlayContext& view)
{
    const TPoint p = view.Screen(w.Position());
    return std::abs(p.x - cursor.x) < kHitPixels && std::abs(p.y - cursor.y) < kHitPixels;
}

} // namespace

RoutePointHit HitTestRoutePoint(const R_typ& route, TPoint cursor, const OverlayContext& view)
{
    const int extras = std::clamp<int>(route.extraCount, 0, kMaxExtraPoints);
    // The first extra point within reach wins in slot order, even if a later one is nearer.
    for (int i = kFirstExtraPointSlot; i < kFirstExtraPointSlot + extras; ++i)
        if (Hit(route.wp[static_cast<std::size_t>(i)], cursor, view))
            return {i, true};
    return {HitTestRouteWaypoint(route, cursor, view), false};
}

int HitTestRouteWaypoint(const R_typ& route, TPoint cursor, const OverlayContext& view)
{
    // The nearest: waypoints close together on a small scale are both within reach.
    const int count = std::clamp<int>(route.count, 0, kMaxRouteWaypoints);
    // A hit is at most 9 + 9 = 18 pixels away, so any hit beats the starting 20; on a tie the
    // lower index stays.
    int best = -1, bestDistance = 2 * kHitPixels;
    for (int i = 0; i < count; ++i) {
        const TPoint p = view.Screen(route.wp[static_cast<std::size_t>(i)].Position());
        const int distance = std::abs(p.x - cursor.x) + std::abs(p.y - cursor.y);
        if (Hit(route.wp[static_cast<std::size_t>(i)], cursor, view) && distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
