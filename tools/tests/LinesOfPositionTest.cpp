// The LOP page of the calculations window driven through the main window: lines of position taken with two
// chart clicks, their ageing and clearing, the estimated position from two and three bearing lines against
// GeographicLib, dead reckoning from it and the day's DR log it writes.
#include "scenarios/fixture/StartupFixture.h"

#include "common/GeoTexts.h"
#include "common/ScaleControls.h"
#include "overlays/GdiShapes.h"
#include "overlays/ViewOverlayContext.h"
#include "state/BearingToolState.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "tools/LopDrawing.h"
#include "tools/LopTable.h"
#include "tools/MarCalc.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserObjectRecords.h"
#include "voyage/VoyageLogChoices.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// Drives the real main window and the calculations window with mouse clicks and compares what they
// store, show and log with positions worked out independently. Positions are laid out in degrees
// around the chart centre, turned into engine units and then into pixels to be clicked. The clicks
// fill the LOP table, whose first six slots hold the lines as taken and whose next six hold them
// carried on to the present. The estimate then lands in the dead reckoning position record and in
// the day's log, where the tests read it back. A pixel is good for one view of the chart, so
// clicks and estimates wait until the chart has settled.
struct LatLon {
    double lat = 0, lon = 0;
};

// GeoPoint takes longitude first while LatLon holds latitude first. Both are pairs of numbers, so
// a mix-up of the two orders would compile and swap the axes.
GeoPoint Engine(LatLon p)
{
    return {deg2nrm(p.lon), deg2nrm(p.lat)};
}

LatLon Degrees(const GeoPoint& g)
{
    return {nrm2deg(g.lat), nrm2deg(g.lon)};
}

// The azimuth is in degrees clockwise from north and may run past 360: 250 + 180 = 430 means 70.
LatLon RhumbDirect(LatLon from, double azimuth, double metres)
{
    LatLon to;
    GeographicLib::Rhumb::WGS84().Direct(from.lat, from.lon, azimuth, metres, to.lat, to.lon);
    return to;
}

// The shortest distance on the WGS84 ellipsoid, used to measure how far an estimate lies from the
// expected place.
double GeodesicMetres(LatLon a, LatLon b)
{
    double s12 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, s12);
    return s12;
}

