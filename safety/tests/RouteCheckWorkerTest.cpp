// The route check worker of the main chart view: areas of the primary or secondary route are searched in
// the view's databases and the dangers come back per leg and piece, in the order of the alerts window.
#include "safety/RouteCheckWorker.h"
#include "safety/RouteCheckStart.h"

#include "chartengine/MapManagerLink.h"
#include "chartengine/ThreadData.h"
#include "platform/chartengine/store/ObjectId.h"
#include "routes/RouteComputation.h"
#include "routes/tests/RouteTestSupport.h"
#include "safety/RouteCheckLegs.h"
#include "safety/RouteResultMerge.h"

#include "ChartDatabases.h"
#include "DemoDatabase.h"
#include "ViewHarness.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <tuple>

namespace {

using routetest::MakeRoute;
using routetest::Waypoint;

struct CheckResult {
    bool finished = false;
    int contourCount = -1, dangerCount = -1; // as event 5 told them
    std::vector<TDangerObject> contour, dangers;
    RouteZoneMap legs; // the per-leg map of the checked route
};

int FinishedEvents(viewtest::ViewHarness& h)
{
    const auto events = h.Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const viewtest::Event& e) {
        return e.code == 5;
    }));
}

// Serves the GUI thread until the n-th completion event.
bool WaitForCheck(viewtest::ViewHarness& h, int n)
{
    for (int i = 0; i < 12000 && FinishedEvents(h) < n; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return FinishedEvents(h) >= n;
}

// Checks `route` (made the current route) and takes what the view holds afterwards.
CheckResult Check(viewtest::ViewHarness& h, R_typ& route)
{
    CheckResult out;
    const int before = FinishedEvents(h);
    CurrentRoute = &route;
    EXPECT_TRUE(CheckRoute(&h.view));
    EXPECT_EQ(route.checkState, kRouteCheckRunning);
    out.finished = WaitForCheck(h, before + 1);
    for (const viewtest::Event& e : h.Events())
        if (e.code == 5)
            out.contourCount = e.value;
    EXPECT_EQ(h.view.TakeRouteCheckResults(&out.contour, &out.dangers), 0);
    {
        std::lock_guard lock(*h.view.RouteResultsLock());
        const RouteCheckResults& r = h.view.RouteResults();
        out.legs = &route == &PrimaryRoute ? r.route1 : r.route2;
    }
    route.checkState = 0;
    return out;
}

// A bound view over the database with the given safety contour, non-ENC databases checked.
void SetUpView(viewtest::ViewHarness& h, IGeoDatabase* database, float safetyContour, const char* name = "Demo")
{
    ASSERT_TRUE(h.InitAndAttach());
    h.Bind(nullptr);
    ASSERT_EQ(h.view.AddDatabase({name, database, nullptr, nullptr, true}), S_OK);
    h.view.PutDisplayParam(1, Variant::R4(safetyContour));
    h.view.PutDisplayParam(7, Variant::R4(safetyContour / 2));
    h.view.PutDisplayParam(50, Variant::I4(0));
    h.view.PutDisplayParam(51, Variant::R8(0.0));
    h.view.PutDisplayParam(52, Variant::R8(0.0));
}

// The chart object a record names: feature number and subdivision of the cell's FOID.
struct Foid {
    std::uint32_t fidn = 0;
    std::uint16_t fids = 0;
    friend auto operator<=>(const Foid&, const Foid&) = default;
};
Foid FoidOf(const GUID& id)
{
    std::uint8_t b[16];
    std::memcpy(b, &id, 16);
    Foid f;
    f.fidn = static_cast<std::uint32_t>(b[2] | b[3] << 8 | b[4] << 16 | static_cast<std::uint32_t>(b[5]) << 24);
    f.fids = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    return f;
}

class RouteCheckWorkerTest : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
    }
    void TearDown() override
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
    }
};

} // namespace

TEST(RouteCheckDump, Areas)
{
    MakeRoute(PrimaryRoute, {{38.7606, -76.445}, {38.7606, -76.4035}, {38.783613, -76.332472}}, 100, 5, 20);
    BuildRouteCheckAreas(PrimaryRoute, [](const TRouteCheckLeg& l) {
        std::printf("AREA %d %d ", l.leg, l.piece);
        std::printf("POLYGON((");
        for (std::size_t i = 0; i < l.outline.size(); ++i)
            std::printf("%s%.9f %.9f", i ? ", " : "", routetest::ToDegrees(l.outline[i].lon),
                        routetest::ToDegrees(l.outline[i].lat));
        if (!(l.outline.front() == l.outline.back()))
            std::printf(", %.9f %.9f", routetest::ToDegrees(l.outline[0].lon), routetest::ToDegrees(l.outline[0].lat));
        std::printf("))\n");
    });
}
