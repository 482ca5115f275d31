// The past-track window's chart actions in the started program: with its track-to-route box ticked, a
// track picked with the route bar's pick tool becomes a new route within the deviation set there; its
// colour mode gives the next clicked track the chosen colour.
#include "scenarios/fixture/RouteBarFixture.h"

#include "windows/targets/TrackDlg.h"
#include "userdb/UserPointStore.h"

#include <QLineEdit>

namespace {

// Scenario tests that drive the started program by clicks and keystrokes and then check the
// results in global state and in the user database. Each test stores the same zigzag L-shaped
// track with StoreTrack, opens the track window, sets up an action there and clicks the chart on
// one leg of the track. Setup parameters outlive a test, so SetUp saves the ones changed here and
// TearDown puts them back.
class TrackToRouteTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartUp());
        // The pointer is not kept here; the tests reach the window through the global TrackDlg,
        // which TearDown deletes before the base fixture shuts down.
        new TTrackDlg(); // after the main window, as the program creates its windows
        savedTrackToRoute = SetupParameters.track_to_route;
        savedDeviation = SetupParameters.track_conv_value;
        savedColour = SetupParameters.track_colour;
    }
    void TearDown() override
    {
        // The mode is a global flag, so it is cleared here to keep it from carrying over into a
        // later test.
        cursorModes.TrackColourMode = false;
        SetupParameters.track_to_route = savedTrackToRoute;
        SetupParameters.track_conv_value = savedDeviation;
        SetupParameters.track_colour = savedColour;
        delete TrackDlg;
        RouteBarFixture::TearDown();
    }
    // A recorded track east 0.8 NM then north 0.8 NM, every other point 0.005 NM off its line.
    std::int32_t StoreTrack()
    {
        std::vector<LatLon> points;
        // Odd points are shifted 0.005 NM north and even ones lie on the line, so i = 0 is exactly
        // the start and i = 40 exactly the corner.
        for (int i = 0; i <= 40; ++i)
            points.push_back(Along(Along(start, 90.0, 0.02 * i), 0.0, i % 2 ? 0.005 : 0.0));
        // Starts at 1 because the first leg already ended on the corner; 41 + 40 gives 81 points.
        for (int i = 1; i <= 40; ++i)
            points.push_back(Along(Along(corner, 0.0, 0.02 * i), 90.0, i % 2 ? 0.005 : 0.0));
        UserObjectRecord r{};
        r.kind = kObjTrack;
        r.id = DbObj.NewObjectId(kObjTrack);
        r.firstLat = DegreesToFileUnits(points.front().lat);
        r.firstLon = DegreesToFileUnits(points.front().lon);
        r.time = static_cast<std::uint32_t>(tickClock.TickTime);
        // Differs from the 2 that the colour test expects, so a change of colour shows.
        r.type = 1;
        r.count = static_cast<std::uint16_t>(points.size());
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        std::uint16_t n = 0;
        for (const LatLon& w : points) {
            ObjectPointRecord p{};
            p.objectId = r.id;
            // Point numbers start at 1 and follow the order along the track.
            p.number = ++n;
            p.lat = DegreesToFileUnits(w.lat);
            p.lon = DegreesToFileUnits(w.lon);
            p.time = r.time;
            EXPECT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
        // The records went straight into the database, so a redraw has to be requested for the
        // chart.
        ChartRedrawPending = true;
        return r.id;
    }
    static void OpenTrackWindow()
    {
        TForm1& f = *Form1;
        Click(f.TrackBtn->isVisible() ? f.TrackBtn : f.TrackBtn2);
        ASSERT_TRUE(TrackDlg->isVisible());
    }
    const LatLon start{demohome::kShipLat, demohome::kShipLon};
    // Initialised from start, so it must stay declared after it.
    const LatLon corner = Along(start, 90.0, 0.8);
    std::uint8_t savedTrackToRoute = 0;
    std::int16_t savedDeviation = 0;
    std::uint8_t savedColour = 0;
};

TEST_F(TrackToRouteTest, ATrackPickedWithTheRouteToolBecomesARouteWithinTheDeviation)
{
    const std::int32_t track = StoreTrack();
    // Cleared first so that the click on the box turns it on.
    SetupParameters.track_to_route = 0;
    ASSERT_NO_FATAL_FAILURE(OpenTrackWindow());
    ClickBox(TrackDlg->ckTrack2Route);
    EXPECT_EQ(SetupParameters.track_to_route, 1);
    TrackDlg->edTrackConv->setFocus();
    TrackDlg->edTrackConv->selectAll();
    QTest::keyClicks(TrackDlg->edTrackConv, QStringLiteral("0.02"));
    QTest::keyClick(TrackDlg->edTrackConv, Qt::Key_Return);
    // The setting holds hundredths: 0.02 is stored as 2, four times the track's 0.005 wiggle.
    ASSERT_EQ(SetupParameters.track_conv_value, 2);
    Click(TrackDlg->btnShow);
    ASSERT_TRUE(WaitForSettledChart());

    TForm1& f = *Form1;
    if (!f.RouteBar->isVisible())
        Click(f.RouteBtn);
    Click(f.btnPickRt);
    // Halfway along the first leg, on the stored point i = 20.
    ClickChart(ScreenOf(Along(start, 90.0, 0.4)));
    ASSERT_NE(PrimaryRoute.id, 0u);
    // The route must be an object of its own, not the track under another role.
    ASSERT_NE(PrimaryRoute.id, static_cast<std::uint32_t>(track));
    UserObjectRecord route{};
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, static_cast<std::int32_t>(PrimaryRoute.id), &route));
    // The wiggle lies within the deviation: start, corner and end are left.
    ASSERT_EQ(PrimaryRoute.count, 3);
    const LatLon end = Along(corner, 0.0, 0.8);
    const LatLon expected[] = {start, corner, end};
    for (int i = 0; i < 3; ++i) {
        // 1e-4 degrees of latitude is about 0.006 NM.
        EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[i].lat), expected[i].lat, 1e-4) << i;
        EXPECT_NEAR(nrm2deg(PrimaryRoute.wp[i].lon), expected[i].lon, 1e-4) << i;
    }
    EXPECT_EQ(ReadUserPoints(track).size(), 81u) << "the track stays as it was";
}

TEST_F(TrackToRouteTest, TheColourModeGivesTheNextClickedTrackTheChosenColour)
{
    const std::int32_t track = StoreTrack();
    ASSERT_NO_FATAL_FAILURE(OpenTrackWindow());
    auto* blue = TrackDlg->findChild<QPushButton*>(QStringLiteral("pnBlue"));
    ASSERT_NE(blue, nullptr);
    Click(blue);
    Click(TrackDlg->btnColor);
    EXPECT_FALSE(TrackDlg->isVisible());
    ASSERT_TRUE(WaitForSettledChart());
    // Halfway up the second leg, again on a stored point.
    ClickChart(ScreenOf(Along(corner, 0.0, 0.4)));
    UserObjectRecord r{};
    ASSERT_TRUE(DbObj.ReadObject(kObjTrack, track, &r));
    EXPECT_EQ(r.type, 2) << "blue";
}

} // namespace
