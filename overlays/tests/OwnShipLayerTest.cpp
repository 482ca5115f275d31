// Own ship, heading line, course vector and past track drawn into pictures.
#include "overlays/OwnShipLayer.h"

#include "common/ScreenRedraw.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "state/SetupParameters.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace overlaytest;

namespace {

constexpr double kLon = 10.6617167;
constexpr double kLat = 58.9001333;

class OwnShipLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        SetupParameters = TSetupParameters{};
        SetupParameters.boat_length = 100;
        SetupParameters.boat_width = 20;
        OwnShipState = {};
        for (int& age : SensorData.SensorDataAge)
            age = 0;
        SensorData.SensorDataAge[kAgeHeading1] = 5;
        ClearPastTrack();
        view = MakeView(600, 600, 20.0, kLon, kLat);
        view.marks = &marks;
        ship.position = Deg(kLon, kLat);
        ship.positionValid = true;
        ship.heading = 90.0f;
        ship.headingValid = true;
        ship.cog = 0.0f;
        ship.sog = 10.0f;
    }
    OverlayMarkState marks;
    OverlayContext view;
    OwnShipLayerInput ship;
};

TEST_F(OwnShipLayerTest, ShipHeadingLineAndVectorAtThePixelOfThePosition)
{
    SetupParameters.shipsign = true;
    QImage image = WhiteImage(600, 600);
    {
        QPainter p(&image);
        DrawOwnShip(p, view, ship);
    }
    SavePicture(image, QStringLiteral("own_ship_heading_east_course_north.png"));
    const TColor ships = DrawingColours.SHIPS;
    // The two circles of radius 6 and 12 around the ship's pixel (300, 300).
    EXPECT_GT(CountNear(image, 300 + 12, 300, 2, ships), 0);
    EXPECT_GT(CountNear(image, 300 - 6, 300, 1, ships), 0);
    EXPECT_EQ(CountNear(image, 300 - 9, 300, 0, ships), 0) << "the ring between the circles stays clear";
    // Heading 90: the heading line runs 260 pixels east; the beam line north-south, 30 pixels each side.
    EXPECT_TRUE(IsColour(image, 300 + 200, 300, ships));
    EXPECT_TRUE(IsColour(image, 300 + 259, 300, ships));
    EXPECT_FALSE(IsColour(image, 300 + 270, 300, ships));
    EXPECT_GT(CountNear(image, 300, 300 + 28, 1, ships), 0);
    EXPECT_GT(CountNear(image, 300, 300 - 28, 1, ships), 0);
    // Course 0 at 10 kn for 6 minutes: 1 NM = 20 pixels north. Vector dashed in SHIPS.
    EXPECT_EQ(marks.OwnShipDrawn.vectorEnd.x, 300);
    EXPECT_NEAR(marks.OwnShipDrawn.vectorEnd.y, 280, 1);
    EXPECT_EQ(marks.OwnShipDrawn.headingEnd.x, 560);
}

TEST_F(OwnShipLayerTest, WithoutHeadingNoLinesButTheMarkAndVector)
{
    SetupParameters.shipsign = false;
    ship.headingValid = false;
    SensorData.SensorDataAge[kAgeHeading1] = 0;
    ship.cog = 180.0f;
    ship.sog = 30.0f; // 3 NM in 6 minutes: 60 pixels south
    QImage image = WhiteImage(600, 600);
    {
        QPainter p(&image);
        DrawOwnShip(p, view, ship);
    }
    SavePicture(image, QStringLiteral("own_ship_no_heading.png"));
    const TColor ships = DrawingColours.SHIPS;
    EXPECT_GT(CountNear(image, 300 + 12, 300, 2, ships), 0) << "no heading: the circles are drawn";
    EXPECT_EQ(CountIn(image, QRect(330, 295, 200, 10), ships), 0) << "no heading line";
    EXPECT_NEAR(marks.OwnShipDrawn.vectorEnd.y, 360, 1);
    EXPECT_GT(CountIn(image, QRect(297, 315, 7, 45), ships), 0) << "the vector runs south";
}

