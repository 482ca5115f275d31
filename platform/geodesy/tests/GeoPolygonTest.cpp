// Polygon vertex lists, their wrap-aware covers and the great-circle point list.
#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/cmgbase.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Tests vertex lists, the rects and covers computed from them, and the points laid along a
// geodesic between two positions. Polygons are built in degrees through the add function and
// handed to the cover functions, which follow each edge the short way round and so decide whether
// a shape runs across 180. The geodesic points are checked against GeographicLib, with the
// expected count worked out from the distance InvPosComputation gives. Each group ends with empty
// or null input, where the return code and the state of the output both matter.
GeoPoint Pt(double lonDeg, double latDeg)
{
    GeoPoint p;
    p.lon = deg2nrm(lonDeg);
    p.lat = deg2nrm(latDeg);
    return p;
}

// West greater than east is meaningful here: 179 to -179 is a rect two degrees wide across 180.
GeoRect DGeoPolygonTest(double w, double s, double e, double n)
{
    GeoRect r;
    r.west = deg2nrm(w);
    r.south = deg2nrm(s);
    r.east = deg2nrm(e);
    r.north = deg2nrm(n);
    return r;
}

TGeoPolygone Poly(std::initializer_list<GeoPoint> pts)
{
    TGeoPolygone poly;
    for (const GeoPoint& p : pts)
        TGeoPolygone__add_GeoPoint(&poly, &p);
    return poly;
}

TEST(GeoPolygon, AddAndClear)
{
    TGeoPolygone poly;
    const GeoPoint a = Pt(1, 2), b = Pt(3, 4);
    // The return value is the count after adding, or -1 when either pointer is null.
    EXPECT_EQ(TGeoPolygone__add_GeoPoint(&poly, &a), 1);
    EXPECT_EQ(TGeoPolygone__add_GeoPoint(&poly, &b), 2);
    EXPECT_EQ(poly.points[1], b);
    EXPECT_EQ(TGeoPolygone__add_GeoPoint(&poly, nullptr), -1);
    TGeoPolygone__clear(&poly);
    EXPECT_EQ(poly.count(), 0);
    EXPECT_EQ(TGeoPolygone__add_GeoPoint(nullptr, &a), -1);
}

TEST(GeoPolygon, BoundingRect)
{
    // Neighbouring vertices are joined the short way, so 179 to -179 is two degrees and not 358.
    // From -100 over 0 to 60 the closing edge goes back over the same 160 degrees and adds
    // nothing.
    struct Case {
        const char* name;
        TGeoPolygone poly;
        GeoRect bounds;
    } cases[] = {
        {"square", Poly({Pt(10, 50), Pt(12, 50), Pt(12, 52), Pt(10, 52), Pt(10, 50)}),
         DGeoPolygonTest(10, 50, 12, 52)},
        {"one vertex", Poly({Pt(-5, 7)}), DGeoPolygonTest(-5, 7, -5, 7)},
        {"on one meridian", Poly({Pt(20, 1), Pt(20, -3)}), DGeoPolygonTest(20, -3, 20, 1)},
        {"across 180", Poly({Pt(179, 10), Pt(-179, 10), Pt(-179, 12), Pt(179, 12)}),
         DGeoPolygonTest(179, 10, -179, 12)},
        {"leg across 180 westward", Poly({Pt(-178, -5), Pt(177, -6)}), DGeoPolygonTest(177, -6, -178, -5)},
        {"wide but short way", Poly({Pt(-100, 0), Pt(0, 1), Pt(60, 2)}), DGeoPolygonTest(-100, 0, 60, 2)},
        // The closing edge from 100 back to -100 runs the short way, across 180: every longitude is held.
        {"ring round the globe",
         Poly({Pt(-100, 0), Pt(0, 1), Pt(100, 2)}),
         {std::numeric_limits<std::int32_t>::min(), deg2nrm(0), std::numeric_limits<std::int32_t>::max(),
          deg2nrm(2)}},
    };
    for (const Case& c : cases) {
        GeoRect out;
        EXPECT_EQ(TGeoPolygone__calcCover_GeoRect(&c.poly, &out), 0) << c.name;
        EXPECT_EQ(out, c.bounds) << c.name;
    }
    TGeoPolygone empty;
    // A recognisable rect, to show that a polygon without vertices leaves the output alone.
    GeoRect out = DGeoPolygonTest(1, 1, 2, 2);
    EXPECT_NE(TGeoPolygone__calcCover_GeoRect(&empty, &out), 0);
    EXPECT_EQ(out, DGeoPolygonTest(1, 1, 2, 2));
}

TEST(GeoPolygon, CoverSplitsAt180)
{
    const TGeoPolygone across = Poly({Pt(179, 10), Pt(-179, 10), Pt(-179, 12), Pt(179, 12)});
    GeoCover cover;
    ASSERT_EQ(TGeoPolygone__calcCover_GeoCover(&across, &cover), 0);
    ASSERT_EQ(cover.count(), 2);
    // -180 degrees converts to the lowest 32-bit value, so the eastern part starts exactly there
    // and sorts first.
    EXPECT_EQ(cover.rects[0], DGeoPolygonTest(-180, 10, -179, 12));
    EXPECT_EQ(cover.rects[1].west, deg2nrm(179));
    EXPECT_EQ(cover.rects[1].east, std::numeric_limits<std::int32_t>::max());

    // The same cover is passed again and must hold only the new polygon's rect.
    const TGeoPolygone square = Poly({Pt(10, 50), Pt(12, 50), Pt(12, 52)});
    ASSERT_EQ(TGeoPolygone__calcCover_GeoCover(&square, &cover), 0);
    EXPECT_EQ(cover.rects, std::vector<GeoRect>{DGeoPolygonTest(10, 50, 12, 52)});
    const GeoCover none;
    EXPECT_FALSE(cross__GeoCover_GeoCover(&cover, &none));

    TGeoPolygone empty;
    // Unlike the rect version, a failure here empties the output, so the previous square must be
    // gone.
    EXPECT_NE(TGeoPolygone__calcCover_GeoCover(&empty, &cover), 0);
    EXPECT_TRUE(cover.empty());
}

