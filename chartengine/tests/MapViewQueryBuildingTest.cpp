// Building the dataset queries of a picture.
#include "ViewHarness.h"

#include "DemoDatabase.h"

#include "chartengine/MapViewQueries.h"
#include "platform/chartengine/render/Projection.h"
#include "weather/WeatherManager2.h"

#include <gtest/gtest.h>

using viewtest::Deg;
using viewtest::ViewHarness;

namespace {

class QueryBuilding : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        h.view.SetAttached(true);
        h.view.EndUpdate();
        ASSERT_EQ(h.view.AddDatabase({"Demo", Database(), nullptr, nullptr, true}), S_OK);
        const GeoPoint centre = Deg(10.66, 58.9);
        h.view.PutState(20000, centre.lon, centre.lat, 0.0, 0);
        ASSERT_EQ(CreateGeoProjection(IID_IGeoProjection, projection.PutVoid()), S_OK);
        context.projection = projection.Get();
    }
    void TearDown() override { WeatherManager = nullptr; }
    // Number of queries built for a drawing at that display scale.
    int Queries(std::int32_t scale, int kind = 0)
    {
        TGeoProjectionInit init;
        init.scale = scale;
        init.centre = Deg(10.66, 58.9);
        init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
        EXPECT_EQ(projection->PutInit(&init), S_OK);
        TMapViewQueries queries;
        const TMSRect area{-400, -300, 400, 300};
        h.view.createQueries(&queries, &area, &context, kind, nullptr);
        int n = 0;
        for (const TMapViewQueryEntry* e : queries.entries)
            n += static_cast<int>(e->queries.size());
        h.view.ClearQueries(&queries, false, h.view.ViewingGroupObject(0));
        return n;
    }
    ViewHarness h;
    RefPtr<IGeoProjection> projection;
    GeoDrawContext context;
};

} // namespace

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
    EXPECT_LT(r.west, Deg(10.66, 0).lon);
    EXPECT_GT(r.east, Deg(10.66, 0).lon);
}

TEST_F(QueryBuilding, WeatherQueryFromOneToHalfAMillion)
{
    WeatherManager2 weather;
    weather.SetDatabase(Database());
    weather.SetInitialized(true);
    weather.SetForecastLoaded(true);
    weather.SetDisplayOn(true);
    WeatherManager = &weather;
    EXPECT_EQ(Queries(400000), 1);
    EXPECT_EQ(Queries(500000), 2);
    weather.SetLoading(true);
    EXPECT_EQ(Queries(500000), 1);
    weather.SetLoading(false);
    EXPECT_EQ(Queries(500000, 1), 1); // not for searches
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
    EXPECT_EQ(h.view.createQueries(&queries, &area, &context, 0, nullptr), E_NOINTERFACE);
    EXPECT_TRUE(queries.entries.empty());
}
