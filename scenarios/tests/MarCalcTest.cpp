// The maritime calculations window from the tool bar's "Calc" button: distances and bearings against
// GeographicLib at the precision the boxes show, the position reached, times, panning and closing.
#include "scenarios/fixture/StartupFixture.h"

#include "common/ScaleControls.h"
#include "overlays/AutoMode.h"
#include "overlays/ChartFollowing.h"
#include "tools/MarCalc.h"
#include "userdb/QueryDlg.h"
#include "userdb/RoutePointStore.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The tests fill the window's boxes, press its buttons, and read back box text, chart state or
// stored objects. Expected distances, bearings and positions come from a reference solver given
// the same inputs and are turned into text by Fixed or the program's own position formatters, so
// rounding has to agree to the last digit shown. The fixture starts the main window first and the
// calculations window second, and the tests reach them through the globals Form1 and MarCalc.
// Steps within a test build on each other: positions go into the boxes before a calculate button
// is pressed.
QString Fixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// Turns the solver's signed azimuth into a compass bearing: -45 becomes 315. A negative zero is
// not less than zero, so it takes the second branch, where adding 0.0 makes it positive; otherwise
// "%05.1f" would print "-00.0" instead of "000.0".
double Bearing(double azimuth)
{
    return azimuth < 0 ? azimuth + 360.0 : azimuth + 0.0; // north, not -0
}

class MarCalcTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        // A fatal failure inside a helper returns only from that helper; the macro also ends
        // SetUp, so the calculations window is not created on a main window that failed to start.
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        new TMarCalc(); // created after the main window, as the program creates its windows
        ASSERT_TRUE(WaitForSettledChart());
        QTest::mouseClick(Form1->CalcBtn, Qt::LeftButton);
        ASSERT_TRUE(MarCalc->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MarCalc));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when MarCalc may still be null, and delete
        // accepts that. Clearing the pointer keeps the next test from seeing a dead window.
        delete MarCalc;
        MarCalc = nullptr;
        StartupFixture::TearDown();
    }
    // Typed into the boxes as the operator types them.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Home);
        box->clear();
        // One key event is sent per character, so the box's mask or validator and its textEdited
        // signal act as they do for a keyboard; setText would not emit that signal.
        QTest::keyClicks(box, text);
    }
    // Takes signed decimal degrees, latitude first, with south and west negative. The text
    // replaces the box content at once, without key events.
    static void SetPosition(QLineEdit* lat, QLineEdit* lon, double latDeg, double lonDeg)
    {
        lat->setText(CalcLatitudeText(latDeg));
        lon->setText(CalcLongitudeText(lonDeg));
    }
};