// Each test starts with the LOP page open on a settled chart. The sensor records, the object
// filter and the cursor modes are globals, so the fixture restores or resets them for the tests
// that follow.
class LinesOfPositionTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // The copies are taken ahead of the first assertion here. TearDown runs even when SetUp
        // stops at a failed assertion, and it must have real values to put back.
        savedRecords[0] = PositionSensors.PositionSensorRecords[0];
        savedRecords[1] = PositionSensors.PositionSensorRecords[1];
        savedRecords[2] = PositionSensors.PositionSensorRecords[2];
        savedFilter = UserDrawing.UserObjectFilter;
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        // The result is not kept: the lines below reach the window through the global MarCalc, and
        // TearDown deletes it through the same pointer.
        new TMarCalc(); // created after the main window, as the program creates its windows
        ASSERT_TRUE(WaitForSettledChart());
        QTest::mouseClick(Form1->CalcBtn, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MarCalc));
        QTabBar* tabs = MarCalc->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_TRUE(MarCalc->LopPageActive());
        double scale = 0, rotation = 0;
        ASSERT_GE(g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, nullptr), 0);
        // One minute of latitude is about one nautical mile, so the screen distance between the
        // centre and this point is the scale in pixels per mile. Taking the hypotenuse keeps the
        // scale right on a rotated chart too.
        const GeoPoint north{centre.lon, centre.lat + deg2nrm(1.0 / 60.0)};
        TPoint a, b;
        ASSERT_TRUE(g_map->GeoToPoint(&centre, &a) && g_map->GeoToPoint(&north, &b));
        pixelsPerNm = std::hypot(double(b.x - a.x), double(b.y - a.y));
        // The tests divide by this value, so a zero must stop them here.
        ASSERT_GT(pixelsPerNm, 0.0);
    }
    void TearDown() override
    {
        // The window goes before the base fixture clears up, and the pointer is cleared so that
        // nothing finds the deleted window through it.
        delete MarCalc;
        MarCalc = nullptr;
        cursorModes.ChartTools = ChartToolState{};
        cursorModes.SymbolDrawMode = false;
        cursorModes.SymbolChoice = SymbolChoiceRecord{};
        UserDrawing.UserObjectFilter = savedFilter;
        mainWindowState.DeadReckoningActive = false;
        for (int i = 0; i < 3; ++i)
            PositionSensors.PositionSensorRecords[i] = savedRecords[i];
        StartupFixture::TearDown();
    }

    // The pixel belongs to the view at the moment of the call. If the chart moves afterwards, the
    // same position lies at another pixel, so TakeLop computes each one after its wait.
    static TPoint Pixel(LatLon p)
    {
        GeoPoint g = Engine(p);
        TPoint at;
        g_map->GeoToPoint(&g, &at);
        return at;
    }
    // A click on the chart where the operator points.
    static void ClickChart(TPoint at)
    {
        // The pointer is moved to the spot before the button goes down, as with a real mouse.
        // Tests afterwards compare the stored points with CursorGeo, the position under that
        // pointer.
        QTest::mouseMove(Form1->MapBox, QPoint(at.x, at.y));
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(at.x, at.y));
    }
    // LOP n (1-6) taken with its row button and two clicks on the chart. The first click may start dead
    // reckoning, which can move the chart: the second point is placed on the settled chart.
    static void TakeLop(int n, LatLon first, LatLon second)
    {
        QTest::mouseClick(MarCalc->btnLop[n - 1], Qt::LeftButton);
        // The capture state tells which click is awaited: n for the first point, n + 6 for the
        // second, 0 when the line is complete. LOP 4 goes through 4, 10 and 0.
        ASSERT_EQ(MarCalc->LopTable.LopCaptureState, n);
        ASSERT_TRUE(WaitForSettledChart());
        ClickChart(Pixel(first));
        ASSERT_EQ(MarCalc->LopTable.LopCaptureState, n + 6);
        ASSERT_TRUE(WaitForSettledChart());
        ClickChart(Pixel(second));
        ASSERT_EQ(MarCalc->LopTable.LopCaptureState, 0);
    }
    // The position dx pixels right of and dy pixels below the centre found in SetUp; a negative dy
    // is above it. The centre is projected afresh on each call, so the offset still starts from
    // the same place after the chart has moved.
    LatLon At(int dx, int dy) const
    {
        TPoint c;
        GeoPoint g = centre;
        g_map->GeoToPoint(&g, &c);
        TPoint p{c.x + dx, c.y + dy};
        GeoPoint out;
        g_map->PointToGeo(&p, &out);
        return Degrees(out);
    }
    // The main cycle runs until the chart has settled and the live layer drew the carried-on LOPs of every
    // ticked row where the view now shows them: the estimate is made from the lines as last drawn.
    static bool WaitForLiveLops()
    {
        // Each poll runs the chart timer's handler itself and then looks at the result, so the
        // waiting is also what drives the drawing.
        return testsupport::WaitUntil([] {
            Form1->iTimers1Timer1(nullptr);
            if (!ChartSettled())
                return false;
            for (int i = 0; i < kLopCount; ++i) {
                if (!MarCalc->ckLop[i]->isChecked())
                    continue;
                // Slot i + 6 is the carried-on copy of row i. Its stored screen points must equal
                // its projection in the present view; a difference means that the line was last
                // drawn for an earlier view, and an estimate from it would be off.
                GeoPoint a = MarCalc->LopTable.pointA[i + 6], b = MarCalc->LopTable.pointB[i + 6];
                TPoint sa, sb;
                if (LopSlotEmpty(MarCalc->LopTable, i + 6) || !g_map->GeoToPoint(&a, &sa) ||
                    !g_map->GeoToPoint(&b, &sb) || MarCalc->LopTable.screenA[i + 6] != sa ||
                    MarCalc->LopTable.screenB[i + 6] != sb)
                    return false;
            }
            // A disabled button ignores clicks, so the wait also covers the moment when the
            // estimate can be asked for. With no row ticked this is the sole condition left after
            // the chart has settled.
            return MarCalc->btnAutoDR->isEnabled();
        });
    }
    // A nautical mile is 1852 m: at 40 pixels per mile one pixel covers 46.3 m. The tolerances of
    // the estimates are multiples of this.
    double MetresPerPixel() const { return 1852.0 / pixelsPerNm; }
    // A log that cannot be opened reads as empty, so the tests' checks for its text fail with a
    // plain message. Checks on the start of the log and on counts need a log without entries from
    // an earlier test.
    static QByteArray TodaysLog()
    {
        QFile file(DrFixLogPath(QDate::currentDate()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void SaveScreenshots(const char* stem)
    {
        const QDir out(testsupport::TestOutputDir());
        MarCalc->grab().save(out.filePath(QString::fromLatin1(stem) + QStringLiteral("_page.png")));
        Form1->MapBox->grab().save(out.filePath(QString::fromLatin1(stem) + QStringLiteral("_chart.png")));
    }

    // In engine units, read once in SetUp. It stays the same place on the earth even if dead
    // reckoning moves the chart, which is why it can serve as the true ship position.
    GeoPoint centre;
    double pixelsPerNm = 0.0;
    PositionSensorRecord savedRecords[3];
    UserObjectFilterState savedFilter;
};

TEST_F(LinesOfPositionTest, FixFromTwoAndThreeBearingLinesLandsWhereTheLinesCross)
{
    // The ship at the chart centre observes three objects; each line runs from its object past the ship.
    const LatLon fix = Degrees(centre);
    // Pixels become miles and then metres: at 50 pixels per mile, 150 pixels are 3 miles or 5556
    // m. The lines thus have the same length on screen at whatever scale the chart starts.
    const double reach = 150.0 / pixelsPerNm * 1852.0; // 150 pixels
    // The first two lines cross at a right angle, where a click rounded to a whole pixel shifts
    // the crossing least. The third, 250 or 70 the other way, meets them at 35 and 55 degrees.
    const double azimuths[] = {35.0, 125.0, 250.0};
    LatLon objects[3], beyond[3];
    for (int i = 0; i < 3; ++i) {
        objects[i] = RhumbDirect(fix, azimuths[i], reach);
        // The second point lies 0.6 of the reach, 90 pixels, on the other side of the ship, so the
        // crossing falls inside the drawn line and not at its end.
        beyond[i] = RhumbDirect(fix, azimuths[i] + 180.0, reach * 0.6);
    }
    for (int n = 1; n <= 2; ++n)
        ASSERT_NO_FATAL_FAILURE(TakeLop(n, objects[n - 1], beyond[n - 1]));

    // The value is the bearing from the ship's side of the line to the object, as clicked.
    for (int i = 0; i < 2; ++i) {
        // Measured from B to A, because A is the object and B the far side of the ship. The stored
        // points are used instead of the intended ones, so pixel rounding does not count as an
        // error.
        double s12 = 0, azimuth = 0;
        const LatLon a = Degrees(MarCalc->LopTable.pointA[i]), b = Degrees(MarCalc->LopTable.pointB[i]);
        GeographicLib::Rhumb::WGS84().Inverse(b.lat, b.lon, a.lat, a.lon, s12, azimuth);
        const QString shown = MarCalc->pnVal[i]->text();
        EXPECT_TRUE(shown.endsWith(QChar(0xB0))) << shown.toStdString();
        // The last two characters, the degree sign and the one before it, are cut off before the
        // number is read. GeographicLib may give a westerly azimuth as a negative number, hence
        // the wrap: -110 becomes 250, while 35 becomes 395 and then 35 again. The tolerance is
        // just over half a tenth of a degree, the rounding of one decimal.
        EXPECT_NEAR(shown.chopped(2).trimmed().toDouble(), std::fmod(azimuth + 360.0, 360.0), 0.051);
        EXPECT_TRUE(MarCalc->ckLop[i]->isChecked());
        EXPECT_EQ(MarCalc->edTime[i]->text(), " " + QTime::currentTime().toString("hh:mm"))
            << "taken within the minute";
    }
    EXPECT_FALSE(MarCalc->ckLop[2]->isChecked());
    ASSERT_TRUE(WaitForLiveLops());
    SaveScreenshots("lop_two_lines");

    QTest::mouseClick(MarCalc->btnAutoDR, Qt::LeftButton);
    // Mode 2 means that dead reckoning runs from an estimated position, and 0 that it is off. The
    // automatic LOPs and a picked EP symbol end in the same mode.
    ASSERT_EQ(MarCalc->LopTable.DeadReckoningMode, 2);
    EXPECT_TRUE(Form1->pnDR->isVisible());
    // A reference, not a copy: after the third line the same name reads the new estimate.
    const PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    const LatLon ep{nrm2deg(dr.latitude), nrm2deg(dr.longitude)};
    // Pixels quantise the clicks and the crossing: the estimate lies within a few pixels of the ship.
    EXPECT_LT(GeodesicMetres(ep, fix), 3.0 * MetresPerPixel());
    EXPECT_TRUE(Form1->btnDRfix->isEnabled());
    QByteArray log = TodaysLog();
    EXPECT_TRUE(
        log.startsWith("Auto DR start from LOP's " + QDate::currentDate().toString("dd.MM.yy").toLatin1()))
        << log.constData();
    // The leading line break ties each label to the start of a log line, and the two breaks at the
    // end check that the entry closes with an empty line.
    EXPECT_TRUE(log.contains("\nEP       "));
    EXPECT_TRUE(log.contains("\nEBL 1   "));
    EXPECT_TRUE(log.contains("\nEBL 2   "));
    EXPECT_FALSE(log.contains("EBL 3"));
    EXPECT_TRUE(log.endsWith("\n\n"));

    // A third line through the same point: the estimate is the mean of the three crossings.
    ASSERT_NO_FATAL_FAILURE(TakeLop(3, objects[2], beyond[2]));
    ASSERT_TRUE(WaitForLiveLops());
    QTest::mouseClick(MarCalc->btnAutoDR, Qt::LeftButton);
    const LatLon ep3{nrm2deg(dr.latitude), nrm2deg(dr.longitude)};
    EXPECT_LT(GeodesicMetres(ep3, fix), 3.0 * MetresPerPixel());
    log = TodaysLog();
    // The second start adds an entry after the first instead of replacing it, so the heading now
    // occurs twice.
    EXPECT_EQ(log.count("Auto DR start from LOP's"), 2);
    EXPECT_TRUE(log.contains("\nEBL 3   "));
    SaveScreenshots("lop_three_lines");
}

// A line's label: its time above and before the middle of the line, its text below and after it, reading
// from its first point to its second.
TEST_F(LinesOfPositionTest, TheLabelPutsTheTimeBeforeTheTextAlongTheLine)
{
    // A level line of 320 pixels taken from left to right makes "before" mean left and "after"
    // mean right, so the label can be checked by columns alone.
    ASSERT_NO_FATAL_FAILURE(TakeLop(1, At(-160, 0), At(160, 0)));
    ASSERT_FALSE(MarCalc->edText[0]->text().isEmpty());
    QImage picture(Form1->MapBox->size(), QImage::Format_ARGB32);
    // On a fully transparent ground, any pixel with some alpha must have been drawn.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is saved and its pixels are read.
        QPainter canvas(&picture);
        overlaydraw::SetFont(canvas, "Arial", 10, false);
        const OverlayContext view =
            MakeOverlayContext(g_map, TRect{0, 0, Form1->MapBox->width(), Form1->MapBox->height()});
        DrawLops(canvas, view, *MarCalc, 0, {0, 0});
    }
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("lop_label.png")));
    const TPoint a = MarCalc->LopTable.screenA[0], b = MarCalc->LopTable.screenB[0];
    const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    // The drawn columns of the bands above and below the line, near its middle.
    const auto columns = [&](int top, int bottom) {
        // The range starts turned inside out, so a band without a drawn pixel keeps INT_MAX as its
        // first column, which the assertions below catch.
        std::pair<int, int> range{INT_MAX, INT_MIN};
        // The search stops 100 pixels from the middle while the line runs 160 each way, which
        // keeps marks at its end points out of the result.
        for (int y = top; y < bottom; ++y)
            for (int x = mx - 100; x < mx + 100; ++x)
                if (qAlpha(picture.pixel(x, y)) != 0) {
                    range.first = std::min(range.first, x);
                    range.second = std::max(range.second, x);
                }
        return range;
    };
    // Both bands leave out the rows next to the line, so its own stroke is not taken for text:
    // above from my - 30 to my - 5, below from my + 4 to my + 29.
    const auto above = columns(my - 30, my - 4), below = columns(my + 4, my + 30);
    ASSERT_NE(above.first, INT_MAX) << "the time above the line";
    ASSERT_NE(below.first, INT_MAX) << "the text below the line";
    EXPECT_LT(above.second, mx) << "the time before the middle";
    EXPECT_GT(below.first, mx) << "the text after the middle";
}

