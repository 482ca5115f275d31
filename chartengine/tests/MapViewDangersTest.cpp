// Danger objects of a real cell highlighted on the chart picture, in the look-ahead zone and in a route-check
// zone, and gone again once the results are cleared; the danger categories and the list hand-over.
#include "ViewHarness.h"

#include "ChartDatabases.h"

#include "chartengine/AntiGroundingData.h"
#include "chartengine/DatasetFields.h"
#include "chartengine/IntersectObject.h"
#include "chartengine/MapViewDangers.h"
#include "chartengine/ZoneDangerObjects.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/GeoPolygon.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Compares chart pictures taken before, during and after danger objects are present, and checks
// the category and hand-over functions behind them. The fixture picks a point object and all depth
// areas from a real cell, and FillZone puts references to them into a small square zone.
// Look-ahead dangers go into the shared zone under its lock and show at the next Paint, while
// route dangers go into the view's route results and need a redraw first. Pixel counts in small
// rectangles then tell where something was drawn. The last tests need no cell and work on a bare
// view or on class codes alone.
constexpr std::int32_t kDepthArea = 42;

// A square check zone of `halfDeg` degrees around a position, closed.
void MakeZone(ZoneDangerObjects* zone, const GeoPoint& centre, double halfDeg)
{
    // With 0.01 degrees the square is 0.02 degrees wide and high.
    const std::int32_t d = deg2nrm(halfDeg);
    // The fifth corner repeats the first to close the ring.
    const GeoPoint corners[5] = {{centre.lon - d, centre.lat - d},
                                 {centre.lon + d, centre.lat - d},
                                 {centre.lon + d, centre.lat + d},
                                 {centre.lon - d, centre.lat + d},
                                 {centre.lon - d, centre.lat - d}};
    // The shared zone may still hold an earlier area, and new points would be appended to it.
    TGeoPolygone__clear(&zone->checkArea);
    for (const GeoPoint& p : corners)
        TGeoPolygone__add_GeoPoint(&zone->checkArea, &p);
    // The cover rectangle is derived from the points, so it has to come after the last one.
    TGeoPolygone__calcCover_GeoRect(&zone->checkArea, &zone->coverRect);
    zone->safetyContour = 10.0;
    // Degrees to minutes: 0.01 gives 0.6.
    zone->halfWidth = halfDeg * 60;
}

