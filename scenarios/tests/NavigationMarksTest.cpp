// The bearing tool on the chart of the started program with a simulated ship: clicks fix its origin,
// freeze its end, make a route from it and hand lines to the bearing list; the line and its ring are
// drawn where the operator put them and the read-outs agree with GeographicLib's rhumb lines. The event
// mark button and the F10 to F12 keys store marks at the ship.
#include "mainwindow/NavigationMarks.h"
#include "alerts/Alarm.h"
#include "alerts/AlarmManager.h"
#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/ScaleControls.h"
#include "common/cText.h"
#include "devtools/consoledevice/ConsoleDevice.h"
#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/ConsoleDevices.h"
#include "platform/vcl/IniFile.h"
#include "sensors/OperatorKeypad.h"
#include "state/SetupParameters.h"
#include "state/BearingToolState.h"
#include "overlays/CursorReadouts.h"
#include "overlays/NavigationTools.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/MessageBox.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"
#include "userdb/QueryDlg.h"
#include "userdb/RoutePointStore.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"

#include <GeographicLib/Rhumb.hpp>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The read-out formatters return ANSI strings while the labels hold Unicode, so the expected text
// is widened first and the two can then be compared as QStrings.
QString Text(const std::string& ansi)
{
    return QString::fromStdU16String(cText::WideOf(ansi));
}

// Rhumb-line bearing (degrees 0..360) and distance (NM) by GeographicLib.
struct Rhumb {
    double bearing = 0.0;
    double nm = 0.0;
};
// GeographicLib takes latitude before longitude, in degrees, and gives metres and an azimuth from
// -180 to 180. A negative azimuth is lifted by 360, so -45 comes back as 315, and 1852 m become 1
// NM.
Rhumb RhumbOf(const GeoPoint& from, const GeoPoint& to)
{
    double s = 0.0, azimuth = 0.0;
    GeographicLib::Rhumb::WGS84().Inverse(nrm2deg(from.lat), nrm2deg(from.lon), nrm2deg(to.lat),
                                          nrm2deg(to.lon), s, azimuth);
    return {azimuth < 0.0 ? azimuth + 360.0 : azimuth, s / 1852.0};
}