TEST_F(LinesOfPositionTest, TriangleOfThreeLinesGivesTheMeanOfItsCorners)
{
    // Three lines that do not meet in one point: the estimate is the centre of the triangle they form.
    const LatLon fix = Degrees(centre);
    const double px = 1852.0 / pixelsPerNm;
    // The corners lie 40 pixels from the ship and 120 degrees apart, so the mean of the three is
    // the ship's position.
    const LatLon corner[3] = {RhumbDirect(fix, 0.0, 40 * px), RhumbDirect(fix, 120.0, 40 * px),
                              RhumbDirect(fix, 240.0, 40 * px)};
    // Each line runs along one side of the triangle and beyond both corners.
    for (int i = 0; i < 3; ++i) {
        const LatLon& p = corner[i];
        // The remainder closes the triangle: the sides run from corner 0 to 1, 1 to 2 and 2 to 0.
        const LatLon& q = corner[(i + 1) % 3];
        double s12 = 0, azimuth = 0;
        GeographicLib::Rhumb::WGS84().Inverse(p.lat, p.lon, q.lat, q.lon, s12, azimuth);
        // A side is about 69 pixels long (40 times the root of 3) and gets 60 more at each end.
        // The lines therefore really cross at the corners instead of just touching there.
        ASSERT_NO_FATAL_FAILURE(
            TakeLop(i + 1, RhumbDirect(p, azimuth + 180.0, 60 * px), RhumbDirect(q, azimuth, 60 * px)));
    }
    ASSERT_TRUE(WaitForLiveLops());
    QTest::mouseClick(MarCalc->btnAutoDR, Qt::LeftButton);
    ASSERT_EQ(MarCalc->LopTable.DeadReckoningMode, 2);
    const PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    const LatLon ep{nrm2deg(dr.latitude), nrm2deg(dr.longitude)};
    EXPECT_LT(GeodesicMetres(ep, fix), 3.0 * px);
    // An estimate that took one corner instead of the mean would be some 40 pixels out, far beyond
    // the 3 allowed above.
    EXPECT_GT(GeodesicMetres(corner[0], fix), 35.0 * px) << "the corners lie well apart";
}