TEST_F(MarCalcTest, OpensOnTheShipAndComputesAgainstGeographicLib)
{
    MarCalc->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("marcalc.png")));
    EXPECT_EQ(MarCalc->windowTitle(), "Maritime calculations");
    EXPECT_EQ(MarCalc->cbFromDatum->count(), 131);
    EXPECT_EQ(MarCalc->cbToDatum->currentText(), "WGS 84");
    // The To position equals the From position, which is the ship's.
    EXPECT_EQ(MarCalc->edFromLat->displayText(), CalcLatitudeText(nrm2deg(SharedTables.OwnShipPosition.lat)));
    EXPECT_EQ(MarCalc->edToLat->displayText(), MarCalc->edFromLat->displayText());
    EXPECT_EQ(MarCalc->edToLon->displayText(), MarCalc->edFromLon->displayText());

    const auto& geodesic = GeographicLib::Geodesic::WGS84();
    const auto& rhumb = GeographicLib::Rhumb::WGS84();
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {
        {10.0, 20.0, -12.5, -5.0},        // across the equator
        {50.0, 179.5, 48.0, -178.0},      // across the antimeridian
        {80.0, 10.0, 79.0, -170.0},       // high latitude, over the pole on the great circle
        {-60.25, -65.5, -62.75, -58.125}, // Drake Passage
        {54.0, 10.0, 54.0, 10.0},         // no distance
    };
    for (const auto& c : cases) {
        SetPosition(MarCalc->edFromLat, MarCalc->edFromLon, c.lat1, c.lon1);
        SetPosition(MarCalc->edToLat, MarCalc->edToLon, c.lat2, c.lon2);
        QTest::mouseClick(MarCalc->btnCalcDist, Qt::LeftButton);
        double s12 = 0, azi1 = 0, azi2 = 0, rs12 = 0, razi = 0;
        geodesic.Inverse(c.lat1, c.lon1, c.lat2, c.lon2, s12, azi1, azi2);
        rhumb.Inverse(c.lat1, c.lon1, c.lat2, c.lon2, rs12, razi);
        const double rl = rs12 / 1852.0, gc = s12 / 1852.0;
        // The rhumb line distance picks the decimals for both boxes: with rl = 1200 and gc = 990
        // the great circle shows "990.0", not "990.00". The limits are strict, so exactly 1000
        // still gets two decimals, and "%0.f" prints none.
        const char* format = rl > 10000 ? "%0.f" : rl > 1000 ? "%.1f" : rl > 100 ? "%.2f" : "%.3f";
        SCOPED_TRACE(Fixed("case %.2f", c.lat1).toStdString());
        EXPECT_EQ(MarCalc->edLoxDst->text(), Fixed(format, rl));
        EXPECT_EQ(MarCalc->edGcDst->text(), Fixed(format, gc));
        // Two equal positions have no direction between them, so only the distances are compared
        // for that case.
        if (rl > 0) {
            EXPECT_EQ(MarCalc->edLoxBrg->text(), Fixed("%05.1f", Bearing(razi)));
            EXPECT_EQ(MarCalc->edGcBrg->text(), Fixed("%05.1f", Bearing(azi1)));
            // A rhumb line keeps one bearing, so the way back is its opposite, wrapped below 360:
            // 225 + 180 = 405 gives 45.
            EXPECT_EQ(MarCalc->edRetBrg->text(), Fixed("%05.1f", std::fmod(Bearing(razi) + 180.0, 360.0)));
        }
    }
}

TEST_F(MarCalcTest, PositionReachedOnTheSelectedLineInMetres)
{
    SetPosition(MarCalc->edFromLat, MarCalc->edFromLon, 57.5, -152.25);
    ClickBox(MarCalc->ckMeter);
    EXPECT_EQ(MarCalc->Label5->text(), "m");
    // The From position set above serves both rounds, first the rhumb line, then the great circle.
    // Selecting one line makes its distance box editable and the other's read-only.
    for (const bool greatCircle : {false, true}) {
        QTest::mouseClick(greatCircle ? MarCalc->rbGC : MarCalc->rbRL, Qt::LeftButton);
        QLineEdit* dist = greatCircle ? MarCalc->edGcDst : MarCalc->edLoxDst;
        QLineEdit* brg = greatCircle ? MarCalc->edGcBrg : MarCalc->edLoxBrg;
        EXPECT_FALSE(dist->isReadOnly());
        EXPECT_TRUE((greatCircle ? MarCalc->edLoxDst : MarCalc->edGcDst)->isReadOnly());
        Type(dist, QStringLiteral("5000"));
        // The digits are typed without a decimal point and have to be read as 045.2, the bearing
        // given to the reference solver below.
        Type(brg, QStringLiteral("0452"));
        QTest::mouseClick(MarCalc->btnCalcTo, Qt::LeftButton);
        double lat2 = 0, lon2 = 0;
        if (greatCircle)
            GeographicLib::Geodesic::WGS84().Direct(57.5, -152.25, 45.2, 5000.0, lat2, lon2);
        else
            GeographicLib::Rhumb::WGS84().Direct(57.5, -152.25, 45.2, 5000.0, lat2, lon2);
        EXPECT_EQ(MarCalc->edToLat->displayText(), CalcLatitudeText(lat2)) << greatCircle;
        EXPECT_EQ(MarCalc->edToLon->displayText(), CalcLongitudeText(lon2)) << greatCircle;
    }
}

