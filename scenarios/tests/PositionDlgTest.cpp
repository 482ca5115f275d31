// The position entry window from the cursor panel's "Pos." button and the Insert key: the chart centre in
// both formats, typed positions centring the chart (positions off the globe refused), the hemisphere key,
// the on-screen keypad, and a route waypoint entered at a typed position.
#include "scenarios/fixture/StartupFixture.h"

#include "common/Colours.h"
#include "common/ScaleControls.h"
#include "sensors/OperatorKeypad.h"
#include "state/CursorModes.h"
#include "mainwindow/PositionDlg.h"
#include "mainwindow/PositionEntryText.h"
#include "mainwindow/RouteEntryState.h"
#include "state/ChartCursor.h"
#include "state/RouteRecords.h"
#include "state/UiColours.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Drives the position entry window with mouse clicks and key strokes beside the running main
// window and checks its fields, the chart centre and the route. A test opens the window with
// OpenByButton, fills the fields with Type and confirms with Ok. What OK does follows EntryStep: 0
// after opening, 1 once something is typed, 2 after centring while a route is drawn, 3 once the
// waypoint is saved, then 0 again. Routes, cursor modes and the keypad mode are globals that
// outlive a test, so they are reset around it.
class PositionDlgTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // Before the main window starts, so that it does not come up with a route or a cursor mode
        // left by an earlier test.
        ResetRoutes();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        new TPositionDlg(); // created after the main window, as the program creates its windows
        // The tests take the chart centre as their starting value, so the chart must be at rest
        // before they begin.
        ASSERT_TRUE(WaitForSettledChart());
    }
    void TearDown() override
    {
        // The window is reached through the global PositionDlg, as SetUp keeps no pointer to it;
        // it goes before the base fixture takes down the rest.
        delete PositionDlg;
        ResetRoutes();
        // A test may end with the window still open, when this stands at 1; the next test expects
        // to start from 0.
        OperatorKeypad.PanelEntryMode = 0;
        StartupFixture::TearDown();
    }
    static void ResetRoutes()
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        // CurrentRoute points at one of the two routes, so emptying them is not enough: it must
        // also lead back to the primary one.
        CurrentRoute = &PrimaryRoute;
        ResetCursorModes();
        ResetRouteEntryState();
    }
    static GeoPoint ViewCentre()
    {
        double scale = 0.0, rotation = 0.0;
        GeoPoint c;
        // GetState answers through its pointers. Scale and rotation are received but dropped; the
        // centre comes in the units that nrm2deg turns into degrees.
        g_map->GetState(&scale, &c.lon, &c.lat, &rotation, nullptr);
        return c;
    }
    // The "Pos." button of the cursor panel that shows.
    static QPushButton* PosButton()
    {
        for (QPushButton* b : {Form1->btnPosition, Form1->btnPosition2, Form1->btnPositionX})
            if (b->isVisible())
                return b;
        // Keeps the result non-null when no button shows; the click then opens nothing and the
        // visibility check in OpenByButton reports it.
        return Form1->btnPosition;
    }
    // The asserts leave this helper but not the test that called it, hence the
    // ASSERT_NO_FATAL_FAILURE around its calls.
    static void OpenByButton()
    {
        QTest::mouseClick(PosButton(), Qt::LeftButton);
        ASSERT_TRUE(PositionDlg->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(PositionDlg));
    }
    // Typed over the field from its first digit (a latitude's first character is a blank).
    static void Type(QLineEdit* field, const QString& keys)
    {
        field->setFocus();
        // For " 5930500n" the cursor goes to 1 and "5930500n" is sent. The degree, point and
        // minute marks are not typed: the field supplies them and shows 59 degrees 30.500' N.
        const bool blank = keys.startsWith(QLatin1Char(' '));
        field->setCursorPosition(blank ? 1 : 0);
        QTest::keyClicks(field, blank ? keys.mid(1) : keys);
    }
    static void Ok() { QTest::mouseClick(PositionDlg->OKBtn, Qt::LeftButton); }
};

