/*
 * Answers geometric questions for the chart views from plain numbers, keeping no state between
 * calls. PointInPolygonByCallback pulls vertices one at a time and adds up quadrant steps around
 * the point; PointInPolygon feeds it from an array through NextArrayVertex. PointInRings works
 * differently, counting edge crossings above the point. The remaining functions split a ship's
 * motion into components and round dates to milliseconds.
 */
#include "chartengine/ViewGeometry.h"

#include <cmath>
#include <numbers>

namespace {

// Each half-axis belongs to one quadrant: left and down to 0, right and up to 2. An edge running
// through the point therefore always joins opposite quadrants, which is how the polygon test finds
// it.
std::int32_t QuadrantOf64(std::int64_t dx, std::int64_t dy)
{
    if (dx < 0)
        return dy > 0 ? 1 : 0;
    if (dx > 0)
        return dy < 0 ? 3 : 2;
    if (dy > 0)
        return 2;
    return dy < 0 ? 0 : -1;
}

struct ArraySource {
    const TPoint* points;
    std::int32_t count;
    std::int32_t next = 0;
};

bool NextArrayVertex(void* data, std::int32_t* x, std::int32_t* y)
{
    auto* source = static_cast<ArraySource*>(data);
    if (source->next >= source->count)
        return false;
    *x = source->points[source->next].x;
    *y = source->points[source->next].y;
    ++source->next;
    return true;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

std::int32_t QuadrantOf(std::int32_t dx, std::int32_t dy)
{
    return QuadrantOf64(dx, dy);
}

// Around (0, 0) the ring (-1,-1), (1,-1), (1,1), (-1,1) visits quadrants 0, 3, 2, 1 and 0 again.
// Each step counts -1, the sum is -4 and the result -8; the reverse direction gives 8. Steps that
// cancel out give 0, outside.
std::int32_t PointInPolygonByCallback(std::int32_t x, std::int32_t y, PolygonVertexSource next, void* data)
{
    if (!next)
        return 0;
    std::int32_t fx = 0;
    std::int32_t fy = 0;
    if (!next(data, &fx, &fy))
        return 0;
    std::int32_t q = QuadrantOf64(std::int64_t{fx} - x, std::int64_t{fy} - y);
    if (q == -1)
        return 1;
    std::int64_t px = fx;
    std::int64_t py = fy;
    std::int32_t sum = 0;
    bool readAny = false;
    for (;;) {
        std::int32_t vx = 0;
        std::int32_t vy = 0;
        bool closing = false;
        if (!next(data, &vx, &vy)) {
            if (readAny && px == fx && py == fy)
                break; // the ring was given closed
            vx = fx;
            vy = fy;
            closing = true;
        }
        readAny = true;
        const std::int32_t d = QuadrantOf64(std::int64_t{vx} - x, std::int64_t{vy} - y);
        if (d == -1)
            return 1;
        if (d != q) {
            std::int32_t n = d - q;
            // Takes the short way round: from quadrant 0 to 3 the difference 3 becomes -1, and
            // from 3 to 0 it becomes 1.
            if (n < -2)
                n += 4;
            if (n > 2)
                n -= 4;
            if (n == 2 || n == -2) {
                // The edge passes the point diagonally: which side of it the point lies decides the way
                // round.
                const std::int64_t cross = (x - px) * (vy - py) - (y - py) * (vx - px);
                // Zero means the point is on the edge. For (0, 0) and the edge (-2,-1) to (1,2)
                // the product is 2*3 - 1*3 = 3, so the step is 2, clockwise.
                if (cross == 0)
                    return 2;
                n = cross > 0 ? 2 : -2;
            }
            sum += n;
            q = d;
        }
        px = vx;
        py = vy;
        if (closing)
            break;
    }
    return 2 * sum;
}

bool PointInPolygon(std::int32_t x, std::int32_t y, const TPoint* points, std::int32_t count)
{
    if (!points || count <= 0)
        return false;
    // The source carries the read position, so each test needs a fresh one.
    ArraySource source{points, count};
    return PointInPolygonByCallback(x, y, &NextArrayVertex, &source) != 0;
}

bool PointInRings(std::int32_t ringCount, const std::int32_t* ringSizes, const TPoint* points, std::int32_t x,
                  std::int32_t y)
{
    if (!ringSizes || !points)
        return false;
    std::int64_t crossings = 0;
    const TPoint* ring = points;
    for (std::int32_t r = 0; r < ringCount; ++r) {
        const std::int32_t n = ringSizes[r];
        std::int32_t k = 0;
        while (k < n && ring[k].x == x)
            ++k;
        if (k < n) {
            bool right = ring[k].x > x;
            for (std::int32_t i = k + 1; i < n; ++i) {
                const TPoint& v = ring[i];
                // Only a change of side counts, so an edge that touches the vertical line through
                // the point and turns back adds nothing.
                if (v.x == x || (v.x > x) == right)
                    continue;
                // The previous vertex lies on the other side or on the line itself, so the divisor
                // below cannot be zero. At x = 2 the edge (0,0) to (4,8) gives 2*8/4 + 0 = 4,
                // which counts for a point at y = 1.
                const TPoint& p = ring[i - 1];
                // 64-bit so long edges do not overflow; the division truncates towards zero.
                const std::int64_t yEdge =
                    (std::int64_t{x} - p.x) * (std::int64_t{v.y} - p.y) / (std::int64_t{v.x} - p.x) + p.y;
                if (yEdge > y)
                    ++crossings;
                right = !right;
            }
        }
        if (n > 0)
            ring += n;
    }
    // Inside a hole, one crossing of the outer ring and one of the hole make 2, so the point is
    // outside.
    return (crossings & 1) != 0;
}

SpeedComponents ComputeSpeedComponents(double courseOverGround, double speedOverGround,
                                       double previousHeading, double heading, double length)
{
    const double v = speedOverGround / 3600.0; // nautical miles per second
    const double a = Radians(courseOverGround) - Radians(previousHeading);
    double longitudinal = 0.0;
    double transverse = 0.0;
    if (v != 0.0) {
        longitudinal = v * std::cos(a);
        transverse = v * std::sin(a);
    }
    // The turn is added to a speed per second, so it is taken as made within one second. With 100
    // metres and a turn of 1 degree it comes to about 3.39 knots, added forward and subtracted
    // aft.
    const double g = length * (1.0 / 1852.0) * (Radians(heading) - Radians(previousHeading));
    return {(transverse + g) * 3600.0, (transverse - g) * 3600.0, longitudinal * 3600.0};
}

double NormaliseVariantDate(double date)
{
    // Years 100 to 9999, the range of the platform's calendar conversions.
    if (!std::isfinite(date) || date <= -657435.0 || date >= 2958466.0)
        return date;
    constexpr std::int64_t kMsPerDay = 86400000;
    // A negative date counts its whole days backwards but its time of day forwards.
    std::int64_t day = static_cast<std::int64_t>(std::trunc(date));
    std::int64_t ms = std::llround(std::fabs(date - std::trunc(date)) * kMsPerDay);
    // Rounding can fill up the day: 2.9999999999 becomes 3. Since the time runs forwards for
    // negative dates too, -1.9999999999 becomes 0.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    const double time = static_cast<double>(ms) / kMsPerDay;
    // The time is subtracted for negative days to restore their form: -1.25 is day -1 plus 6 hours
    // and comes back as -1.25. An input of -0.25 has day 0 and returns 0.25, the same moment.
    return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}
