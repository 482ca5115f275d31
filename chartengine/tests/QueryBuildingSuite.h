// A view over the demo database whose drawings' dataset queries a test counts.
#pragma once

#include "DemoDatabase.h"
#include "ViewHarness.h"

#include "chartengine/MapViewQueries.h"
#include "engine/render/Projection.h"

#include <gtest/gtest.h>

namespace cetest {

class QueryBuilding : public DemoDatabaseSuite {
protected:
    // The view must be attached and hold the demo database before a drawing can find datasets. The
    // context gets a plain pointer to the projection, so the projection member has to stay alive
    // as long as the context is used.
    void SetUp() override
    {
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        h.view.SetAttached(true);
        h.view.EndUpdate();
        ASSERT_EQ(h.view.AddDatabase({"Demo", Database(), nullptr, nullptr, true}), S_OK);
        const GeoPoint centre = viewtest::Deg(10.66, 58.9);
        h.view.PutState(20000, centre.lon, centre.lat, 0.0, 0);
        ASSERT_EQ(CreateGeoProjection(IID_IGeoProjection, projection.PutVoid()), S_OK);
        context.projection = projection.Get();
    }
    // Number of queries built for a drawing at that display scale.
    int Queries(std::int32_t scale, int kind = 0)
    {
        // The projection is set up anew on each call, so counts for different scales do not depend
        // on the order of the calls. 3780 pixels per metre is about 96 per inch (96 / 0.0254 =
        // 3779.5).
        TGeoProjectionInit init;
        init.scale = scale;
        init.centre = viewtest::Deg(10.66, 58.9);
        init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
        EXPECT_EQ(projection->PutInit(&init), S_OK);
        TMapViewQueries queries;
        const TMSRect area{-400, -300, 400, 300};
        h.view.createQueries(&queries, &area, &context, kind, nullptr);
        int n = 0;
        // An entry may hold several queries, so their sizes are added up. The count has to be
        // taken before ClearQueries empties the collection.
        for (const TMapViewQueryEntry* e : queries.entries)
            n += static_cast<int>(e->queries.size());
        h.view.ClearQueries(&queries, false, h.view.ViewingGroupObject(0));
        return n;
    }
    viewtest::ViewHarness h;
    RefPtr<IGeoProjection> projection;
    GeoDrawContext context;
};

} // namespace cetest