TEST_F(PositionDlgTest, OpensOnTheChartCentreAndCentresOnTheTypedPosition)
{
    const GeoPoint centre = ViewCentre();
    ASSERT_NO_FATAL_FAILURE(OpenByButton());
    EXPECT_EQ(PositionDlg->windowTitle(), "Enter position");
    // All three panels' buttons must be down, not just the visible one that was clicked.
    for (QPushButton* b : {Form1->btnPosition, Form1->btnPosition2, Form1->btnPositionX})
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 1);
    EXPECT_EQ(PositionDlg->EntryStep, 0);
    EXPECT_EQ(PositionDlg->OKBtn->text(), "");
    EXPECT_EQ(PositionDlg->height(), TPositionDlg::kCollapsedHeight);
    // Degrees to ten-thousandths of a minute, 60 x 10000 to the degree, cut towards zero: 59
    // degrees 30.5' gives 35705000. The field text is built from the same whole number, so the
    // comparison can be exact.
    auto units = [](std::int32_t v) { return static_cast<std::int32_t>(std::trunc(nrm2deg(v) * 600000.0)); };
    EXPECT_EQ(PositionDlg->edLat->displayText(), PositionFieldText(units(centre.lat), false, false));
    EXPECT_EQ(PositionDlg->edLon->displayText(), PositionFieldText(units(centre.lon), true, false));
    EXPECT_EQ(PositionDlg->focusWidget(), PositionDlg->edLat);
    PositionDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("position_dlg.png")));

    // A typed digit asks for the centring; OK centres the chart there and, with nothing being drawn, stays.
    Type(PositionDlg->edLat, QStringLiteral(" 5930500n"));
    EXPECT_EQ(PositionDlg->EntryStep, 1);
    EXPECT_EQ(PositionDlg->OKBtn->text(), "Chart centre");
    Type(PositionDlg->edLon, QStringLiteral("01015250e"));
    EXPECT_EQ(PositionDlg->edLat->displayText(), QString::fromLatin1(" 59\xB0" "30.500' N"));
    EXPECT_EQ(PositionDlg->edLon->displayText(), QString::fromLatin1("010\xB0" "15.250' E"));
    Ok();
    // 59 + 30.5 / 60 = 59.508333 and 10 + 15.25 / 60 = 10.254167.
    EXPECT_NEAR(nrm2deg(ViewCentre().lat), 59.508333, 1e-5);
    EXPECT_NEAR(nrm2deg(ViewCentre().lon), 10.254167, 1e-5);
    EXPECT_NEAR(nrm2deg(chartCursor.WeatherGraphGeo.lat), 59.508333, 1e-5) << "kept for entering the point";
    EXPECT_TRUE(cursorModes.CentrePointerPending);
    EXPECT_EQ(PositionDlg->EntryStep, 1);
    EXPECT_EQ(PositionDlg->OKBtn->text(), "Chart centre");

    // The Up key turns the hemisphere over in the field that has the focus.
    QTest::keyClick(PositionDlg->edLat, Qt::Key_Up);
    EXPECT_TRUE(PositionDlg->edLat->displayText().endsWith(QLatin1Char('S')));
    QTest::keyClick(PositionDlg->edLat, Qt::Key_Up);
    EXPECT_TRUE(PositionDlg->edLat->displayText().endsWith(QLatin1Char('N')));
    QTest::keyClick(PositionDlg->edLon, Qt::Key_Up);
    EXPECT_TRUE(PositionDlg->edLon->displayText().endsWith(QLatin1Char('W')));

    // Insert closes the window again, and the main window's Insert key opens it.
    QTest::keyClick(PositionDlg->edLon, Qt::Key_Insert);
    EXPECT_FALSE(PositionDlg->isVisible());
    EXPECT_FALSE(Form1->btnPosition->isChecked());
    EXPECT_EQ(OperatorKeypad.PanelEntryMode, 0);
    Form1->activateWindow();
    // Sent to the window and not to a widget, so Qt passes it to whatever has the focus there, as
    // with a real key; the main window is activated first for that reason.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Insert);
    EXPECT_TRUE(PositionDlg->isVisible());
    EXPECT_TRUE(Form1->btnPosition->isChecked());
    QTest::keyClick(PositionDlg->edLat, Qt::Key_Escape);
    EXPECT_FALSE(PositionDlg->isVisible());
}

