// Straight and curved speed vectors drawn into pictures, and the pixel writes of the arc.
#include "overlays/SpeedVector.h"

#include "common/ScreenRedraw.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace overlaytest;

namespace {

// Courses and rates are in degrees, while std::sin and std::cos take radians.
constexpr double kDeg = M_PI / 180;

// Curved vectors depend on global settings and on what was drawn before, so the fixture resets the
// globals on both sides of a test and puts the vector code into a known "straight" state. At 20
// pixels per NM, the position used by the tests falls on pixel (300, 300).
class SpeedVectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        PendingRedrawRect = {};
        SetupParameters.curved_vector = false;
        OwnShipState = {};
        view = MakeView(600, 600, 20.0);
        // The view holds only a pointer to the marks, so both live in the fixture; tests read
        // CurvedVectorDrawn from there after drawing.
        view.marks = &marks;
        // A straight own-ship vector first, so that the next curved one counts as entering the turn.
        QImage scratch = WhiteImage(10, 10);
        QPainter p(&scratch);
        DrawVector(p, view, -1, 0, 0, 0.0, 0.0, Deg(10.0, 0.0));
        // Cleared a second time because even a vector of speed 0 marks a redraw square, which
        // would otherwise be joined to the test's own.
        PendingRedrawRect = {};
    }
    void TearDown() override
    {
        SetupParameters.curved_vector = false;
        OwnShipState = {};
    }
    OverlayMarkState marks;
    OverlayContext view;
    const GeoPoint position = Deg(10.0, 0.0);
};

// Summary of the pixels of one exact colour: how many, their bounding box, and their nearest and
// farthest distance from a centre. Without a match the box stays null and minDist keeps its large
// start value.
struct Pixels {
    int count = 0;
    QRect box;
    double minDist = 1e9, maxDist = 0;
};

// The distances mean something only when a centre is passed; by default they are measured from the
// picture's corner (0, 0), and those callers use just the count and the box.
Pixels PixelsOf(const QImage& image, TColor c, QPointF centre = {})
{
    Pixels p;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsColour(image, x, y, c)) {
                ++p.count;
                p.box = p.box.isNull() ? QRect(x, y, 1, 1) : p.box.united(QRect(x, y, 1, 1));
                const double d = std::hypot(x - centre.x(), y - centre.y());
                p.minDist = std::min(p.minDist, d);
                p.maxDist = std::max(p.maxDist, d);
            }
    return p;
}

TEST_F(SpeedVectorTest, StraightVectorLengthForSpeedAndTime)
{
    struct Case {
        double speed;
        int minutes;
        double course;
    } cases[] = {{12, 6, 0}, {12, 12, 90}, {6, 30, 45}, {20, 6, 200}, {30, 3, 300}, {1, 6, 90}};
    for (const Case& c : cases) {
        view.courseVectorMinutes = static_cast<std::int16_t>(c.minutes);
        QImage image = WhiteImage(600, 600);
        QPainter p(&image);
        // The first offset moves the start down and the second moves it sideways: 7 and -5 put it
        // at (295, 307).
        DrawVector(p, view, -1, 7, -5, c.speed, c.course, position);
        p.end();
        // Minutes times knots over 60 gives miles: 6 minutes at 12 knots are 1.2 NM or 24 pixels,
        // so the first case ends at (295, 283). The last case is only 2 pixels long.
        const double lengthPx = c.minutes * c.speed / 60 * view.pixelsPerNm;
        const TPoint p0{300 - 5, 300 + 7};
        const TPoint p1{static_cast<int>(std::lround(p0.x + lengthPx * std::sin(c.course * kDeg))),
                        static_cast<int>(std::lround(p0.y - lengthPx * std::cos(c.course * kDeg)))};
        EXPECT_GT(CountNear(image, p1.x, p1.y, 2, DrawingColours.SHIPS), 0) << c.speed << " kn " << c.minutes;
        // Six pixels further along the course nothing may be drawn. Together with the ink near p1
        // this pins the length from both sides.
        const TPoint beyond{static_cast<int>(p1.x + 6 * std::sin(c.course * kDeg)),
                            static_cast<int>(p1.y - 6 * std::cos(c.course * kDeg))};
        EXPECT_EQ(CountNear(image, beyond.x, beyond.y, 1, DrawingColours.SHIPS), 0) << "ends at the length";
        EXPECT_FALSE(marks.CurvedVectorDrawn);
        SavePicture(image, QString("vector_%1kn_%2min_%3").arg(c.speed).arg(c.minutes).arg(c.course));
    }
}