class NavigationMarksTest : public StartupFixture {
protected:
    // The order matters. The demo home needs the terminal's path before the window starts, and the
    // sentences go out once the started program can read them. The test body begins only when the
    // chart holds the ship, its speed has arrived and the chart has settled, because the tests
    // compute their click points from the ship's place on the screen.
    void SetUp() override
    {
        StartupFixture::SetUp();
        Reset();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip() && OwnShipState.sog > 1.0f; }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    // The message box handler goes first because a test may have installed one that refers to its
    // own local variables, which no longer exist here. The ports are closed while the pseudo
    // terminal, a member of the fixture, still exists.
    void TearDown() override
    {
        SetMessageBoxHandler({});
        CloseComPorts();
        Reset();
        StartupFixture::TearDown();
    }
    // These values are global and outlive the main window, so they are cleared both before a test
    // and after it. Otherwise a tool left on or an origin left fixed would change what the next
    // test's clicks do.
    static void Reset()
    {
        cursorModes.ChartTools = ChartToolState{};
        mainWindowState.entryTyping.EntryResyncCountdown = 0;
        MainIniValues.ShowBearingCpa = false;
        cursorModes.StartGeo = cursorModes.SecondGeo = GeoPoint{};
    }
    // The timer handler is run by hand before the condition is looked at, so the condition is
    // tested after at least one tick, even if it already held on entry.
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    static TPoint ScreenOf(const GeoPoint& g)
    {
        TPoint p;
        GeoPoint copy = g;
        g_map->GeoToPoint(&copy, &p);
        return p;
    }
    // Offsets are in pixels, to the right and downwards, so (120, 90) lies right of and below the
    // ship. The ship's place is converted anew at the call, so a point should be kept in a
    // variable if a later step must use the very same pixel.
    static QPoint PixelFromShip(int dx, int dy)
    {
        const TPoint p = ScreenOf(SharedTables.OwnShipPosition);
        return {p.x + dx, p.y + dy};
    }
    static void Save(const QImage& image, const char* name)
    {
        image.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    // The pointer is moved to the spot before the button goes down, because the tool reads the
    // cursor position that mouse movement leaves behind.
    static void Click(Qt::MouseButton button, QPoint at)
    {
        // A left or middle click acknowledges a pending alert instead of working the tool; on a slow machine
        // an alert (a safety search finishing late) can come up during the test.
        if (button == Qt::LeftButton || button == Qt::MiddleButton)
            AcknowledgePendingAlerts();
        QTest::mouseMove(Form1->MapPanel, at);
        QTest::mouseClick(Form1->MapPanel, button, {}, at);
    }
    // Alerts still pending are written to stderr before they are acknowledged, so that a run
    // disturbed by an unexpected alert shows which one it was.
    static void AcknowledgePendingAlerts()
    {
        std::vector<TAlarm> alerts;
        AlarmMgr->CopyList(&alerts);
        for (const TAlarm& a : alerts)
            if (a.Active && !a.Acknowledged)
                std::fprintf(stderr, "alert pending before a click: %d %s\n", a.Id, a.Text.c_str());
        AlarmMgr->AcknowledgeAll();
    }
    // The bearing read-outs show the rhumb line from `from` to `to` as GeographicLib gives it.
    static void ExpectReadout(const GeoPoint& from, const GeoPoint& to, const char* what)
    {
        // The GeographicLib figures go through the program's own text formatters, so what is
        // compared is the displayed text, rounding and layout included, and no tolerance is
        // needed.
        const Rhumb r = RhumbOf(from, to);
        EXPECT_EQ(Form1->txEbl->text(), Text(BearingText(r.bearing))) << what;
        EXPECT_EQ(Form1->txVrm->text(), Text(MakeDistanceTexts(r.nm, false).distance)) << what;
    }

    PseudoTerminal pty;
    // Longitude and latitude in degrees come first, then the course over ground and the speed. The
    // 12 knots lie well above the 1.0 that SetUp waits for, and tests change this state and send
    // it again to move the ship or alter its speed.
    shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
};

TEST_F(NavigationMarksTest, ClickedOriginAndFrozenEndAreDrawnWhereTheOperatorPutThem)
{
    QWidget* chart = Form1->MapPanel;
    const TColor ninfo = DrawingColours.NINFO;
    // The chart may already contain pixels in the tool's colour, so this picture, taken before the
    // tool is on, is the baseline for the later colour counts.
    const QImage before = MapPanelPicture();
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    ASSERT_TRUE(cursorModes.ChartTools.bearingToolOn);
    EXPECT_EQ(Form1->MarkControls.txBrgHintC->text(), QStringLiteral("Save"));
    EXPECT_EQ(Form1->MarkControls.txBrgHintR->text(), QStringLiteral("Target"));

    // From own ship to the cursor.
    const QPoint cursorAt = PixelFromShip(120, 90);
    ASSERT_TRUE(chart->rect().contains(cursorAt));
    QTest::mouseMove(chart, cursorAt);
    ExpectReadout(SharedTables.OwnShipPosition, RouteCommand.CursorPosition, "own ship to cursor");

    // A left click away from the ship fixes the origin there.
    const QPoint originAt = PixelFromShip(-150, -60);
    Click(Qt::LeftButton, originAt);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::BearingClick);
    EXPECT_TRUE(Form1->bearingTool.BearingFromPoint);
    const GeoPoint origin = cursorModes.StartGeo;
    EXPECT_EQ(cursorModes.StartPoint.x, originAt.x());
    EXPECT_EQ(cursorModes.StartPoint.y, originAt.y());
    // The hint names what a right click would do now. With the origin on the ship it picks a
    // target, but with a clicked origin it offers a route whose second waypoint is the cursor.
    EXPECT_EQ(Form1->MarkControls.txBrgHintR->text(), QStringLiteral("WP 2"));
    const QPoint farAt = PixelFromShip(60, 140);
    QTest::mouseMove(chart, farAt);
    // The position is copied because later mouse movements overwrite it, while the line and the
    // ring are checked against this one.
    const GeoPoint far = RouteCommand.CursorPosition;
    ExpectReadout(origin, far, "clicked origin to cursor");
    Form1->RefreshChartScreen(false);
    const QImage drawn = MapPanelPicture();
    Save(drawn, "bearing_from_clicked_origin.png");
    const TPoint o{originAt.x(), originAt.y()};
    const TPoint mid{(originAt.x() + farAt.x()) / 2, (originAt.y() + farAt.y()) / 2};
    EXPECT_GT(CountNear(drawn, o, 3, ninfo), CountNear(before, o, 3, ninfo)) << "the origin's dot";
    EXPECT_GT(CountNear(drawn, mid, 3, ninfo), CountNear(before, mid, 3, ninfo)) << "the line";
    // The ring around the origin passes through the far end's range on the other side too.
    GeoPoint opposite;
    // Adding 180 gives the opposite direction, passed in radians: a line bearing 130 is continued
    // at 310. No wrap at 360 is needed, since 300 becomes 480, the same direction as 120.
    DirPosComputation(&origin, &opposite, (RhumbOf(origin, far).bearing + 180.0) * M_PI / 180.0,
                      RhumbOf(origin, far).nm, 0);
    const TPoint ring = ScreenOf(opposite);
    // The mirrored point lies about 360 pixels left of and 260 above the ship (2 x -150 - 60 and 2
    // x -60 - 140), which can be outside the panel. There is then nothing to count, and the ring
    // goes unchecked.
    if (chart->rect().contains(ring.x, ring.y)) {
        EXPECT_GT(CountNear(drawn, ring, 4, ninfo), CountNear(before, ring, 4, ninfo)) << "the ring";
    }