TEST_F(PositionDlgTest, EntriesInBothFormatsAndRefusals)
{
    ASSERT_NO_FATAL_FAILURE(OpenByButton());
    // Without seconds the digits are degrees, minutes and thousandths: " 3352125s" is 33 + 52.125
    // / 60 = 33.86875, negative for south. With seconds, " 591230n" is 59 + 12 / 60 + 30 / 3600 =
    // 59.208333. The degrees of refused rows are not looked at and stand at 0.
    const struct {
        bool seconds;
        const char* lat;
        const char* lon;
        double latDeg, lonDeg;
        bool accepted;
    } cases[] = {
        {false, " 3352125s", "15112000e", -33.86875, 151.2, true},
        {false, " 0000000n", "17959999w", 0.0, -179.999983, true},
        {false, " 7830000n", "01500000e", 78.5, 15.0, true},
        {true, " 591230n", "0101515w", 59.208333, -10.254167, true},
        {true, " 000036s", "1793000e", -0.01, 179.5, true},
        {false, " 9500000n", "01000000e", 0, 0, false},  // latitude beyond the pole
        {false, " 5400000n", "18500000w", 0, 0, false},  // longitude beyond the date line
        {true, " 9000000n", "1800000e", 90.0, 180.0, true}, // the limits themselves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat);
        // The button turns the format over, so it is clicked just where a row needs the other one:
        // with minutes at the start, at the fourth, sixth and eighth rows.
        if (PositionDlg->SecondsMode != c.seconds) {
            QTest::mouseClick(PositionDlg->SecBtn, Qt::LeftButton);
            EXPECT_EQ(PositionDlg->SecBtn->text(), FormatButtonCaption(c.seconds));
            EXPECT_EQ(PositionDlg->EntryStep, 0) << "the format switch starts again";
            EXPECT_EQ(PositionDlg->edLat->displayText().size(), c.seconds ? 12 : 13);
        }
        const GeoPoint before = ViewCentre();
        // For a refused row this is the position of the last accepted row, which must survive the
        // refusal.
        const GeoPoint kept = chartCursor.WeatherGraphGeo;
        Type(PositionDlg->edLat, QString::fromLatin1(c.lat));
        Type(PositionDlg->edLon, QString::fromLatin1(c.lon));
        Ok();
        if (c.accepted) {
            EXPECT_NEAR(nrm2deg(chartCursor.WeatherGraphGeo.lat), c.latDeg, 1e-6);
            // The remainder brings the difference into -180 to 180 degrees, so the date line may
            // be stored with either sign: -180 against the expected 180 differs by -360, which
            // becomes 0.
            EXPECT_NEAR(std::remainder(nrm2deg(chartCursor.WeatherGraphGeo.lon) - c.lonDeg, 360.0), 0.0,
                        1e-6);
            if (std::fabs(c.latDeg) < 85.0) { // the chart's projection ends short of the pole
                EXPECT_NEAR(nrm2deg(ViewCentre().lat), c.latDeg, 1e-5);
                EXPECT_NEAR(std::remainder(nrm2deg(ViewCentre().lon) - c.lonDeg, 360.0), 0.0, 1e-5);
            }
        } else {
            EXPECT_EQ(ViewCentre(), before) << "the chart stays";
            EXPECT_EQ(chartCursor.WeatherGraphGeo, kept);
            EXPECT_EQ(PositionDlg->EntryStep, 1);
        }
        // The next row reads the chart centre as its starting value, so this row's movement must
        // be over.
        ASSERT_TRUE(WaitForSettledChart());
    }
}

