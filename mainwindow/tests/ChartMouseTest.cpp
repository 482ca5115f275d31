// The chart window's mouse on the started program over a real chart cell: the cursor read-outs follow the
// mouse, every press goes through the one cursor action by the tool mode in force, and a query click picks
// the chart objects under the cursor.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/cText.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/StartupFlagsReset.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Timers.h"
#include "senc/Splash.h"
#include "sensors/CameraAim.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SharedTables.h"
#include "state/StartupState.h"
#include "userdb/ChartPick.h"
#include "userdb/TDbObj.h"

#include <gdal.h>
#include <ogr_api.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kCell = "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000";

// A point object of the cell as the cell itself holds it.
struct CellPoint {
    double lon = 0.0, lat = 0.0;
    int classCode = 0;
    std::string name;
};

// Reads the first feature of the named layer straight through GDAL, so the tests have a reference
// that does not pass through the program's own chart code. Returns false, with *out untouched,
// when the file, the layer, the feature, its geometry or the OBJL field is missing.
bool ReadFirstPoint(const QString& cell, const char* layerName, CellPoint* out)
{
    GDALAllRegister();
    GDALDatasetH ds = GDALOpenEx(cell.toLocal8Bit().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                 nullptr, nullptr);
    if (!ds)
        return false;
    bool found = false;
    if (OGRLayerH layer = GDALDatasetGetLayerByName(ds, layerName)) {
        OGR_L_ResetReading(layer);
        if (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            OGRGeometryH g = OGR_F_GetGeometryRef(f);
            const OGRFeatureDefnH defn = OGR_F_GetDefnRef(f);
            const int objl = OGR_FD_GetFieldIndex(defn, "OBJL");
            const int name = OGR_FD_GetFieldIndex(defn, "OBJNAM");
            if (g && objl >= 0) {
                // Position and name are copied before the feature is destroyed, because the
                // geometry and the field text belong to the feature. The class code is required,
                // while a missing name field just gives an empty name.
                out->lon = OGR_G_GetX(g, 0);
                out->lat = OGR_G_GetY(g, 0);
                out->classCode = OGR_F_GetFieldAsInteger(f, objl);
                out->name = name >= 0 ? OGR_F_GetFieldAsString(f, name) : "";
                found = true;
            }
            // The caller owns the feature and has to release it before the data set is closed.
            OGR_F_Destroy(f);
        }
    }
    GDALClose(ds);
    return found;
}

// Turns the program's 8-bit text into the form the labels hold, so that characters such as the
// degree sign compare equal.
QString Text(const char* ansi)
{
    return QString::fromStdU16String(cText::WideOf(ansi));
}

