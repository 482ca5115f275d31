// The mariner's objects drawn kind by kind into a picture, picked and deleted with the cursor, repaired.
#include "userdb/tests/UserDbFixture.h"

#include "common/NavGeometry.h"
#include "overlays/UserObjectPasses.h"
#include "platform/geodesy/cmgbase.h"
#include "state/DrawingColours.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/StartupSteps.h"
#include "state/UiColours.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// One pixel stands for 0.1 NM, so the tests read lengths straight off pixel distances: 60 pixels
// are 6 NM, 100 pixels are 10 NM. Changing the scale would break the expected lengths in the
// repair tests.
constexpr double kCentreLon = 10.0;
constexpr double kCentreLat = 54.0;
constexpr double kViewPixelsPerNm = 10.0;
constexpr int kWidth = 400;
constexpr int kHeight = 300;

std::int32_t FileDeg(double degrees)
{
    return DegreesToFileUnits(degrees);
}

// A local projection: kViewPixelsPerNm pixels per minute of latitude around the centre.
OverlayContext TestView()
{
    OverlayContext v;
    v.chartRect = {0, 0, kWidth, kHeight};
    v.pixelsPerNm = kViewPixelsPerNm;
    v.scaleStepIndex = 6;
    // The cosine is taken once, at the centre latitude, which keeps the projection linear and
    // makes an east-west pixel worth about 0.1 NM as well. The lambdas copy it, because they
    // outlive this function.
    const double cosLat = std::cos(kCentreLat * M_PI / 180);
    // Latitude grows upwards and pixel rows grow downwards, hence the minus: 54.1 degrees north
    // gives 150 - 0.1 * 600 = row 90. The result is rounded to the nearest pixel, so a small loss
    // in the stored units does not shift a point.
    v.geoToPoint = [=](const GeoPoint& g) {
        const double x = kWidth / 2.0 + (nrm2deg(g.lon) - kCentreLon) * 60 * kViewPixelsPerNm * cosLat;
        const double y = kHeight / 2.0 - (nrm2deg(g.lat) - kCentreLat) * 60 * kViewPixelsPerNm;
        return TPoint{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    };
    // The exact inverse of geoToPoint, without rounding, so a pixel turned into a position and
    // projected again lands on the same pixel.
    v.pointToGeo = [=](const TPoint& p) {
        const double lon = kCentreLon + (p.x - kWidth / 2.0) / (60 * kViewPixelsPerNm * cosLat);
        const double lat = kCentreLat - (p.y - kHeight / 2.0) / (60 * kViewPixelsPerNm);
        return GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    };
    return v;
}

// The geographic position of a pixel of the test view, in degrees.
struct PixelDegrees {
    double lon, lat;
};
// Asks the test view itself for the position, so that stored objects and the drawing share one
// projection. Pixel (260, 150) gives latitude 54 and longitude 10 + 60 / (600 * 0.588), about
// 10.17.
PixelDegrees AtPixel(int x, int y)
{
    const GeoPoint g = TestView().Geo({x, y});
    return {nrm2deg(g.lon), nrm2deg(g.lat)};
}

QRgb ObjectRgb(TColor c)
{
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

// Counts exact matches in a square of 2d + 1 pixels a side, 49 pixels for d = 3. Blended edge
// pixels do not count. The part of the square outside the image adds nothing, and the mask leaves
// the alpha byte out of the comparison.
int CountNearColour(const QImage& image, int x, int y, int d, TColor c)
{
    int n = 0;
    for (int yy = y - d; yy <= y + d; ++yy)
        for (int xx = x - d; xx <= x + d; ++xx)
            n += image.rect().contains(xx, yy) &&
                 (image.pixel(xx, yy) & 0xFFFFFF) == (ObjectRgb(c) & 0xFFFFFF);
    return n;
}

// Gives each test an open database and known global drawing state. Tests write records with Store,
// run a drawing, pick or delete, then look at the picture or read the records back.
class UserObjectDrawingTest : public UserDbFixture {
protected:
    void SetUp() override
    {
        UserDbFixture::SetUp();
        Open();
        // The colours, settings, route and view are globals that outlast a test, so they are set
        // afresh here; otherwise a track button or filter changed by one test would alter the
        // next.
        DrawingColours = {};
        DrawingColours.PSTRK = RgbColour(20, 20, 160);
        DrawingColours.PLRTE = RgbColour(220, 120, 0);
        DrawingColours.NINFO = RgbColour(100, 60, 0);
        DrawingColours.DNGHL = RgbColour(250, 0, 100);
        // The formula changes all three channels from slot to slot, for example (10, 195, 33) for
        // slot 1, so an object drawn from a wrong slot is not mistaken for the right one. The
        // slots the colour test compares are then set to plain values.
        for (int i = 0; i < kUserColourCount; ++i)
            UiColours.UserColours[i] = RgbColour(10 * i, 200 - 5 * i, 30 + 3 * i);
        UiColours.UserColours[2] = RgbColour(0, 160, 0);
        UiColours.UserColours[3] = RgbColour(0, 120, 200);
        UiColours.UserColours[5] = RgbColour(200, 0, 200);
        UiColours.UserColours[6] = RgbColour(90, 40, 10);
        UiColours.UserColours[7] = RgbColour(160, 160, 0);
        UserDrawing.UserDrawSettings = UserObjectDrawSettings{};
        UserDrawing.UserObjectFilter = UserObjectFilterState{};
        ClearRoute(PrimaryRoute);
        CurrentRoute = &PrimaryRoute;
        StartupSteps.ScaleStepIndex = 6;
        // The second value is the chart scale. It has to be non-zero for objects to appear, as
        // NoChartDrawsNothing shows.
        SetUserObjectView({TestView(), 50000.0});
    }

    // An object with points at the given pixels of the test view.
    void Store(std::uint16_t kind, std::int32_t id, std::uint16_t type, std::vector<TPoint> pixels,
               const char* name = "", bool area = false, std::uint16_t count = 0)
    {
        // The object record carries its first and last position itself. For a circle these are the
        // centre and a point on the radius, for a rectangle two opposite corners.
        const PixelDegrees first = AtPixel(pixels.front().x, pixels.front().y);
        const PixelDegrees last = AtPixel(pixels.back().x, pixels.back().y);
        UserObjectRecord r = Object(kind, id, FileDeg(first.lat), FileDeg(first.lon), name);
        r.lastLat = FileDeg(last.lat);
        r.lastLon = FileDeg(last.lon);
        r.type = type;
        r.count = count;
        ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        // Kinds from kObjSymbol upwards are complete with the object record. The kinds below it,
        // such as lines, also need point records, so this test relies on the numeric order of the
        // kinds.
        if (kind >= kObjSymbol)
            return;
        // Points are numbered from 1 in the order given. The count in the object record is not
        // derived from them: it stays 0 unless passed in, which leaves the drawing something to
        // repair.
        std::uint16_t n = 0;
        for (const TPoint& px : pixels) {
            const PixelDegrees d = AtPixel(px.x, px.y);
            ObjectPointRecord p = Point(id, ++n, FileDeg(d.lat), FileDeg(d.lon));
            // An area is told from a line by the mark on its points, not by a field of the object
            // record.
            p.areaMark = area ? kAreaPointMark : 0;
            ASSERT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
    }

    // A drawing is not read-only: the passes also correct counts and lengths and delete degenerate
    // objects in the database. Several tests call this for that effect and ignore the picture.
    QImage Draw()
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so without the fill a leftover value could match an
        // object colour.
        image.fill(Qt::white);
        QPainter p(&image);
        DrawUserObjectPasses(p);
        return image;
    }

    // Keeps the picture for inspection by eye. The result of saving is not checked, so a failed
    // write does not fail the test.
    static void Save(const QImage& image, const char* name)
    {
        image.save(QDir(testsupport::TestOutputDir()).filePath(QString("userdb_") + name + ".png"));
    }

    static bool Exists(int kind, std::int32_t id)
    {
        UserObjectRecord r{};
        return DbObj.ReadObject(kind, id, &r);
    }
};

TEST_F(UserObjectDrawingTest, EachKindIsDrawnInItsColour)
{
    Store(kObjTrack, 1001, 1, {{20, 40}, {80, 40}, {140, 40}}, "day track");
    Store(kObjRoute, 1, 2, {{20, 100}, {100, 100}, {180, 140}}, "harbour route");
    Store(kObjLine, 10001, 2, {{220, 40}, {300, 40}, {380, 60}}, "line");
    // The ring is closed by repeating its first pixel as the fifth point. Stored as type 13 with
    // area marks, it is expected in the colour of slot 3, for the outline and the hatching alike.
    Store(kObjLine, 10002, 13, {{220, 120}, {300, 120}, {300, 180}, {220, 180}, {220, 120}}, "", true);
    Store(kObjSymbol, 20001, 5, {{60, 220}}, "", false, 52);
    // The centre is (160, 230) and the radius 30 pixels, so the sample at (190, 230) lies on the
    // circumference.
    Store(kObjCircle, 20002, 6, {{160, 230}, {190, 230}});
    Store(kObjRectangle, 20003, 7, {{250, 210}, {330, 270}});

    const QImage image = Draw();
    Save(image, "objects_by_kind");

    const UserObjectColourSet c = CurrentUserObjectColours();
    // The sample points lie between stored points where possible, so a hit proves that the leg was
    // drawn and not just a vertex. The hatching sample at (260, 150) is 30 pixels from the nearest
    // side, too far for the outline to be counted.
    struct Case {
        const char* what;
        int x, y;
        TColor colour;
    } cases[] = {
        {"track between its points", 110, 40, c.track},
        {"route leg", 60, 100, c.route},
        {"line", 260, 40, c.byType[2]},
        {"area outline", 260, 120, c.byType[3]},
        {"area hatching inside", 260, 150, c.byType[3]},
        {"symbol", 60, 220, c.byType[5]},
        {"circle at its radius", 190, 230, c.byType[6]},
        {"rectangle side", 290, 210, c.byType[7]},
    };
    // Three pixels either way allow for pen width, rounding and gaps in a line pattern; one
    // matching pixel is enough.
    for (const Case& k : cases)
        EXPECT_GT(CountNearColour(image, k.x, k.y, 3, k.colour), 0) << k.what;
    // Nothing drawn where there is no object.
    EXPECT_EQ(CountNearColour(image, 200, 280, 8, c.track), 0);

    // The track button up hides tracks.
    UserDrawing.UserDrawSettings.trackButton = false;
    // Draw starts from a new white image, so track pixels of the first picture cannot be counted
    // here.
    EXPECT_EQ(CountNearColour(Draw(), 110, 40, 3, c.track), 0);
}

TEST_F(UserObjectDrawingTest, NoChartDrawsNothing)
{
    Store(kObjLine, 10001, 2, {{220, 40}, {300, 40}});
    // A scale of 0 stands for no chart. The view is otherwise unchanged, and the sample is the
    // middle of the line, where the first test finds the colour.
    SetUserObjectView({TestView(), 0.0});
    QImage image = Draw();
    EXPECT_EQ(CountNearColour(image, 260, 40, 3, CurrentUserObjectColours().byType[2]), 0);
}

TEST_F(UserObjectDrawingTest, PickingWithinTenPixelsOnBothAxes)
{
    Store(kObjSymbol, 20001, 5, {{100, 100}}, "", false, 52);
    Store(kObjLine, 10001, 2, {{200, 200}, {300, 200}, {300, 260}});
    // The reach is a square, not a circle: (110, 110) is about 14 pixels from the symbol but 10 on
    // each axis, so it is picked, while (111, 100) is not. The point index counts from 0 and, on a
    // leg, names the point where the leg starts.
    struct Case {
        TPoint cursor;
        int kind;
        std::int32_t id;
        int pointIndex;
    } cases[] = {
        {{110, 110}, kObjSymbol, 20001, 0},
        {{90, 90}, kObjSymbol, 20001, 0},
        {{111, 100}, 0, 0, -1},
        {{100, 89}, 0, 0, -1},
        {{310, 190}, kObjLine, 10001, 1}, // at the second vertex
        {{250, 207}, kObjLine, 10001, 0}, // on the first leg
        {{306, 240}, kObjLine, 10001, 1}, // on the second leg
        {{250, 211}, 0, 0, -1},           // 11 pixels off the leg
        {{150, 200}, 0, 0, -1},           // before the leg's start
    };
    for (const Case& k : cases) {
        // Emptied for each case, so that the id of an earlier hit cannot pass for the result of
        // this one.
        DbObj.PickedObjectRecord = UserObjectRecord{};
        EXPECT_EQ(PickUserObjectAt(k.cursor), k.kind) << k.cursor.x << "," << k.cursor.y;
        EXPECT_EQ(UserDrawing.UserPick.objectPicked, k.kind != 0);
        if (k.kind == 0)
            continue;
        EXPECT_EQ(DbObj.PickedObjectRecord.id, k.id);
        EXPECT_EQ(UserDrawing.UserPick.pickedPointIndex, k.pointIndex);
    }
}

TEST_F(UserObjectDrawingTest, DeletingByClickRemovesOnlyTheObjectUnderTheCursor)
{
    Store(kObjSymbol, 20001, 5, {{100, 100}}, "", false, 52);
    Store(kObjLine, 10001, 2, {{200, 200}, {300, 200}});
    // A waypoint mark of a route that is not in the buffer.
    Store(kObjWaypointMark, 20002, 3, {{40, 40}, {50, 50}});
    UserObjectRecord mark{};
    ASSERT_TRUE(DbObj.ReadObject(kObjWaypointMark, 20002, &mark));
    // For a waypoint mark the time field holds the id of its route. Here it is 77 while the route
    // in the buffer is 5, and that mismatch is what protects the mark from deletion.
    mark.time = 77;
    ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &mark), kIsamOk);
    PrimaryRoute.id = 5;

    // The cursor is exactly on the mark, so the 0 comes from the route rule and not from the
    // distance.
    EXPECT_EQ(DeleteUserObjectAt({50, 50}), 0);
    EXPECT_TRUE(Exists(kObjWaypointMark, 20002));
    EXPECT_EQ(DeleteUserObjectAt({160, 160}), 0);
    // Off by 4 and 3 pixels, within the reach of ten; the line below is hit 5 pixels off its leg.
    EXPECT_EQ(DeleteUserObjectAt({104, 97}), kObjSymbol);
    EXPECT_FALSE(Exists(kObjSymbol, 20001));
    EXPECT_EQ(DeleteUserObjectAt({250, 205}), kObjLine);
    EXPECT_FALSE(Exists(kObjLine, 10001));
    // Deleting the line must take its point records along, or they would stay behind without an
    // owner.
    EXPECT_TRUE(PointNumbers(10001).empty());
}

