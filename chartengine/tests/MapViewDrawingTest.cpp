// A view over the demo chart database draws on its own thread and publishes one picture per closed bracket.
#include "ViewHarness.h"

#include "DemoDatabase.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include "chartengine/DangerObjects.h"
#include "chartengine/MapViewDrawSink.h"
#include "chartengine/Scene.h"
#include "engine/store/ObjectId.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

using viewtest::Deg;
using viewtest::ViewHarness;

namespace {

// The place constants are in degrees, and deg2nrm turns them into the units the view keeps its
// centre in. Fields not set here keep their defaults.
TMapViewInitialValues StartAt(double scale, demochart::GeoPoint centre)
{
    TMapViewInitialValues v;
    v.scale = scale;
    v.centreLon = deg2nrm(centre.lon);
    v.centreLat = deg2nrm(centre.lat);
    return v;
}

// Gives each test a view that has published its first picture and gone idle. That makes the
// picture count a steady baseline: a test reads it, changes something and waits for the count to
// rise.
class DrawingView : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        h.Bind(Database(), StartAt(20000, demochart::kStartCentre));
        ASSERT_TRUE(h.WaitForPictures(1));
        h.WaitUntilIdle();
    }
    QImage Shown()
    {
        QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
        // Magenta marks the pixels that Paint leaves alone; tests compare against qRgb(255, 0,
        // 255) to find them.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        EXPECT_EQ(h.view.Paint(&painter), 0);
        return image;
    }
    // Looks the place up through the view's own conversion, so the sample follows the current
    // centre, scale and rotation. A place outside the image gives 0, which no opaque pixel can
    // equal. Note that the conversion takes latitude before longitude.
    QRgb At(const QImage& image, demochart::GeoPoint p)
    {
        int x = -1, y = -1;
        EXPECT_EQ(h.view.GeoToScreenDeg(p.lat, p.lon, &x, &y), S_OK);
        return image.rect().contains(x, y) ? image.pixel(x, y) : 0;
    }
    ViewHarness h{800, 600};
};

} // namespace

TEST_F(DrawingView, DrawsTheChartOnItsThread)
{
    EXPECT_EQ(h.Pictures(), 1);
    EXPECT_TRUE(h.Logged("<MapView::BK_Execute> Entering main loop"));
    const QImage image = Shown();
    image.save(QDir(testsupport::TestOutputDir()).filePath("mapview-demo.png"));
    // Land and deep water differ, and neither is the window's fill.
    const QRgb land = At(image, demochart::kTownLand);
    const QRgb deep = At(image, demochart::kHarbourDeepWater);
    EXPECT_NE(land, deep);
    EXPECT_NE(land, qRgb(255, 0, 255));
    std::set<QRgb> colours;
    // A grid of 115 x 86 samples is enough to tell a drawn chart from a blank or nearly uniform
    // picture.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 5u);
}

TEST_F(DrawingView, OneNewPicturePerOutermostBracket)
{
    const int before = h.Pictures();
    // The bracket count goes 1, 2, 1, 0 through this test. The three state changes inside it must
    // yield one picture, asked for when the count returns to 0.
    h.view.BeginUpdate();
    const GeoPoint moved = Deg(10.65, 58.895);
    EXPECT_TRUE(h.view.SetCentre(&moved));
    EXPECT_TRUE(h.view.SetScale(30000, 0));
    h.view.BeginUpdate();
    EXPECT_TRUE(h.view.SetRotation(20.0));
    h.view.EndUpdate();
    EXPECT_FALSE(h.view.DrawPending()); // inner brackets request nothing
    h.view.EndUpdate();
    ASSERT_TRUE(h.WaitForPictures(before + 1));
    // Going idle first gives a surplus picture time to turn up; without it the exact count below
    // could pass too early.
    h.WaitUntilIdle();
    EXPECT_EQ(h.Pictures(), before + 1);
    // The published picture and the conversions follow the new state.
    int x = 0, y = 0;
    ASSERT_EQ(h.view.GeoToScreen(moved.lat, moved.lon, &x, &y), S_OK);
    // The new centre must land in the middle of the 800 x 600 window, and a rotation about the
    // centre does not move it.
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
}