// A course of 90 degrees makes the box height equal to the number of rows the line covers, which
// serves as its width.
TEST_F(SpeedVectorTest, ColourAndWidthByKind)
{
    struct Case {
        int kind;
        TColor colour;
        int rows; // rows covered by a horizontal vector
    } cases[] = {
        {-1, DrawingColours.SHIPS, 3}, {0, DrawingColours.ARPAT, 3},  {8, UiColours.UserColours[5], 3},
        {19, DrawingColours.ARPAT, 3}, {20, DrawingColours.DNGHL, 2}, {21, DrawingColours.DNGHL, 3},
        {22, DrawingColours.DNGHL, 3},
    };
    int width3Pixels = 0;
    for (const Case& c : cases) {
        QImage image = WhiteImage(600, 600);
        QPainter p(&image);
        DrawVector(p, view, c.kind, 0, 0, 20, 90, position);
        p.end();
        const Pixels px = PixelsOf(image, c.colour);
        EXPECT_GT(px.count, 20) << c.kind;
        EXPECT_EQ(px.box.height(), c.rows) << c.kind;
        // Kinds 21 and 22 both cover three rows, so the height cannot tell them apart and the
        // pixel count has to. Kind 21 must therefore stay before 22 in the table.
        if (c.kind == 21)
            width3Pixels = px.count;
        if (c.kind == 22) {
            EXPECT_GT(px.count, width3Pixels) << "width 4 covers more than width 3";
        }
    }
}

TEST_F(SpeedVectorTest, ZeroSpeedDrawsNothingButMarksTheSquare)
{
    QImage image = WhiteImage(600, 600);
    QPainter p(&image);
    DrawVector(p, view, 3, 4, 6, 0.0, 45.0, position);
    p.end();
    EXPECT_EQ(CountInk(image), 0);
    ASSERT_TRUE(PendingRedrawRect.isSet);
    // The offsets 4 and 6 move the start to (306, 304); the square reaches 10 pixels from it to
    // each side.
    EXPECT_EQ(PendingRedrawRect.rect, (TRect{296, 294, 316, 314}));
}

TEST_F(SpeedVectorTest, RelativeCourseMark)
{
    view.showRelativeCourse = true;
    for (int kind : {0, -1}) {
        QImage image = WhiteImage(600, 600);
        QPainter p(&image);
        DrawVector(p, view, kind, 0, 0, 12, 90, position);
        p.end();
        const TColor c = kind < 0 ? DrawingColours.SHIPS : DrawingColours.ARPAT;
        // 1.2 NM east at 20 pixels per NM: the vector ends at x 324, the mark at (326, 302).
        EXPECT_EQ(CountIn(image, QRect(326, 302, 14, 16), c) > 0, kind >= 0) << kind;
        SavePicture(image, QString("vector_relative_%1").arg(kind));
    }
}

