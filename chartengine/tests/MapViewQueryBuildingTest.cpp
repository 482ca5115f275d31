// Building the dataset queries of a picture.
#include "QueryBuildingSuite.h"

#include "ViewHarness.h"

#include "chartengine/MapViewQueries.h"
#include "engine/render/Projection.h"

#include <gtest/gtest.h>

using cetest::QueryBuilding;
using viewtest::Deg;
using viewtest::ViewHarness;

TEST_F(QueryBuilding, OneDatabaseGivesOneQuery)
{
    EXPECT_EQ(Queries(20000), 1);
    // The drawing refreshed the scale levels at the centre.
    std::vector<TMapViewScaleLevel> levels;
    EXPECT_TRUE(h.view.GetScaleLevels(&levels, false, nullptr));
    EXPECT_EQ(levels.size(), 2u);
}

TEST_F(QueryBuilding, ObjectSearchKeepsItsArea)
{
    EXPECT_EQ(Queries(20000, 1), 1);
    const GeoRect r = h.view.LastSearchRect();
    // The stored rectangle must reach to both sides of longitude 10.66. The latitude of 0 is a
    // filler, since only the longitude of the point is read.
    EXPECT_LT(r.west, Deg(10.66, 0).lon);
    EXPECT_GT(r.east, Deg(10.66, 0).lon);
}

TEST(MapViewQueryBuilding, NoDatabaseNoQueries)
{
    ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    RefPtr<IGeoProjection> projection;
    ASSERT_EQ(CreateGeoProjection(IID_IGeoProjection, projection.PutVoid()), S_OK);
    GeoDrawContext context;
    context.projection = projection.Get();
    TMapViewQueries queries;
    const TMSRect area{-10, -10, 10, 10};
    // The view is attached but was never bound to a database, so the call answers E_NOINTERFACE
    // although an area and a projection are supplied. The caller's set must stay empty on this
    // path.
    EXPECT_EQ(h.view.createQueries(&queries, &area, &context, 0, nullptr), E_NOINTERFACE);
    EXPECT_TRUE(queries.entries.empty());
}
