// Time marks of the own ship's past track, the mark of the secondary position, the look-ahead area and the
// live leg of the track, drawn into pictures.
#include "common/ScreenRedraw.h"
#include "common/SystemValues.h"
#include "overlays/LookAheadArea.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/OwnShipLayer.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "sensors/SensorDataAge.h"
#include "state/SetupParameters.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace overlaytest;

namespace {

constexpr double kLonOwnShipMarksTest = 10.6617167;
constexpr double kLatOwnShipMarksTest = 58.9001333;
constexpr double kPixelsPerNm = 20.0;

std::time_t UtcOwnShipMarksTest(int hour, int minute)
{
    return static_cast<std::time_t>(1'700'000'000 / 86400 * 86400) + hour * 3600 + minute * 60;
}

// The position dx, dy pixels from the view's centre.
GeoPoint Offset(int dx, int dy)
{
    const double cosLat = std::cos(kLatOwnShipMarksTest * M_PI / 180);
    return Deg(kLonOwnShipMarksTest + dx / (60 * kPixelsPerNm * cosLat),
               kLatOwnShipMarksTest - dy / (60 * kPixelsPerNm));
}

void SetTrackMarks(bool on, std::int16_t interval)
{
    std::uint8_t* o = SetupParameters.track_dialog_options;
    o[2] = on ? 1 : 0;
    std::memcpy(o + 4, &interval, sizeof interval);
}

class OwnShipMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        SetTestColours();
        SetupParameters = TSetupParameters{};
        SystemValues.ScreenWidth = 600;
        SystemValues.ScreenHeight = 600;
        PendingRedrawRect = {};
        for (int& age : SensorData.SensorDataAge)
            age = 0;
        ClearPastTrack();
        view = MakeView(600, 600, kPixelsPerNm, kLonOwnShipMarksTest, kLatOwnShipMarksTest);
        view.marks = &marks;
        ship.position = Deg(kLonOwnShipMarksTest, kLatOwnShipMarksTest);
        ship.positionValid = true;
        ship.sog = 10.0f;
    }
    void TearDown() override { SetupParameters = TSetupParameters{}; }
    // Ink of the colour in the time text's place right of (x, y), below the point (course 0).
    static int TextBelow(const QImage& image, int x, int y, TColor c)
    {
        return CountIn(image, QRect(x + 4, y + 2, 40, 20), c);
    }
    OverlayMarkState marks;
    OverlayContext view;
    OwnShipLayerInput ship;
};

// A stored ring point's mark: every forced point (kind 3), the others only with time marks on and at the
// interval; drawn with the track's tick across the course.
TEST_F(OwnShipMarksTest, StoredPointTimeMarkByChoiceAndInterval)
{
    struct Case {
        bool marksOn;
        std::int16_t interval;
        bool forced;
        int hour, minute;
        bool drawn;
    } cases[] = {
        {false, 0, false, 12, 6, false}, // time marks off
        {true, 0, false, 12, 6, true},   // every 6 minutes
        {true, 0, false, 12, 7, false},  // not on the interval
        {true, 3, false, 12, 30, true},  // every 30 minutes
        {true, 6, false, 14, 0, false},  // every 4 hours
        {false, 0, true, 12, 7, true},   // forced: always, even with marks off
        {true, 6, true, 14, 0, true},
    };
    for (const Case& c : cases) {
        SetTrackMarks(c.marksOn, c.interval);
        view.primaryTrackMarkInterval = c.interval;
        marks.LastTimeMark = {};
        ship.now = UtcOwnShipMarksTest(c.hour, c.minute);
        ship.cog = 0.0f;
        QImage image = WhiteImage(600, 600);
        {
            QPainter p(&image);
            DrawStoredPointTimeMark(p, view, ship, c.forced);
        }
        const int text = TextBelow(image, 300, 300, DrawingColours.PSTRK);
        EXPECT_EQ(text > 0, c.drawn) << c.marksOn << " " << c.interval << " " << c.forced << " " << c.hour
                                     << ":" << c.minute;
        // Course 0: the tick runs across the track, east-west through the point.
        EXPECT_EQ(IsColour(image, 295, 300, DrawingColours.PSTRK), c.drawn);
        if (c.forced && c.marksOn)
            SavePicture(image, QStringLiteral("stored_point_forced_time_mark"));
    }
}