// Starts the real main window over a temporary program folder with one chart cell, centres the
// chart on a buoy of that cell and stops the timers. From then on only the test's own mouse events
// and calls drive the window. The program's state is global, so it is reset both before and after
// each test.
class ChartMouseTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ResetStartupFlags();
        // Answers every message box at once with OK; a box waiting for a user would hang the test.
        SetMessageBoxHandler([](const QString&, const QString&, unsigned) { return IDOK; });
        cell_ = testsupport::SharedDataFile(QString::fromLatin1(kCell));
        if (cell_.isEmpty())
            GTEST_SKIP() << "shared data not present: " << kCell;
        // Read before the program starts, as the buoy's position is needed to centre the chart
        // further down.
        ASSERT_TRUE(ReadFirstPoint(cell_, "BOYLAT", &buoy_));
        std::string error;
        // The folder has to be ready before the window is built, since the start-up works on it.
        ASSERT_TRUE(demohome::Prepare(home_.path(), QFileInfo(cell_).absolutePath(), &error)) << error;

        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        // The start-up steps are run by calling the timer's handler directly instead of waiting
        // for the timer. The asserts that follow check that it ended with the initial data loaded
        // and a chart view in place.
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        ASSERT_FALSE(startupState.FatalStop);
        // The test drives the window itself: no main cycle moves the pointer or the chart.
        Form1->StopTimers();
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
        ASSERT_NE(g_map, nullptr);
        // The tests send the mouse to MapBox and the picture is taken from MapPanel; this makes
        // sure that both are the same widget.
        ASSERT_EQ(Form1->MapBox, Form1->MapPanel);

        // Building the window may have set modes, hooks or a route, so these are cleared after the
        // start-up and not before it.
        ResetCursorModes();
        ResetChartCursor();
        PublishCameraAim(false, {});
        ClearCursorRowHandlers();
        cursorRows.CursorServiceHooks = {};
        CurrentRoute = &PrimaryRoute;
        ClearRoute(PrimaryRoute);

        // The chart around the buoy at the cell's scale.
        const int before = g_map->PublishedCount();
        const GeoPoint centre = BuoyPosition();
        // Centre, scale and display are set inside one update. The picture count was read
        // beforehand, so a picture published quickly is not missed by the wait below.
        g_map->BeginUpdate();
        g_map->SetCentre(&centre);
        g_map->SetScale(ScaleSteps[4], 0);
        g_map->PutDisplay(2); // all chart objects, the buoys among them
        g_map->EndUpdate(false);
        // The scale was set directly on the map, so the step index is set to match; the zoom test
        // counts from 4 down to 3.
        StartupSteps.ScaleStepIndex = 4;
        ASSERT_TRUE(WaitForPicture(before));
        // Saved for a look by eye; no check depends on it.
        QImage picture = Form1->MapPanel->grab().toImage();
        picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("chart_mouse_buoy.png")));
    }
    void TearDown() override
    {
        // The tests install handlers that capture their local variables by reference. Those
        // variables are gone by now, so the handlers go before the window is deleted.
        ClearCursorRowHandlers();
        cursorRows.CursorServiceHooks = {};
        ResetCursorModes();
        ResetChartCursor();
        PublishCameraAim(false, {});
        SetMessageBoxHandler({});
        delete Form1;
        DestroySplash();
        testsupport::ResetStartupFlags();
    }
    // Until a newer picture is published that shows the view as it now stands and the window's conversions
    // follow it.
    static bool WaitForPicture(int before)
    {
        // A higher count alone could belong to a picture begun before the last change of view,
        // hence the second condition.
        return testsupport::WaitUntil(
            [before] { return g_map->PublishedCount() > before && g_map->PictureIsCurrent(); });
    }
    GeoPoint BuoyPosition() const { return {deg2nrm(buoy_.lon), deg2nrm(buoy_.lat)}; }
    QPoint BuoyPixel() const
    {
        // Uses the map's current conversion, so the result holds only until the view changes;
        // after a zoom or a new centre it has to be asked again.
        TPoint at;
        GeoPoint buoy = BuoyPosition();
        EXPECT_TRUE(g_map->GeoToPoint(&buoy, &at));
        return {at.x, at.y};
    }
    // The same conversion the cursor is expected to use, which is why the tests can compare
    // positions for exact equality.
    static GeoPoint GeoOfPixel(const QPoint& p)
    {
        TPoint at{p.x(), p.y()};
        GeoPoint g;
        EXPECT_TRUE(g_map->PointToGeo(&at, &g));
        return g;
    }

    // As a member, the temporary folder outlives TearDown and so still exists while the window is
    // being deleted.
    testsupport::TempProgramFolder home_;
    QString cell_;
    CellPoint buoy_;
};

TEST_F(ChartMouseTest, CursorReadoutsFollowTheMouseWithThePositionTexts)
{
    QWidget* box = Form1->MapBox;
    // A free point, the buoy, and a point close to the lower edge, so the read-outs are checked
    // across the chart and not at one place only.
    const QPoint points[] = {QPoint(200, 150), BuoyPixel(), QPoint(box->width() / 3, box->height() - 40)};
    for (const QPoint& p : points) {
        QTest::mouseMove(box, p);
        const GeoPoint g = GeoOfPixel(p);
        EXPECT_EQ(chartCursor.CursorPoint, (TPoint{p.x(), p.y()}));
        EXPECT_EQ(CursorGeo, g);
        EXPECT_EQ(RouteCommand.CursorPosition, g) << "the route tools read the same cursor";

        char lat[kGeoTextSize], lon[kGeoTextSize];
        // The expected texts are built with the program's own formatter. The test therefore checks
        // that the labels show the cursor's position, not how a position is written.
        FormatLatLon(TenThousandthMinutes(g.lat), lat, false);
        FormatLatLon(TenThousandthMinutes(g.lon), lon, true);
        EXPECT_EQ(Form1->txCursLat->text(), Text(lat));
        EXPECT_EQ(Form1->txCursLon->text(), Text(lon));

        double distance = 0.0, bearing = 0.0;
        RhumbBearingDistance(distance, bearing, SharedTables.OwnShipPosition, g);
        char text[32];
        // Five characters padded with zeros give three digits before the point: 45 degrees reads
        // 045.0.
        std::snprintf(text, sizeof text, "%05.1f%c", bearing, kDegreeSign);
        EXPECT_EQ(Form1->txCursBrg->text(), Text(text));
        bool kilometres = false;
        char distanceText[kDistanceTextSize];
        // The unit stands on a button beside the value: the return value tells metric from
        // nautical miles, and the flag tells kilometres from metres.
        const bool metric = FormatDistance(false, kilometres, distance, distanceText);
        EXPECT_EQ(Form1->txCursDst->text(), Text(distanceText));
        EXPECT_EQ(Form1->btnBearNm2->text(), metric ? (kilometres ? "km" : "m") : "NM");
    }
    // The buoy's own position reads as the cell gives it, to the read-out's last digit.
    QTest::mouseMove(box, BuoyPixel());
    // 2e-5 degrees is 0.0012 minute. Some difference has to be allowed, as the mouse can only
    // stand on whole pixels.
    EXPECT_NEAR(nrm2deg(CursorGeo.lat), buoy_.lat, 2e-5);
    EXPECT_NEAR(nrm2deg(CursorGeo.lon), buoy_.lon, 4e-5);
    EXPECT_EQ(chartCursor.MouseMoveRecomposeCount, 0)
        << "nothing hovered and no mode: the chart screen is not recomposed";
}