// Counts differing pixels within a rectangle, clipped to the first picture, so the second must be
// at least as large. QRect's right and bottom are inclusive. A rectangle wholly off the picture
// counts 0, which a test for no difference would accept.
int DifferingPixels(const QImage& a, const QImage& b, const QRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(a.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(a.width() - 1, r.right()); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

class MapViewDangers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the shared cell the test is skipped, not failed. TearDown still runs then, so it
        // must not rely on the members filled below.
        const QString base = testsupport::SharedDataFile("enc/US4MD81M/US4MD81M.000");
        if (base.isEmpty())
            GTEST_SKIP() << "shared data absent";
        db = std::make_unique<chartdb::TestDatabase>("NOAA", QStringList{QFileInfo(base).absolutePath()});
        ASSERT_NE(db->Get(), nullptr);
        RefPtr<IGeoDataSetIterator> it;
        ASSERT_EQ(db->Get()->EnumDataSets(it.Put()), S_OK);
        GUID key;
        // The first dataset is enough, since the database is built from this one folder.
        ASSERT_EQ(it->Next(1, &key, nullptr), S_OK);
        ASSERT_EQ(db->Get()->OpenDataSet(key, dataset.Put()), S_OK);
        // A point object of the cell (category "any other class", bit 16) and the depth areas (bit 17).
        RefPtr<IGeoObjectIterator> objects;
        ASSERT_EQ(dataset->GetObjectIterator(0, 0, objects.Put()), S_OK);
        IGeoObject* object = nullptr;
        ULONG fetched = 0;
        while (objects->Next(1, &object, &fetched) == S_OK && fetched == 1) {
            // Takes over the reference that Next handed out, so it is released at the end of each
            // round unless kept below.
            RefPtr<IGeoObject> o = RefPtr<IGeoObject>::Attach(object);
            std::int32_t kind = 0, classCode = 0;
            o->GetGeometryType(&kind);
            o->GetClassCode(&classCode);
            // Keeps the first point object that falls under bit 16 and has a readable position.
            // The position is read last in the condition, so later objects do not overwrite it
            // once a point is held.
            if (!point && kind == 1 && classCode < 300 && IsDangerCategoryShown(o.Get(), 0x10000, 0) == 1 &&
                GetObjectPoint(o.Get(), &pointPosition))
                point = o;
            if (classCode == kDepthArea && kind == 3)
                depthAreas.push_back(o);
        }
        // The tests need both kinds of object; without them the pixel checks would have nothing to
        // find.
        ASSERT_TRUE(point);
        ASSERT_FALSE(depthAreas.empty());
    }
    // The shared zone is left as a new program has it: no objects and no area (clearing it keeps the area).
    void TearDown() override
    {
        ClearSharedDangerZone();
        // The shared zone is global to the process, so its area is cleared under the same lock the
        // tests fill it with.
        ScopedLock lock(danger_cs);
        MapAGNDData.sharedZone.checkArea.points.clear();
    }

    // An object is named by its database and its id together. The RefPtr keeps the database alive
    // as long as the reference exists.
    goGUID Reference(IGeoObject* object)
    {
        goGUID g;
        g.database = RefPtr<IGeoDatabase>(db->Get());
        object->GetGuid(&g.objectId);
        return g;
    }
    // The caller must hold the zone's lock if others can already see the zone. Only the area is
    // replaced; the object lists grow, so a second call on the same zone would list the objects
    // twice.
    void FillZone(ZoneDangerObjects* zone)
    {
        MakeZone(zone, pointPosition, 0.01);
        zone->dangerClassObjects.push_back(Reference(point.Get()));
        for (const RefPtr<IGeoObject>& area : depthAreas)
            zone->contourObjects.push_back(Reference(area.Get()));
    }

    // Centres the view on pointPosition, so a test that wants another centre has to change that
    // member before calling this.
    void Open(viewtest::ViewHarness& h)
    {
        ASSERT_TRUE(h.InitAndAttach());
        TMapViewInitialValues v;
        v.centreLon = pointPosition.lon;
        v.centreLat = pointPosition.lat;
        v.scale = 20000;
        h.Bind(db->Get(), v);
        ASSERT_TRUE(h.WaitForPictures(1));
        h.WaitUntilIdle();
    }
    // Paints the view into a fresh image, with whatever is highlighted at that moment.
    static QImage Picture(viewtest::ViewHarness& h)
    {
        // The dangers are composed only while no drawing runs: the announcements served by the wait may
        // start one more, so wait until the view stays idle.
        for (int i = 0; i < 20 && (h.view.IsDrawing() || h.view.DrawPending() || i == 0); ++i)
            h.WaitUntilIdle();
        QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
        // A fixed ground makes pixels that Paint leaves alone equal in all pictures.
        image.fill(Qt::black);
        QPainter painter(&image);
        EXPECT_EQ(h.view.Paint(&painter), 0);
        return image;
    }
    static void Redraw(viewtest::ViewHarness& h)
    {
        // Counted before the refresh; counted afterwards, a quickly finished picture could already
        // be included and the wait would expect one too many.
        const int before = h.Pictures();
        h.view.Refresh();
        EXPECT_TRUE(h.WaitForPictures(before + 1));
        h.WaitUntilIdle();
    }
    QPoint Screen(viewtest::ViewHarness& h, const GeoPoint& g)
    {
        TPoint p;
        // GeoToPoint takes a pointer to a changeable position, so it gets a copy.
        GeoPoint copy = g;
        EXPECT_TRUE(h.view.GeoToPoint(&copy, &p));
        return {p.x, p.y};
    }

    std::unique_ptr<chartdb::TestDatabase> db;
    RefPtr<IGeoDataSet> dataset;
    RefPtr<IGeoObject> point;
    GeoPoint pointPosition;
    std::vector<RefPtr<IGeoObject>> depthAreas;
};