TEST_F(UserObjectDrawingTest, PlainRedrawRepairsCountsAndDropsDegenerateLines)
{
    Store(kObjLine, 10001, 2, {{200, 200}, {300, 200}, {300, 260}}); // count and length 0 when stored
    Store(kObjLine, 10002, 2, {{100, 100}});                         // one point
    Store(kObjLine, 10003, 2, {{50, 50}, {50, 50}});                 // no length
    Draw();
    UserObjectRecord r{};
    ASSERT_TRUE(DbObj.ReadObject(kObjLine, 10001, &r));
    EXPECT_EQ(r.count, 3);
    // Lengths are stored in tenths of a mile: 100 and 60 pixels make 10 + 6 NM, stored as about
    // 160.
    EXPECT_NEAR(r.length / 10.0, 16.0, 0.2); // 10 NM and 6 NM
    EXPECT_FALSE(Exists(kObjLine, 10002));
    EXPECT_FALSE(Exists(kObjLine, 10003));

    // A point added to the repaired line: the count no longer matches and is repaired, the line stays.
    const PixelDegrees d = AtPixel(200, 260);
    // Written straight to the point file, so the object record still says 3 points. The new point
    // is 100 pixels from the third one, which adds 10 NM to the 16.
    ObjectPointRecord extra = Point(10001, 4, FileDeg(d.lat), FileDeg(d.lon));
    ASSERT_EQ(UserIsam.AddRecord(kPointFile, &extra), kIsamOk);
    Draw();
    ASSERT_TRUE(DbObj.ReadObject(kObjLine, 10001, &r));
    EXPECT_EQ(r.count, 4);
    EXPECT_NEAR(r.length / 10.0, 26.0, 0.2);
}