TEST_F(DrawingView, AnUpdateClosedDuringAPassGetsAPictureOfItsOwn)
{
    EXPECT_TRUE(h.view.PictureIsCurrent());
    const int before = h.Pictures();
    // The order matters. The hold is set first, so the pass started by Refresh stops part way, and
    // DrawingHeld tells when it has got there. Only then does the second Refresh fall inside a
    // running pass. Releasing the hold earlier could let that pass finish before the second
    // request came.
    h.view.HoldDrawing(true);
    h.view.Refresh();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return h.view.DrawingHeld(); }));
    // The pass has read the view's state; a change that keeps the geometry (settings, groups) comes now.
    h.view.Refresh();
    h.view.HoldDrawing(false);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return h.view.PictureIsCurrent(); }));
    EXPECT_EQ(h.Pictures(), before + 2) << "the pass under way published, then one more drew the change";
    EXPECT_FALSE(h.view.DrawingHeld());
}

TEST_F(DrawingView, APictureIsCurrentOnlyOnceTheOwnerHeardOfItAndNothingIsLeftToDraw)
{
    ASSERT_TRUE(h.view.PictureIsCurrent());
    h.view.BeginUpdate();
    const GeoPoint moved = Deg(10.65, 58.895);
    // The open bracket holds back the drawing request, but the centre has already moved, so the
    // picture is out of date from this call on.
    h.view.SetCentre(&moved);
    EXPECT_FALSE(h.view.PictureIsCurrent()) << "the picture shows the old centre";
    h.view.EndUpdate();
    EXPECT_FALSE(h.view.PictureIsCurrent()) << "a drawing is asked for";
    const int before = h.Pictures();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return h.view.PublishedCount() > before; }));
    // A published picture does not yet count as current; this second wait lasts until the view
    // says so, and only then must the two counts agree.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return h.view.PictureIsCurrent(); }));
    EXPECT_EQ(h.Pictures(), h.view.PublishedCount()) << "the owner heard of every picture";
}

TEST_F(DrawingView, ChangesWithinOnePassCollapseIntoOneMorePicture)
{
    const int before = h.Pictures();
    // Without an outer bracket each call may ask for a picture of its own. How many passes the
    // thread fits in depends on timing, so the test only sets bounds: at least one more picture
    // and at most ten. The last step gives 10.66 + 0.001 * 10 = 10.67, the longitude checked
    // below.
    for (int i = 1; i <= 10; ++i) {
        const GeoPoint c = Deg(10.66 + 0.001 * i, 58.9);
        h.view.SetCentre(&c);
    }
    ASSERT_TRUE(h.WaitForPictures(before + 1));
    h.WaitUntilIdle();
    // At most one picture per pass, at least the last state drawn.
    EXPECT_LE(h.Pictures(), before + 10);
    int x = 0, y = 0;
    const GeoPoint last = Deg(10.67, 58.9);
    ASSERT_EQ(h.view.GeoToScreen(last.lat, last.lon, &x, &y), S_OK);
    EXPECT_EQ(x, 400);
}

TEST_F(DrawingView, ClosingTheViewStopsItsThread)
{
    EXPECT_TRUE(h.view.HasDrawingThread());
    h.view.UnInit();
    // Checked straight after UnInit with no wait, so UnInit may not return while the view still
    // has its thread.
    EXPECT_FALSE(h.view.HasDrawingThread());
    QCoreApplication::processEvents(); // the thread's last log lines
    EXPECT_TRUE(h.Logged("<MapView::BK_Execute> Terminated"));
}

TEST_F(DrawingView, AResizedWindowWaitsForItsPicture)
{
    const int before = h.Pictures();
    h.window.resize(640, 480);
    QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    {
        // The inner scope ends the painter before the image is read and later assigned anew.
        QPainter painter(&image);
        h.view.Paint(&painter); // finds the picture stale for the new size and asks for another
    }
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 255));
    ASSERT_TRUE(h.WaitForPictures(before + 1));
    h.WaitUntilIdle();
    image = Shown();
    EXPECT_NE(image.pixel(10, 10), qRgb(255, 0, 255));
}