TEST_F(MarCalcTest, ArrivalAndStartFollowDistanceAndSpeed)
{
    SetPosition(MarCalc->edFromLat, MarCalc->edFromLon, 0.0, 0.0);
    SetPosition(MarCalc->edToLat, MarCalc->edToLon, 20.0 / 60.0, 0.0); // 20' north: about 20 NM
    QTest::mouseClick(MarCalc->btnCalcDist, Qt::LeftButton);
    // On the ellipsoid, 20' of latitude at the equator is about 19.9 NM, so the distance is typed
    // as 20 and the To position recalculated from it. That makes distanceNm exactly 20 and the
    // times below whole hours.
    Type(MarCalc->edLoxDst, QStringLiteral("20"));
    QTest::mouseClick(MarCalc->btnCalcTo, Qt::LeftButton);
    ASSERT_DOUBLE_EQ(MarCalc->distanceNm, 20.0);
    Type(MarCalc->edSpeed, QStringLiteral("10"));
    EXPECT_EQ(MarCalc->edDistTime->text(), "2 hr 00 min");
    MarCalc->dtFromD->setDate(QDate(2026, 3, 1));
    // The start time has the focus while it changes, and the arrival follows: 23:00 on 1 March
    // plus 20 NM at 10 knots, 2 hours, is 01:00 on 2 March.
    MarCalc->dtFromH->setFocus();
    MarCalc->dtFromH->setTime(QTime(23, 0));
    EXPECT_EQ(MarCalc->dtToD->date(), QDate(2026, 3, 2));
    EXPECT_EQ(MarCalc->dtToH->time(), QTime(1, 0));
    // Now the arrival is edited and the start follows backwards: 02:00 less 2 hours is 00:00 on
    // the same day.
    MarCalc->dtToH->setFocus();
    MarCalc->dtToH->setTime(QTime(2, 0));
    EXPECT_EQ(MarCalc->dtFromD->date(), QDate(2026, 3, 2));
    EXPECT_EQ(MarCalc->dtFromH->time(), QTime(0, 0));
    // No speed: dots, and 416.7 days per NM for the arrival.
    Type(MarCalc->edSpeed, QStringLiteral("0"));
    EXPECT_TRUE(MarCalc->edDistTime->text().startsWith(QStringLiteral("...")));
    const QDateTime start(MarCalc->dtFromD->date(), MarCalc->dtFromH->time());
    const QDateTime arrival(MarCalc->dtToD->date(), MarCalc->dtToH->time());
    // The expected span equals a speed of 0.0001 knots: 20 / 0.0001 is 200000 hours, or about
    // 8333.3 days. The tolerance of 0.01 day is a little over 14 minutes.
    EXPECT_NEAR(start.secsTo(arrival) / 86400.0, 20.0 / 0.0001 / 24.0, 0.01);
}

TEST_F(MarCalcTest, PanStopsFollowingAndCentresTheChartThenEscapeCloses)
{
    // The target lies slightly off the ship, so a chart still centred on the ship would fail the
    // centre checks below.
    SetPosition(MarCalc->edToLat, MarCalc->edToLon, nrm2deg(SharedTables.OwnShipPosition.lat) + 0.01,
                nrm2deg(SharedTables.OwnShipPosition.lon) + 0.02);
    QTest::mouseClick(MarCalc->btnShowTo, Qt::LeftButton);
    EXPECT_FALSE(Form1->AutoBtn->isChecked());
    EXPECT_FALSE(ChartFollow.autoOn);
    EXPECT_EQ(MarCalc->PanMarkerPosition, MarCalc->toPos);
    double scale = 0, rotation = 0;
    std::uint32_t selScale = 0;
    GeoPoint centre;
    // GetState fills the longitude before the latitude. The centre comes back in engine units and
    // is compared in degrees, where 1e-6 is about 0.1 m of latitude.
    ASSERT_TRUE(SUCCEEDED(g_map->GetState(&scale, &centre.lon, &centre.lat, &rotation, &selScale)));
    EXPECT_NEAR(nrm2deg(centre.lat), nrm2deg(MarCalc->toPos.lat), 1e-6);
    EXPECT_NEAR(nrm2deg(centre.lon), nrm2deg(MarCalc->toPos.lon), 1e-6);
    // "Chart center" writes the centre back into the From boxes.
    QTest::mouseClick(MarCalc->btnCenterFrom, Qt::LeftButton);
    EXPECT_EQ(MarCalc->edFromLat->displayText(), MarCalc->edToLat->displayText());

    QTest::keyClick(MarCalc, Qt::Key_Escape);
    EXPECT_FALSE(MarCalc->isVisible());
    EXPECT_FALSE(Form1->CalcBtn->isChecked());
    EXPECT_FALSE(Form1->CalcBtn2->isChecked());
}

