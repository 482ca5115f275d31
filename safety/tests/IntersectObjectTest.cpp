#include "safety/IntersectObject.h"

#include "EngineFakes.h"

#include <gtest/gtest.h>

TEST(IntersectObject, NeedsAZoneAndAnObjectWithGeometry)
{
    TGeoPolygone zone;
    zone.points = {{0, 0}, {100, 0}, {100, 100}};
    GeoPoint p;
    EXPECT_FALSE(IntersectObjectWithPolygon(&zone, nullptr, 0.0, &p));
    RefPtr<StubGeoObject> object(new StubGeoObject(86));
    EXPECT_FALSE(IntersectObjectWithPolygon(&zone, object.Get(), 0.0, &p)); // no metrics blob
    TGeoPolygone tooSmall;
    tooSmall.points = {{0, 0}};
    EXPECT_FALSE(IntersectObjectWithPolygon(&tooSmall, object.Get(), 0.0, &p));
}