TEST_F(ChartMouseTest, SamePointDoesNothingAndOnePixelIsNoOperatorActivity)
{
    QWidget* box = Form1->MapBox;
    QTest::mouseMove(box, QPoint(300, 300));
    // A marker text: any refresh of the read-out would overwrite it, so it shows whether the
    // handler did anything.
    Form1->txCursLat->setText(QStringLiteral("unchanged"));
    SensorData.BnwasActivityCounter = -1;
    chartCursor.CursorMoved = false;
    // The handler is called directly, so that the repeated point is sure to reach it.
    Form1->MapBoxMouseMove(box, {}, 300, 300);
    EXPECT_EQ(Form1->txCursLat->text(), QStringLiteral("unchanged")) << "the same point does nothing at all";

    QTest::mouseMove(box, QPoint(301, 301));
    EXPECT_EQ(chartCursor.CursorPoint, (TPoint{301, 301}));
    EXPECT_NE(Form1->txCursLat->text(), QStringLiteral("unchanged")) << "the read-out follows one pixel";
    EXPECT_EQ(SensorData.BnwasActivityCounter, -1) << "one pixel is not operator activity";
    EXPECT_FALSE(chartCursor.CursorMoved);

    // Two pixels in one axis are enough to count: the counter goes from -1 to 0.
    QTest::mouseMove(box, QPoint(303, 301));
    EXPECT_EQ(SensorData.BnwasActivityCounter, 0);
    EXPECT_TRUE(chartCursor.CursorMoved);

    // While the camera aim follows the cursor every move recomposes the chart screen.
    chartCursor.CameraAimFollows = true;
    QTest::mouseMove(box, QPoint(320, 330));
    QTest::mouseMove(box, QPoint(340, 330));
    EXPECT_EQ(chartCursor.MouseMoveRecomposeCount, 2);
    EXPECT_EQ(chartCursor.CameraAimPoint, (TPoint{340, 330}));
    EXPECT_EQ(chartCursor.CameraAimGeo, CursorGeo);
}

TEST_F(ChartMouseTest, HoveredActiveWaypointRecomposesTheChartScreen)
{
    QWidget* box = Form1->MapBox;
    PrimaryRoute.mode = kRouteReady;
    PrimaryRoute.count = 2;
    // The screen position is written by hand, so the hover test needs no drawn route. The cursor
    // at (619, 481) is then 19 pixels off in both axes.
    PrimaryRoute.wp[1].screenPos[0] = 600;
    PrimaryRoute.wp[1].screenPos[1] = 500;
    StartupSteps.ScaleStepIndex = 4;
    QTest::mouseMove(box, QPoint(619, 481));
    EXPECT_EQ(chartCursor.HoverActiveWaypoint, 1);
    EXPECT_EQ(chartCursor.MouseMoveRecomposeCount, 1) << "while a waypoint is hovered every move recomposes";
    QTest::mouseMove(box, QPoint(620, 481));
    EXPECT_EQ(chartCursor.HoverActiveWaypoint, -1) << "20 pixels away it is not under the cursor";
    EXPECT_EQ(chartCursor.MouseMoveRecomposeCount, 2) << "the change of hover is drawn once";
    EXPECT_FALSE(chartCursor.HoverWaypointChanged);
    QTest::mouseMove(box, QPoint(640, 481));
    // Nothing was hovered before this move or after it, so the count stays at 2.
    EXPECT_EQ(chartCursor.MouseMoveRecomposeCount, 2);

    // Beyond scale step 12 active-route waypoints are not hovered.
    StartupSteps.ScaleStepIndex = 13;
    // Just one pixel from the waypoint, so only the scale step can prevent the hover.
    QTest::mouseMove(box, QPoint(601, 501));
    EXPECT_EQ(chartCursor.HoverActiveWaypoint, -1);
}

