// A route requested from the store is loaded by the drawing pass of the routes.
#include "userdb/tests/StoredRouteFixture.h"

#include "overlays/UserObjectPasses.h"
#include "userdb/StoredRouteLoad.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// The request only leaves a pending mark on the route; the expectations follow DrawObjects because
// that call is what must clear the mark and fill in the waypoints.
TEST_F(StoredRouteLoadTest, TheDrawingPassOfTheRequestedRouteLoadsIt)
{
    StoreRoute(5, {{10.0, 54.0}, {10.05, 54.0}, {10.05, 54.05}});
    RequestStoredRoute(PrimaryRoute, 5, false, "");
    OverlayContext view;
    view.chartRect = {0, 0, 200, 200};
    // The picture has 2000 pixels per degree, with 10.0 E, 54.1 N at its top left. Longitude 10.05
    // gives x = 100 and latitude 54.05 gives y = 100; rounding keeps a 99.999 from being cut to
    // 99.
    view.geoToPoint = [](const GeoPoint& g) {
        return TPoint{static_cast<int>(std::lround((nrm2deg(g.lon) - 10.0) * 2000)),
                      static_cast<int>(std::lround((54.1 - nrm2deg(g.lat)) * 2000))};
    };
    view.pointToGeo = [](const TPoint& p) {
        return GeoPoint{deg2nrm(10.0 + p.x / 2000.0), deg2nrm(54.1 - p.y / 2000.0)};
    };
    SetUserObjectView({view, 20000.0});
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter p(&image);
    DbObj.DrawObjects(&p, 2);
    EXPECT_FALSE(PrimaryRoute.loadRequest);
    ASSERT_EQ(PrimaryRoute.count, 3);
    EXPECT_EQ(PrimaryRoute.wp[1].screenPos[0], 100);
    EXPECT_EQ(PrimaryRoute.wp[2].screenPos[1], 100);
    EXPECT_EQ(PrimaryRoute.mode, kRouteReady);
}

} // namespace