TEST_F(LinesOfPositionTest, LopsAgeAndClearButHideAndShowKeepsThem)
{
    // LOP 4 is a range row, unlike LOP 1: its value is a distance in miles and its preset text is
    // "Rng.1". Its table index is 3, and its carried-on copy is in slot 9.
    ASSERT_NO_FATAL_FAILURE(TakeLop(4, At(60, 0), At(60, 90)));
    EXPECT_TRUE(MarCalc->ckLop[3]->isChecked());
    EXPECT_TRUE(MarCalc->pnVal[3]->text().endsWith(" NM"));
    EXPECT_EQ(MarCalc->pnAge[3]->text(), "0");
    // The main cycle's second ages it.
    ASSERT_TRUE(testsupport::WaitUntil([] { return MarCalc->LopTable.ageSeconds[3] >= 1; }));
    // The counter and its display are awaited separately. The text changes from the plain "0" of a
    // new line to minutes and seconds.
    ASSERT_TRUE(testsupport::WaitUntil([] { return MarCalc->pnAge[3]->text().startsWith("0:0"); }));
    EXPECT_FALSE(LopSlotEmpty(MarCalc->LopTable, 9)) << "carried on to the present";

    QTest::mouseClick(Form1->CalcBtn, Qt::LeftButton);
    EXPECT_FALSE(MarCalc->isVisible());
    QTest::mouseClick(Form1->CalcBtn, Qt::LeftButton);
    ASSERT_TRUE(MarCalc->isVisible());
    EXPECT_TRUE(MarCalc->ckLop[3]->isChecked()) << "showing the window keeps its lines";
    EXPECT_EQ(MarCalc->edText[0]->text(), "Brg.1");

    // Clearing empties the slot, unticks the row and blanks its age, but the text goes back to the
    // preset instead of becoming empty.
    QTest::mouseClick(MarCalc->btnClearLop, Qt::LeftButton);
    EXPECT_TRUE(LopSlotEmpty(MarCalc->LopTable, 3));
    EXPECT_FALSE(MarCalc->ckLop[3]->isChecked());
    EXPECT_EQ(MarCalc->edText[3]->text(), "Rng.1");
    EXPECT_TRUE(MarCalc->pnAge[3]->text().isEmpty());
}