TEST_F(MapViewDangers, LookAheadDangersAreHighlightedAndGoneWhenCleared)
{
    viewtest::ViewHarness h(800, 600);
    Open(h);
    h.view.SetOwnShip(pointPosition.lon, pointPosition.lat, 0.0, 5.0, 1, 0.0);
    // 0x30000 is bits 16 and 17 together, the categories of the point object and of the depth
    // areas. The route tests pass 0 for the first mask and use only the second.
    h.view.SetDangerHighlight(0x30000, 0x30000);
    h.WaitUntilIdle();
    // Taken with the highlight already switched on, so that the zone's content is the only
    // difference to the next picture.
    const QImage plain = Picture(h);

    {
        ScopedLock lock(danger_cs);
        FillZone(&MapAGNDData.sharedZone);
    }
    // No redraw is asked for: look-ahead dangers are added when the view paints, on top of the
    // finished chart picture.
    const QImage marked = Picture(h);
    EXPECT_TRUE(h.view.AntiGroundingHighlighted());
    ClearSharedDangerZone();
    // Taken before any check, and later compared over the whole picture, so that a single leftover
    // pixel would show.
    const QImage cleared = Picture(h);
    marked.save(QDir(testsupport::TestOutputDir()).filePath("mapview-dangers-lookahead.png"));

    const QPoint at = Screen(h, pointPosition);
    // The marker square around the object and the dotted fill of the depth areas inside the zone.
    EXPECT_GT(DifferingPixels(plain, marked, QRect(at.x() - 40, at.y() - 40, 81, 81)), 50);
    // 0.007 degrees off in both directions is still inside the zone's 0.01 but away from the
    // marker at its centre, so only the area fill can change pixels there.
    const QPoint corner = Screen(h, {pointPosition.lon + deg2nrm(0.007), pointPosition.lat + deg2nrm(0.007)});
    EXPECT_GT(DifferingPixels(plain, marked, QRect(corner.x() - 10, corner.y() - 10, 21, 21)), 0);
    // Nothing outside the zone.
    const QPoint outside = Screen(h, {pointPosition.lon + deg2nrm(0.02), pointPosition.lat});
    // 0.02 degrees east is twice the zone's half width, so the depth areas must have been cut off
    // at its edge.
    EXPECT_EQ(DifferingPixels(plain, marked, QRect(outside.x() - 10, outside.y() - 10, 21, 21)), 0);
    EXPECT_FALSE(h.view.AntiGroundingHighlighted());
    EXPECT_EQ(DifferingPixels(plain, cleared, cleared.rect()), 0);
}

TEST_F(MapViewDangers, CategoryMaskChoosesTheSweeps)
{
    viewtest::ViewHarness h(800, 600);
    Open(h);
    h.view.SetOwnShip(pointPosition.lon, pointPosition.lat, 0.0, 5.0, 1, 0.0);
    h.view.SetDangerHighlight(0x30000, 0x30000);
    h.WaitUntilIdle();
    // One plain picture serves for both masks, as neither the zone nor the view's position changes
    // afterwards.
    const QImage plain = Picture(h);
    {
        ScopedLock lock(danger_cs);
        FillZone(&MapAGNDData.sharedZone);
    }
    const QPoint at = Screen(h, pointPosition);
    const QPoint corner = Screen(h, {pointPosition.lon + deg2nrm(0.007), pointPosition.lat + deg2nrm(0.007)});
    // One rectangle around the point object's marker and one where only the depth-area fill can be
    // seen; together they tell the two lists apart.
    const QRect nearPoint(at.x() - 40, at.y() - 40, 81, 81);
    const QRect inZone(corner.x() - 10, corner.y() - 10, 21, 21);
    // Exactly 0x20000: the grounding hazards only; without bit 17 only the other list.
    h.view.SetDangerHighlight(0x20000, 0x20000);
    h.WaitUntilIdle();
    const QImage hazards = Picture(h);
    h.view.SetDangerHighlight(0x10000, 0x10000);
    h.WaitUntilIdle();
    const QImage others = Picture(h);
    EXPECT_GT(DifferingPixels(plain, hazards, inZone), 0);
    // With bit 16 alone the fill must be absent here, while the marker below must be present.
    // Checking both shows that the mask selects a list and does not just switch everything off.
    EXPECT_EQ(DifferingPixels(plain, others, inZone), 0);
    EXPECT_GT(DifferingPixels(plain, others, nearPoint), 50);
}