TEST(MapViewDrawing, StopBeforeTheStartValuesEndsTheThread)
{
    ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    EXPECT_TRUE(h.view.StartBKDraw());
    // A second start while the thread exists is refused, and so is a second stop once it is gone.
    EXPECT_FALSE(h.view.StartBKDraw());
    EXPECT_TRUE(h.view.StopBKDraw());
    EXPECT_FALSE(h.view.StopBKDraw());
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.Logged("<MapView::BK_Execute> Terminated"));
    // Reaching the main loop is allowed here and so is ending before it. The check fails only if
    // the loop was entered and a picture came out, since no start values were ever given.
    EXPECT_FALSE(h.Logged("<MapView::BK_Execute> Entering main loop") && h.view.PublishedCount() > 0);
}

TEST(MapViewDrawing, BracketsCountAndRequestOnce)
{
    ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    h.view.SetAttached(true);
    // No BeginUpdate comes before this, yet only the next call is unbalanced: the view starts out
    // with one bracket open, and this closes it.
    h.view.EndUpdate();
    EXPECT_EQ(h.view.EndUpdate(), 1); // unbalanced
    ASSERT_TRUE(h.view.StartBKDraw());
    h.view.BeginUpdate();
    h.view.BeginUpdate();
    // Both closings return 0, so the return value does not tell the inner one from the outermost;
    // DrawPending does.
    EXPECT_EQ(h.view.EndUpdate(), 0);
    EXPECT_FALSE(h.view.DrawPending());
    EXPECT_EQ(h.view.EndUpdate(), 0);
    EXPECT_TRUE(h.view.DrawPending());
    // Stopping and starting again keeps the request made above out of the DrawPending checks that
    // follow.
    h.view.StopBKDraw();

    ASSERT_TRUE(h.view.StartBKDraw());
    h.view.BeginUpdate();
    // With true the bracket is closed and the count goes back to 0, but no picture is asked for.
    EXPECT_EQ(h.view.EndUpdate(true), 0);
    EXPECT_EQ(h.view.UpdateCount(), 0);
    EXPECT_FALSE(h.view.DrawPending());
    // While the chart-update service holds the databases, no picture is asked for.
    h.manager.updateState = 3;
    h.view.BeginUpdate();
    EXPECT_EQ(h.view.EndUpdate(), 0);
    EXPECT_FALSE(h.view.DrawPending());
    // State 2 without a visible own ship: the main view moves the manager on and asks for a picture.
    h.manager.updateState = 2;
    h.view.BeginUpdate();
    h.view.EndUpdate();
    EXPECT_EQ(h.manager.updateState, 1);
    EXPECT_TRUE(h.view.DrawPending());
    h.view.StopBKDraw();
}

TEST(MapViewDrawing, NorthArrowShaft)
{
    TPoint tail, tip;
    MapView::NorthArrowShaft(0.0, &tail, &tip);
    // At angle 0 the shaft is upright and 62 pixels long, centred on (50, 50). Screen y grows
    // downwards, so the tip has the smaller y.
    EXPECT_EQ(tail, (TPoint{50, 81}));
    EXPECT_EQ(tip, (TPoint{50, 19}));
}

TEST(MapViewDrawing, FilterStopsQueriesWhileTheThreadStops)
{
    MapView view;
    // The value -1 shows that a refused call leaves the verdict untouched.
    std::int32_t verdict = -1;
    EXPECT_EQ(view.FilterObject(nullptr, &verdict), E_INVALIDARG);
    EXPECT_EQ(verdict, -1);
}