    // A left click on the ship takes the origin back there.
    Click(Qt::LeftButton, PixelFromShip(0, 0));
    EXPECT_FALSE(Form1->bearingTool.BearingFromPoint);
    EXPECT_EQ(Form1->MarkControls.txBrgHintR->text(), QStringLiteral("Target"));
    EXPECT_FALSE(Form1->EtaPanel->isHidden()) << "under way the ETA panel stands in front";

    // A right click elsewhere freezes the end; the cursor moves on, the read-out stays.
    const QPoint frozenAt = PixelFromShip(-40, 120);
    // With the origin on the ship the right click freezes the end without a question. From a
    // clicked origin the same button asks about making a route, so the step back to the ship above
    // has to come first.
    Click(Qt::RightButton, frozenAt);
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::BearingRightClick);
    EXPECT_TRUE(cursorModes.ChartTools.bearingEndFrozen);
    const GeoPoint frozen = cursorModes.SecondGeo;
    QTest::mouseMove(chart, PixelFromShip(100, -100));
    ExpectReadout(SharedTables.OwnShipPosition, frozen, "frozen end");

    // The tool off takes the line away.
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    EXPECT_FALSE(cursorModes.ChartTools.bearingToolOn);
    EXPECT_TRUE(Form1->MarkControls.CrossPanel->isHidden());
    EXPECT_TRUE(Form1->MarkControls.pnBrgHint->isHidden());
    const QImage off = MapPanelPicture();
    // The count must return to the baseline rather than to zero, because chart pixels of the same
    // colour may lie near that point.
    EXPECT_EQ(CountNear(off, mid, 3, ninfo), CountNear(before, mid, 3, ninfo));
}

TEST_F(NavigationMarksTest, RightClickWithAClickedOriginAsksBeforeMakingARoute)
{
    std::vector<QString> captions;
    // The handler captures this by reference, so changing it later changes the reply to the next
    // question without installing a new handler.
    int answer = IDNO;
    SetMessageBoxHandler([&](const QString&, const QString& caption, unsigned) {
        captions.push_back(caption);
        return answer;
    });
    // The route is shared by the whole program, so a copy is kept and put back at the end.
    // Otherwise the route made here would remain for whatever runs next.
    const R_typ saved = *CurrentRoute;
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    Click(Qt::LeftButton, PixelFromShip(-120, -80));
    ASSERT_TRUE(Form1->bearingTool.BearingFromPoint);
    const std::int32_t countBefore = CurrentRoute->count;
    Click(Qt::RightButton, PixelFromShip(100, -150));
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], QStringLiteral("???"));
    EXPECT_EQ(CurrentRoute->count, countBefore) << "No changes nothing";
    // After "No" the tool and its origin stay as they were, which is why the same right click can
    // simply be repeated for the "Yes" case.
    EXPECT_TRUE(cursorModes.ChartTools.bearingToolOn);

    answer = IDYES;
    Click(Qt::RightButton, PixelFromShip(100, -150));
    ASSERT_EQ(captions.size(), 2u);
    // The two ends of the line stand at wp[1] and wp[2], and the count for them is 3, not 2. Code
    // that loops over the waypoints has to respect this offset.
    EXPECT_EQ(CurrentRoute->count, 3);
    EXPECT_EQ(CurrentRoute->id, 0xffffu);
    const GeoPoint origin = cursorModes.StartGeo, end = CursorGeo;
    EXPECT_EQ(CurrentRoute->wp[1].lon, origin.lon);
    EXPECT_EQ(CurrentRoute->wp[2].lat, end.lat);
    const Rhumb leg = RhumbOf(origin, end);
    // Course and length of the leg are stored with the point where it starts, so both are read
    // from wp[1]. The tolerance of 0.001 NM is a little under two metres.
    EXPECT_NEAR(CurrentRoute->wp[1].course, leg.bearing, 0.05);
    EXPECT_NEAR(CurrentRoute->wp[1].legDist, leg.nm, 0.001);
    EXPECT_FALSE(cursorModes.ChartTools.bearingToolOn) << "the bearing tool gives way to the route";
    *CurrentRoute = saved;
}