// The static layer's track: a mark at each ring point that is due, kind 3 for forced points; none with
// fewer than three points or with time marks off.
TEST_F(OwnShipMarksTest, PastTrackTimeMarksAtRingPoints)
{
    struct Case {
        bool marksOn;
        int points;
        bool withShip;
        int expectedMarks;
    } cases[] = {
        {true, 3, false, 2}, // the forced point at 12:07 and 12:12 (every 6 minutes; 12:10 is not)
        {true, 2, true, 1},  // two ring points and the ship: three points, the ship gets none
        {true, 2, false, 0}, // fewer than three points
        {false, 3, true, 0},
    };
    // Ring points 100 pixels apart going east, at 12:07 (forced), 12:10 and 12:12.
    const int minutes[] = {7, 10, 12};
    for (const Case& c : cases) {
        ClearPastTrack();
        SetTrackMarks(c.marksOn, 0);
        view.primaryTrackMarkInterval = 0;
        for (int i = 0; i < c.points; ++i) {
            ship.position = Offset(-200 + 100 * i, 0);
            ship.now = UtcOwnShipMarksTest(12, minutes[i]);
            ship.minute = minutes[i];
            ASSERT_TRUE(RecordPastTrackPoint(view, ship, i == 0));
        }
        const GeoPoint now = Offset(150, 0);
        marks.LastTimeMark = {};
        QImage image = WhiteImage(600, 600);
        {
            QPainter p(&image);
            DrawPastTrack(p, view, c.withShip ? &now : nullptr);
        }
        int marks = 0;
        for (int i = 0; i < c.points; ++i)
            marks += TextBelow(image, 100 + 100 * i, 300, DrawingColours.PSTRK) > 0 ? 1 : 0;
        EXPECT_EQ(marks, c.expectedMarks) << c.marksOn << " " << c.points << " " << c.withShip;
        EXPECT_EQ(TextBelow(image, 450, 300, DrawingColours.PSTRK), 0) << "no mark at the ship";
        if (c.expectedMarks == 2)
            SavePicture(image, QStringLiteral("past_track_time_marks"));
    }
}

// With time marks on, a new minute stores a ring point even with the ship stopped; a forced mark stores
// one without any move, and the slot remembers it was forced.
TEST_F(OwnShipMarksTest, TimeMarksAndForcedMarksStoreRingPoints)
{
    ship.sog = 0.2f;
    ship.minute = 10;
    ASSERT_TRUE(RecordPastTrackPoint(view, ship)); // the first point is far from any earlier one
    ship.minute = 11;
    EXPECT_FALSE(RecordPastTrackPoint(view, ship)) << "stopped, marks off";
    SetTrackMarks(true, 0);
    ship.minute = 12;
    EXPECT_TRUE(RecordPastTrackPoint(view, ship)) << "stopped, marks on, new minute";
    EXPECT_FALSE(RecordPastTrackPoint(view, ship)) << "same minute";
    EXPECT_TRUE(RecordPastTrackPoint(view, ship, true)) << "forced";
    EXPECT_EQ(SetupParameters.secondary_track_marks[2], 1);
    EXPECT_EQ(SetupParameters.secondary_track_marks[1], 0);
}