// Overlays go in at their priorities within one picture.
TEST(MapViewDrawSink, OverlaysGoInByPriority)
{
    MapView view;
    view.SetAIOShown(true);
    MapView::GeoDrawSink sink(&view);
    // The layer pointer is null throughout: only the priority decides. The events step over the
    // points where overlays go in, so 4000 leaves the layer out and 4100 draws it, 5000 leaves the
    // radar out and 5100 draws it.
    sink.OnLayer(nullptr, 4000);
    EXPECT_FALSE(view.AIOLayerDrawn());
    sink.OnLayer(nullptr, 4100);
    EXPECT_TRUE(view.AIOLayerDrawn());
    sink.OnLayer(nullptr, 5000);
    EXPECT_FALSE(sink.RadarDrawn());
    sink.OnLayer(nullptr, 5100);
    EXPECT_TRUE(sink.RadarDrawn());
    EXPECT_EQ(sink.LastPriority(), 5100);
    EXPECT_FALSE(view.AIOTextDrawn());
    sink.OnLayer(nullptr, 8100);
    EXPECT_TRUE(view.AIOTextDrawn());
    // A lower priority after the radar picture starts the next picture.
    sink.OnLayer(nullptr, 10);
    EXPECT_FALSE(sink.RadarDrawn());
    EXPECT_FALSE(view.AIOLayerDrawn());
    EXPECT_FALSE(view.AIOTextDrawn());
    // Starting over resets the last priority to 0; the 10 that caused it is not kept.
    EXPECT_EQ(sink.LastPriority(), 0);
}

TEST(MapViewDrawSink, OneLateEventDrawsTheLayerAndTheRadar)
{
    MapView view;
    view.SetAIOShown(true);
    MapView::GeoDrawSink sink(&view);
    sink.OnLayer(nullptr, 9000);
    EXPECT_TRUE(view.AIOLayerDrawn());
    EXPECT_TRUE(sink.RadarDrawn());
    EXPECT_FALSE(view.AIOTextDrawn());
    // An equal priority is not a lower one, so this continues the same picture. The text needs an
    // event after the one that drew the layer, even at 9000.
    sink.OnLayer(nullptr, 9000);
    EXPECT_TRUE(view.AIOTextDrawn());
}

TEST(MapViewDrawSink, DetachedSinkDoesNothing)
{
    MapView view;
    view.SetAIOShown(true);
    MapView::GeoDrawSink sink(&view);
    sink.Disconnect();
    EXPECT_EQ(sink.OnLayer(nullptr, 9000), S_OK);
    EXPECT_FALSE(view.AIOLayerDrawn());
    EXPECT_FALSE(sink.RadarDrawn());
}

TEST_F(DrawingView, ComposeMarksLookAheadDangers)
{
    const GeoPoint ship = Deg(10.66, 58.9);
    ASSERT_EQ(h.view.SetOwnShip(ship.lon, ship.lat, 0.0, 3.0, 1, 0.0), 0);
    h.WaitUntilIdle();
    // Painted for its effect on the view: the highlight flag is read only after a Paint has looked
    // at the shared zone.
    Shown();
    EXPECT_FALSE(h.view.AntiGroundingHighlighted());
    {
        // The zone is shared data guarded by danger_cs. The lock lasts just for the insertion and
        // is released before Shown paints.
        ScopedLock lock(danger_cs);
        MapAGNDData.sharedZone.dangerClassObjects.push_back({RefPtr<IGeoDatabase>(Database()), GUID{}});
    }
    Shown();
    EXPECT_TRUE(h.view.AntiGroundingHighlighted());
    ScopedLock lock(danger_cs);
    // The zone is global and outlives this test, so a danger left in it would show up in later
    // ones.
    MapAGNDData.Clear();
}

TEST_F(DrawingView, NorthArrowInTheTopLeftCornerWhenSwitchedOn)
{
    const QImage without = Shown();
    h.view.DisplayOption(1) = 1;
    h.view.Refresh();
    // The fixture has already counted one picture, so the second is the one drawn with the option
    // on.
    ASSERT_TRUE(h.WaitForPictures(2));
    h.WaitUntilIdle();
    const QImage with = Shown();
    int changed = 0;
    // The column has 63 pixels from 19 to 81. Asking for more than 40 leaves room for places where
    // the chart already had the arrow's colour.
    for (int y = 19; y <= 81; ++y)
        changed += without.pixel(50, y) != with.pixel(50, y) ? 1 : 0;
    EXPECT_GT(changed, 40); // the shaft from the tip at (50, 19) to the tail at (50, 81)
}