TEST_F(NavigationMarksTest, MiddleClickHandsTheLineToTheBearingList)
{
    std::vector<int> kinds;
    Form1->bearingTool.BearingToolHooks.addBearing = [&kinds](int kind) { kinds.push_back(kind); };
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    Click(Qt::MiddleButton, PixelFromShip(80, 80));
    Click(Qt::LeftButton, PixelFromShip(-80, 40));
    Click(Qt::MiddleButton, PixelFromShip(80, 80));
    // The first middle click came while the line started at the ship and reported kind 1. The left
    // click then fixed an origin on the chart, so the second reported kind 2.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2}));
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::MiddleBearing);
    // On the position-line page of the calculations window the list takes nothing.
    Form1->bearingTool.BearingToolHooks.lopPageShown = [] { return true; };
    Click(Qt::MiddleButton, PixelFromShip(80, 80));
    EXPECT_EQ(kinds.size(), 2u);
}

TEST_F(NavigationMarksTest, EventMarkFixesTheBearingOriginAndASecondPressTakesItBack)
{
    // The position is taken before the press because the ship is moved later in the test, while
    // the mark and the bearing origin must stay here.
    const GeoPoint atMark = SharedTables.OwnShipPosition;
    QTest::mouseClick(Form1->MarkControls.EventMarkBtn, Qt::LeftButton);
    ASSERT_NE(Form1->bearingTool.LastEventMarkId, 0);
    const std::int32_t id = Form1->bearingTool.LastEventMarkId;
    UserObjectRecord mark{};
    ASSERT_TRUE(DbObj.ReadObject(kObjSymbol, id, &mark));
    // In a symbol record the count field carries the symbol code and the type field its subtype,
    // so neither is to be read by its name here.
    const std::uint16_t code = mark.count, subtype = mark.type;
    EXPECT_EQ(code, 50);
    EXPECT_EQ(subtype, 1);
    const std::int32_t lat = mark.firstLat;
    // The record stores positions in file units, so the ship's latitude is converted before the
    // two are compared.
    EXPECT_EQ(lat, EngineToFileUnits(atMark.lat));
    EXPECT_TRUE(cursorModes.ChartTools.bearingToolOn);
    EXPECT_TRUE(cursorModes.ChartTools.bearingFixedOrigin);
    EXPECT_TRUE(Form1->MarkControls.EventMarkBtn2->isChecked());
    EXPECT_EQ(Form1->bearingTool.EventMarkCountdown, 20);
    EXPECT_TRUE(Form1->SymbolBtn->isChecked());
    Form1->RefreshChartScreen(false);
    Save(Form1->grab().toImage(), "event_mark_window.png");

    // Chart clicks pass the bearing tool by while its origin is fixed at the mark.
    Click(Qt::LeftButton, PixelFromShip(60, 60));
    EXPECT_NE(cursorRows.LastCursorRow, CursorRow::BearingClick);

    // The ship sails on: the read-out follows it from the mark.
    const GeoPoint start = SharedTables.OwnShipPosition;
    // A hundredth of a degree of latitude is 0.6 NM, far enough for the distance read-out to
    // differ plainly from the one at the mark.
    ship.latDeg += 0.01;
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([&] { return !(SharedTables.OwnShipPosition == start); }));
    Form1->UpdateBearingReadouts(false);
    // The direction is turned round compared with the normal use of the tool: the mark is the
    // start of the line and the moving ship its far end.
    ExpectReadout(atMark, SharedTables.OwnShipPosition, "mark to ship");

    // The button is still down from the first press, so this press undoes it: the stored mark, the
    // remembered id and the bearing tool all go.
    QTest::mouseClick(Form1->MarkControls.EventMarkBtn, Qt::LeftButton);
    EXPECT_FALSE(DbObj.ReadObject(kObjSymbol, id, &mark)) << "the quick second press removed the mark";
    EXPECT_EQ(Form1->bearingTool.LastEventMarkId, 0);
    EXPECT_FALSE(cursorModes.ChartTools.bearingToolOn);
    EXPECT_FALSE(Form1->MarkControls.EventMarkBtn->isChecked());
}

