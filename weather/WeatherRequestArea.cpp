/*
 * Cuts a rectangle to a model's coverage and, if the result is too large, shrinks it to an area
 * limit. Latitudes overlap as plain intervals, while longitudes are treated as a start and an
 * eastward width, so spans across the 180th meridian compare correctly. The cut is written to the
 * output first; the shrinking step then takes its size from that cut and its place from the cut's
 * middle or from the given centre and the coverage edges. When the input is unusable or there is
 * no overlap, the output is not touched.
 */
#include "weather/WeatherRequestArea.h"

#include <cmath>

namespace {

// Eastward width: from 170 to -170 is -340, which becomes 20. Equal edges give 0.
double Width(double west, double east)
{
    const double w = east - west;
    return w < 0 ? w + 360.0 : w;
}

bool WorldWide(const WeatherArea& a)
{
    // Equal edges count as a whole turn here although Width gives 0 for them, so a coverage must
    // pass this test before its Width is used.
    return std::fabs(a.east - a.west) < 1e-6 || std::fabs(a.east - a.west) >= 360.0 - 1e-6;
}

// -180 < lon <= 180.
double Wrap(double lon)
{
    // -190 becomes 170, and -180 becomes 180. An infinite value would keep these loops running for
    // ever; FitRequestArea turns such input away before it gets here.
    while (lon > 180.0)
        lon -= 360.0;
    while (lon <= -180.0)
        lon += 360.0;
    return lon;
}

} // namespace

double AreaInSquareDegrees(const WeatherArea& a)
{
    return Width(a.west, a.east) * (a.north - a.south);
}

RequestAreaFit FitRequestArea(const WeatherArea& cover, const WeatherArea& coverage, double maxArea,
                              const double* centreLon, const double* centreLat, WeatherArea& out)
{
    const double values[] = {cover.west,     cover.south,   cover.east,     cover.north, coverage.west,
                             coverage.south, coverage.east, coverage.north, maxArea};
    for (double v : values)
        if (!std::isfinite(v))
            return RequestAreaFit::Unusable;
    if (cover.north <= cover.south)
        return RequestAreaFit::Unusable;

    // Latitude: a plain overlap.
    const double south = std::fmax(cover.south, coverage.south),
                 north = std::fmin(cover.north, coverage.north);
    // Areas that only touch along a parallel have no data in common.
    if (north <= south)
        return RequestAreaFit::NoData;
    // Longitude on the circle: the coverage's span moved by whole turns against the area's span.
    const double coverWidth = std::fmin(Width(cover.west, cover.east), 360.0);
    // The east edge is left unwrapped, so 170 to -170 is handled as 170 to 190 and can be compared
    // as an ordinary interval.
    double west = cover.west, east = cover.west + coverWidth;
    if (!WorldWide(coverage)) {
        const double cw = Width(coverage.west, coverage.east);
        double best = 0, bestWest = 0;
        // Only the widest single overlap is kept. For an area of 170 to 190 and a coverage of -180
        // to -100, turn 0 gives nothing, while turn 1 moves the coverage to 180 to 260 and leaves
        // 180 to 190, which is 10 degrees wide.
        for (int turn = -2; turn <= 2; ++turn) {
            const double w = coverage.west + 360.0 * turn;
            const double lo = std::fmax(w, cover.west), hi = std::fmin(w + cw, cover.west + coverWidth);
            if (hi - lo > best)
                best = hi - lo, bestWest = lo;
        }
        if (best <= 0)
            return RequestAreaFit::NoData;
        west = bestWest, east = bestWest + best;
    }
    out = {Wrap(west), south, Wrap(east), north};
    if (coverWidth <= 0)
        out.east = out.west;

    const double width = Width(out.west, out.east), height = out.north - out.south;
    // Zero width or height must leave here, because both are divisors below.
    if (width == 0 || height == 0 || width * height < maxArea)
        return RequestAreaFit::Ok;
    // Scaling both sides alike keeps the proportions. With a width of 40, a height of 20 and a
    // limit of 200, the root is 10, so the new height is 9.9999 and the new width 19.9997. The
    // small deductions keep the product just under the limit, here about 199.995.
    const double newHeight = std::sqrt(height * maxArea / width) - 0.0001;
    const double newWidth = width * newHeight / height - 0.0001;
    const double halfHeight = newHeight / 2, halfWidth = newWidth / 2;
    if (!centreLon || !centreLat) {
        // Without a full centre, half of the surplus comes off each side.
        out.west += (width - newWidth) / 2, out.east -= (width - newWidth) / 2;
        out.south += (height - newHeight) / 2, out.north -= (height - newHeight) / 2;
    } else {
        const double cx = *centreLon, cy = *centreLat;
        // When the centre lies north or south of the coverage, the area rests against the nearer
        // edge.
        if (coverage.north < cy) {
            out.north = coverage.north, out.south = out.north - newHeight;
        } else if (coverage.south > cy) {
            out.south = coverage.south, out.north = out.south + newHeight;
        } else {
            // If half the height does not fit on one side of the centre, the area stops at that
            // edge and the rest goes to the other side. With coverage from 0 to 60, a centre at 57
            // and a height of 10, only 3 degrees are free to the north, so the area runs from 50
            // to 60.
            const double roomNorth = coverage.north - cy, roomSouth = cy - coverage.south;
            if (roomNorth >= halfHeight && roomSouth >= halfHeight && cy + halfHeight < 90 &&
                cy - halfHeight > -90)
                out.north = cy + halfHeight, out.south = cy - halfHeight;
            else if (roomNorth > roomSouth)
                out.south = cy - roomSouth, out.north = cy + (newHeight - roomSouth);
            else
                out.north = cy + roomNorth, out.south = cy - (newHeight - roomNorth);
        }
        if (!WorldWide(coverage) && coverage.east < cx) {
            out.east = coverage.east, out.west = out.east - newWidth;
        } else if (!WorldWide(coverage) && coverage.west > cx) {
            out.west = coverage.west, out.east = out.west + newWidth;
        } else {
            double roomEast = coverage.east - cx, roomWest = cx - coverage.west;
            if (roomEast < 0)
                roomEast += 360;
            if (roomWest < 0)
                roomWest += 360;
            // A worldwide coverage has no east or west edge to stop at, so half a turn is free on
            // each side and the area stays centred.
            if (WorldWide(coverage))
                roomEast = roomWest = 180;
            const auto turn = [](double v) { return v < 0 ? v + 360 : v; };
            if (roomEast >= halfWidth && roomWest >= halfWidth)
                out.east = cx + halfWidth, out.west = cx - halfWidth;
            else if (roomEast > roomWest)
                out.west = cx - roomWest, out.east = cx + turn(newWidth - roomWest);
            else
                out.east = cx + roomEast, out.west = cx - turn(newWidth - roomEast);
        }
        // Brings the edges back into the usual range: a centre at 175 with a half width of 10
        // gives 165 to 185, stored as 165 to -175.
        if (out.west < -180)
            out.west += 360;
        if (out.east > 180)
            out.east -= 360;
    }
    return RequestAreaFit::Ok;
}