TEST_F(ChartMouseTest, RubberBandOfTheRouteBeingDrawnFollowsTheCursor)
{
    PrimaryRoute.mode = kRouteDrawn;
    // Points 0 and 1 are entered, so wp[2] is the loose end that follows the mouse.
    cursorModes.EnteredPointCount = 2;
    std::vector<int> rows;
    cursorRows.CursorServiceHooks.waypointGridRow = [&](int row) { rows.push_back(row); };
    QTest::mouseMove(Form1->MapBox, QPoint(410, 220));
    const WP_typ& next = PrimaryRoute.wp[2];
    EXPECT_EQ(next.screenPos[0], 410);
    EXPECT_EQ(next.screenPos[1], 220);
    EXPECT_EQ(next.Position(), CursorGeo);
    // Both ends of the loose leg are reported to the grid, the last entered point first.
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
}

// Every press is the cursor action, dispatched by the tool mode in force.
TEST_F(ChartMouseTest, EveryPressIsDispatchedByTheToolModeInForce)
{
    struct Seen {
        CursorRow row;
        QObject* sender;
    };
    std::vector<Seen> handled;
    // Runs over the whole range of rows, so None and OtherButton must stay the first and last
    // enumerators; a row added after OtherButton would get no recording handler.
    for (int r = static_cast<int>(CursorRow::None); r <= static_cast<int>(CursorRow::OtherButton); ++r) {
        const auto row = static_cast<CursorRow>(r);
        if (row == CursorRow::LeftFallback || row == CursorRow::RightFallback ||
            row == CursorRow::MiddleBearing)
            continue; // left to the dispatcher's own zoom and recentring
        // The row is captured by value because it changes with each pass, while the list is shared
        // by all handlers and captured by reference.
        SetCursorRowHandler(row, [&handled, row](const CursorClick& c) {
            handled.push_back({row, c.sender});
            return true;
        });
    }
    std::vector<int> codes;
    cursorRows.CursorServiceHooks.drawObjects = [&codes](int code) { codes.push_back(code); };
    std::vector<GeoPoint> marks;
    cursorRows.CursorServiceHooks.addEventMark = [&marks](int lon, int lat, int, int) {
        marks.push_back({lon, lat});
    };

    // Each case names the mode, sets it, and gives the button with what the press must lead to:
    // the row, whether the common tail ran, and the object codes asked for in order. An empty code
    // list means that no objects may be drawn or hit-tested.
    const struct Case {
        const char* mode;
        std::function<void()> set;
        Qt::MouseButton button;
        CursorRow row;
        bool tail;
        std::vector<int> codes;
    } cases[] = {
        {"no mode", [] {}, Qt::LeftButton, CursorRow::LeftFallback, true, {}},
        {"no mode", [] {}, Qt::RightButton, CursorRow::RightFallback, true, {}},
        {"no mode", [] {}, Qt::MiddleButton, CursorRow::MiddleRecentre, true, {}},
        {"other button", [] {}, Qt::BackButton, CursorRow::OtherButton, true, {}},
        {"edge cursor",
         [] { cursorModes.ChartCursorSlot = 21; },
         Qt::LeftButton,
         CursorRow::EdgeRecentre,
         false,
         {}},
        {"area select",
         [] { cursorModes.AreaSelectActive = true; },
         Qt::LeftButton,
         CursorRow::AreaSelection,
         false,
         {}},
        {"query",
         [] { cursorModes.ChartTools.queryMode = true; },
         Qt::LeftButton,
         CursorRow::QueryPick,
         false,
         {}},
        {"query",
         [] { cursorModes.ChartTools.queryMode = true; },
         Qt::RightButton,
         CursorRow::QueryEnd,
         false,
         {}},
        {"delete track",
         [] { cursorModes.CursorActionMode = 1; },
         Qt::LeftButton,
         CursorRow::DeleteTrack,
         false,
         {301}},
        {"delete line",
         [] { cursorModes.CursorActionMode = 3; },
         Qt::LeftButton,
         CursorRow::DeleteLineOrArea,
         false,
         {303, 306, 307, 308, 309, 310}},
        {"delete symbol over symbol edit",
         [] {
             // Both modes are set at once: the expected row and code 305 mean that deleting goes
             // before symbol editing.
             cursorModes.CursorActionMode = 5;
             cursorModes.SymbolEditMode = true;
         },
         Qt::LeftButton,
         CursorRow::DeleteSymbol,
         false,
         {305}},
        {"track colour",
         [] { cursorModes.TrackColourMode = true; },
         Qt::LeftButton,
         CursorRow::TrackColour,
         false,
         {401}},
        {"track colour",
         [] { cursorModes.TrackColourMode = true; },
         Qt::RightButton,
         CursorRow::TrackToolsOff,
         false,
         {}},
        {"symbol draw",
         [] { cursorModes.SymbolDrawMode = true; },
         Qt::LeftButton,
         CursorRow::SymbolPlace,
         false,
         {}},
        {"symbol draw",
         [] { cursorModes.SymbolDrawMode = true; },
         Qt::RightButton,
         CursorRow::SymbolFinish,
         false,
         {}},
        {"line select",
         [] { cursorModes.EditedObjectKind = 3; },
         Qt::LeftButton,
         CursorRow::ObjectSelection,
         false,
         {203}},
        {"route pick without shown routes",
         [] {
             // With the routes not shown there is nothing to pick, so the press falls through to
             // the ordinary left click and the tail runs.
             cursorModes.EditedObjectKind = 2;
             cursorModes.show_all_routes_select = false;
             cursorModes.ChartTools.pickRouteDown = true;
         },
         Qt::LeftButton,
         CursorRow::LeftFallback,
         true,
         {}},
        {"route select, finishing",
         [] {
             // Action mode 2 makes the right click finish the selection. With kind 2 alone a right
             // click selects, as SelfDispatchedModesChangeTheirState shows.
             cursorModes.EditedObjectKind = 2;
             cursorModes.CursorActionMode = 2;
         },
         Qt::RightButton,
         CursorRow::RouteFinish,
         false,
         {}},
        {"automatic route first point",
         [] { cursorModes.CRoutesPointStep = 1; },
         Qt::LeftButton,
         CursorRow::CRoutesFirstPoint,
         false,
         {}},
        {"automatic route point",
         [] { cursorModes.CRoutesPointStep = 2; },
         Qt::RightButton,
         CursorRow::CRoutesPointCancel,
         false,
         {}},
        {"bearing tool",
         [] { cursorModes.ChartTools.bearingToolOn = true; },
         Qt::LeftButton,
         CursorRow::BearingClick,
         false,
         {}},
        {"bearing tool",
         [] { cursorModes.ChartTools.bearingToolOn = true; },
         Qt::RightButton,
         CursorRow::BearingRightClick,
         false,
         {}},
        {"route drawn",
         [] { PrimaryRoute.mode = kRouteDrawn; },
         Qt::LeftButton,
         CursorRow::RouteOrLineDrawing,
         false,
         {}},
        {"route drawn with edit mode",
         [] {
             // The edit mode is set as well and must not change what a right click does while a
             // route is being drawn.
             PrimaryRoute.mode = kRouteDrawn;
             cursorModes.EditModeActive = true;
         },
         Qt::RightButton,
         CursorRow::RouteFinish,
         false,
         {}},
        {"route edited",
         [] { PrimaryRoute.mode = kRouteEdited; },
         Qt::LeftButton,
         CursorRow::RouteOrLineEditing,
         false,
         {}},
        {"route edited",
         [] { PrimaryRoute.mode = kRouteEdited; },
         Qt::RightButton,
         CursorRow::DeleteRouteWaypoint,
         false,
         {}},
        {"line edited",
         [] { cursorModes.LineEditMode = 3; },
         Qt::RightButton,
         CursorRow::DeleteLinePoint,
         false,
         {}},
        {"route index",
         [] { cursorModes.ChartTools.routeIndexTool = true; },
         Qt::LeftButton,
         CursorRow::RouteIndexEntry,
         false,
         {}},
        {"route index",
         [] { cursorModes.ChartTools.routeIndexTool = true; },
         Qt::RightButton,
         CursorRow::DeleteRouteIndexLine,
         false,
         {310}},
    };
    const QPoint at(500, 400);
    for (const Case& c : cases) {
        // The setters only switch things on, so every case has to start from cleared modes. The
        // route mode belongs to the route and is cleared separately, before the setter runs.
        ResetCursorModes();
        PrimaryRoute.mode = kRouteEmpty;
        handled.clear();
        codes.clear();
        // The plain left press really zooms, as its row has no recording handler. Without this
        // line the later cases would start from another scale step.
        StartupSteps.ScaleStepIndex = 4;
        c.set();
        QTest::mousePress(Form1->MapBox, c.button, {}, at);
        EXPECT_EQ(cursorRows.LastCursorRow, c.row) << c.mode << " button " << int(c.button);
        EXPECT_EQ(cursorRows.LastCursorTailRun, c.tail) << c.mode;
        EXPECT_EQ(codes, c.codes) << c.mode;
        // For the rows left to the dispatcher the list is empty and this loop checks nothing; the
        // check of LastCursorRow above covers them.
        for (const Seen& s : handled) {
            EXPECT_EQ(s.row, c.row) << c.mode;
            EXPECT_EQ(s.sender, Form1->MapBox) << c.mode << ": a press carries the chart window";
        }
        // The release changes nothing on the chart.
        cursorRows.LastCursorRow = CursorRow::None;
        // The row was set to None just before, so a release that was dispatched like a press would
        // show here.
        QTest::mouseRelease(Form1->MapBox, c.button, {}, at);
        EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::None) << c.mode;
    }
}

