// Vertex lists, their covers and great-circle point lists.
#include "platform/geodesy/GeoPolygon.h"

#include "platform/geodesy/cmgbase.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Computes bounding covers of vertex lists and samples a geodesic into such a list. Latitude is a
// plain minimum and maximum, but longitude is a union of edge spans, since plain extremes would
// take a shape across 180 degrees the wrong way round. GeoCover merges the spans and yields the
// smallest extent. The sampled line runs through GeographicLib in degrees and metres and comes
// back in engine units.
constexpr double kMetresPerNm = 1852.0;
constexpr std::int32_t kMaxLatGeoPolygon = kEngineUnitsPer90Degrees;

double LatDeg(const GeoPoint& p)
{
    return nrm2deg(std::clamp(p.lat, -kMaxLatGeoPolygon, kMaxLatGeoPolygon));
}

// The longitude span of an edge taken the short way round, as a zero-height rect.
GeoRect EdgeSpan(const GeoPoint& a, const GeoPoint& b)
{
    GeoRect r;
    // One shared latitude lets GeoCover merge the spans wherever their longitudes meet.
    r.south = r.north = 0;
    // Unsigned subtraction wraps: 0x70000000 to 0x90000000 gives 0x20000000, so eastward across
    // 180 degrees, with west > east. Exactly half a turn counts as westward.
    const bool eastward = static_cast<std::uint32_t>(b.lon) - static_cast<std::uint32_t>(a.lon) < 0x80000000u;
    r.west = eastward ? a.lon : b.lon;
    r.east = eastward ? b.lon : a.lon;
    return r;
}

} // namespace

void TGeoPolygone__clear(TGeoPolygone* poly)
{
    if (poly)
        std::vector<GeoPoint>().swap(poly->points);
}

int TGeoPolygone__add_GeoPoint(TGeoPolygone* poly, const GeoPoint* p)
{
    if (!poly || !p)
        return -1;
    try {
        poly->points.push_back(*p);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return poly->count();
}

int TGeoPolygone__calcCover_GeoRect(const TGeoPolygone* poly, GeoRect* out)
{
    if (!poly || !out || poly->points.empty())
        return 1;
    const std::vector<GeoPoint>& pts = poly->points;
    GeoRect r;
    r.south = r.north = pts.front().lat;
    for (const GeoPoint& p : pts) {
        r.south = std::min(r.south, p.lat);
        r.north = std::max(r.north, p.lat);
    }
    GeoCover spans;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const GeoPoint& a = pts[i];
        const GeoPoint& b = pts[(i + 1) % pts.size()];
        // Skipping loses nothing: unless the whole list shares one longitude, this one is also the
        // end of an edge that is added.
        if (a.lon != b.lon) {
            const GeoRect span = EdgeSpan(a, b);
            GeoCover__add_GeoRect(&spans, &span);
        }
    }
    GeoRect lon;
    if (GeoCover__calc_GeoRect(&spans, &lon) == 0)
        r.west = r.east = pts.front().lon; // every vertex on one meridian
    else {
        r.west = lon.west;
        r.east = lon.east;
    }
    *out = r;
    return 0;
}

int TGeoPolygone__calcCover_GeoCover(const TGeoPolygone* poly, GeoCover* cover)
{
    GeoRect r;
    if (TGeoPolygone__calcCover_GeoRect(poly, &r) != 0) {
        GeoCover__clear(cover);
        return 1;
    }
    if (!cover)
        return 1;
    GeoCover__asn_GeoRect(cover, &r);
    return cover->empty() ? 1 : 0;
}

int getOrtodromia_GeoPoint_GeoPoint(const GeoPoint* from, const GeoPoint* to, double spacing,
                                    TGeoPolygone* out)
{
    if (!out)
        return -1;
    // Cleared before the null checks so that a failure leaves out empty.
    out->points.clear();
    if (!from || !to)
        return -1;
    const GeoPoint a = *from;
    const GeoPoint b = *to;
    try {
        out->points.push_back(a);
        if (!(a == b) && std::isfinite(spacing) && spacing > 0.0) {
            const GeographicLib::GeodesicLine line = GeographicLib::Geodesic::WGS84().InverseLine(
                LatDeg(a), nrm2deg(a.lon), LatDeg(b), nrm2deg(b.lon));
            const double length = line.Distance();
            double step = spacing * kMetresPerNm;
            // Intermediate points lie strictly short of the end; a whisker short counts as the end.
            const double sections = length / step;
            if (std::isfinite(sections) && sections > 1.0) {
                // For 10 NM at a spacing of 4, sections is 2.5 and inner 2: points at 4 and 8 NM.
                // At a spacing of 5 the tolerance keeps a quotient rounded just above 2 from
                // adding a point on top of the end.
                double inner = std::ceil(sections - 1e-9) - 1.0;
                // Capped while still a double, as a huge value would not fit the int below; 99998
                // inner points then make 99999 equal parts.
                if (inner > kMaxOrtodromiaPoints - 2) {
                    inner = kMaxOrtodromiaPoints - 2;
                    step = length / (inner + 1.0);
                }
                const int count = static_cast<int>(inner);
                out->points.reserve(static_cast<std::size_t>(count) + 2);
                for (int k = 1; k <= count; ++k) {
                    double lat = 0.0, lon = 0.0;
                    // Measured from the start each time, so rounding does not build up along the
                    // line.
                    line.Position(k * step, lat, lon);
                    GeoPoint p;
                    p.lat = std::clamp(deg2nrm(lat), -kMaxLatGeoPolygon, kMaxLatGeoPolygon);
                    p.lon = deg2nrm(lon);
                    out->points.push_back(p);
                }
            }
        }
        out->points.push_back(b);
    } catch (const std::bad_alloc&) {
        out->points.clear();
        return -1;
    }
    return out->count();
}