// The secondary position's two circles in the secondary-track colour: only when shown, with the double
// circle chosen or no heading, and also without a valid primary position.
TEST_F(OwnShipMarksTest, SecondaryMarkWhenShown)
{
    struct Case {
        bool shown;
        bool shipsign;
        bool headingValid;
        bool primaryValid;
        bool drawn;
    } cases[] = {
        {true, true, true, true, true},    {true, false, false, true, true}, {true, false, true, true, false},
        {false, true, false, true, false}, {true, true, false, false, true},
    };
    const TColor sytrk = DrawingColours.SYTRK;
    for (const Case& c : cases) {
        SetupParameters.shipsign = c.shipsign;
        ship.headingValid = c.headingValid;
        ship.positionValid = c.primaryValid;
        ship.secondaryShown = c.shown;
        ship.secondaryPosition = Offset(100, 50);
        PendingRedrawRect = {};
        QImage image = WhiteImage(600, 600);
        {
            QPainter p(&image);
            DrawOwnShip(p, view, ship);
        }
        // Circles of radius 6 and 12 around (400, 350); the ring between them clear.
        EXPECT_EQ(CountNear(image, 412, 350, 2, sytrk) > 0, c.drawn)
            << c.shown << c.shipsign << c.headingValid;
        EXPECT_EQ(CountNear(image, 394, 350, 1, sytrk) > 0, c.drawn);
        EXPECT_EQ(CountNear(image, 391, 350, 0, sytrk), 0);
        if (c.drawn) {
            EXPECT_LE(PendingRedrawRect.rect.left, 400 - 16);
            EXPECT_GE(PendingRedrawRect.rect.bottom, 350 + 16);
        }
        if (c.drawn && !c.primaryValid)
            SavePicture(image, QStringLiteral("secondary_mark_without_primary"));
    }
}

// The look-ahead outline: dotted, secondary-track colour without dangers, danger colour with them; nothing
// while there is no search area.
TEST_F(OwnShipMarksTest, LookAheadAreaColourByDangers)
{
    // Starboard abeam, port abeam, port ahead, starboard ahead, starboard abeam; heading north.
    const GeoPoint area[5] = {Offset(40, 0), Offset(-40, 0), Offset(-40, -200), Offset(40, -200),
                              Offset(40, 0)};
    const GeoPoint none[5] = {};
    struct Case {
        const GeoPoint* corners;
        int dangers;
        TColor colour;
        bool drawn;
    } cases[] = {
        {area, 0, DrawingColours.SYTRK, true},
        {area, 3, DrawingColours.DNGHL, true},
        {none, 3, DrawingColours.DNGHL, false},
        {nullptr, 0, DrawingColours.SYTRK, false},
    };
    for (const Case& c : cases) {
        PendingRedrawRect = {};
        QImage image = WhiteImage(600, 600);
        {
            QPainter p(&image);
            DrawLookAheadArea(p, view, c.corners, c.dangers);
        }
        // The port side from (260, 300) up to (260, 100): dotted, so some but not all of its pixels.
        const int side = CountIn(image, QRect(259, 110, 3, 180), c.colour);
        EXPECT_EQ(side > 0, c.drawn) << c.dangers;
        if (c.drawn) {
            EXPECT_LT(side, 3 * 180 / 2) << "dotted";
            EXPECT_GT(CountIn(image, QRect(270, 99, 60, 3), c.colour), 0) << "the far edge";
            EXPECT_EQ(CountIn(image, QRect(0, 0, 600, 600),
                              c.dangers < 1 ? DrawingColours.DNGHL : DrawingColours.SYTRK),
                      0);
            EXPECT_EQ(PendingRedrawRect.rect.left, 258);
            EXPECT_EQ(PendingRedrawRect.rect.top, 98);
            EXPECT_EQ(PendingRedrawRect.rect.right, 342);
            EXPECT_EQ(PendingRedrawRect.rect.bottom, 302);
            SavePicture(image, QString("look_ahead_area_%1").arg(c.dangers));
        } else {
            EXPECT_EQ(CountInk(image), 0);
            EXPECT_FALSE(PendingRedrawRect.isSet);
        }
    }
}