TEST_F(ChartMouseTest, SelfDispatchedModesChangeTheirState)
{
    QWidget* box = Form1->MapBox;
    // A plain left press zooms in one step around the press; Enter (no sender) never zooms.
    StartupSteps.ScaleStepIndex = 4;
    // Read before the click, so that the wait below recognises the zoomed picture.
    const int before = g_map->PublishedCount();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(500, 400));
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 3);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[3]);
    EXPECT_TRUE(cursorModes.CentrePointerPending);
    // The clicks that follow convert pixels to positions, so the new view has to be in force
    // first.
    EXPECT_TRUE(WaitForPicture(before));
    // Without a sender the same row is reached, yet the scale step stays at 3.
    Form1->CursorAction(nullptr, 0, {}, 500, 400);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 3);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::LeftFallback);

    // A press beyond the screen width does nothing but note the operator.
    SensorData.BnwasActivityCounter = -1;
    Form1->CursorAction(box, 0, {}, 5000, 10);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::NotReady);
    EXPECT_EQ(SensorData.BnwasActivityCounter, 0);

    // Two clicks of the area selection give the rectangle in 1/10,000 minute.
    cursorModes.AreaSelectActive = true;
    bool executed = false;
    cursorRows.CursorServiceHooks.dataExecute = [&] { executed = true; };
    QTest::mouseMove(box, QPoint(300, 500));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(300, 500));
    // Taken after the click from the cursor position, which is what the area corners are compared
    // with.
    const GeoPoint first = CursorGeo;
    EXPECT_EQ(cursorModes.EnteredPointCount, 1);
    QTest::mouseMove(box, QPoint(600, 250));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(600, 250));
    const GeoPoint second = CursorGeo;
    EXPECT_EQ(cursorModes.EnteredPointCount, 0);
    EXPECT_TRUE(executed);
    // The second click lies above and to the right of the first, so it supplies elements 0 and 2
    // and the first click elements 1 and 3. Latitudes come before longitudes.
    EXPECT_EQ(cursorModes.DataAreaBounds[0], TenThousandthMinutes(second.lat));
    EXPECT_EQ(cursorModes.DataAreaBounds[1], TenThousandthMinutes(first.lat));
    EXPECT_EQ(cursorModes.DataAreaBounds[2], TenThousandthMinutes(second.lon));
    EXPECT_EQ(cursorModes.DataAreaBounds[3], TenThousandthMinutes(first.lon));

    // The anchor is picked up 10 pixels away in both axes, not 11.
    cursorModes.AreaSelectActive = false;
    cursorModes.ChartTools.dockingMoveDown = true;
    TPoint anchor{400, 300};
    ASSERT_TRUE(g_map->PointToGeo(&anchor, &cursorModes.AnchorPosition));
    // The position is turned back into a pixel, because rounding may move it by one. The 10 and 11
    // pixel offsets below need the pixel where the anchor really lies.
    ASSERT_TRUE(g_map->GeoToPoint(&cursorModes.AnchorPosition, &anchor));
    // y is within the limit and x is one pixel over it, so a single axis is enough to miss.
    QTest::mouseMove(box, QPoint(anchor.x + 11, anchor.y + 10));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(anchor.x + 11, anchor.y + 10));
    EXPECT_FALSE(cursorModes.ChartTools.anchorMoveActive);
    QTest::mouseMove(box, QPoint(anchor.x + 10, anchor.y - 10));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(anchor.x + 10, anchor.y - 10));
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::AnchorMove);
    EXPECT_TRUE(cursorModes.ChartTools.anchorMoveActive);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(700, 600));
    EXPECT_FALSE(cursorModes.ChartTools.anchorMoveActive) << "the next click ends the move";
    EXPECT_FALSE(cursorModes.ChartTools.dockingMoveDown);

    // A right click during route selection selects like a left click, as a pick without a mouse press.
    cursorModes.ChartTools.dockingMoveDown = false;
    cursorModes.EditedObjectKind = 2;
    // Starts as the chart window, so finding null afterwards proves that the handler ran and was
    // given no sender.
    QObject* pickSender = box;
    SetCursorRowHandler(CursorRow::ObjectSelection, [&](const CursorClick& c) {
        pickSender = c.sender;
        return true;
    });
    std::vector<int> codes;
    cursorRows.CursorServiceHooks.drawObjects = [&codes](int code) { codes.push_back(code); };
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(500, 400));
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::ObjectSelection);
    EXPECT_EQ(pickSender, nullptr);
    // The hit test asks for 202 with object kind 2, just as the table above expects 203 for kind
    // 3.
    EXPECT_EQ(codes, std::vector<int>{202});

    // With the Auto button on image 34 auto mode survives a left click but not a middle click.
    cursorModes.EditedObjectKind = 0;
    cursorModes.ChartTools.autoButtonImage = 34;
    cursorModes.ChartTools.autoMode = true;
    // Called without a sender, so the left click cannot zoom and only the auto mode is under test.
    Form1->CursorAction(nullptr, 0, {}, 500, 400);
    EXPECT_TRUE(cursorModes.ChartTools.autoMode);
    QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(500, 400));
    EXPECT_FALSE(cursorModes.ChartTools.autoMode);
}