TEST(MapViewStartValues, StartValuesReachTheView)
{
    ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    EXPECT_EQ(h.view.PutInitialValues(nullptr), 1);
    TMapViewInitialValues v;
    v.scale = 12345.6;
    v.rotation = 15.0;
    v.northArrow = 1;
    v.backdrop = 1;
    v.displayOptionA = 7;
    v.selectionScale = 50000;
    EXPECT_EQ(h.view.PutInitialValues(&v), 0);
    double s = 0, r = 0;
    std::uint32_t sel = 0;
    h.view.GetState(&s, nullptr, nullptr, &r, &sel);
    // The fraction of the scale is dropped, so 12345.6 reads back as 12345.
    EXPECT_EQ(s, 12345.0);
    EXPECT_EQ(r, 15.0);
    EXPECT_EQ(sel, 50000u);
    // The three start values land in numbered display options: northArrow in 1, backdrop in 2 and
    // displayOptionA in 3.
    EXPECT_EQ(h.view.DisplayOption(1), 1);
    EXPECT_EQ(h.view.DisplayOption(2), 1);
    EXPECT_EQ(h.view.DisplayOption(3), 7);
}

TEST(MapViewStartValues, PresentationAndSymbolSizeGoThroughTheManager)
{
    ViewHarness h;
    ASSERT_TRUE(h.InitAndAttach());
    EXPECT_FALSE(h.view.SelectPresentation(false)); // not attached yet
    h.view.SetAttached(true);
    // The same call failed before SetAttached. The flag picks the presentation name that the
    // harness's manager records.
    EXPECT_TRUE(h.view.SelectPresentation(false));
    EXPECT_EQ(h.manager.lastPresentation, "C-Map");
    EXPECT_TRUE(h.view.SelectPresentation(true));
    EXPECT_EQ(h.manager.lastPresentation, "S52");
    EXPECT_EQ(h.view.SetSymbolSize(5200, 5200), 0);
    EXPECT_EQ(h.manager.symbolWidth, 5200);
}

// The harbour cell (1:12,000) alone, zoomed out to where the view's scale rule asks for coarser charts only:
// the picture still shows it, never the no-data backdrop over a charted area.
TEST(MapViewZoomedOut, TheOnlyCellShowsBeyondTheScalesChosenForIt)
{
    // Declared before the harness and so destroyed after it: the view goes first, while its
    // database still exists.
    chartdb::TestDatabase db("Harbour",
                             {QDir(chartdb::DemoChartsDir()).filePath(QString::fromLatin1(cetest::kHarbourCell))});
    ASSERT_TRUE(db.Get());
    ViewHarness h{800, 600};
    ASSERT_TRUE(h.InitAndAttach());
    h.Bind(db.Get(), StartAt(20000, demochart::kHarbourDeepWater));
    ASSERT_TRUE(h.WaitForPictures(1));
    h.WaitUntilIdle();
    // These are 2.5, 4 and about 17 times the cell's own 1:12,000.
    for (const double scale : {30000.0, 48000.0, 200000.0}) {
        SCOPED_TRACE(scale);
        const int before = h.Pictures();
        h.view.BeginUpdate();
        EXPECT_TRUE(h.view.SetScale(scale, 0));
        h.view.EndUpdate();
        ASSERT_TRUE(h.WaitForPictures(before + 1));
        h.WaitUntilIdle();
        RefPtr<IGeoDatabase> shownBy;
        GUID dataset{};
        // Takes longitude first and in degrees, unlike GeoToScreenDeg, which takes latitude first.
        EXPECT_EQ(h.view.FindDatasetAt(demochart::kHarbourDeepWater.lon, demochart::kHarbourDeepWater.lat,
                                       shownBy.Put(), &dataset),
                  S_OK);
        EXPECT_EQ(dataset, ce::MakeDatasetKey(cetest::kHarbourCell));
    }
}