// The live leg runs from where the last one ended to the ship, on the screen picture and the chart picture;
// the static layer's restart puts its start at the newest ring point.
TEST_F(OwnShipMarksTest, LiveLegGrowsOnBothPictures)
{
    ship.trackShown = true;
    ship.position = Offset(-100, 0);
    ASSERT_TRUE(RecordPastTrackPoint(view, ship));
    RestartLiveTrackLegs();
    ship.position = Offset(0, 0);
    QImage screen = WhiteImage(600, 600), chart = WhiteImage(600, 600);
    {
        QPainter s(&screen), c(&chart);
        DrawLiveTrackLeg(s, &c, view, ship, true);
        ship.position = Offset(0, 80);
        DrawLiveTrackLeg(s, &c, view, ship, true);
    }
    for (const QImage* image : {&screen, &chart}) {
        EXPECT_GT(CountIn(*image, QRect(210, 298, 80, 5), DrawingColours.PSTRK), 0) << "ring point to ship";
        EXPECT_GT(CountIn(*image, QRect(298, 310, 5, 60), DrawingColours.PSTRK), 0) << "on to the next fix";
    }
    EXPECT_TRUE(PendingRedrawRect.isSet);

    // A ship far off the window draws nothing and keeps the leg's start.
    ship.position = Offset(5000, 0);
    QImage far = WhiteImage(600, 600);
    {
        QPainter s(&far);
        DrawLiveTrackLeg(s, nullptr, view, ship, true);
    }
    EXPECT_EQ(CountInk(far), 0);
}

// With "Track" up, or in replay, no leg is drawn; the recorded secondary position gets its own thin leg
// in the secondary-track colour.
TEST_F(OwnShipMarksTest, LiveLegsFollowTheTrackButtonAndTheSecondaryPosition)
{
    ship.position = Offset(0, 0);
    ship.secondaryPosition = Offset(0, 100);
    ship.secondaryRecorded = true;
    for (const bool shown : {false, true}) {
        ship.trackShown = shown;
        ClearPastTrack();
        QImage screen = WhiteImage(600, 600);
        {
            QPainter s(&screen);
            DrawLiveTrackLeg(s, nullptr, view, ship, true);
            ship.position = Offset(80, 0);
            ship.secondaryPosition = Offset(80, 100);
            DrawLiveTrackLeg(s, nullptr, view, ship, true);
            ship.position = Offset(0, 0);
            ship.secondaryPosition = Offset(0, 100);
        }
        EXPECT_EQ(CountIn(screen, QRect(310, 298, 60, 5), DrawingColours.PSTRK) > 0, shown);
        EXPECT_EQ(CountIn(screen, QRect(310, 398, 60, 5), DrawingColours.SYTRK) > 0, shown);
    }
}

// The own-ship circles are sized in screen millimetres: on a screen of 10 pixels per millimetre their radii
// are 15 and 30 pixels.
TEST_F(OwnShipMarksTest, OwnShipCirclesKeepTheirSizeOnADenseScreen)
{
    view.screenPixelsPerMm = 10.0;
    ship.headingValid = false;
    QImage image = WhiteImage(600, 600);
    {
        QPainter p(&image);
        DrawOwnShip(p, view, ship);
    }
    const TColor ships = DrawingColours.SHIPS;
    EXPECT_GT(CountNear(image, 330, 300, 2, ships), 0);
    EXPECT_GT(CountNear(image, 315, 300, 2, ships), 0);
    EXPECT_EQ(CountNear(image, 322, 300, 0, ships), 0) << "clear between the circles";
}