TEST_F(PositionDlgTest, KeypadTypesIntoTheField)
{
    ASSERT_NO_FATAL_FAILURE(OpenByButton());
    QTest::mouseClick(PositionDlg->btnKbd, Qt::LeftButton);
    EXPECT_EQ(PositionDlg->height(), TPositionDlg::kKeypadHeight);
    ASSERT_TRUE(PositionDlg->iKeyBoard1->isVisible());
    PositionDlg->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("position_dlg_keypad.png")));
    auto key = [](const char* caption) {
        // Keys are found by object name, "key" and the caption, such as "key4" or "keyTab". The
        // assert keeps a missing key from being clicked through a null pointer, but it ends the
        // lambda and not the test.
        auto* b = PositionDlg->iKeyBoard1->findChild<QPushButton*>(QStringLiteral("key") + QString::fromLatin1(caption));
        ASSERT_NE(b, nullptr) << caption;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    PositionDlg->edLat->setFocus();
    PositionDlg->edLat->setCursorPosition(1);
    for (const char* k : {"4", "5", "1", "2", "0", "0", "0"})
        key(k);
    // The first 11 characters stop short of the hemisphere letter, which no key has set yet: it
    // comes from the chart centre at opening.
    EXPECT_EQ(PositionDlg->edLat->displayText().left(11), QString::fromLatin1(" 45\xB0" "12.000'"));
    EXPECT_EQ(PositionDlg->OKBtn->text(), "Chart centre");
    const QChar hemisphere = PositionDlg->edLat->displayText().back();
    key("NSEW");
    EXPECT_NE(PositionDlg->edLat->displayText().back(), hemisphere);
    key("Tab");
    EXPECT_EQ(PositionDlg->focusWidget(), PositionDlg->edLon);
    PositionDlg->edLon->setCursorPosition(0);
    // Five digits fill the degrees and whole minutes. The thousandths and the letter remain from
    // the opening position, so the expected longitude is read back from the field further down.
    for (const char* k : {"0", "0", "7", "3", "0"})
        key(k);
    EXPECT_TRUE(PositionDlg->edLon->displayText().startsWith(QString::fromLatin1("007\xB0" "30")));
    key("Enter"); // the default button
    // 45 + 12 / 60 = 45.2, without its sign because the NSEW key turned over whatever hemisphere
    // was there.
    EXPECT_NEAR(std::fabs(nrm2deg(ViewCentre().lat)), 45.2, 1e-5);
    EXPECT_NEAR(nrm2deg(ViewCentre().lon), PositionFieldDegrees(PositionDlg->edLon->displayText(), true, false), 1e-5);
    QTest::mouseClick(PositionDlg->btnKbd, Qt::LeftButton);
    EXPECT_EQ(PositionDlg->height(), TPositionDlg::kCollapsedHeight);
}

TEST_F(PositionDlgTest, RouteWaypointAtATypedPosition)
{
    QTest::mouseClick(Form1->RouteBtn, Qt::LeftButton);
    // The draw button sits in this bar, so the bar is shown if the click on RouteBtn left it
    // hidden.
    if (Form1->RouteBar->isHidden())
        Form1->RouteBar->show();
    QTest::mouseClick(Form1->btnDrawRt, Qt::LeftButton);
    ASSERT_EQ(CurrentRoute->mode, kRouteDrawn);
    // Counted after the drawing has begun, so that the difference at the end is the typed waypoint
    // alone.
    const int before = CurrentRoute->count;
    ASSERT_NO_FATAL_FAILURE(OpenByButton());
    const GeoPoint centre = ViewCentre();
    // A position a little north-east of the chart centre, typed in.
    const double lat = nrm2deg(centre.lat) + 0.01, lon = nrm2deg(centre.lon) + 0.02;
    // Turns degrees into the keys that Type expects: the field text without its marks and blanks,
    // with one blank put back in front of a latitude. The cut to a thousandth of a minute loses
    // less than 0.00002 degrees, well inside the 2e-4 allowed below.
    auto typed = [](double deg, bool longitude) {
        QString t = PositionFieldText(static_cast<std::int32_t>(std::trunc(deg * 600000.0)), longitude, false);
        t.remove(QChar(0xB0)).remove(QLatin1Char('.')).remove(QLatin1Char('\'')).remove(QLatin1Char(' '));
        return (longitude ? QString() : QStringLiteral(" ")) + t;
    };
    Type(PositionDlg->edLat, typed(lat, false));
    Type(PositionDlg->edLon, typed(lon, true));
    Ok();
    EXPECT_EQ(PositionDlg->EntryStep, 2);
    EXPECT_EQ(PositionDlg->OKBtn->text(), "Save");
    // The second OK enters the point by way of its place on the screen, so the chart must first
    // have come to rest at the new centre.
    ASSERT_TRUE(WaitForSettledChart());
    Ok();
    EXPECT_EQ(PositionDlg->EntryStep, 3);
    EXPECT_EQ(PositionDlg->OKBtn->text(), "Close");
    ASSERT_EQ(CurrentRoute->count, before + 1);
    const GeoPoint wp = CurrentRoute->wp[static_cast<std::size_t>(CurrentRoute->count - 1)].Position();
    // The point entered as a click at the typed position: within a pixel's rounding.
    EXPECT_NEAR(nrm2deg(wp.lat), lat, 2e-4);
    EXPECT_NEAR(nrm2deg(wp.lon), lon, 2e-4);
    Ok();
    EXPECT_EQ(PositionDlg->EntryStep, 0);
    EXPECT_NE(CurrentRoute->mode, kRouteDrawn) << "the third OK ends the drawing";
}