// Two lines of position taken with "Auto 2xLOP" and "Auto DR": the fix at their crossing is stored as the
// position-fix symbol and dead reckoning starts from it, without the information window asking for a name
// in the middle of the operator's work.
TEST_F(MarCalcTest, TheAutomaticFixOfTwoLinesOfPositionAsksForNoName)
{
    new TQueryDlg(); // as the program creates its windows
    // The destructor deletes the window on every way out of the test, including the early return
    // of a failed ASSERT.
    struct Gone {
        ~Gone() { delete QueryDlg; }
    } gone;
    SetAutoMode(false);
    MarCalc->PageControl1->setCurrentWidget(MarCalc->TabSheet2);
    QTest::mouseClick(MarCalc->btnAutoLop, Qt::LeftButton);
    ASSERT_TRUE(MarCalc->ckAutoDr->isEnabled());
    // The click lands 8 pixels from the left edge at half height, on the tick box rather than the
    // middle of the widget.
    QTest::mouseClick(MarCalc->ckAutoDr, Qt::LeftButton, {}, QPoint(8, MarCalc->ckAutoDr->height() / 2));
    ASSERT_TRUE(MarCalc->ckAutoDr->isChecked());
    const int cx = Form1->MapBox->width() / 2, cy = Form1->MapBox->height() / 2;
    // The pointer is moved to the point before the press, as a real mouse would, so the chart sees
    // the movement first.
    auto click = [](int x, int y) {
        QTest::mouseMove(Form1->MapBox, QPoint(x, y));
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(x, y));
    };
    // Across and down: they cross at the chart's centre.
    click(cx - 120, cy);
    // The first two clicks give the horizontal line and the next two the vertical one; the fix can
    // only arise at the fourth click.
    click(cx + 120, cy);
    click(cx, cy - 120);
    ASSERT_TRUE(WaitForSettledChart()); // nothing left to redraw that would keep the window back anyway
    ASSERT_FALSE(ChartRedrawPending);
    click(cx, cy + 120);

    std::vector<UserObjectRecord> fixes;
    for (const UserObjectRecord& r : ObjectsOfKind(kObjSymbol))
        if (r.count == 54 && r.type == 4)
            fixes.push_back(r);
    // The count is asserted, not just expected, because the first element is read next.
    ASSERT_EQ(fixes.size(), 1u) << "the fix is stored";
    // Stored records hold file units, so both coordinates are converted before the chart projects
    // them to pixels, longitude first.
    const GeoPoint fix{FileUnitsToEngine(fixes[0].firstLon), FileUnitsToEngine(fixes[0].firstLat)};
    TPoint at{};
    ASSERT_TRUE(g_map->GeoToPoint(&fix, &at));
    // Up to 20 pixels of deviation is allowed on each axis, against lines that reach 120 pixels to
    // either side of the crossing.
    EXPECT_LE(std::abs(at.x - cx), 20) << "at the crossing";
    EXPECT_LE(std::abs(at.y - cy), 20);
    EXPECT_FALSE(QueryDlg->isVisible()) << "no name asked for";
    EXPECT_FALSE(MarCalc->btnAutoLop->isChecked()) << "the automatic run is over";
}

} // namespace