TEST_F(OwnShipLayerTest, HullOutlineWhenLargeEnoughOnScreen)
{
    SetupParameters.shipoutline = true;
    SetupParameters.shipsign = false;
    view = MakeView(600, 600, 2000.0, kLon, kLat); // a 20 m beam is 21 pixels, 3 mm are 11
    view.marks = &marks;
    OwnShipGeometry.outline[0] = {0.03, 0.0};
    OwnShipGeometry.outline[1] = {0.02, 0.5};
    OwnShipGeometry.outline[2] = {0.03, 2.8};
    OwnShipGeometry.outline[3] = {0.03, -2.8};
    OwnShipGeometry.outline[4] = {0.02, -0.5};
    ship.heading = 0.0f;
    QImage image = WhiteImage(600, 600);
    {
        QPainter p(&image);
        DrawOwnShip(p, view, ship);
    }
    SavePicture(image, QStringLiteral("own_ship_hull_outline.png"));
    // The starboard shoulder lies 0.02 NM (40 pixels) out at 0.5 rad; no circle of radius 12 around the ship.
    EXPECT_GT(CountNear(image, 319, 265, 2, DrawingColours.SHIPS), 0);
    EXPECT_EQ(CountNear(image, 291, 291, 1, DrawingColours.SHIPS), 0);
    OwnShipGeometry = {};
}

TEST_F(OwnShipLayerTest, PastTrackGetsAPointEveryMinuteUnderWay)
{
    // One point per minute while steaming north at 10 kn: 1/6 NM a minute, 3 pixels (below the
    // distance threshold), so only the minute rule stores points.
    std::time_t t = 1'800'000'000;
    GeoPoint at = Deg(kLon, kLat);
    int stored = 0;
    for (int second = 0; second < 5 * 60; ++second, ++t) {
        ship.position = at;
        ship.now = t;
        ship.minute = static_cast<int>((t / 60) % 60);
        if (RecordPastTrackPoint(view, ship))
            ++stored;
        at.lat += deg2nrm(10.0 / 3600.0 / 60.0);
    }
    // The first call stores (far from any earlier point), then one per new minute.
    EXPECT_EQ(stored, 5);
    EXPECT_EQ(PastTrackPoints().size(), 5u);

    // Stopped: the minute changes but no point is stored.
    ship.sog = 0.2f;
    ship.now = t + 120;
    ship.minute = (ship.minute + 2) % 60;
    EXPECT_FALSE(RecordPastTrackPoint(view, ship));

    QImage image = WhiteImage(600, 600);
    {
        QPainter p(&image);
        DrawPastTrack(p, view);
        DrawOwnShip(p, view, ship);
    }
    SavePicture(image, QStringLiteral("own_ship_past_track.png"));
    EXPECT_GT(CountIn(image, QRect(296, 280, 8, 20), DrawingColours.PSTRK), 0);
}

TEST_F(OwnShipLayerTest, AViewThatMovesStoresNoPointForAShipThatDoesNot)
{
    // Chart following moves the view under a ship lying still: in the new view the ship is 200 pixels from
    // where the old view showed it (beyond the distance rule's 160), but no further from its last point.
    ship.sog = 0.2f;
    ship.position = Deg(kLon, kLat);
    ASSERT_TRUE(RecordPastTrackPoint(view, ship));
    const OverlayContext moved =
        MakeView(600, 600, 20.0, kLon + 10.0 / 60.0 / std::cos(kLat * M_PI / 180.0), kLat);
    EXPECT_FALSE(RecordPastTrackPoint(moved, ship));
    EXPECT_EQ(PastTrackPoints().size(), 1u);
}

TEST_F(OwnShipLayerTest, PastTrackRunsOnToTheShipWhenItsPositionIsGiven)
{
    // The newest ring point 5 NM west of the ship, 100 pixels left of it.
    ship.position = Deg(kLon - 5.0 / 60.0 / std::cos(kLat * M_PI / 180.0), kLat);
    ASSERT_TRUE(RecordPastTrackPoint(view, ship));
    const GeoPoint now = Deg(kLon, kLat);
    for (const bool given : {false, true}) {
        QImage image = WhiteImage(600, 600);
        {
            QPainter p(&image);
            DrawPastTrack(p, view, given ? &now : nullptr);
        }
        EXPECT_EQ(CountIn(image, QRect(240, 296, 20, 8), DrawingColours.PSTRK) > 0, given) << given;
    }
}

TEST_F(OwnShipLayerTest, RingWrapsAfterItsLastSlot)
{
    SetupParameters.secondary_track_count = 719;
    ship.minute = 1;
    ASSERT_TRUE(RecordPastTrackPoint(view, ship));
    EXPECT_EQ(SetupParameters.secondary_track_count, 0);
    EXPECT_EQ(SetupParameters.secondary_track[719].lat, ship.position.lat);
    EXPECT_EQ(SetupParameters.secondary_track[719].speed, 100);
}

TEST_F(OwnShipLayerTest, NothingWithoutPosition)
{
    ship.positionValid = false;
    QImage image = WhiteImage(100, 100);
    {
        QPainter p(&image);
        DrawOwnShip(p, view, ship);
    }
    EXPECT_EQ(CountInk(image), 0);
}

} // namespace