// With the secondary position recorded the ring stores it, with the second course-and-speed source while
// that reports, and every point keeps the sensor sample; no primary position is needed.
TEST_F(OwnShipMarksTest, RingRecordsTheSecondaryPositionAndTheSensorSample)
{
    ship.position = {};
    ship.positionValid = false;
    ship.secondaryRecorded = true;
    ship.secondaryPosition = Offset(100, 50);
    ship.secondaryCourseFresh = true;
    ship.secondaryCog = 90.0f;
    ship.secondarySog = 5.5f;
    ship.depth = 12.3f;
    ship.waterTemperature = 15.25f;
    ship.windSpeed = 7.5f;
    ship.windDirection = 270.0f;
    ASSERT_TRUE(RecordPastTrackPoint(view, ship));
    const TSecondaryTrackPoint& slot = SetupParameters.secondary_track[0];
    EXPECT_EQ(slot.lon, ship.secondaryPosition.lon);
    EXPECT_EQ(slot.lat, ship.secondaryPosition.lat);
    EXPECT_EQ(slot.course, 900);
    EXPECT_EQ(slot.speed, 55);
    const TSecondaryTrackExtra& sample = SetupParameters.secondary_track_extra[0];
    EXPECT_EQ(sample.depth, 123);
    EXPECT_EQ(sample.waterTemp, 1525);
    EXPECT_EQ(sample.windSpeed, 750);
    EXPECT_EQ(sample.windDirection, 2700);

    // Depths the 16-bit field cannot hold: a negative depth below the keel and one deeper than 3276.7 m.
    struct Case {
        float depth;
        int stored;
    } cases[] = {{-0.5f, -5}, {7000.0f, 32767}};
    for (const Case& c : cases) {
        ship.depth = c.depth;
        ASSERT_TRUE(RecordPastTrackPoint(view, ship, true));
        const int stored = SetupParameters.secondary_track_extra[SetupParameters.secondary_track_count - 1].depth;
        EXPECT_EQ(stored, c.stored) << c.depth;
    }
}

} // namespace

namespace {

// The static layer's past track: nothing with "Track" up; points older than a week left out; the recorded
// secondary position's last hour in SYTRK ending at that position; squares at the points while "Query" is
// down.
TEST_F(OwnShipMarksTest, StaticPastTrackByTheTrackAndQueryButtonsAndItsAge)
{
    const std::time_t now = UtcOwnShipMarksTest(12, 0);
    struct Slot {
        int dx;
        std::time_t age;
    } ring[] = {{-200, 8 * 86400}, {-100, 7200}, {0, 600}};
    for (int i = 0; i < 3; ++i) {
        const GeoPoint g = Offset(ring[i].dx, 0);
        SetupParameters.secondary_track[i] = {g.lon, g.lat, 900, 100,
                                              static_cast<std::int32_t>(now - ring[i].age)};
    }
    SetupParameters.secondary_track_count = 3;
    const auto draw = [&](const PastTrackLayer& layer) {
        QImage image = WhiteImage(600, 600);
        QPainter p(&image);
        DrawPastTrack(p, view, nullptr, layer);
        return image;
    };
    PastTrackLayer layer;
    layer.now = now;
    layer.trackShown = false;
    EXPECT_EQ(CountInk(draw(layer)), 0) << "Track up";

    layer.trackShown = true;
    QImage week = draw(layer);
    EXPECT_EQ(CountIn(week, QRect(110, 298, 80, 5), DrawingColours.PSTRK), 0) << "older than a week";
    EXPECT_GT(CountIn(week, QRect(210, 298, 80, 5), DrawingColours.PSTRK), 0);

    layer.secondaryShown = true;
    layer.secondaryPosition = Offset(0, 100);
    QImage hour = draw(layer);
    EXPECT_EQ(CountIn(hour, QRect(210, 298, 80, 5), DrawingColours.SYTRK), 0) << "older than an hour";
    EXPECT_GT(CountIn(hour, QRect(298, 310, 5, 80), DrawingColours.SYTRK), 0)
        << "on to the secondary position";
    EXPECT_EQ(CountIn(hour, QRect(0, 0, 600, 600), DrawingColours.PSTRK), 0);

    // "Last hour" in the past-track window: the own ship's track from an hour back only.
    layer.secondaryShown = false;
    layer.since = now - 3600;
    QImage lastHour = draw(layer);
    EXPECT_EQ(CountIn(lastHour, QRect(210, 298, 80, 5), DrawingColours.PSTRK), 0) << "older than the window";
    layer.since = 0;

    layer.queryDown = true;
    QImage picks = draw(layer);
    EXPECT_GT(CountIn(picks, QRect(197, 297, 4, 2), DrawingColours.PSTRK), 0) << "the square above the point";
    EXPECT_EQ(CountIn(week, QRect(197, 297, 4, 2), DrawingColours.PSTRK), 0);
}

} // namespace