TEST_F(UserObjectDrawingTest, ATrackJumpOfMoreThanTenMilesIsLeftOutOfItsLength)
{
    // 6 NM, then a jump of 15 NM, then 3 NM; stored with a length and count that do not match.
    Store(kObjTrack, 1001, 1, {{20, 100}, {80, 100}, {230, 100}, {260, 100}});
    UserObjectRecord r{};
    ASSERT_TRUE(DbObj.ReadObject(kObjTrack, 1001, &r));
    // A count of 3 against four stored points triggers the repair. The 240 is the full 6 + 15 + 3
    // = 24 NM, so the test fails if the jump is still included; without it 6 + 3 = 9 NM remain.
    r.count = 3;
    r.length = 240;
    r.time -= 200 * 86400; // old enough to be deleted if the repair found no length
    ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &r), kIsamOk);
    Draw();
    ASSERT_TRUE(DbObj.ReadObject(kObjTrack, 1001, &r));
    EXPECT_EQ(r.count, 4);
    EXPECT_NEAR(r.length / 10.0, 9.0, 0.2);
}

TEST_F(UserObjectDrawingTest, AOnePointTrackStaysOnlyWhenRecentAndLongerThanATenthOfAMile)
{
    struct Case {
        std::int32_t id;
        std::uint32_t age; // seconds
        // In tenths of a mile, as stored: 5 is 0.5 NM, and 1 is exactly the limit, which is not
        // enough to keep the track.
        std::uint16_t length;
        bool kept;
    } cases[] = {
        {1001, 3600, 5, true},         // a day's track of 0.5 NM
        {1002, 3600, 1, false},        // 0.1 NM is not above 0.1
        {1003, 100 * 86400, 5, false}, // older than 93 days
        {1004, 3600, 0, false},        // no stored length
    };
    int y = 20;
    for (const Case& c : cases) {
        Store(kObjTrack, c.id, 1, {{100, y}});
        UserObjectRecord r{};
        ASSERT_TRUE(DbObj.ReadObject(kObjTrack, c.id, &r));
        // The age is measured from the program's own tick clock, so the outcome does not depend on
        // the time of day the test runs.
        r.time = tickClock.TickTime - c.age;
        r.length = c.length;
        r.count = 0; // not yet filled in by a drawing
        ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &r), kIsamOk);
        y += 40;
    }
    // One drawing judges all four tracks, so deleting one must not end the pass before the others
    // are reached.
    Draw();
    for (const Case& c : cases)
        EXPECT_EQ(Exists(kObjTrack, c.id), c.kept) << c.id;
}