TEST(Ortodromia, PointsAlongTheGeodesic)
{
    struct Case {
        const char* name;
        GeoPoint from, to;
        double spacing;
    } cases[] = {
        {"equatorial", Pt(0, 0), Pt(10, 0), 100.0},      {"ocean crossing", Pt(-5, 48), Pt(-70, 41), 300.0},
        {"across 180", Pt(170, 30), Pt(-170, 35), 50.0}, {"near the pole", Pt(0, 86), Pt(170, 87), 40.0},
        {"exact multiple", Pt(0, 0), Pt(3, 0), 0.0}, // spacing set below to a third of the distance
    };
    const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
    // Taken by value because the last case gets its spacing inside the loop.
    for (Case c : cases) {
        double dist = 0;
        InvPosComputation(&c.from, &c.to, &dist, nullptr, 0);
        if (c.spacing == 0.0)
            c.spacing = dist / 3.0;
        TGeoPolygone out = Poly({Pt(1, 1)}); // replaced, not appended to
        const int n = getOrtodromia_GeoPoint_GeoPoint(&c.from, &c.to, c.spacing, &out);
        ASSERT_EQ(n, out.count()) << c.name;
        // The equatorial case is about 601 miles at 100 apart: 6.01 rounds up to 7 sections, so 8
        // points, the last section being short. The 1e-9 keeps an exact multiple from gaining a
        // section when the division comes out just above 3.
        EXPECT_EQ(n, static_cast<int>(std::ceil(dist / c.spacing - 1e-9)) + 1) << c.name;
        // The ends must be the given positions to the unit, not values recomputed along the line.
        EXPECT_EQ(out.points.front(), c.from) << c.name;
        EXPECT_EQ(out.points.back(), c.to) << c.name;
        const GeographicLib::GeodesicLine line =
            g.InverseLine(nrm2deg(c.from.lat), nrm2deg(c.from.lon), nrm2deg(c.to.lat), nrm2deg(c.to.lon));
        // Inner points only; point k lies k spacings from the start, so the short section is the
        // last one.
        for (int k = 1; k + 1 < n; ++k) {
            double lat = 0, lon = 0;
            // The reference line measures in metres.
            line.Position(k * c.spacing * 1852.0, lat, lon);
            EXPECT_LE(std::abs(out.points[k].lat - deg2nrm(lat)), 1) << c.name << " " << k;
            // Subtracting unsigned wraps at 180, so the highest and lowest longitudes count as one
            // unit apart.
            EXPECT_LE(std::abs(static_cast<std::int32_t>(static_cast<std::uint32_t>(out.points[k].lon) -
                                                         static_cast<std::uint32_t>(deg2nrm(lon)))),
                      1)
                << c.name << " " << k;
        }
    }
}

TEST(Ortodromia, RouteSpacingAndDegenerateCases)
{
    const GeoPoint a = Pt(-9, 38), b = Pt(-75, 37);
    double dist = 0;
    InvPosComputation(&a, &b, &dist, nullptr, 0);
    TGeoPolygone out;
    // A leg split into n sections of distance / n + 0.01 gives n + 1 points.
    const int sections = static_cast<int>(dist / 300.0) + 1;
    // The added 0.01 keeps the quotient just under a whole number. With 3100 miles there would be
    // 11 sections of 281.828, and 3100 / 281.828 = 10.9996 still rounds up to 11, giving 12
    // points.
    EXPECT_EQ(getOrtodromia_GeoPoint_GeoPoint(&a, &b, dist / sections + 0.01, &out), sections + 1);

    // A spacing that is zero, negative, NaN or longer than the line yields just the two ends, and
    // equal positions yield the same point twice. A tiny spacing is capped at
    // kMaxOrtodromiaPoints.
    struct Case {
        const char* name;
        GeoPoint to;
        double spacing;
        int count;
    } cases[] = {
        {"same point", a, 10.0, 2},
        {"spacing beyond the distance", b, dist * 2, 2},
        {"spacing zero", b, 0.0, 2},
        {"negative spacing", b, -5.0, 2},
        {"NaN spacing", b, std::numeric_limits<double>::quiet_NaN(), 2},
        {"absurdly fine spacing", b, 1e-9, kMaxOrtodromiaPoints},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getOrtodromia_GeoPoint_GeoPoint(&a, &c.to, c.spacing, &out), c.count) << c.name;
        EXPECT_EQ(out.count(), c.count) << c.name;
        // Holds for the capped list too: the target stays the last point even when the spacing
        // could not be kept.
        EXPECT_EQ(out.points.back(), c.to) << c.name;
    }
    // The list is full from the previous case, so the zero count below shows that failure clears
    // it.
    EXPECT_EQ(getOrtodromia_GeoPoint_GeoPoint(nullptr, &b, 1.0, &out), -1);
    EXPECT_EQ(out.count(), 0);
    EXPECT_EQ(getOrtodromia_GeoPoint_GeoPoint(&a, &b, 1.0, nullptr), -1);
    TGeoPolygone__clear(&out);
    EXPECT_EQ(out.count(), 0);
}

} // namespace