// While the tool measures from an event mark, clicks on the chart zoom in and centre as they do without the
// tool.
TEST_F(NavigationMarksTest, AfterAnEventMarkChartClicksZoomIn)
{
    QTest::mouseClick(Form1->MarkControls.EventMarkBtn, Qt::LeftButton);
    ASSERT_TRUE(cursorModes.ChartTools.bearingFixedOrigin);
    const std::int32_t mark = Form1->bearingTool.LastEventMarkId;
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        ASSERT_TRUE(WaitForSettledChart());
        // The index is read afresh in both rounds because the previous click has changed it.
        // Zooming in counts downwards, so a start at 10 would give 9 and then 8.
        const int step = StartupSteps.ScaleStepIndex;
        const QPoint at(Form1->MapBox->width() / 4, Form1->MapBox->height() / 4);
        Click(Qt::LeftButton, at);
        EXPECT_NE(cursorRows.LastCursorRow, CursorRow::BearingClick);
        EXPECT_EQ(StartupSteps.ScaleStepIndex, step - 1) << "zoomed in one step";
        EXPECT_TRUE(cursorModes.ChartTools.bearingFixedOrigin);
    }
    // The middle button centres the chart there.
    ASSERT_TRUE(WaitForSettledChart());
    Click(Qt::MiddleButton, QPoint(Form1->MapBox->width() / 4, Form1->MapBox->height() / 4));
    EXPECT_EQ(cursorRows.LastCursorRow, CursorRow::MiddleRecentre);
    EXPECT_TRUE(cursorModes.ChartTools.bearingFixedOrigin);
    // The button is not pressed a second time in this test, so the mark has to be deleted
    // explicitly.
    DbObj.DeleteUserObject(kObjSymbol, mark);
}

// The bearing tool takes over from the route index tool: its button goes up.
TEST_F(NavigationMarksTest, TheBearingToolReleasesTheRouteIndexTool)
{
    // Button and flag are set separately because setChecked does not emit the clicked signal, so a
    // click handler would not run and set the flag.
    Form1->btnRtIndex->setChecked(true);
    cursorModes.ChartTools.routeIndexTool = true;
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    ASSERT_TRUE(cursorModes.ChartTools.bearingToolOn);
    EXPECT_FALSE(Form1->btnRtIndex->isChecked());
    EXPECT_FALSE(cursorModes.ChartTools.routeIndexTool);
}

TEST_F(NavigationMarksTest, EventMarkButtonGoesUpWhenItsCountdownRunsOut)
{
    QTest::mouseClick(Form1->MarkControls.EventMarkBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->MarkControls.EventMarkBtn->isChecked());
    // The countdown starts at 20. After 19 ticks one is left and the button is still down; the
    // twentieth tick, below, brings it to zero and releases both buttons.
    for (int i = 0; i < 19; ++i)
        Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->MarkControls.EventMarkBtn->isChecked());
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(Form1->MarkControls.EventMarkBtn->isChecked());
    EXPECT_FALSE(Form1->MarkControls.EventMarkBtn2->isChecked());
    DbObj.DeleteUserObject(kObjSymbol, Form1->bearingTool.LastEventMarkId);
}

