/*
 * Keeps the overview turned to the ship's direction by occasional jumps instead of steady
 * movement. FollowMiniMapCourseUp gathers the view's state and the shared sensor values, and
 * MiniCourseUpStep decides from them without touching the view. The view moves only when the ship
 * has left its band of pixels or the direction is off by more than the limit.
 */
#include "overlays/MiniMapCourseUp.h"

#include "chartengine/MapView.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SharedTables.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kMovingKnots = 1.0;
constexpr int kShipLeftLimit = 70;
constexpr int kShipRightLimit = 95;
constexpr double kTurnLimitDegrees = 10.0;

} // namespace

MiniCourseUpMove MiniCourseUpStep(const MiniCourseUpInput& in)
{
    MiniCourseUpMove move;
    const bool moving = in.sog > kMovingKnots;
    const double reference = moving ? in.cog : in.heading;
    // The shorter way round counts: rotation 350 and reference 5 differ by 345, folded to 15,
    // which is over the limit.
    double d = std::fabs(in.rotation - reference);
    if (d > 180.0)
        d = 360.0 - d;
    // The ship keeps this far behind the centre.
    const int w = static_cast<int>(in.panelHeight * 10.0 / 23.0);
    const TPoint s = in.ship;
    // In a panel 230 pixels high w is 100, so a shown, moving ship triggers the move above y =
    // 130.
    move.recentre = (s.y < in.panelHeight - w && moving && in.ownShipShown) || s.x < kShipLeftLimit ||
                    s.x > kShipRightLimit || d > kTurnLimitDegrees || in.panelHeight < s.y;
    if (!move.recentre)
        return move;
    const double a = (reference - in.rotation) * std::numbers::pi / 180.0;
    move.centre = {s.x + static_cast<int>(std::sin(a) * w), s.y - static_cast<int>(std::cos(a) * w)};
    move.rotation = reference;
    return move;
}

void FollowMiniMapCourseUp(MapView* mini, int panelHeight, bool ownShipShown)
{
    if (!mini || !mini->IsInitialized())
        return;
    MiniCourseUpInput in;
    in.panelHeight = panelHeight;
    GeoPoint own = SharedTables.OwnShipPosition;
    if (!mini->GeoToPoint(&own, &in.ship))
        return;
    in.sog = OwnShipState.sog;
    in.cog = OwnShipState.cog;
    in.heading = OwnShipState.headingCopy;
    double scale = 0.0;
    std::int32_t lon = 0, lat = 0;
    std::uint32_t selScale = 0;
    mini->GetState(&scale, &lon, &lat, &in.rotation, &selScale);
    in.ownShipShown = ownShipShown;
    const MiniCourseUpMove move = MiniCourseUpStep(in);
    if (!move.recentre)
        return;
    mini->BeginUpdate();
    TPoint centre = move.centre;
    // The centre is a pixel of the picture as it is now, so it is set before the rotation changes.
    mini->SetCentreAtPoint(&centre);
    mini->SetRotation(move.rotation);
    mini->EndUpdate();
}