TEST_F(MapViewDangers, RouteZoneDangersAreDrawnIntoThePictureAndGoneWhenCleared)
{
    viewtest::ViewHarness h(800, 600);
    Open(h);
    h.view.SetDangerHighlight(0, 0x30000);
    h.WaitUntilIdle();
    // Redrawn here too, so that the plain picture comes about in the same way as the marked one.
    Redraw(h);
    const QImage plain = Picture(h);

    RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
    // Filled before the view can see it, so the lock below is needed only for putting it into the
    // results.
    FillZone(zone.Get());
    {
        ScopedLock lock(*h.view.RouteResultsLock());
        h.view.RouteResults().route1[0][1] = zone;
    }
    // Route dangers are part of the drawn picture itself, so Paint alone would still show the old
    // one.
    Redraw(h);
    const QImage marked = Picture(h);
    marked.save(QDir(testsupport::TestOutputDir()).filePath("mapview-dangers-route.png"));
    const QPoint at = Screen(h, pointPosition);
    EXPECT_GT(DifferingPixels(plain, marked, QRect(at.x() - 40, at.y() - 40, 81, 81)), 50);

    {
        ScopedLock lock(*h.view.RouteResultsLock());
        // Drops the view's references; the test's own pointer still keeps the zone object alive.
        // The old marks stay in the picture until the redraw below.
        h.view.RouteResults().route1.clear();
    }
    Redraw(h);
    EXPECT_EQ(DifferingPixels(plain, Picture(h), plain.rect()), 0);
}

TEST_F(MapViewDangers, FailedLookAheadZoneIsHatched)
{
    viewtest::ViewHarness h(800, 600);
    Open(h);
    h.view.SetOwnShip(pointPosition.lon, pointPosition.lat, 0.0, 5.0, 1, 0.0);
    h.view.SetDangerHighlight(0x30000, 0x30000);
    h.WaitUntilIdle();
    const QImage plain = Picture(h);
    {
        ScopedLock lock(danger_cs);
        // Only an area and the failure flag are set, with no objects, so whatever appears comes
        // from the hatching.
        MakeZone(&MapAGNDData.sharedZone, pointPosition, 0.01);
        MapAGNDData.sharedZone.checkFailed = true;
    }
    const QImage hatched = Picture(h);
    EXPECT_TRUE(h.view.AntiGroundingHighlighted());
    const QPoint corner = Screen(h, {pointPosition.lon + deg2nrm(0.007), pointPosition.lat + deg2nrm(0.007)});
    // More pixels are asked for than with the dotted fill, in the same spot inside the zone.
    EXPECT_GT(DifferingPixels(plain, hatched, QRect(corner.x() - 10, corner.y() - 10, 21, 21)), 20);
    const QPoint outside = Screen(h, {pointPosition.lon + deg2nrm(0.02), pointPosition.lat});
    EXPECT_EQ(DifferingPixels(plain, hatched, QRect(outside.x() - 10, outside.y() - 10, 21, 21)), 0);
}

