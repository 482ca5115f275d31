// The legs of the search patterns: each point is reached from the one before along the running course,
// computed on the ellipsoid.
#include "routes/SarPattern.h"

#include "platform/geodesy/cmgbase.h"

#include <algorithm>

namespace {

constexpr int kSectorMaxLegs = 14; // two triangle rounds

GeoPoint Along(const GeoPoint& from, double course, double distance)
{
    GeoPoint to = from;
    DirPosComputation(&from, &to, deg2rad(course), distance, 0);
    return to;
}

} // namespace

std::vector<GeoPoint> SarPatternPoints(const SarPatternInput& in)
{
    std::vector<GeoPoint> points;
    if (in.type < kSarSector || in.type > kSarParallel)
        return points;
    const double leg = in.legTenths * 0.1;
    const double width = in.widthTenths * 0.1;
    const int rounds = std::max(in.iterations, 1);
    int n = in.type == kSarExpandingSquare ? 4 * rounds : in.type == kSarSector ? 7 * rounds : 2 * rounds + 1;
    if (in.type == kSarSector)
        n = std::min(n, kSectorMaxLegs);
    double step = in.type == kSarParallel ? width / 2 : leg;
    double offset = 0.0;
    double course = in.course;
    bool alternate = true;
    bool left = false;
    GeoPoint p = in.start;
    for (int i = 1; i <= n + 1; ++i) {
        points.push_back(p);
        if (i == n + 1)
            break; // the point after the last is never used
        switch (in.type) {
        case kSarExpandingSquare:
            // Right turns, the leg growing by one step every second leg.
            if (i > 1) {
                if (alternate)
                    step += leg;
                course += 90;
            }
            break;
        case kSarSector:
            // Legs L, L, 2L, L, 2L, L, L at 120 degrees; the second round turned by 30 degrees.
            step = alternate ? leg : 2 * leg;
            if (i == 1 || i == 7 || i == 14) {
                step = leg;
                alternate = false;
            }
            if (i == 8) {
                course += 30;
                alternate = false;
            } else if (i > 1) {
                course += 120;
            }
            break;
        case kSarParallel:
            // Across the field to the one side, then one track spacing along the start course.
            if (alternate)
                left = !left;
            else
                offset += leg;
            p = Along(in.start, in.course, offset);
            course = left ? in.course - 90 : in.course + 90;
            break;
        default:
            break;
        }
        if (course >= 360)
            course -= 360;
        if (course < 0)
            course += 360;
        p = Along(p, course, step);
        alternate = !alternate;
    }
    return points;
}
