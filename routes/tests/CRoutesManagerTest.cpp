// The route generation manager: its options and their ini file, the stops that give a route or not, the
// legs between stops, and the restriction lines held in step with the component.
#include "routes/CRoutesManager.h"

#include "chartengine/MapManager.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDatabase.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "routes/LinkRouteGeneration.h"

#include <gtest/gtest.h>

namespace {

// Takes degrees with the longitude first, so At(10, 59) is 59 north, 10 east.
GeoPoint At(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

// The kinds used below are 0 for the present position, 1 for a specified position and 2 for a
// port.
TCRoutesStop Stop(int kind, GeoPoint p)
{
    TCRoutesStop s;
    s.kind = kind;
    s.position = p;
    return s;
}

// Members are destroyed in reverse order, so the manager goes before the database it was given,
// and the temporary program folder goes last.
class CRoutesManagerTest : public testing::Test {
protected:
    // A manager on a database object with no charts: every leg the component is asked for fails.
    void Initialise()
    {
        RegisterChartEngineClasses();
        ASSERT_EQ(CoCreateInstance(CLSID_GeoDatabase, &database), S_OK);
        ASSERT_EQ(manager.Init("Empty", database.Get()), S_OK);
        ASSERT_TRUE(manager.Initialised());
    }
    testsupport::TempProgramFolder home;
    RefPtr<IGeoDatabase> database;
    CRoutesManager manager;
};

TEST_F(CRoutesManagerTest, OptionsFromTheIniFile)
{
    {
        // The fixture has already constructed the manager, so the options expected below can only
        // have been read during Init; the file must be written before that.
        IniFile ini(ProgramPath("CRoutes.ini"));
        ini.WriteString("Config", "UseRivers", "-1");
        ini.WriteString("Config", "UseDeepwater", "1");
        ini.WriteString("Config", "IgnoreDraft", "yes");
    }
    // A failed ASSERT inside Initialise returns from that helper only; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(Initialise());
    // The file has no UseInshore or UseDeviation key, so these two show the defaults: on for the
    // first, off for the second.
    EXPECT_TRUE(manager.UseInshore);
    EXPECT_FALSE(manager.UseRivers) << "-1 is the same as no key";
    EXPECT_TRUE(manager.UseDeepwater);
    EXPECT_FALSE(manager.UseDeviation);
    EXPECT_FALSE(manager.IgnoreDraft) << "not an integer";

    EXPECT_TRUE(manager.SetUseRivers(true));
    EXPECT_EQ(IniFile(ProgramPath("CRoutes.ini")).ReadString("Config", "UseRivers", ""), "1");
    // Setting one option writes the others too: UseInshore gains a key it did not have, and the
    // unreadable "yes" of IgnoreDraft becomes "0".
    EXPECT_EQ(IniFile(ProgramPath("CRoutes.ini")).ReadString("Config", "UseInshore", ""), "1");
    EXPECT_EQ(IniFile(ProgramPath("CRoutes.ini")).ReadString("Config", "IgnoreDraft", ""), "0");
}

TEST_F(CRoutesManagerTest, WithoutInitialisationNothingIsGenerated)
{
    std::vector<TCRoutesWaypoint> waypoints;
    const GeoPoint own = At(10, 59);
    // The two stops are distinct and would pass as input, so the error comes from the missing Init
    // alone.
    EXPECT_EQ(manager.GenerateRoute({Stop(1, At(10, 59)), Stop(1, At(11, 59))}, &waypoints, &own),
              OLE_E_BLANK);
    EXPECT_EQ(manager.AddRestriction(At(10, 59), At(11, 59)), OLE_E_BLANK);
    EXPECT_FALSE(manager.SetUseRivers(true));
    EXPECT_FALSE(manager.UseRivers);
}

TEST_F(CRoutesManagerTest, StopsThatGiveNoRoute)
{
    ASSERT_NO_FATAL_FAILURE(Initialise());
    const GeoPoint own = At(10, 59), a = At(10.1, 59.1);
    std::vector<TCRoutesWaypoint> waypoints;
    // Each case leaves fewer than two distinct positions to join. The second mixes kinds 1 and 2
    // to show that equal positions count as a repeat whatever the kind.
    const struct {
        const char* what;
        std::vector<TCRoutesStop> stops;
    } cases[] = {
        {"no stops", {}},
        {"two stops at one position", {Stop(1, a), Stop(2, a)}},
        {"a single specified position", {Stop(1, a)}},
        {"a single present position", {Stop(0, own)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.GenerateRoute(c.stops, &waypoints, &own), E_INVALIDARG) << c.what;
        EXPECT_EQ(manager.GeneratePreviewLegs(c.stops, &own), E_INVALIDARG) << c.what;
    }
}

TEST_F(CRoutesManagerTest, PreviewLegsSkipRepeatedStopsAndFallBackToStraightLegs)
{
    ASSERT_NO_FATAL_FAILURE(Initialise());
    const GeoPoint own = At(10, 59), a = At(10.1, 59.1), b = At(10.2, 59.2), c = At(10.3, 59.1);
    // The repeated first stop adds no leg of zero length: a, a, b gives only a to b.
    ASSERT_EQ(manager.GeneratePreviewLegs({Stop(1, a), Stop(1, a), Stop(1, b)}, &own), S_OK);
    ASSERT_EQ(manager.previewLegs.size(), 1u);
    // A repeat in the middle is skipped as well: a, b, b, c gives a to b and b to c, so index 1
    // below is the leg from b to c.
    ASSERT_EQ(manager.GeneratePreviewLegs({Stop(1, a), Stop(1, b), Stop(1, b), Stop(1, c)}, &own), S_OK);
    ASSERT_EQ(manager.previewLegs.size(), 2u);
    const TCRoutesLeg& leg = manager.previewLegs[1];
    // The component has no charts to work with, so the leg is marked as not generated and holds
    // just its two ends.
    EXPECT_FALSE(leg.generated);
    ASSERT_EQ(leg.waypoints.size(), 2u);
    EXPECT_EQ(leg.waypoints[0].position, b);
    EXPECT_EQ(leg.waypoints[1].position, c);
    EXPECT_TRUE(leg.waypoints[0].flagB);
    // A single port is reached from the own position; the final route fails with the leg.
    ASSERT_EQ(manager.GeneratePreviewLegs({Stop(2, c)}, &own), S_OK);
    ASSERT_EQ(manager.previewLegs.size(), 1u);
    EXPECT_EQ(manager.previewLegs[0].waypoints[0].position, own);
    std::vector<TCRoutesWaypoint> waypoints;
    // The preview replaces a failed leg with a straight one, but the final route reports the
    // failure and hands out no waypoints.
    EXPECT_EQ(manager.GenerateRoute({Stop(2, c)}, &waypoints, &own), E_FAIL);
    EXPECT_TRUE(waypoints.empty());
}

TEST_F(CRoutesManagerTest, RestrictionsStayInStepWithTheComponent)
{
    ASSERT_NO_FATAL_FAILURE(Initialise());
    // A line needs two different ends, and a default-constructed position is not accepted as an
    // end.
    EXPECT_EQ(manager.AddRestriction(At(10, 59), At(10, 59)), E_INVALIDARG);
    EXPECT_EQ(manager.AddRestriction({}, At(10, 59)), E_INVALIDARG);
    // Each line lies 0.01 degrees north of the one before, so its latitude tells which line sits
    // at an index after a deletion.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(manager.AddRestriction(At(10, 59 + i * 0.01), At(10.1, 59 + i * 0.01)), S_OK);
    ASSERT_EQ(manager.restrictions.size(), 10u);
    // The line's sides: 0.001 NM either way of an east-going line lie north and south of its ends.
    const TCRoutesRestriction& r = manager.restrictions[0];
    // Points 0 and 3 are the ends of the line; points 1 and 2 are the offsets to either side of
    // the first end.
    EXPECT_EQ(r.points[0], At(10, 59));
    EXPECT_EQ(r.points[3], At(10.1, 59));
    EXPECT_LT(r.points[1].lat, r.points[0].lat); // bearing + 90: south
    EXPECT_GT(r.points[2].lat, r.points[0].lat);
    // One minute of latitude is taken as one nautical mile, so degrees times 60 gives miles; the
    // tolerance is one percent of the offset.
    EXPECT_NEAR(nrm2deg(r.points[2].lat - r.points[0].lat) * 60.0, 0.001, 1e-5);

    // Ten lines have indexes 0 to 9, so 10 is the first one out of range, and the list must stay
    // as it was.
    EXPECT_FALSE(manager.DeleteRestriction(10));
    EXPECT_EQ(manager.restrictions.size(), 10u);
    EXPECT_TRUE(manager.DeleteRestriction(3));
    EXPECT_EQ(manager.restrictions.size(), 9u);
    // Later lines move down by one: index 3 now holds the former index 4, at 59 + 4 * 0.01 =
    // 59.04.
    EXPECT_EQ(manager.restrictions[3].points[0], At(10, 59.04));
    EXPECT_EQ(manager.ClearRestrictions(), S_OK);
    EXPECT_TRUE(manager.restrictions.empty());
    EXPECT_TRUE(manager.DeleteRestriction(0)) << "nothing held: nothing to delete";
}

} // namespace

TEST(LinkRouteGeneration, TheManagerLivesAsLongAsTheChartManager)
{
    // RoutesManager is global, so it must be null beforehand for the checks below to show that the
    // link sets it and that the end of the inner scope, which destroys the chart manager, clears
    // it.
    ASSERT_EQ(RoutesManager, nullptr);
    {
        MapManager manager;
        LinkRouteGeneration(manager);
        EXPECT_NE(RoutesManager, nullptr);
    }
    EXPECT_EQ(RoutesManager, nullptr);
}