TEST_F(LinesOfPositionTest, ReleasingTheRowButtonCancelsAHalfTakenLop)
{
    const TPoint c = Pixel(Degrees(centre));
    QTest::mouseClick(MarCalc->btnLop[0], Qt::LeftButton);
    ClickChart({c.x - 40, c.y - 40});
    ASSERT_EQ(MarCalc->LopTable.LopCaptureState, 7);
    EXPECT_FALSE(Form1->BearingBtn->isEnabled()) << "the bearing tool serves the LOP";
    EXPECT_TRUE(Form1->BearingBtn->isChecked());
    // The row button works as a switch: the first press armed the capture, and this one lets it go
    // between the two clicks. State 7 falls back to 0 and the point already clicked is dropped
    // with it.
    QTest::mouseClick(MarCalc->btnLop[0], Qt::LeftButton);
    EXPECT_EQ(MarCalc->LopTable.LopCaptureState, 0);
    EXPECT_TRUE(LopSlotEmpty(MarCalc->LopTable, 0));
    EXPECT_FALSE(MarCalc->ckLop[0]->isChecked());
    EXPECT_TRUE(Form1->BearingBtn->isEnabled());
    EXPECT_FALSE(Form1->BearingBtn->isChecked());
}

TEST_F(LinesOfPositionTest, TheFirstClickFixesTheBearingOriginThereWithTheEntryBesideItInTrueBearings)
{
    // Set to the opposite of the expected value, so that the check further down proves the click
    // changed it.
    Form1->readoutUnits.EblRelative = true;
    const TPoint c = Pixel(Degrees(centre));
    const TPoint first{c.x - 40, c.y - 40};
    QTest::mouseClick(MarCalc->btnLop[0], Qt::LeftButton);
    ClickChart(first);
    ASSERT_EQ(MarCalc->LopTable.LopCaptureState, 7);
    EXPECT_TRUE(Form1->bearingTool.BearingFromPoint);
    EXPECT_FALSE(cursorModes.ChartTools.bearingFixedOrigin) << "no event mark fixed it";
    EXPECT_FALSE(Form1->readoutUnits.EblRelative);
    const QWidget* panel = Form1->MarkControls.CrossPanel;
    EXPECT_TRUE(panel->isVisible());
    // The expected place comes from the clicked pixel and the tool bar in use, by the same
    // function that is declared for placing the panel.
    const TPoint place = CrossPanelPlace(first, MainIniValues.UseToolBar2);
    EXPECT_EQ(panel->pos(), QPoint(place.x, place.y));
    // Asks the window which child holds its focus, which can be answered even when the window is
    // not the active one on the desktop.
    EXPECT_EQ(Form1->MarkControls.edCross->window()->focusWidget(), Form1->MarkControls.edCross.data());
    QTest::mouseClick(MarCalc->btnLop[0], Qt::LeftButton);
    EXPECT_FALSE(Form1->bearingTool.BearingFromPoint) << "cancelled, the origin is the own ship again";
}