TEST_F(MapViewDangers, OnlySoundingsNotDeeperThanTheZoneLimitAreMarked)
{
    // Two soundings of one object some 100 m apart with different depths.
    RefPtr<IGeoObjectIterator> objects;
    ASSERT_EQ(dataset->GetObjectIterator(129, 0, objects.Put()), S_OK);
    RefPtr<IGeoObject> sounding;
    std::uint32_t shallow = 0, deep = 0;
    std::vector<GeoSounding> points;
    IGeoObject* object = nullptr;
    ULONG fetched = 0;
    // Stops at the first fitting pair, since the two inner loops also end once `sounding` is set.
    while (!sounding && objects->Next(1, &object, &fetched) == S_OK && fetched == 1) {
        RefPtr<IGeoObject> o = RefPtr<IGeoObject>::Attach(object);
        if (!GetObjectSoundings(o.Get(), &points))
            continue;
        // Both orders of each pair are tried, because the depth condition needs the first point to
        // be the shallower one.
        for (std::uint32_t i = 0; i < points.size() && !sounding; ++i)
            for (std::uint32_t j = 0; j < points.size() && !sounding; ++j) {
                const double dLon = nrm2deg(points[i].position.lon - points[j].position.lon);
                const double dLat = nrm2deg(points[i].position.lat - points[j].position.lat);
                const double apart = std::hypot(dLon, dLat);
                // The distance is in plain degrees. Below 0.008, both points lie within 0.004 of
                // their middle and so inside the 0.01 zone; above 0.004, their marks can be told
                // apart. The depth gap of more than 1 leaves room for a limit between them.
                if (apart > 0.004 && apart < 0.008 && points[j].depth > points[i].depth + 1.0) {
                    sounding = o;
                    shallow = i;
                    deep = j;
                }
            }
    }
    ASSERT_TRUE(sounding);
    const GeoPoint a = points[shallow].position, b = points[deep].position;
    // Halving the difference instead of the sum avoids an overflow of the whole-number positions.
    // It has to be set before Open, which centres the view on it.
    pointPosition = {a.lon + (b.lon - a.lon) / 2, a.lat + (b.lat - a.lat) / 2};

    viewtest::ViewHarness h(800, 600);
    Open(h);
    h.view.SetOwnShip(pointPosition.lon, pointPosition.lat, 0.0, 5.0, 1, 0.0);
    h.view.SetDangerHighlight(0x10000, 0x10000);
    h.WaitUntilIdle();
    const QImage plain = Picture(h);
    {
        ScopedLock lock(danger_cs);
        ZoneDangerObjects& zone = MapAGNDData.sharedZone;
        MakeZone(&zone, pointPosition, 0.01);
        // The limit is halfway between the two: depths of 5 and 9 would give 7, so the first is
        // marked and the second is not.
        zone.safetyContour = (points[shallow].depth + points[deep].depth) / 2;
        zone.dangerClassObjects.push_back(Reference(sounding.Get()));
        GUID id;
        sounding->GetGuid(&id);
        // Both points are listed for the object, so only the depth limit can keep the deeper one
        // unmarked.
        zone.pointIndices[id] = {shallow, deep};
    }
    const QImage marked = Picture(h);
    marked.save(QDir(testsupport::TestOutputDir()).filePath("mapview-dangers-soundings.png"));
    const QPoint s = Screen(h, a), d = Screen(h, b);
    EXPECT_GT(DifferingPixels(plain, marked, QRect(s.x() - 26, s.y() - 26, 53, 53)), 20);
    // The deeper sounding belongs to the same listed object, so this shows that marking goes by
    // point and not by object.
    EXPECT_EQ(DifferingPixels(plain, marked, QRect(d.x() - 12, d.y() - 12, 25, 25)), 0);
}