TEST_F(ChartMouseTest, SymbolsArePlacedAndMovedAtTheCursor)
{
    QWidget* box = Form1->MapBox;
    std::vector<std::vector<int>> marks, drawn, moved;
    cursorRows.CursorServiceHooks.addEventMark = [&](int lon, int lat, int symbol, int colour) {
        marks.push_back({lon, lat, symbol, colour});
    };
    cursorRows.CursorServiceHooks.drawEventSymbol = [&](int x, int y, int symbol, int colour) {
        drawn.push_back({x, y, symbol, colour});
    };
    cursorRows.CursorServiceHooks.moveHeldSymbol = [&](int id, int lon, int lat, int symbol, int colour) {
        moved.push_back({id, lon, lat, symbol, colour});
        return true;
    };
    // Symbol 53 in colour 2; the hooks receive the two values in the same order.
    cursorModes.SymbolChoice = {53, 2};
    cursorModes.SymbolDrawMode = true;
    QTest::mouseMove(box, QPoint(350, 450));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(350, 450));
    // An ASSERT and not an EXPECT, since the next line reads the first element and an empty list
    // would be read out of bounds.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], (std::vector<int>{CursorGeo.lon, CursorGeo.lat, 53, 2}));
    EXPECT_EQ(drawn.back(), (std::vector<int>{350, 450, 53, 2})) << "drawn at once where it was placed";

    // Symbol moving: a hit picks the symbol up; the next click, anywhere, puts it down there.
    cursorModes.SymbolDrawMode = false;
    cursorModes.SymbolEditMode = true;
    cursorModes.ChartTools.symbolBtnDown = true;
    // Stands for the record a hit would leave behind: the replaced hook only sets the found flag,
    // and the id of the picked symbol comes from here.
    DbObj.PickedObjectRecord.id = 20017;
    int hitTests = 0;
    cursorRows.CursorServiceHooks.drawObjects = [&](int code) {
        EXPECT_EQ(code, 405);
        // The hit tests only ever set the flag; the second click lands away from any symbol.
        if (++hitTests == 1)
            cursorModes.ObjectFound = true;
    };
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(350, 450));
    EXPECT_EQ(cursorModes.PickedSymbol, 20017);
    EXPECT_TRUE(cursorModes.ObjectFound) << "the hit carries over to the next click";
    EXPECT_EQ(cursorModes.StartGeo, CursorGeo);
    EXPECT_TRUE(cursorModes.ChartTools.routePanelVisible);
    // Symbol 60 in colour 6 is drawn where the symbol was picked up, in place of the chosen 53 in
    // colour 2.
    EXPECT_EQ(drawn.back(), (std::vector<int>{350, 450, 60, 6})) << "the pick marker";
    QTest::mouseMove(box, QPoint(700, 300));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(700, 300));
    ASSERT_EQ(moved.size(), 1u);
    // The symbol keeps its id and takes the new cursor position; symbol and colour are still those
    // of the current choice.
    EXPECT_EQ(moved[0], (std::vector<int>{20017, CursorGeo.lon, CursorGeo.lat, 53, 2}));
    // Putting the symbol down clears the pick, so a further click has to find a symbol again.
    EXPECT_EQ(cursorModes.PickedSymbol, 0);
    EXPECT_FALSE(cursorModes.ObjectFound);
    EXPECT_FALSE(cursorModes.ChartTools.routePanelVisible);
    EXPECT_TRUE(ChartRedrawPending);
}