// The chart crosses the typed position while the window is open; the redraw after Esc takes the cross away.
TEST_F(PositionDlgTest, TheTypedPositionIsCrossedOnTheChartWhileTheWindowIsOpen)
{
    chartCursor.WeatherGraphGeo = {}; // nothing chosen in this start
    // The pending redraw is waited out before the chart is, or the picture could still show the
    // state before the last key. EXPECT is used because a lambda that returns a picture cannot
    // hold an ASSERT.
    const auto settled = [] {
        EXPECT_TRUE(TickUntil([] { return !ChartRedrawPending; }));
        EXPECT_TRUE(WaitForSettledChart());
        return ChartPicture();
    };
    // How many of the cross's arms, looked at 15 pixels out, show the alarm colour.
    const auto arms = [](const QImage& picture, TPoint at) {
        const QRgb want = ToQColor(UiColours.UserColours[1]).rgb();
        int n = 0;
        for (const QPoint d : {QPoint(-15, 0), QPoint(15, 0), QPoint(0, -15), QPoint(0, 15)})
            n += picture.pixel(at.x + d.x(), at.y + d.y()) == want ? 1 : 0;
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(OpenByButton());
    const TPoint centre{Form1->MapPanel->width() / 2, Form1->MapPanel->height() / 2};
    // A cross needs all four arms, so a chart pixel that happens to have the colour does not fail
    // this.
    EXPECT_LT(arms(settled(), centre), 4) << "no position chosen yet";

    Type(PositionDlg->edLat, QStringLiteral(" 5930500n"));
    Type(PositionDlg->edLon, QStringLiteral("01015250e"));
    Ok();
    ASSERT_NE(chartCursor.WeatherGraphGeo.lat, 0);
    QImage picture = settled();
    TPoint at;
    // Converted back to pixels because the centring may land a pixel or two off the panel's
    // middle, and the arms are looked up at exact pixels.
    ASSERT_TRUE(g_map->GeoToPoint(&chartCursor.WeatherGraphGeo, &at));
    EXPECT_LE(std::abs(at.x - centre.x), 2);
    EXPECT_LE(std::abs(at.y - centre.y), 2);
    EXPECT_EQ(arms(picture, at), 4);
    const QRgb want = ToQColor(UiColours.UserColours[1]).rgb();
    // Three rows below the centre a circle of radius 10 passes at sqrt(100 - 9) = 9.54 pixels, so
    // rounding may colour column 9 or 10.
    EXPECT_TRUE(picture.pixel(at.x + 9, at.y + 3) == want || picture.pixel(at.x + 10, at.y + 3) == want)
        << "the ring of radius 10";
    Form1->MapPanel->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("position_entry_cross.png")));

    QTest::keyClick(PositionDlg->edLat, Qt::Key_Escape);
    ASSERT_FALSE(PositionDlg->isVisible());
    // Looked up at the same pixels as before, since closing the window is not meant to move the
    // chart.
    EXPECT_EQ(arms(settled(), at), 0);
}

} // namespace
