// The mariner's two-point objects as the running program draws them over the chart: bearing lines with their
// dot, hatched and outlined circles and rectangles, and rectangles that turn with a turned chart.
#include "scenarios/fixture/StartupFixture.h"

#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/UserObjectLayer.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/UiColours.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Checks how stored objects look on the chart by comparing two pictures of it, one taken before a
// record is written to the object file and one after. Each test picks screen points around the
// chart centre, turns them into positions, stores a record and counts the pixels that newly took
// the expected user colour at chosen spots. The window, map, object file and sensor state are
// shared globals, so a test that draws several objects deletes each one before its next first
// picture, and the tear-down puts the display mode, rotation and sensor state back.
class UserObjectShapesTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        // An ASSERT that fails inside a called function only leaves that function, so this wrapper
        // is needed to stop the set-up when the start fails.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        SetAutoMode(false);
        ASSERT_TRUE(WaitForSettledChart());
        // Clicked only when it is up, since a click on a checked button would release it and hide
        // the objects.
        if (!Form1->SymbolBtn->isChecked())
            QTest::mouseClick(Form1->SymbolBtn, Qt::LeftButton);
        cx = Form1->MapPanel->width() / 2;
        cy = Form1->MapPanel->height() / 2;
    }
    void TearDown() override
    {
        // Done while the window still exists; Form1 can be null here when the start failed,
        // because the tear-down runs even then.
        if (Form1 && Form1->DispMode->currentIndex() != 0)
            Form1->DispMode->setCurrentIndex(0);
        ChartRedraw.ChartRotation = 0.0;
        OwnShipState = OwnShipSensorState{};
        StartupFixture::TearDown();
    }
    static GeoPoint GeoAt(TPoint p)
    {
        GeoPoint g;
        // EXPECT rather than ASSERT, here and in the other helpers, because ASSERT can only be
        // used in functions that return void.
        EXPECT_TRUE(g_map->PointToGeo(&p, &g));
        return g;
    }
    static TPoint ScreenAt(const GeoPoint& g)
    {
        TPoint p;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &p));
        return p;
    }
    // Writes the record straight to the object file without going through the drawing tools.
    // Fields not set here, such as time and count, stay zero. The returned copy gives callers the
    // id for deleting and the positions as rounded to file units.
    static UserObjectRecord Store(int kind, int type, const GeoPoint& from, const GeoPoint& to)
    {
        UserObjectRecord r{};
        r.kind = static_cast<std::uint16_t>(kind);
        r.id = DbObj.NewObjectId(kind);
        r.firstLat = EngineToFileUnits(from.lat);
        r.firstLon = EngineToFileUnits(from.lon);
        r.lastLat = EngineToFileUnits(to.lat);
        r.lastLon = EngineToFileUnits(to.lon);
        r.type = static_cast<std::uint16_t>(type);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        return r;
    }
    // The chart window after a redraw of the chart with its objects.
    static QImage Redrawn()
    {
        // The layer is invalidated and the redraw requested before the timer handler is called by
        // hand; the picture is taken only once the chart has settled, so that it holds the new
        // state.
        InvalidateUserObjectLayer();
        ChartRedrawPending = true;
        Form1->iTimers1Timer1(nullptr);
        EXPECT_TRUE(WaitForSettledChart());
        return ChartPicture();
    }
    // Pixels of `colour` in the box around (x, y) that were not of it before the object came.
    static int NewPixels(const QImage& before, const QImage& after, TColor colour, int x, int y, int half)
    {
        // The mask drops the alpha byte, so only red, green and blue are compared.
        const QRgb want = ToQColor(colour).rgb() & 0xFFFFFF;
        int n = 0;
        // The box is 2 * half + 1 pixels wide and high: half 2 covers 25 pixels, half 10 covers
        // 441, and half 0 tests a single pixel.
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i)
                if (after.valid(i, j) && (after.pixel(i, j) & 0xFFFFFF) == want &&
                    (before.pixel(i, j) & 0xFFFFFF) != want)
                    ++n;
        return n;
    }
    static void Save(const QImage& picture, const char* name)
    {
        picture.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    int cx = 0, cy = 0;
};

