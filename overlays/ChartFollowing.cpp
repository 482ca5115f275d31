// Automatic chart following.
#include "overlays/ChartFollowing.h"

#include "common/NavGeometry.h"

#include <cmath>
#include <cstdlib>

// Decides whether the chart must move to keep the ship in view and works out the new centre as a
// screen point, with y growing downwards. Both decision functions choose between a look-ahead test
// and a plain box around the centre, and hand back a centre only when they return true.
// ChartFollow holds the settings and the edge margin that a look-ahead decision leaves for later
// calls.
ChartFollowState ChartFollow;

namespace {

constexpr int kLookAheadScaleLimit = 14; // scale steps below it are 1:300000 or larger

TPoint CentreOf(const FollowView& v)
{
    return {(v.width + 1) / 2, (v.height + 1) / 2};
}

int MarginOf(const ChartFollowState& s, int height)
{
    // Sensitivity 5, offset 5 and height 1000 give 100 pixels. Either setting at 0 gives 0, which
    // is raised to 1.
    const int m = static_cast<int>(s.boatSensitivity * height * s.boatOffset * 0.004);
    return m < 1 ? 1 : m;
}

bool OutsideLookAheadBox(const FollowView& v, TPoint c)
{
    return std::abs(v.ship.x - c.x) > static_cast<int>(v.width * 0.45) ||
           std::abs(v.ship.y - c.y) > static_cast<int>(v.height * 0.45);
}

bool OutsidePlainBox(const ChartFollowState& s, const FollowView& v, TPoint c)
{
    // Sensitivity 0 allows 22 percent of the window on each side of the centre, 10 only 2 percent.
    const double share = 0.02 * (11 - s.boatSensitivity);
    return std::abs(v.ship.x - c.x) > static_cast<int>(v.width * share) ||
           std::abs(v.ship.y - c.y) > static_cast<int>(v.height * share);
}

// The ship ahead of the new centre along its course on screen: more chart ahead.
TPoint LookAheadCentre(const ChartFollowState& s, const FollowView& v, double course)
{
    const double d = (course - v.chartRotation) * kDegToRad;
    // Offset 4 at height 1000 gives 200 pixels, so a course straight up puts the centre 200 above
    // the ship. Only display mode 0 scales the sideways part by the width; the others keep one
    // distance in all directions.
    const int dy = static_cast<int>((s.boatOffset + 1) * v.height * 0.04);
    const int dx = s.dispMode == 0 ? static_cast<int>((s.boatOffset + 1) * v.width * 0.04) : dy;
    return {v.ship.x + static_cast<int>(std::sin(d) * dx), v.ship.y - static_cast<int>(std::cos(d) * dy)};
}

} // namespace

bool FollowHeadUp(const ChartFollowState& s)
{
    return s.dispMode == 2 || (s.dispMode >= 3 && s.relativeReference == 'H');
}

bool ShipBeyondEdgeBand(TPoint ship, TPoint centre, double course, double chartRotation, int axisMargin,
                        int diagonalMargin)
{
    // fmod keeps the sign, so -30 has to become 330 before the sector tests.
    double a = std::fmod(course - chartRotation, 360.0);
    if (a < 0.0)
        a += 360.0;
    const int dx = ship.x - centre.x;
    const int dy = ship.y - centre.y;
    if (a > 350.0 || a < 10.0)
        return dy < axisMargin;
    if (a > 170.0 && a < 190.0)
        return dy > -axisMargin;
    if (a > 80.0 && a < 100.0)
        return dx > -axisMargin;
    if (a > 260.0 && a < 280.0)
        return dx < axisMargin;
    const double r = a * kDegToRad;
    const double t = std::tan(r);
    // The band's edge is a line square to the course. At 45 degrees with margin 100, k is 141: a
    // ship at (-80, 80) lies 113 behind the centre, and 80 < 61 fails, so it is inside. For
    // downward courses the cosine is negative, which turns the comparison round.
    const double k = diagonalMargin / std::cos(r);
    if (a <= 90.0 || a >= 270.0)
        return dy < k + t * dx;
    return dy > k + t * dx;
}

bool DecideFollowMove(ChartFollowState& s, const FollowView& v, bool headUp, TPoint* newCentre)
{
    const TPoint c = CentreOf(v);
    bool lookAhead = headUp;
    if (v.sog >= 1.2 && v.scaleStepIndex < kLookAheadScaleLimit)
        lookAhead = true;
    // Comes last and so overrules head-up too. Between 0.8 and 1.2 knots only head-up looks ahead.
    if (v.sog <= 0.8 || v.scaleStepIndex > kLookAheadScaleLimit - 1)
        lookAhead = false;

    if (lookAhead) {
        s.edgeMargin = MarginOf(s, v.height);
        // Head-up moves the chart on every call, without testing the ship's place.
        const bool move = headUp || OutsideLookAheadBox(v, c) ||
                          ShipBeyondEdgeBand(v.ship, c, v.cog, v.chartRotation, s.edgeMargin, s.edgeMargin);
        if (!move)
            return false;
        if (headUp)
            *newCentre = {v.ship.x, static_cast<int>(v.ship.y - (s.boatOffset + 1) * v.height * 0.04)};
        else
            *newCentre = LookAheadCentre(s, v, v.cog);
        return true;
    }
    if (!headUp && !OutsidePlainBox(s, v, c))
        return false;
    *newCentre = v.ship;
    return true;
}

bool DecideMoveForPoint(const ChartFollowState& s, const FollowView& v, double course, TPoint* newCentre)
{
    const TPoint c = CentreOf(v);
    if (v.scaleStepIndex < kLookAheadScaleLimit) {
        const int margin = MarginOf(s, v.height);
        if (!OutsideLookAheadBox(v, c) &&
            !ShipBeyondEdgeBand(v.ship, c, course, v.chartRotation, s.edgeMargin, margin))
            return false;
        *newCentre = LookAheadCentre(s, v, course);
        return true;
    }
    if (!OutsidePlainBox(s, v, c))
        return false;
    *newCentre = v.ship;
    return true;
}
