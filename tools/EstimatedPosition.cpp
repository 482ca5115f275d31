/*
 * Picks the lines of position an estimate can be made from, intersects them in chart pixels and
 * reports the point with the ticks to keep. ComputeEstimatedPosition branches on the number of
 * ticked bearings; Cross serves bearing pairs, and FromCircles takes over when fewer than one
 * bearing is ticked or two do not meet. Indices 0-2 are bearings and 3-5 ranges. The ticks are
 * changed on the result's copy, so the caller's input stays as it was.
 */
#include "tools/EstimatedPosition.h"

#include "common/NavGeometry.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

double Radius(const EpLops& l, int n)
{
    // The radius drops its fraction: offsets of 3 and 5 pixels give 5.83, hence 5.
    return std::trunc(std::hypot(double(l.b[n].x - l.a[n].x), double(l.b[n].y - l.a[n].y)));
}

bool Cross(const EpLops& l, int i, int j, TPoint* at)
{
    return IntersectSegments(l.a[i].x, l.a[i].y, l.b[i].x, l.b[i].y, l.a[j].x, l.a[j].y, l.b[j].x, l.b[j].y,
                             at) == kSegmentsMeet;
}

// Needs at least one point, since it reads the first. The distance is not the straight line: from
// a ship at (0,0), (0,5) with sum 5 beats (3,3) with sum 6.
TPoint Nearer(const std::vector<TPoint>& points, TPoint ship)
{
    TPoint best = points.front();
    long bestSum = -1;
    for (const TPoint& p : points) {
        const long sum = std::labs(long(p.x) - ship.x) + std::labs(long(p.y) - ship.y);
        if (bestSum < 0 || sum < bestSum) {
            best = p;
            bestSum = sum;
        }
    }
    return best;
}

// Two range circles: 4 and 5, else 4 and 6, else 5 and 6; the third is unticked.
bool FromCircles(const EpLops& l, TPoint ship, EpResult& r)
{
    // The third circle loses its tick before the intersection is tried, so it stays unticked even
    // when false is returned.
    int first = -1, second = -1;
    if (r.ticked[3] && r.ticked[4]) {
        first = 3, second = 4, r.ticked[5] = false;
    } else if (r.ticked[3] && r.ticked[5]) {
        first = 3, second = 5, r.ticked[4] = false;
    } else if (r.ticked[4] && r.ticked[5]) {
        first = 4, second = 5, r.ticked[3] = false;
    } else {
        return false;
    }
    std::vector<TPoint> points;
    if (!IntersectCircles(l.a[first].x, l.a[first].y, Radius(l, first), l.a[second].x, l.a[second].y,
                          Radius(l, second), 20.0, points) ||
        points.empty())
        return false;
    r.point = Nearer(points, ship);
    return true;
}

} // namespace

EpResult ComputeEstimatedPosition(const EpLops& l, TPoint ship)
{
    EpResult r;
    r.ticked = l.ticked;
    std::vector<int> bearings;
    for (int n = 0; n < 3; ++n)
        if (l.ticked[n])
            bearings.push_back(n);
    bool fromBearings = false;
    if (bearings.size() == 3) {
        long sx = 0, sy = 0, count = 0;
        for (const auto& [i, j] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
            TPoint at;
            if (Cross(l, i, j, &at)) {
                sx += at.x, sy += at.y, ++count;
            }
        }
        // Pairs that do not meet are left out of the mean; with no crossing at all the range
        // circles are not tried.
        if (count == 0)
            return r;
        // Integer division drops the fraction: crossings (100,100), (101,100) and (101,103) give
        // (100,101).
        r.point = {static_cast<int>(sx / count), static_cast<int>(sy / count)};
        r.found = fromBearings = true;
    } else if (bearings.size() == 2) {
        TPoint at;
        if (Cross(l, bearings[0], bearings[1], &at)) {
            r.point = at;
            r.found = fromBearings = true;
        } else {
            r.found = FromCircles(l, ship, r);
        }
    } else if (bearings.size() == 1) {
        int range = -1;
        for (int n = 3; n < 6 && range < 0; ++n)
            if (l.ticked[n])
                range = n;
        if (range < 0)
            return r;
        // Later ranges are unticked before the crossing is known, so this holds for a failed
        // estimate too.
        for (int n = range + 1; n < 6; ++n)
            r.ticked[n] = false;
        const int b = bearings[0];
        std::vector<TPoint> points;
        if (!IntersectSegmentCircle(l.a[b].x, l.a[b].y, l.b[b].x, l.b[b].y, l.a[range].x, l.a[range].y,
                                    Radius(l, range), 10.0, &points, false, false) ||
            points.empty())
            return r;
        r.point = Nearer(points, ship);
        r.found = true;
    } else {
        r.found = FromCircles(l, ship, r);
    }
    if (r.found && fromBearings)
        for (int n = 3; n < 6; ++n)
            r.ticked[n] = false;
    return r;
}