// Checks the arc by geometry: its pixels must keep the turning radius from a centre abeam of the
// ship, to the right for a positive rate and to the left for a negative one.
TEST_F(SpeedVectorTest, CurvedVectorFollowsTheRateOfTurn)
{
    SetupParameters.curved_vector = true;
    OwnShipState.sog = 12.0f;
    OwnShipState.heading = 0.0f;
    view.courseVectorMinutes = 6;
    // Radius = sog/60 x pixels per NM / rate in radians: 0.2 x 20 / (5 degrees) = 45 pixels.
    struct Case {
        float rate;
        bool starboard;
    } cases[] = {{5.0f, true}, {-5.0f, false}};
    for (const Case& c : cases) {
        // The first arc after a straight vector takes half the rate; the second shows the rate itself.
        OwnShipState.rateOfTurn = 0;
        // The straight vector and the first arc go to a scratch picture, so the measured one holds
        // nothing but the arc at the full rate. Dropping either call would change which arc is
        // measured.
        QImage scratch = WhiteImage(600, 600);
        QPainter ps(&scratch);
        DrawVector(ps, view, -1, 0, 0, 12, 0, position);
        OwnShipState.rateOfTurn = c.rate;
        DrawVector(ps, view, -1, 0, 0, 12, 0, position);
        ps.end();
        {
            QImage image = WhiteImage(600, 600);
            QPainter p(&image);
            DrawVector(p, view, -1, 0, 0, 12, 0, position);
            p.end();
            EXPECT_TRUE(marks.CurvedVectorDrawn);
            const double rate = c.rate;
            const int r = static_cast<int>(std::fabs(12.0 / 60 * 20 / (rate * kDeg)));
            // The ship heads north, so the centre lies on its own row: at x 345 for +5 degrees a
            // minute and at 255 for -5. The 2.5 pixels of tolerance below leave room for the
            // line's width and rounding.
            const QPointF centre(300 + (c.starboard ? r : -r), 300);
            const Pixels px = PixelsOf(image, DrawingColours.SHIPS, centre);
            ASSERT_GT(px.count, 20);
            EXPECT_GE(px.minDist, r - 2.5) << c.rate;
            EXPECT_LE(px.maxDist, r + 2.5) << c.rate;
            // Six minutes at 5 degrees a minute: 30 degrees of turn, all north of the ship.
            EXPECT_LE(px.box.bottom(), 301);
            EXPECT_GT(CountNear(image, 300, 300, 1, DrawingColours.SHIPS), 0) << "starts at the ship";
            if (c.starboard) {
                EXPECT_GE(px.box.left(), 299);
            } else {
                EXPECT_LE(px.box.right(), 301);
            }
            SavePicture(image, QString("vector_curved_%1").arg(c.rate));
        }
    }
}

TEST_F(SpeedVectorTest, CurvedEntryHalvesTheRateOnce)
{
    SetupParameters.curved_vector = true;
    OwnShipState.sog = 12.0f;
    OwnShipState.rateOfTurn = 20.0f;
    view.courseVectorMinutes = 30; // 600 degrees, limited to 359: nearly a full circle
    // Each call draws one more own-ship arc and so moves the turn state on; the order of the calls
    // is part of the test. The box width equals the diameter because the arcs are long enough to
    // reach both the left and the right extreme.
    auto diameter = [&]() {
        QImage image = WhiteImage(600, 600);
        QPainter p(&image);
        DrawVector(p, view, -1, 0, 0, 12, 0, position);
        p.end();
        SavePicture(image, "vector_curved_full");
        return PixelsOf(image, DrawingColours.SHIPS).box.width();
    };
    const double r = 12.0 / 60 * 20 / (20 * kDeg); // 11.46
    // Half the rate doubles the radius: 10 degrees a minute give about 22.9 pixels, a width of
    // about 46. The arc still turns 300 degrees, enough for the full width. The second call drops
    // to about 23.
    EXPECT_NEAR(diameter(), 4 * r, 4) << "first arc after a straight vector: half the rate";
    EXPECT_NEAR(diameter(), 2 * r, 4);
    // A target's straight vector in between does not count as leaving the turn.
    QImage scratch = WhiteImage(600, 600);
    QPainter p(&scratch);
    DrawVector(p, view, 2, 0, 0, 10, 10, position);
    p.end();
    // The target's vector clears this mark but not the memory of the turn, so the two are
    // separate: the next arc still has the full rate's radius.
    EXPECT_FALSE(marks.CurvedVectorDrawn);
    EXPECT_NEAR(diameter(), 2 * r, 4);
    EXPECT_FLOAT_EQ(OwnShipState.rateOfTurn, 20.0f) << "the shared value is not changed";
}