TEST_F(UserObjectDrawingTest, ALongRouteStoresWholeMilesAndType30)
{
    UserObjectRecord r = Object(kObjRoute, 7, 0, 0, "ocean");
    r.type = 2;
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
    // 7000 NM along the equator.
    ObjectPointRecord a = Point(7, 1, 0, 0);
    // In tenths, 7000 NM would be 70000, more than the 65535 a 16-bit number holds. Such a route
    // is stored in whole miles instead, and type 30 tells the two units apart. The end point lies
    // far outside the test view, so the repair does not depend on visibility.
    ObjectPointRecord b = Point(7, 2, 0, FileDeg(7000.0 / 60.0));
    ASSERT_EQ(UserIsam.AddRecord(kPointFile, &a), kIsamOk);
    ASSERT_EQ(UserIsam.AddRecord(kPointFile, &b), kIsamOk);
    Draw();
    double distance = 0.0, bearing = 0.0;
    // The expected length is computed from the longitude as stored, after its rounding to file
    // units, so both sides start from the same number.
    RhumbBearingDistance(distance, bearing, GeoPoint{0, 0}, GeoPoint{FileUnitsToEngine(b.lon), 0});
    ASSERT_GT(distance, 6500.0);
    ASSERT_TRUE(DbObj.ReadObject(kObjRoute, 7, &r));
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.length, static_cast<int>(distance));
    EXPECT_EQ(r.type, 30);
}