TEST_F(UserObjectShapesTest, APositionLineIsABearingLineWithADotAtItsStart)
{
    const TPoint a{cx - 80, cy + 30}, b{cx + 80, cy + 30};
    const QImage before = Redrawn();
    const UserObjectRecord r = Store(kObjReceived8, 2, GeoAt(a), GeoAt(b));
    const QImage after = Redrawn();
    Save(after, "user_object_bearing_line.png");
    const TColor blue = UiColours.UserColours[2];

    // Taken from the stored record rather than from a, so the rounding to file units is included.
    const TPoint start = ScreenAt(GeoPoint{FileUnitsToEngine(r.firstLon), FileUnitsToEngine(r.firstLat)});
    EXPECT_GE(NewPixels(before, after, blue, start.x, start.y, 2), 20) << "a filled dot at the start";
    int along = 0;
    // Eleven samples, from -50 to +50 in steps of 10. Each counts once if its 5 by 5 box holds any
    // new blue, so a line drawn a pixel or two off still passes.
    for (int x = cx - 50; x <= cx + 50; x += 10)
        along += NewPixels(before, after, blue, x, start.y, 2) > 0 ? 1 : 0;
    EXPECT_EQ(along, 11) << "the line from start to end";
    // A circle through the end would cross the vertical through the start 160 pixels away.
    EXPECT_EQ(NewPixels(before, after, blue, start.x, start.y - 160, 4), 0) << "no circle";
    EXPECT_EQ(NewPixels(before, after, blue, start.x, start.y + 40, 4), 0);
}

TEST_F(UserObjectShapesTest, ColourIndexesUpToTwentyAreHatchedAboveOutlined)
{
    // Types 22 and 25 are expected as outlines in colours 2 and 5, that is, less 20. Type 105 is
    // above twenty yet expected hatched, in colour 5.
    const struct {
        int kind, type;
        bool hatched;
        int colour;
    } cases[] = {
        {kObjRectangle, 2, true, 2}, {kObjRectangle, 22, false, 2}, {kObjCircle, 3, true, 3},
        {kObjCircle, 25, false, 5},  {kObjRectangle, 105, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type);
        // Taken anew for each case, because pixels that already had the colour are not counted.
        const QImage before = Redrawn();
        // A rectangle from corner to corner, a circle round its first point through its second.
        const TPoint a = c.kind == kObjRectangle ? TPoint{cx - 60, cy - 60} : TPoint{cx, cy};
        const TPoint b{cx + 60, cy + 60};
        const UserObjectRecord r = Store(c.kind, c.type, GeoAt(a), GeoAt(b));
        const QImage after = Redrawn();
        Save(after, c.hatched ? "user_object_hatched.png" : "user_object_outlined.png");
        const TColor colour = UiColours.UserColours[c.colour];
        // Inside: a box clear of the start mark and the outline.
        const int inside = NewPixels(before, after, colour, cx + 20, cy - 20, 10);
        if (c.hatched) {
            // In whole numbers the limits are 22 and 220, so 23 to 219 of the 441 pixels must have
            // the colour.
            EXPECT_GT(inside, 441 / 20) << "hatching inside";
            EXPECT_LT(inside, 441 / 2) << "a hatch, not a solid fill";
        } else {
            EXPECT_EQ(inside, 0) << "empty inside";
        }
        // The circle passes through a point 60 right and 60 below its centre, so its radius is 60
        // times the root of 2, about 85 pixels, and its lowest point lies there.
        const TPoint edge = c.kind == kObjRectangle ? TPoint{cx, cy + 60} : TPoint{cx, cy + 85};
        EXPECT_GT(NewPixels(before, after, colour, edge.x, edge.y, 3), 0) << "the outline";
        DbObj.DeleteUserObject(c.kind, r.id);
    }
}