// With the setting on, rates of 0.1 degrees a minute to either side count as no turn; with it off,
// even 10 degrees a minute stays straight.
TEST_F(SpeedVectorTest, SmallRateOrSettingOffDrawsStraight)
{
    struct Case {
        bool curved;
        float rate;
    } cases[] = {{true, 0.1f}, {true, -0.1f}, {true, 0.0f}, {false, 10.0f}};
    for (const Case& c : cases) {
        SetupParameters.curved_vector = c.curved;
        OwnShipState.rateOfTurn = c.rate;
        OwnShipState.sog = 12;
        QImage image = WhiteImage(600, 600);
        QPainter p(&image);
        DrawVector(p, view, -1, 0, 0, 12, 0, position);
        p.end();
        EXPECT_FALSE(marks.CurvedVectorDrawn) << c.curved << " " << c.rate;
        const Pixels px = PixelsOf(image, DrawingColours.SHIPS);
        // Three columns are just the line's width, so any sideways bend would widen the box.
        EXPECT_LE(px.box.width(), 3) << "a straight line north";
    }
    // Targets never curve.
    SetupParameters.curved_vector = true;
    // The setting is on and the rate is well above the small ones tried before, so only the
    // target's kind keeps this vector straight.
    OwnShipState.rateOfTurn = 10;
    QImage image = WhiteImage(600, 600);
    QPainter p(&image);
    DrawVector(p, view, 1, 0, 0, 12, 0, position);
    p.end();
    EXPECT_FALSE(marks.CurvedVectorDrawn);
}

// The arc is written straight into the scan lines, so the pixel format matters: 32-bit and 24-bit
// pictures are drawn on, the others must come back unchanged.
TEST(DashedArc, PixelFormatsAndBounds)
{
    // Three different channel values, so that red and blue written in the wrong order would not
    // match the colour.
    const TColor c = RgbColour(10, 20, 30);
    struct Case {
        QImage::Format format;
        bool written;
    } cases[] = {
        {QImage::Format_RGB32, true},       {QImage::Format_ARGB32, true}, {QImage::Format_BGR888, true},
        {QImage::Format_RGB888, true},      {QImage::Format_RGB16, false}, {QImage::Format_Indexed8, false},
        {QImage::Format_Grayscale8, false},
    };
    for (const Case& k : cases) {
        QImage image(200, 200, k.format);
        if (k.format == QImage::Format_Indexed8) {
            // An indexed picture needs a colour table before it can be filled; with this grey
            // ramp, index 255 is white.
            image.setColorCount(256);
            for (int i = 0; i < 256; ++i)
                image.setColor(i, qRgb(i, i, i));
            image.fill(255);
        } else {
            image.fill(Qt::white);
        }
        const QImage before = image.copy();
        DrawDashedArcOnBitmap(image, 100, 100, false, 2, c, 270, 270, 50);
        EXPECT_EQ(image != before, k.written) << k.format;
        if (k.written) {
            // Converting first lets one colour search serve all the written formats, and it also
            // proves the channel order, since Qt reads the bytes by the picture's own format.
            EXPECT_GT(PixelsOf(image.convertToFormat(QImage::Format_RGB32), c).count, 50) << k.format;
        }
    }

    // Scan-line bytes: 32-bit keeps its fourth byte; 24-bit is blue, green, red.
    uchar line32[8] = {1, 2, 3, 0x77, 5, 6, 7, 0x88};
    // Position 1 counts pixels, not bytes: it starts at byte 4 here and at byte 3 in the 24-bit
    // line below. Byte 0 is checked to show that the neighbouring pixel is left alone.
    PutScanlinePixel(QImage::Format_RGB32, line32, 1, c);
    EXPECT_EQ(line32[4], 30);
    EXPECT_EQ(line32[5], 20);
    EXPECT_EQ(line32[6], 10);
    EXPECT_EQ(line32[7], 0x88);
    EXPECT_EQ(line32[0], 1);
    uchar line24[6] = {};
    PutScanlinePixel(QImage::Format_BGR888, line24, 1, c);
    EXPECT_EQ(line24[3], 30);
    EXPECT_EQ(line24[4], 20);
    EXPECT_EQ(line24[5], 10);
    // A null line must be accepted without a write; the call passes by returning.
    PutScanlinePixel(QImage::Format_RGB32, nullptr, 1, c);

    // Radius 0 draws nothing; an arc mostly outside the picture is clipped.
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawDashedArcOnBitmap(image, 50, 50, false, 3, c, 0, 180, 0);
    EXPECT_EQ(CountInk(image), 0);
    // No expectation follows these two calls; they only have to run to the end. The first has a
    // radius of 400 in a picture of 100, the second lies wholly outside.
    DrawDashedArcOnBitmap(image, 95, 50, true, 3, c, 10, 350, 400);
    DrawDashedArcOnBitmap(image, -500, -500, false, 1, c, 0, 300, 30);
    SavePicture(image, "dashed_arc_clipped");
}