TEST_F(MapViewDangers, AlarmObjectsLetTheEngineHighlightRouteZoneObjects)
{
    viewtest::ViewHarness h(800, 600);
    Open(h);
    h.view.SetDangerHighlight(0, 0x30000);
    RefPtr<ZoneDangerObjects> zone(new ZoneDangerObjects);
    FillZone(zone.Get());
    {
        ScopedLock lock(*h.view.RouteResultsLock());
        h.view.RouteResults().route1[0][1] = zone;
    }
    h.WaitUntilIdle();
    Redraw(h);
    // The zone alone, even after a redraw, gives the engine nothing to highlight; that takes the
    // switch below.
    EXPECT_TRUE(h.view.HighlightedDangers().empty());

    // Read before the switch is thrown, which starts a new picture by itself without a call to
    // Refresh.
    const int before = h.view.PublishedCount();
    h.view.ShowAlarmObjects(true, false);
    EXPECT_EQ(h.view.AlarmObjectsSwitch(), 1);
    ASSERT_TRUE(h.WaitForPictures(before + 1));
    h.WaitUntilIdle();
    const std::vector<GUID> highlighted = h.view.HighlightedDangers();
    GUID id;
    point->GetGuid(&id);
    EXPECT_NE(std::find(highlighted.begin(), highlighted.end(), id), highlighted.end());
    // Each object once, however many zones list it.
    std::vector<GUID> sorted = highlighted;
    // Any total order will do, as it only has to bring equal ids next to each other for
    // adjacent_find.
    std::sort(sorted.begin(), sorted.end(),
              [](const GUID& x, const GUID& y) { return std::memcmp(&x, &y, sizeof(GUID)) < 0; });
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

// The variant holds a database pointer followed by the object's id as raw bytes, and both lookups
// must give that form.
TEST_F(MapViewDangers, DangerRecordsGiveTheInspectorTheirObjectReference)
{
    viewtest::ViewHarness h(400, 300);
    Open(h); // the harness names the database "Demo"
    TDangerObject record;
    point->GetGuid(&record.objectId);
    record.databaseName = "Demo";
    Variant v;
    ASSERT_EQ(h.view.GetDangerObjectVariantByKey(record, &v), 1);
    ASSERT_EQ(v.vt, VT_ARRAY | VT_UI1);
    // With 8-byte pointers that is 8 + 16 = 24 bytes.
    ASSERT_EQ(v.parray->data.size(), sizeof(IGeoDatabase*) + sizeof(GUID));
    IGeoDatabase* database = nullptr;
    // Copied out byte by byte, as the array promises no alignment for a pointer.
    std::memcpy(&database, v.parray->data.data(), sizeof database);
    EXPECT_EQ(std::memcmp(v.parray->data.data() + sizeof database, &record.objectId, sizeof(GUID)), 0);
    ASSERT_NE(database, nullptr);
    RefPtr<IGeoObject> again;
    EXPECT_EQ(database->GetObject(record.objectId, again.Put()), S_OK);
    // The pointer in the bytes carries a reference, which whoever takes it out has to release.
    database->Release();

    std::array<std::uint8_t, 16> targetKey{};
    // This lookup takes the id as a plain 16-byte key, in the same byte order as the GUID in
    // memory.
    std::memcpy(targetKey.data(), &record.objectId, sizeof(GUID));
    Variant w;
    ASSERT_EQ(h.view.GetDangerObjectVariant(targetKey, "Demo", &w), 1);
    std::memcpy(&database, w.parray->data.data(), sizeof database);
    database->Release();

    // Another database name, or an object the database does not hold: nothing.
    record.databaseName = "Other";
    // `v` still holds the array from the first lookup, so the VT_EMPTY below shows that a failed
    // lookup clears the old content.
    EXPECT_EQ(h.view.GetDangerObjectVariantByKey(record, &v), 0);
    EXPECT_EQ(v.vt, VT_EMPTY);
    record.databaseName = "Demo";
    record.objectId = GUID{};
    EXPECT_EQ(h.view.GetDangerObjectVariantByKey(record, &v), 0);
    EXPECT_EQ(h.view.GetDangerObjectVariantByKey(record, nullptr), 0);
}

TEST_F(MapViewDangers, RestrictedAreasAreSortedByTheirRestrictionLists)
{
    // The cell's restricted areas restrict other things than entry (RESTRN 7, 16, 4 and 8) and are of
    // category 1: all fall in the general restricted-area bit 3.
    RefPtr<IGeoObjectIterator> objects;
    ASSERT_EQ(dataset->GetObjectIterator(112, 0, objects.Put()), S_OK);
    IGeoObject* object = nullptr;
    ULONG fetched = 0;
    int areas = 0, withRestriction16 = 0;
    while (objects->Next(1, &object, &fetched) == S_OK && fetched == 1) {
        RefPtr<IGeoObject> o = RefPtr<IGeoObject>::Attach(object);
        ++areas;
        // At least one area must list value 16. This shows that the list is really read, so that
        // the check for 14 below is not true merely because nothing is ever found.
        withRestriction16 += ObjectAttributeListContains(o.Get(), 131, 16) ? 1 : 0;
        EXPECT_FALSE(ObjectAttributeListContains(o.Get(), 131, 14));
        EXPECT_EQ(IsDangerCategoryShown(o.Get(), 1 << 3, 0), 1);
        // None of these other bits may let the area through, so it belongs to bit 3 and not to
        // several categories at once.
        EXPECT_EQ(IsDangerCategoryShown(o.Get(), (1 << 6) | (1 << 12) | 0x30000, 0), 0);
    }
    // Without this the loop's checks would pass on a cell that has no such area.
    EXPECT_GT(areas, 0);
    EXPECT_GT(withRestriction16, 0);
}

TEST(MapViewAlarmObjects, RadarOverlaySwitchesBothFlagsOff)
{
    viewtest::ViewHarness h(200, 100);
    ASSERT_TRUE(h.InitAndAttach());
    h.view.ShowAlarmObjects(true, true);
    EXPECT_EQ(h.view.AlarmObjectsSwitch(), 1);
    EXPECT_EQ(h.view.BlinkSwitch(), 1);
    h.view.SetRadarOverlay(true);
    // Read after the overlay is on, so that only an update caused by the next call would be
    // noticed.
    const int updates = h.view.UpdateCount();
    // Both flags are asked for again, yet with the overlay on they end up 0 and no update is
    // requested.
    h.view.ShowAlarmObjects(true, true);
    EXPECT_EQ(h.view.AlarmObjectsSwitch(), 0);
    EXPECT_EQ(h.view.BlinkSwitch(), 0);
    EXPECT_EQ(h.view.UpdateCount(), updates);
}

TEST(MapViewDangerLists, NullFirstVectorStillTakesTheSecondList)
{
    viewtest::ViewHarness h(200, 100);
    ASSERT_TRUE(h.InitAndAttach());
    {
        ScopedLock lock(*h.view.LookAheadListLock());
        // Different lengths, 2 and 3, so that a mix-up of the two lists would show.
        h.view.LookAheadContourList().resize(2);
        h.view.LookAheadClassList().resize(3);
    }
    std::vector<TDangerObject> second;
    EXPECT_EQ(h.view.TakeDangerLists(nullptr, &second), S_OK);
    EXPECT_EQ(second.size(), 3u);
    std::vector<TDangerObject> first;
    // The first list still has its 2 entries: passing null for it above left it waiting instead of
    // dropping it.
    EXPECT_EQ(h.view.TakeDangerLists(&first, nullptr), S_OK);
    EXPECT_EQ(first.size(), 2u);
    // Unlike TakeDangerLists, which accepts a null for either list, this call refuses a null
    // target.
    EXPECT_EQ(h.view.TakeDangerList2(nullptr), E_FAIL);
}

TEST(MapViewDangerCategories, ClassesFallInTheirCategoryBits)
{
    struct Case {
        std::int32_t classCode;
        int bit;
    };
    // Several classes share a bit: 42, 71 and 154 all fall in 17, while 159 and 86 fall in 16.
    for (const Case c : {Case{150, 1}, Case{68, 2}, Case{27, 4}, Case{88, 5}, Case{83, 7}, Case{120, 8},
                         Case{133, 9}, Case{4, 10}, Case{82, 11}, Case{42, 17}, Case{71, 17}, Case{154, 17},
                         Case{159, 16}, Case{86, 16}}) {
        EXPECT_EQ(IsDangerCategoryShown(nullptr, 1 << c.bit, c.classCode), 1) << c.classCode;
        // The reversed mask sets each bit except the expected one, so a 0 proves the class falls
        // in no second category. For class 42 that is everything but 0x20000.
        EXPECT_EQ(IsDangerCategoryShown(nullptr, ~(1 << c.bit), c.classCode), 0) << c.classCode;
    }
    // A restricted area without an object cannot be placed: shown. No object and no class: shown.
    EXPECT_EQ(IsDangerCategoryShown(nullptr, 0, 112), 1);
    // The mask is 0 in both calls, so the answer 1 does not come from a category bit.
    EXPECT_EQ(IsDangerCategoryShown(nullptr, 0, 0), 1);
}

} // namespace