TEST_F(ChartMouseTest, WeatherAreaFirstCornerMustLieInThePermittedArea)
{
    QWidget* box = Form1->MapBox;
    std::vector<int> area;
    cursorRows.CursorServiceHooks.weatherRequestArea = [&](int w, int s, int e, int n) {
        area = {w, s, e, n};
    };
    cursorModes.AreaSelectActive = true;
    cursorModes.WeatherAreaSelect = true;
    const GeoPoint inside = GeoOfPixel(QPoint(400, 400));
    // Ordered west, south, east, north: a square reaching 1000 position units to each side of the
    // point under pixel (400, 400).
    cursorModes.WeatherPermittedArea = {inside.lon - 1000, inside.lat - 1000, inside.lon + 1000,
                                        inside.lat + 1000};

    QTest::mouseMove(box, QPoint(800, 200));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(800, 200));
    EXPECT_EQ(cursorModes.EnteredPointCount, 0) << "a first corner outside the permitted area is ignored";
    QTest::mouseMove(box, QPoint(400, 400));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(400, 400));
    EXPECT_EQ(cursorModes.EnteredPointCount, 1);
    // Pixel (400, 400) is the middle of the square, so this corner is accepted and passed on
    // unchanged.
    const GeoPoint first = CursorGeo;
    // South-west, outside: the click is taken, and the rectangle's corner is held within the permitted area.
    QTest::mouseMove(box, QPoint(100, 800));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(100, 800));
    const GeoPoint second = CursorGeo;
    // The second corner lies to the south-west, so only west and south can leave the permitted
    // area and need holding. East and north come straight from the first corner.
    const int west = std::max(second.lon, inside.lon - 1000), south = std::max(second.lat, inside.lat - 1000);
    EXPECT_EQ(area, (std::vector<int>{west, south, first.lon, first.lat}));
    // The finished area ends both modes, so the next click is an ordinary one again.
    EXPECT_FALSE(cursorModes.AreaSelectActive);
    EXPECT_FALSE(cursorModes.WeatherAreaSelect);
}