// While routes are replicated, a route the drawing repairs goes to the peer station at the next ten-second
// tick, and one whose waypoint mark is deleted within the hour; both are marked replicated (type 27).
TEST_F(UserObjectDrawingTest, RepairedRoutesAndDeletedMarksAreReplicated)
{
    for (const bool replicated : {false, true}) {
        SCOPED_TRACE(replicated);
        ServiceMarkers.RouteReplicationActive = replicated;
        DbObj.ReplicationCountdown = 0;
        // Each pass has its own route and mark, 30 pixels lower the second time (y is 110, then
        // 140), so the cursor cannot reach the mark's counterpart from the first pass.
        const std::int32_t id = replicated ? 8 : 7;
        const int y = 30 * id - 100;
        Store(kObjRoute, id, 2, {{100, y}, {200, y + 20}});
        Draw();
        UserObjectRecord r{};
        ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &r));
        EXPECT_EQ(r.count, 2);
        EXPECT_EQ(r.type, replicated ? 27 : 2);
        EXPECT_EQ(DbObj.ReplicationCountdown, replicated ? 6 : 0);

        // Type and countdown are set back after the repair, so that a 27 or 3600 seen later can
        // come only from deleting the mark.
        r.type = 2;
        ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &r), kIsamOk);
        DbObj.ReplicationCountdown = 0;
        Store(kObjWaypointMark, 20000 + id, 0, {{40, y}, {50, y + 10}});
        UserObjectRecord mark{};
        ASSERT_TRUE(DbObj.ReadObject(kObjWaypointMark, 20000 + id, &mark));
        // Mark and route buffer now carry the same id, which is the condition for the mark to be
        // deleted by a click.
        mark.time = static_cast<std::uint32_t>(id);
        ASSERT_EQ(UserIsam.ReWriteRecord(kObjectFile, &mark), kIsamOk);
        PrimaryRoute.id = static_cast<std::uint32_t>(id);
        EXPECT_EQ(DeleteUserObjectAt({50, y + 10}), kObjWaypointMark);
        ASSERT_TRUE(DbObj.ReadObject(kObjRoute, id, &r));
        EXPECT_EQ(r.type, replicated ? 27 : 2);
        EXPECT_EQ(DbObj.ReplicationCountdown, replicated ? 3600 : 0);
        PrimaryRoute.id = 0;
    }
    // SetUp above does not touch these two globals, so they are put back here for the tests that
    // follow.
    ServiceMarkers.RouteReplicationActive = false;
    DbObj.ReplicationCountdown = 0;
}