TEST_F(NavigationMarksTest, MarkKeysAndTheRightButtonStoreMarksAtTheShip)
{
    // The test creates the information window itself, and its visibility then tells whether
    // storing a mark asked for the operator's input.
    std::unique_ptr<TQueryDlg> info(new TQueryDlg());
    UserDrawing.UserObjectFilter = UserObjectFilterState{};
    // New marks are found by comparing ids before and after the press, so marks that already
    // existed do not matter. The wait for a pending redraw comes before the press, since a redraw
    // would delay the information window and make the visibility check fail.
    const auto place = [](const std::function<void()>& press) {
        std::vector<std::int32_t> before;
        for (const UserObjectRecord& r : ObjectsOfKind(kObjSymbol))
            before.push_back(r.id);
        // The information window waits while a redraw is coming.
        EXPECT_TRUE(TickUntil([] { return !ChartRedrawPending; }));
        press();
        std::vector<UserObjectRecord> added;
        for (const UserObjectRecord& r : ObjectsOfKind(kObjSymbol))
            if (std::find(before.begin(), before.end(), r.id) == before.end())
                added.push_back(r);
        return added;
    };
    struct Case {
        const char* what;
        std::function<void()> press;
        std::uint16_t code, subtype;
        bool bearingTool;
        const char* name;
        bool infoOpens; // an unnamed mark asks for its information
    };
    // F10 has to stay last. It switches the bearing tool on and nothing in the loop switches it
    // off, so a row after it that expects the tool off would fail.
    const Case cases[] = {
        {"F11", [] { QTest::keyClick(Form1->windowHandle(), Qt::Key_F11); }, 51, 4, false, "", true},
        {"F12", [] { QTest::keyClick(Form1->windowHandle(), Qt::Key_F12); }, 50, 4, false, "", true},
        {"right button", [] { QTest::mouseClick(Form1->MarkControls.EventMarkBtn, Qt::RightButton); }, 50, 4,
         false, "", true},
        {"F10", [] { QTest::keyClick(Form1->windowHandle(), Qt::Key_F10); }, 50, 1, true, "MOB", false},
    };
    for (const Case& c : cases) {
        const std::vector<UserObjectRecord> added = place(c.press);
        ASSERT_EQ(added.size(), 1u) << c.what;
        const std::uint16_t code = added[0].count, subtype = added[0].type;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(subtype, c.subtype) << c.what;
        EXPECT_EQ(cursorModes.ChartTools.bearingToolOn, c.bearingTool) << c.what;
        EXPECT_STREQ(added[0].name, c.name) << c.what;
        EXPECT_EQ(info->isVisible(), c.infoOpens) << c.what;
        if (c.infoOpens) {
            EXPECT_EQ(DbObj.PickedObjectRecord.id, added[0].id) << c.what;
        }
        // Hiding the window lets the next row start from a closed one; left open, it would fail
        // the F10 row, which expects no window.
        info->hide();
        DbObj.DeleteUserObject(kObjSymbol, added[0].id);
    }

    // A mark the display filter would hide turns its colour and the symbols on; the redraw that brings it
    // comes before its information.
    UserDrawing.UserObjectFilter.SelectionActive = true;
    UserDrawing.UserObjectFilter.ColourMask = 1u; // red only
    UserDrawing.UserObjectFilter.ShowSymbols = false;
    UserDrawing.UserObjectFilter.ShowLines = true;
    const std::vector<UserObjectRecord> added =
        place([] { QTest::keyClick(Form1->windowHandle(), Qt::Key_F11); });
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(UserDrawing.UserObjectFilter.ShowSymbols);
    // Group n has bit n - 1 in the mask, so group 4 is 8. Red, already selected as 1, stays on,
    // and the mask becomes 9.
    EXPECT_EQ(UserDrawing.UserObjectFilter.ColourMask, 1u | 8u) << "yellow, the marks' group 4, added";
    EXPECT_FALSE(info->isVisible());
    DbObj.DeleteUserObject(kObjSymbol, added[0].id);
    UserDrawing.UserObjectFilter = UserObjectFilterState{};
}