// Colour index 1 marks an object for editing: a circle gets the boxed "i" at its centre.
TEST_F(UserObjectShapesTest, AnObjectOfColourOneShowsItsEditMark)
{
    // Type 3 is the comparison: the same circle without the mark, which shows that the edge found
    // for type 1 is not just hatching.
    for (const int type : {3, 1}) {
        SCOPED_TRACE(type);
        const QImage before = Redrawn();
        const UserObjectRecord r = Store(kObjCircle, type, GeoAt({cx, cy}), GeoAt({cx + 60, cy + 60}));
        const QImage after = Redrawn();
        Save(after, "user_object_edit_mark.png");
        int edge = 0; // the box's left side, 9 pixels left of the centre
        for (int y = cy - 8; y <= cy + 8; ++y)
            edge += NewPixels(before, after, UiColours.UserColours[type], cx - 9, y, 0);
        // Of the 17 rows tested, at least 15 must be coloured with the mark; without it up to 5
        // are tolerated, as hatch lines may cross the column.
        if (type == 1)
            EXPECT_GT(edge, 14);
        else
            EXPECT_LT(edge, 6);
        DbObj.DeleteUserObject(kObjCircle, r.id);
    }
}

TEST_F(UserObjectShapesTest, ARectangleTurnsWithTheChart)
{
    // Head up on a heading of 30 degrees: the meridians lean on the screen.
    OwnShipState.heading = 30.0f;
    // Read before the mode changes, so that the wait below can tell a newly published chart from
    // the one already there.
    const int published = g_map->PublishedCount();
    QComboBox* box = Form1->DispMode->isVisible() ? Form1->DispMode : Form1->DispMode2;
    // Home and then Down reach index 1 whatever was selected before. The check that follows reads
    // DispMode even when the keys went to DispMode2, so it also relies on the two boxes keeping in
    // step.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(Form1->DispMode->currentIndex(), 1);
    ASSERT_TRUE(TickUntil([published] { return g_map->PublishedCount() > published && ChartSettled(); }));
    ASSERT_NEAR(ChartRedraw.ChartRotation, 30.0, 1e-6);

    // Taken after the turn, so that the two pictures differ by the rectangle and not by the
    // rotation.
    const QImage before = Redrawn();
    const GeoPoint from = GeoAt({cx - 70, cy - 70}), to = GeoAt({cx + 70, cy + 70});
    Store(kObjRectangle, 22, from, to);
    const QImage after = Redrawn();
    Save(after, "user_object_turned_rectangle.png");
    const TColor blue = UiColours.UserColours[2];

    const TPoint a = ScreenAt(from), b = ScreenAt(to);
    // The other two corners swap latitude and longitude, as the sides follow parallels and
    // meridians. With a diagonal of 140 by 140 pixels and a turn of 30 degrees, the sides are
    // about 51 and 191 pixels long, not 140 each.
    const TPoint c1 = ScreenAt(GeoPoint{to.lon, from.lat}), c3 = ScreenAt(GeoPoint{from.lon, to.lat});
    for (const TPoint& corner : {c1, c3})
        EXPECT_GT(NewPixels(before, after, blue, corner.x, corner.y, 3), 0)
            << "corner on the turned parallel at " << corner.x << "," << corner.y;
    // Goes round the outline in order, a, c1, b, c3 and back, and looks for the colour at the
    // middle of each side.
    for (const auto& [p, q] : {std::pair{a, c1}, std::pair{c1, b}, std::pair{b, c3}, std::pair{c3, a}})
        EXPECT_GT(NewPixels(before, after, blue, (p.x + q.x) / 2, (p.y + q.y) / 2, 2), 0) << "side";
    // The screen-aligned corners lie off the turned sides.
    EXPECT_EQ(NewPixels(before, after, blue, b.x, a.y, 3), 0);
    EXPECT_EQ(NewPixels(before, after, blue, a.x, b.y, 3), 0);
}

} // namespace