// Time labels on the points of a recent track that is not selected only while the past-track window is
// closed.
TEST_F(UserObjectDrawingTest, TrackTimeLabelsOnlyWithThePastTrackWindowClosed)
{
    Store(kObjTrack, 3, 0, {{60, 150}, {200, 150}, {340, 150}});
    UserDrawing.UserObjectFilter.ShowTrackTime = true;
    UserDrawing.UserDrawSettings.trackHistoryDays = 30;
    // Three whole pictures are compared, with one setting changed between them. The first has the
    // window closed and times on, the second the window open, and the third serves as the
    // reference with times off.
    const QImage without = Draw();
    UserDrawing.UserDrawSettings.trackDialogShown = true;
    const QImage windowOpen = Draw();
    UserDrawing.UserDrawSettings.trackDialogShown = false;
    UserDrawing.UserObjectFilter.ShowTrackTime = false;
    const QImage noTimes = Draw();
    EXPECT_NE(without, noTimes) << "labels drawn with the window closed";
    EXPECT_EQ(windowOpen, noTimes);
}

TEST_F(UserObjectDrawingTest, ChoosingARouteAndSelectingATrack)
{
    Store(kObjRoute, 3, 2, {{20, 100}, {100, 100}}, "");
    EXPECT_TRUE(ChooseRouteAt({60, 104}));
    EXPECT_EQ(PrimaryRoute.id, 3u);
    // A route without a name is shown by its id.
    EXPECT_STREQ(PrimaryRoute.name, "id: 3");
    EXPECT_TRUE(UserDrawing.UserPick.legPicked);
    // The leg runs due east, from x = 20 to x = 100 on one row, so its course is 90 degrees and
    // the reverse 270.
    EXPECT_NEAR(UserDrawing.UserPick.legReverseCourse, 270.0, 0.5);

    Store(kObjTrack, 1005, 1, {{20, 40}, {80, 40}}, "old track");
    DbObj.SelectTrack(1005); // a selected track is always considered
    // With the selection emptied again, the selection checked at the end can come only from the
    // DrawObjects call.
    DbObj.ClearSelectedTracks();
    UserDrawing.UserPick = UserObjectPickState{};
    // Five pixels below the last track point. The pick state is replaced first, because
    // ChooseRouteAt has left its own hit in it.
    UserDrawing.UserPick.cursor = {80, 45};
    // There is no painter here: in this mode the pass tests the objects against the stored cursor
    // and selects the track it hits.
    DbObj.DrawObjects(nullptr, 201);
    EXPECT_TRUE(UserDrawing.UserPick.objectPicked);
    EXPECT_TRUE(DbObj.IsTrackSelected(1005));
}

} // namespace