TEST(DashedArc, DashesAlongTheArc)
{
    // Full circle of radius 100, clockwise from polar angle E: gaps of X = 80 pi^2 / r degrees.
    const TColor c = RgbColour(0, 0, 0);
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int r = 100;
    DrawDashedArcOnBitmap(image, 200, 200, false, 1, c, 89.5, 90, r); // E = 180, F = 179.5: all round
    SavePicture(image, "dashed_arc_full");
    // For r = 100 the gap is 7.9 degrees and the period 31.6, so a dash spans three gaps. As both
    // angles shrink with the radius, their length in pixels stays the same: about 14 for a gap and
    // 41 for a dash.
    const double gap = 789.56835208714868934 / r, period = 3158.2734083485947574 / r;
    // Centre at (200 - r, 200) for f - 90 = 0: the ship at polar angle 180 on its right.
    const QPointF centre(100, 200);
    int drawn = 0, inGap = 0;
    for (double s = 0.5; s < 359; s += 0.25) {
        // From 180 degrees, the ship's place at (200, 200), a growing angle leads down the picture
        // first, which is clockwise on the screen.
        const double t = 180 + s;
        const int x = static_cast<int>(std::lround(centre.x() - r * std::cos(t * kDeg)));
        const int y = static_cast<int>(std::lround(centre.y() - r * std::sin(t * kDeg)));
        // Adding the gap makes the arc begin with a dash: s = 0 has phase 7.9, the dash lasts
        // until s = 23.7, and the first gap until 31.6.
        const double phase = std::fmod(s + gap, period);
        // The 0.8 degrees left out at both ends, about 1.4 pixels, keep rounded pixels at a dash's
        // end from being judged.
        const bool dash = phase >= gap + 0.8 && phase < period - 0.8;
        const bool gapPart = phase > 0.8 && phase < gap - 0.8;
        if (dash && IsColour(image, x, y, c))
            ++drawn;
        if (gapPart && CountNear(image, x, y, 0, c) > 0)
            ++inGap;
    }
    // About 1000 of the 1435 samples fall into dashes, and neighbouring ones can hit the same
    // pixel. The limit of 600 allows for points rounded differently from the drawn arc, while the
    // gaps must be entirely empty.
    EXPECT_GT(drawn, 600);
    EXPECT_EQ(inGap, 0);
}

} // namespace