TEST_F(LinesOfPositionTest, MarkEpPlacesTheSymbolAndLogsTheClickedPosition)
{
    // A line must be on the table for the entry to list it; the check for "EBL 1" at the end
    // depends on this.
    ASSERT_NO_FATAL_FAILURE(TakeLop(1, At(-100, -100), At(50, 50)));
    const TPoint c = Pixel(Degrees(centre));
    QTest::mouseClick(MarCalc->btnMarkEP, Qt::LeftButton);
    EXPECT_TRUE(cursorModes.SymbolDrawMode);
    EXPECT_EQ(cursorModes.SymbolChoice.symbol, 54);
    EXPECT_EQ(cursorModes.SymbolChoice.colour, 4);
    const TPoint at{c.x + 30, c.y - 20};
    ClickChart(at);
    EXPECT_FALSE(MarCalc->btnMarkEP->isChecked());
    EXPECT_FALSE(cursorModes.SymbolDrawMode);
    EXPECT_EQ(MarCalc->LopTable.DeadReckoningMode, 0) << "no dead reckoning from a marked EP";
    const QByteArray log = TodaysLog();
    EXPECT_TRUE(log.startsWith("Manual positioned EP symbol ")) << log.constData();
    char lat[kGeoTextSize];
    // The text is made from units of a ten-thousandth of a minute: 60 x 10000 = 600000 to the
    // degree, so 1.5 degrees are 900000.
    const auto units = static_cast<std::int32_t>(std::lround(nrm2deg(CursorGeo.lat) * 600000.0));
    EXPECT_TRUE(log.contains(QByteArray("EP      ") + FormatLatLon(units, lat, false))) << log.constData();
    EXPECT_TRUE(log.contains("\nEBL 1   "));
}

TEST_F(LinesOfPositionTest, SelectEpForDrStartsFromAPickedEpSymbolAndDrOffEndsIt)
{
    // An EP symbol stored earlier, a little off the chart centre.
    const LatLon symbolAt = At(40, -30);
    UserObjectRecord symbol{};
    symbol.kind = kObjSymbol;
    symbol.id = DbObj.NewObjectId(kObjSymbol);
    // A symbol is a single point, so its first and last positions are the same.
    symbol.firstLat = symbol.lastLat = DegreesToFileUnits(symbolAt.lat);
    symbol.firstLon = symbol.lastLon = DegreesToFileUnits(symbolAt.lon);
    // These are the colour 4 and symbol 54 that the "Mark EP" button chooses, here written
    // straight into a stored record.
    symbol.type = 4;
    symbol.count = 54;
    ASSERT_EQ(UserIsam.AddRecord(kObjectFile, &symbol), kIsamOk);
    // The symbols are switched on and the chart is left to settle before the pick, so that the
    // click meets a symbol that is shown.
    QTest::mouseClick(Form1->SymbolBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->SymbolBtn->isChecked());
    ASSERT_TRUE(WaitForSettledChart());

    QTest::mouseClick(MarCalc->btnSetDR, Qt::LeftButton);
    EXPECT_TRUE(Form1->QueryBtn->isChecked()) << "query mode follows the button";
    EXPECT_TRUE(cursorModes.ChartTools.queryMode);
    ClickChart(Pixel(symbolAt));
    EXPECT_FALSE(MarCalc->btnSetDR->isChecked());
    EXPECT_FALSE(Form1->QueryBtn->isChecked());
    ASSERT_EQ(MarCalc->LopTable.DeadReckoningMode, 2);
    const PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    const std::int32_t lat = dr.latitude, lon = dr.longitude;
    // Exact equality: dead reckoning starts from the position stored with the symbol and not from
    // the clicked pixel, which would differ by rounding.
    EXPECT_EQ(lat, FileUnitsToEngine(symbol.firstLat));
    EXPECT_EQ(lon, FileUnitsToEngine(symbol.firstLon));
    EXPECT_TRUE(Form1->pnDR->isVisible());
    EXPECT_TRUE(TodaysLog().startsWith("EP symbol selected DR start ")) << TodaysLog().constData();

    // "DR off" waits for a position sensor with fresh data; the GPS line shows sensor 2 while 1 is lost.
    SensorData.SensorDataAge[kAgePosition1] = -1;
    SensorData.SensorDataAge[kAgePosition2] = 3;
    // Record 1 belongs to sensor 2. The values are chosen for an easily recognised log line: -1.5
    // degrees reads as 01 degrees 30.000 minutes south, and 10.0 as 010 degrees 00.000 minutes
    // east.
    PositionSensors.PositionSensorRecords[1].latitude = deg2nrm(-1.5);
    PositionSensors.PositionSensorRecords[1].longitude = deg2nrm(10.0);
    ASSERT_TRUE(testsupport::WaitUntil([] { return MarCalc->btnDrOff->isEnabled(); }));
    SaveScreenshots("lop_dr");
    QTest::mouseClick(MarCalc->btnDrOff, Qt::LeftButton);
    EXPECT_EQ(MarCalc->LopTable.DeadReckoningMode, 0);
    EXPECT_FALSE(Form1->pnDR->isVisible());
    const QByteArray log = TodaysLog();
    const int cancelled = log.indexOf("DR cancelled ");
    // indexOf gives -1 for a missing text, and 0 would mean that no start entry stands before it.
    // The position check then looks at the part from here on, so an earlier entry cannot satisfy
    // it.
    ASSERT_GT(cancelled, 0) << log.constData();
    EXPECT_TRUE(log.mid(cancelled).contains("\nGPS      01\xB0 30.000' S   010\xB0 00.000' E\n"))
        << log.mid(cancelled).constData();
}