// The same program with the operator panel: its programmable keys run the action assigned to them.
class PanelMarksTest : public NavigationMarksTest {
protected:
    // The base class's steps are repeated instead of called, because the device and port settings
    // must be written after the demo home exists and before the window starts and reads them.
    void SetUp() override
    {
        StartupFixture::SetUp();
        Reset();
        ASSERT_TRUE(pty.IsValid());
        ASSERT_TRUE(keypad.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("Devices", kKeypadDeviceKey, keypad.Port());
        // The port keys in the file count from one while the slot constant counts from zero, hence
        // the added 1.
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(OperatorKeypad.PanelPresent);
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip() && OwnShipState.sog > 1.0f; }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    // The keypad is unloaded only after the window has been taken down. The simulated device is a
    // member and lives until the fixture itself is destroyed, so it is still there during the
    // unloading.
    void TearDown() override
    {
        NavigationMarksTest::TearDown();
        UnloadOperatorKeypad();
    }
    consoledevice::ConsoleDevice keypad{"PANEL 2\nKB1 4\nKB2 0"};
};

TEST_F(PanelMarksTest, ProgrammableKeyWithPositionMarkStoresAMarkAtTheShip)
{
    SetupParameters.f1_function = 20; // "Position Mark"
    std::vector<std::int32_t> before;
    for (const UserObjectRecord& r : ObjectsOfKind(kObjSymbol))
        before.push_back(r.id);
    // The list is built anew at the call, so the wait below can use it as its condition and the
    // checks afterwards see the current state of the store.
    const auto added = [&] {
        std::vector<UserObjectRecord> marks;
        for (const UserObjectRecord& r : ObjectsOfKind(kObjSymbol))
            if (std::find(before.begin(), before.end(), r.id) == before.end())
                marks.push_back(r);
        return marks;
    };
    // The key value sits above the lower 16 bits and is sent as decimal text: 12 shifted by 16
    // gives 786432.
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string(12 << 16)));
    ASSERT_TRUE(TickUntil([&] {
        Form1->iThreadTimers1->Fire(1);
        return !added().empty();
    }));
    // Exactly one mark is required, so a key press that was handled again on a later tick would be
    // noticed.
    ASSERT_EQ(added().size(), 1u);
    const UserObjectRecord mark = added()[0];
    const std::uint16_t code = mark.count, subtype = mark.type;
    EXPECT_EQ(code, 51);
    EXPECT_EQ(subtype, 4);
    DbObj.DeleteUserObject(kObjSymbol, mark.id);
}

TEST(CrossBearingEntry, ReadsBearingAndRangeAndRefusesBeyond360)
{
    // The whole part becomes the bearing and the full number the value, so "2.5" gives 2 and 2.5.
    // Text after the number is ignored, and 360 is still accepted. From 361 on both results are
    // zero and the entry is to be cleared, while a negative number passes unchanged.
    struct Case {
        const char* text;
        int bearing;
        double value;
        bool clear;
    } const cases[] = {
        {"", 0, 0.0, false},     {"45", 45, 45.0, false}, {"360", 360, 360.0, false},
        {"361", 0, 0.0, true},   {"400", 0, 0.0, true},   {"2.5", 2, 2.5, false},
        {"-5", -5, -5.0, false}, {"0", 0, 0.0, false},    {"12x", 12, 12.0, false},
    };
    for (const Case& c : cases) {
        const CrossBearingValue v = ReadCrossBearing(c.text);
        EXPECT_EQ(v.bearing, c.bearing) << c.text;
        EXPECT_DOUBLE_EQ(v.value, c.value) << c.text;
        EXPECT_EQ(v.clearEntry, c.clear) << c.text;
    }
    EXPECT_EQ(ReciprocalBearing(90), 270);
    EXPECT_EQ(ReciprocalBearing(200), 20);
    // Up to and including 180 the half turn is added, above that it is subtracted. The opposite of
    // 180 is therefore written 360, not 0.
    EXPECT_EQ(ReciprocalBearing(180), 360);
}

