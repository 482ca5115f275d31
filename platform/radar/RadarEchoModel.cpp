/*
 * Computes the echo samples of single radar spokes from land rings and point targets. The
 * constructor projects the scene once into a plane with the antenna at the origin and finds by
 * parity whether the antenna is on land. Spoke only reads that state: it cuts its ray at the land
 * edges, paints land and shore between the cuts, and puts targets on top. RangeOfCode is
 * independent of the model and supplies the range a caller passes to Spoke.
 */
#include "platform/radar/RadarEchoModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace radarsim {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Half the horizontal beam width; a target shows over the arc it spans or over this, whichever is wider.
constexpr double kHalfBeam = 0.6 * kDegToRad;

} // namespace

double RangeOfCode(int code, int samples, double current)
{
    static constexpr double kRanges[19] = {0.125, 0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6,
                                           8, 12, 16, 24, 32, 48, 72, 96, 120};
    if (code < 0 || code > 18)
        return current;
    // With 512 samples codes 1 and 2 no longer mean 0.25 and 0.5 NM; codes 17 and 18 give 96 and
    // 120 NM at any sample count.
    if (samples == 512 && code == 1)
        return 96;
    if (samples == 512 && code == 2)
        return 120;
    return kRanges[code];
}

EchoModel::EchoModel(const EchoScene& scene)
{
    const double lon0 = scene.antenna.lon, lat0 = scene.antenna.lat;
    const double cosLat = std::cos(lat0 * kDegToRad);
    const auto plane = [&](const LonLat& p, double* x, double* y) {
        double dl = p.lon - lon0;
        // Takes the short way across the date line: from 179.9 to -179.9 the difference is -359.8,
        // which becomes 0.2 degrees, or 12 NM at the equator.
        if (dl > 180.0)
            dl -= 360.0;
        else if (dl < -180.0)
            dl += 360.0;
        *x = dl * 60.0 * cosLat;
        *y = (p.lat - lat0) * 60.0;
    };
    int crossings = 0;
    for (const auto& ring : scene.land) {
        if (ring.size() < 3)
            continue;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const LonLat& a = ring[i];
            const LonLat& b = ring[(i + 1) % ring.size()];
            Edge e{};
            plane(a, &e.x0, &e.y0);
            plane(b, &e.x1, &e.y1);
            // A ring that repeats its first point at the end yields an empty closing edge, dropped
            // here.
            if (e.x0 == e.x1 && e.y0 == e.y1)
                continue;
            edges_.push_back(e);
            // even-odd test of the antenna against the rings: a ray due east
            if ((e.y0 > 0) != (e.y1 > 0) && e.x0 + (0 - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0) > 0)
                ++crossings;
        }
    }
    // An odd count means inside; a hole around the antenna adds another crossing and makes it
    // even.
    antennaOnLand_ = (crossings & 1) != 0;
    for (const PointTarget& t : scene.targets) {
        Target p{};
        plane(t.at, &p.x, &p.y);
        p.half = std::max(0.005, t.lengthNm / 2);
        targets_.push_back(p);
    }
}

void EchoModel::Spoke(int angle, double rangeNm, int samplesPerRange, int count, std::uint8_t* out) const
{
    count = std::clamp(count, 0, kMaxSamples);
    // Cleared before the checks below, so an unusable range, NaN included, leaves a blank spoke.
    std::fill(out, out + count, std::uint8_t{0});
    if (count == 0 || samplesPerRange <= 0 || !(rangeNm > 0))
        return;
    const double spacing = rangeNm / samplesPerRange;
    // The mask wraps any angle into one turn. Angle 2048 is 90 degrees, giving dx = 1 and dy = 0,
    // due east.
    const double bearing = (angle & (kAnglesPerTurn - 1)) * 2.0 * std::numbers::pi / kAnglesPerTurn;
    const double dx = std::sin(bearing), dy = std::cos(bearing);
    const double reach = spacing * count;

    // Distances along the ray where it crosses a land edge; between alternate crossings it is over land.
    std::vector<double> cuts;
    for (const Edge& e : edges_) {
        const double ex = e.x1 - e.x0, ey = e.y1 - e.y0;
        const double den = dx * ey - dy * ex;
        if (den == 0)
            continue;
        // For a ray due east and an edge from (3, -1) to (3, 1), den is 2, t is 3 NM and u is 0.5.
        const double t = (e.x0 * ey - e.y0 * ex) / den; // along the ray
        const double u = (e.x0 * dy - e.y0 * dx) / den; // along the edge
        // u stops short of 1 so that a corner shared by two edges is not cut twice, which would
        // undo the change between land and water.
        if (t >= 0 && t <= reach && u >= 0 && u < 1)
            cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
    bool land = antennaOnLand_;
    double from = 0;
    const auto fill = [&](double a, double b, bool shore) {
        int j0 = static_cast<int>(a / spacing), j1 = static_cast<int>(std::ceil(b / spacing));
        j1 = std::min(j1, count);
        // Taking the larger level keeps shore samples already written from being lowered to land.
        for (int j = std::max(0, j0); j < j1; ++j)
            out[j] = std::max(out[j], kLandLevel);
        if (shore && j0 >= 0 && j0 < count)
            out[j0] = kShoreLevel;
    };
    for (double cut : cuts) {
        if (land)
            fill(from, cut, false);
        land = !land;
        from = cut;
        // Only the edge where the ray enters land gets the shore level; the far side does not.
        if (land && static_cast<int>(cut / spacing) < count)
            out[static_cast<int>(cut / spacing)] = kShoreLevel;
    }
    if (land)
        fill(from, reach, false);

    for (const Target& t : targets_) {
        const double along = t.x * dx + t.y * dy;
        if (along <= 0 || along - t.half > reach)
            continue;
        const double across = std::abs(t.x * dy - t.y * dx);
        // The beam's half width grows with distance and is added to the target's half length:
        // about 0.105 NM at 10 NM.
        if (across > t.half + along * std::tan(kHalfBeam))
            continue;
        const int j0 = std::max(0, static_cast<int>((along - t.half) / spacing));
        const int j1 = std::min(count - 1, static_cast<int>((along + t.half) / spacing));
        for (int j = j0; j <= j1; ++j)
            out[j] = kTargetLevel;
    }
}

} // namespace radarsim