TEST_F(LinesOfPositionTest, MoveButtonsCarryTheLinesToTheClicksOneAfterTheOther)
{
    ASSERT_NO_FATAL_FAILURE(TakeLop(1, At(-100, -60), At(60, 40)));
    ASSERT_NO_FATAL_FAILURE(TakeLop(2, At(-100, 60), At(60, -40)));
    ASSERT_NO_FATAL_FAILURE(TakeLop(3, At(0, -120), At(0, 100)));
    ClickBox(MarCalc->ckLop[1]); // LOP 2 not shown: the move passes it by
    ASSERT_FALSE(MarCalc->ckLop[1]->isChecked());
    // Cleared first, so that the later check shows that the move itself set the mark.
    MarCalc->LopTable.plainMark[0] = false;
    // Copies of the points before the move; the shifts are measured against them.
    const GeoPoint a1 = MarCalc->LopTable.pointA[0], b1 = MarCalc->LopTable.pointB[0],
                   a3 = MarCalc->LopTable.pointA[2];

    // A "Move" button of an unshown LOP pops up again.
    QTest::mouseClick(MarCalc->btnMove[1], Qt::LeftButton);
    EXPECT_FALSE(MarCalc->btnMove[1]->isChecked());
    EXPECT_FALSE(MarCalc->IsMoveActive());

    QTest::mouseClick(MarCalc->btnMove[0], Qt::LeftButton);
    ASSERT_TRUE(MarCalc->IsMoveActive());
    EXPECT_EQ(MarCalc->movingLop, 0);
    ASSERT_TRUE(WaitForSettledChart());
    ClickChart(Pixel(At(-150, 0)));
    // LOP 1 is carried so that A lies at the click, B by the same amount.
    EXPECT_EQ(MarCalc->LopTable.pointA[0], CursorGeo);
    // Both ends must shift by the same number of engine units, which keeps the line's direction
    // and length in those units.
    EXPECT_EQ(MarCalc->LopTable.pointB[0].lon - b1.lon, CursorGeo.lon - a1.lon);
    EXPECT_EQ(MarCalc->LopTable.pointB[0].lat - b1.lat, CursorGeo.lat - a1.lat);
    EXPECT_TRUE(MarCalc->LopTable.plainMark[0]) << "a moved line shows the small circle at A";
    // The next shown LOP is next.
    EXPECT_FALSE(MarCalc->btnMove[0]->isChecked());
    EXPECT_TRUE(MarCalc->btnMove[2]->isChecked());
    // movingLop counts from 0, so 2 is LOP 3: the unticked LOP 2 was skipped. A value of -1 means
    // that no line is being carried.
    EXPECT_EQ(MarCalc->movingLop, 2);

    ClickChart(Pixel(At(20, -140)));
    EXPECT_EQ(MarCalc->LopTable.pointA[2], CursorGeo);
    EXPECT_NE(MarCalc->LopTable.pointA[2], a3);
    // No shown LOP after it: the move ends.
    EXPECT_EQ(MarCalc->movingLop, -1);
    EXPECT_FALSE(MarCalc->IsMoveActive());
    EXPECT_FALSE(cursorModes.ChartTools.marCalcMoveActive);
}