TEST(CrossBearingEntry, TypedBearingOrRangeMovesTheFarEndAsGeographicLibPlacesIt)
{
    BearingToolInput in;
    in.originFixed = true;
    in.originPosition = {deg2nrm(10.5), deg2nrm(59.0)};
    in.cursorPosition = {deg2nrm(10.6), deg2nrm(59.05)};
    in.crossShown = true;
    const Rhumb toCursor = RhumbOf(in.originPosition, in.cursorPosition);
    double geodesicNm = 0.0, azimuth = 0.0;
    // A typed bearing keeps the distance that this function gives between origin and cursor, so
    // the expected range is taken from here and not from the rhumb line, whose length can differ
    // slightly.
    InvPosComputation(&in.originPosition, &in.cursorPosition, &geodesicNm, &azimuth, 0);

    // A bearing of 45 from the ship: the end lies on 225 from the origin at the cursor's distance.
    in.crossBearing = 45;
    in.crossValue = 45.0;
    const GeoPoint onBearing = BearingToolFar(in);
    const Rhumb r1 = RhumbOf(in.originPosition, onBearing);
    EXPECT_NEAR(r1.bearing, 225.0, 0.05);
    EXPECT_NEAR(r1.nm, geodesicNm, 0.001);
    // A range of 1.5 NM while a range line is taken: towards the cursor at that distance.
    in.crossIsRange = true;
    // The typed bearing of 45 is still in the input, but with the range flag set it plays no part:
    // the direction is again that towards the cursor.
    in.crossValue = 1.5;
    const Rhumb r2 = RhumbOf(in.originPosition, BearingToolFar(in));
    EXPECT_NEAR(r2.bearing, toCursor.bearing, 0.05);
    EXPECT_NEAR(r2.nm, 1.5, 0.001);
    // Nothing typed, or 0: the end is the cursor.
    in.crossValue = 0.0;
    EXPECT_EQ(BearingToolFar(in), in.cursorPosition);
    // With the entry hidden, a value left in it must not move the line, so 1.5 has no effect here.
    in.crossShown = false;
    in.crossValue = 1.5;
    EXPECT_EQ(BearingToolFar(in), in.cursorPosition);
    // The far end frozen at the own ship: the typed bearing no longer moves it.
    in.crossShown = true;
    in.crossIsRange = false;
    in.crossValue = 45.0;
    in.farFixed = true;
    in.ownShip = {deg2nrm(10.55), deg2nrm(58.98)};
    EXPECT_EQ(BearingToolFar(in), in.ownShip);
}

TEST(QuickSymbols, ImageTableGivesTheSymbolCode)
{
    // Image numbers run from 0 to 49. The pairs -1 and 50 lie just outside either end and give -1
    // instead of reading past the table.
    const std::pair<int, int> cases[] = {{0, 30}, {10, 0}, {25, 11}, {49, 49}, {-1, -1}, {50, -1}};
    for (const auto& [image, code] : cases)
        EXPECT_EQ(SymbolCodeOfImage(image), code) << image;
}

// The event mark buttons follow the ship's speed after each own-ship update; the marks need way on.
TEST_F(NavigationMarksTest, EventMarkButtonsAreEnabledFromAFifthOfAKnot)
{
    // The limit itself counts as enabled: 0.1 is too slow and 0.2 is enough. Returning to 0.0
    // after that shows that the buttons are also switched off again.
    const struct {
        double sog;
        bool enabled;
    } cases[] = {{0.1, false}, {0.2, true}, {0.0, false}, {5.0, true}};
    for (const auto& c : cases) {
        ship.speedKn = c.sog;
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        // The speed travels as text and is held as a float, so it is compared with a tolerance,
        // which is still much smaller than the step from 0.1 to 0.2.
        ASSERT_TRUE(TickUntil([&] { return std::fabs(OwnShipState.sog - c.sog) < 0.01; })) << c.sog;
        Form1->iTimers1Timer1(nullptr);
        EXPECT_EQ(Form1->MarkControls.EventMarkBtn->isEnabled(), c.enabled) << c.sog;
        EXPECT_EQ(Form1->MarkControls.EventMarkBtn2->isEnabled(), c.enabled) << c.sog;
        // The marks stored by F11 are not removed between the rows, so the starting number is
        // taken anew for each speed.
        const std::size_t marks = ObjectsOfKind(kObjSymbol).size();
        QTest::mouseClick(Form1->MarkControls.EventMarkBtn, Qt::LeftButton);
        QTest::keyClick(Form1->windowHandle(), Qt::Key_F11);
        // With way on, the button and F11 store one mark each, which makes two. Below the limit
        // neither the disabled button nor the key may add one.
        EXPECT_EQ(ObjectsOfKind(kObjSymbol).size(), marks + (c.enabled ? 2u : 0u)) << c.sog;
        if (c.enabled) // the second press takes it back
            QTest::mouseClick(Form1->MarkControls.EventMarkBtn, Qt::LeftButton);
    }
}

} // namespace