TEST_F(ChartMouseTest, QueryClickPicksTheBuoyOfTheCellUnderTheCursor)
{
    QWidget* box = Form1->MapBox;
    const QPoint buoy = BuoyPixel();
    // A buoy outside the window could not be clicked, and the checks below would then fail for a
    // misleading reason.
    ASSERT_TRUE(box->rect().contains(buoy))
        << buoy.x() << "," << buoy.y() << " in " << box->width() << "x" << box->height();
    cursorModes.ChartTools.queryMode = true;
    QTest::mouseMove(box, buoy);
    QTest::mouseClick(box, Qt::LeftButton, {}, buoy);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::QueryPick);
    EXPECT_EQ(ChartPick.LastChartPick.position, CursorGeo);
    bool found = false;
    // Several objects can lie under one point, so the test looks for the buoy's class among all
    // those picked and does not expect it first or alone.
    for (const PickedChartObject& o : ChartPick.LastChartPick.objects)
        found = found || o.classCode == buoy_.classCode;
    EXPECT_TRUE(found) << "no object of class " << buoy_.classCode << " (" << buoy_.name << ") among "
                       << ChartPick.LastChartPick.objects.size() << " picked";

    char lat[kGeoTextSize], lon[kGeoTextSize];
    FormatLatLon(TenThousandthMinutes(CursorGeo.lat), lat, false);
    FormatLatLon(TenThousandthMinutes(CursorGeo.lon), lon, true);
    // The caption carries the same position texts as the cursor read-outs, latitude first.
    EXPECT_EQ(ChartPick.LastChartPick.caption, std::string("Cursor pick report at  ") + lat + "   " + lon);

    // Far from the buoy (beyond the pick tolerance) no object of its class is picked.
    const QPoint away = buoy + QPoint(buoy.x() > 300 ? -200 : 200, 0);
    // The point lies 200 pixels to the side, to the left when the buoy's x is over 300 and
    // otherwise to the right, so it does not fall off the left edge.
    QTest::mouseMove(box, away);
    QTest::mouseClick(box, Qt::LeftButton, {}, away);
    for (const PickedChartObject& o : ChartPick.LastChartPick.objects)
        EXPECT_NE(o.classCode, buoy_.classCode);

    // The chart moves under the still mouse until the buoy lies there: the click picks the buoy.
    const int before = g_map->PublishedCount();
    const GeoPoint centre = GeoOfPixel(QPoint(box->width() / 2, box->height() / 2) + (buoy - away));
    // The centre was moved by the buoy's offset from the mouse. With the mouse 200 pixels left of
    // the buoy the new centre lies 200 pixels further right, so the chart slides left and brings
    // the buoy under the mouse.
    g_map->SetCentre(&centre);
    g_map->Refresh();
    ASSERT_TRUE(WaitForPicture(before));
    // The centre is rounded to whole units and pixels, so the buoy may miss the mouse by a pixel
    // or two; the pick tolerance has to cover that.
    ASSERT_LE((BuoyPixel() - away).manhattanLength(), 2);
    // No mouse move comes before this click, so the cursor position kept from the last move is out
    // of date and the click must work out its own.
    QTest::mouseClick(box, Qt::LeftButton, {}, away);
    EXPECT_EQ(ChartPick.LastChartPick.position, GeoOfPixel(away));
    // Cleared first, or the hit from the first click would make this check pass by itself.
    found = false;
    for (const PickedChartObject& o : ChartPick.LastChartPick.objects)
        found = found || o.classCode == buoy_.classCode;
    EXPECT_TRUE(found) << "the click picks where the chart now is, not where the last move was";
}

} // namespace