TEST_F(LinesOfPositionTest, ReAnchorSelectsALineWithinTenPixelsOfItsPointA)
{
    ASSERT_NO_FATAL_FAILURE(TakeLop(1, At(-100, -60), At(60, 40)));
    QTest::mouseClick(MarCalc->btnMini, Qt::LeftButton);
    ASSERT_TRUE(MarCalc->pnMini->isVisible());
    EXPECT_EQ(MarCalc->height(), 60);
    QTest::mouseClick(MarCalc->btnReAnchor2, Qt::LeftButton);
    ASSERT_TRUE(MarCalc->IsMoveActive());
    ASSERT_TRUE(WaitForSettledChart());
    GeoPoint a = MarCalc->LopTable.pointA[0];
    TPoint sa;
    ASSERT_TRUE(g_map->GeoToPoint(&a, &sa));
    // 11 pixels off in one direction: nothing is selected.
    ClickChart({sa.x + 11, sa.y});
    EXPECT_EQ(MarCalc->movingLop, -1);
    EXPECT_EQ(MarCalc->LopTable.pointA[0], a);
    // Ten pixels off on both axes is about 14 in a straight line, yet it selects. The limit
    // therefore holds for each axis by itself and includes 10, while 11 on one axis missed above.
    ClickChart({sa.x + 10, sa.y - 10});
    EXPECT_EQ(MarCalc->movingLop, 0);
    // With a line selected, the next click sets its point A down instead of searching again.
    ClickChart({sa.x - 50, sa.y + 30});
    EXPECT_EQ(MarCalc->LopTable.pointA[0], CursorGeo);
    EXPECT_EQ(MarCalc->movingLop, -1);
    EXPECT_TRUE(MarCalc->btnReAnchor2->isChecked()) << "re-anchoring goes on with another line";
    // A right click ends it.
    QTest::mouseClick(Form1->MapBox, Qt::RightButton, {}, QPoint(sa.x, sa.y));
    EXPECT_FALSE(MarCalc->IsMoveActive());
    // The strip dragged above and left of the chart: full size brings it back inside the chart panel.
    const QPoint chart = Form1->ChartArea()->mapToGlobal(QPoint(0, 0));
    MarCalc->move(chart.x() - 40, chart.y() - 30);
    QTest::mouseClick(MarCalc->btnMaxi, Qt::LeftButton);
    EXPECT_FALSE(MarCalc->pnMini->isVisible());
    EXPECT_EQ(MarCalc->height(), 404);
    EXPECT_GE(MarCalc->y(), chart.y());
    EXPECT_GE(MarCalc->x(), chart.x());
    if (Form1->MainPanel->isVisible()) {
        EXPECT_LE(MarCalc->x() + MarCalc->width(), Form1->MainPanel->mapToGlobal(QPoint(0, 0)).x());
    }
}

TEST_F(LinesOfPositionTest, AutoTwoLopsWithAutoDrStartsDeadReckoningAtTheSecondLine)
{
    const LatLon fix = Degrees(centre);
    const double reach = 120.0 / pixelsPerNm * 1852.0;
    const LatLon object1 = RhumbDirect(fix, 10.0, reach), beyond1 = RhumbDirect(fix, 190.0, reach);
    // The two bearings, 10 and 280, are a right angle apart, and each line reaches 120 pixels to
    // both sides of the ship.
    const LatLon object2 = RhumbDirect(fix, 280.0, reach), beyond2 = RhumbDirect(fix, 100.0, reach);
    EXPECT_FALSE(MarCalc->ckAutoDr->isEnabled());
    QTest::mouseClick(MarCalc->btnAutoLop, Qt::LeftButton);
    EXPECT_TRUE(MarCalc->btnAutoLop2->isChecked()) << "the strip's twin follows";
    ASSERT_TRUE(MarCalc->ckAutoDr->isEnabled());
    ClickBox(MarCalc->ckAutoDr);
    ASSERT_TRUE(MarCalc->ckAutoDr->isChecked());
    ASSERT_EQ(MarCalc->LopTable.LopCaptureState, 1) << "LOP 1 armed by the button";
    // Four clicks without touching a row button: after the first line is complete the capture must
    // arm LOP 2 by itself.
    for (const auto& [object, beyond] : {std::pair{object1, beyond1}, std::pair{object2, beyond2}}) {
        ASSERT_TRUE(WaitForSettledChart());
        ClickChart(Pixel(object));
        ASSERT_TRUE(WaitForSettledChart());
        ClickChart(Pixel(beyond));
    }
    // The second line's stamp made the estimate and started dead reckoning; the buttons came up.
    ASSERT_EQ(MarCalc->LopTable.DeadReckoningMode, 2);
    EXPECT_EQ(MarCalc->LopTable.LopCaptureState, 0);
    EXPECT_FALSE(MarCalc->btnAutoLop->isChecked());
    EXPECT_FALSE(MarCalc->ckAutoDr->isEnabled());
    const PositionSensorRecord& dr = PositionSensors.PositionSensorRecords[kRecordDeadReckoning];
    EXPECT_LT(GeodesicMetres({nrm2deg(dr.latitude), nrm2deg(dr.longitude)}, fix), 3.0 * MetresPerPixel());
    const QByteArray log = TodaysLog();
    EXPECT_TRUE(log.startsWith("Auto DR start from LOP's ")) << log.constData();
    // The entry lists the two bearing lines just taken and no range line.
    EXPECT_EQ(log.count("\nEBL "), 2);
    EXPECT_EQ(log.count("\nVRM "), 0);
}

} // namespace
