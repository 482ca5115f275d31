/*
 * Checks the geometry tests between a search polygon and chart objects or points. The object tests
 * are fed missing or unusable input to pin down their fallback answers, while the point test gets
 * boundary cases and a box across the 180 degree meridian.
 */
#include "chartengine/IntersectObject.h"

#include "EngineFakes.h"
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

namespace {

GeoPoint DegIntersectObjectTest(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

TEST(IntersectObject, NeedsAPolygonAndAnObjectWithGeometry)
{
    TGeoPolygone zone;
    zone.points = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
    // A recognisable start value: the refused calls below must leave the output point untouched.
    GeoPoint p{7, 7};
    EXPECT_FALSE(IntersectObjectWithPolygon(&zone, nullptr, 0.0, &p));
    RefPtr<StubGeoObject> object(new StubGeoObject(86));
    EXPECT_FALSE(IntersectObjectWithPolygon(&zone, object.Get(), 0.0, &p)); // no metrics blob
    TGeoPolygone one;
    one.points = {{0, 0}};
    EXPECT_FALSE(IntersectObjectWithPolygon(&one, object.Get(), 0.0, &p));
    // The fallback here is true, the opposite of the intersection test, so an object that cannot
    // be judged is not dropped.
    EXPECT_TRUE(AreaDoesNotEnclosePolygon(&one, object.Get()));
    EXPECT_TRUE(AreaDoesNotEnclosePolygon(&zone, nullptr));
    EXPECT_TRUE(AreaDoesNotEnclosePolygon(&zone, object.Get())); // cannot be judged: kept
    EXPECT_EQ(p, (GeoPoint{7, 7}));
}

TEST(IntersectObject, PointInPolygonCountsTheBoundary)
{
    const GeoPoint square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    struct Case {
        GeoPoint p;
        bool inside;
    };
    const Case cases[] = {
        {{50, 50}, true},   {{0, 0}, true},    {{50, 0}, true},    {{100, 50}, true},
        {{101, 50}, false}, {{-1, -1}, false}, {{50, 101}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInPolygon(c.p, square, 5), c.inside) << c.p.lon << "," << c.p.lat;
    // Two points enclose nothing, so the answer is false even though the array behind them is a
    // full square.
    EXPECT_FALSE(IsPointInPolygon({50, 50}, square, 2));
    EXPECT_FALSE(IsPointInPolygon({50, 50}, nullptr, 5));
}

TEST(IntersectObject, PolygonAcrossTheAntimeridian)
{
    // The box is 2 degrees wide across the meridian, not 358 the other way round. Comparing plain
    // longitudes would get it backwards: 178.5 lies between -179 and 179 yet must be outside, and
    // 179.5 must be inside.
    const GeoPoint box[] = {DegIntersectObjectTest(179.0, -1.0), DegIntersectObjectTest(-179.0, -1.0),
                            DegIntersectObjectTest(-179.0, 1.0), DegIntersectObjectTest(179.0, 1.0),
                            DegIntersectObjectTest(179.0, -1.0)};
    EXPECT_TRUE(IsPointInPolygon(DegIntersectObjectTest(179.5, 0.0), box, 5));
    EXPECT_TRUE(IsPointInPolygon(DegIntersectObjectTest(-179.5, 0.0), box, 5));
    EXPECT_FALSE(IsPointInPolygon(DegIntersectObjectTest(178.5, 0.0), box, 5));
    EXPECT_FALSE(IsPointInPolygon(DegIntersectObjectTest(179.5, 1.5), box, 5));
}

} // namespace
