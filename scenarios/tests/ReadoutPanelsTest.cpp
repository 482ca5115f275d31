// The read-out panels of the started program with a simulated ship on a pseudo-terminal: the mouse over
// the chart fills the cursor read-outs, the unit and style buttons switch them, the bearing tool shows its
// panel with the ETA at the cursor, and a bearing and range typed on the manual EBL/VRM panel are drawn on
// the chart.
#include "common/GeoTexts.h"
#include "common/NavGeometry.h"
#include "common/cText.h"
#include "devtools/shipsim/ShipSentences.h"
#include "overlays/CursorReadouts.h"
#include "overlays/NavigationTools.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/ManualEblVrm.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"

#include <QDial>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Goes through the program's own ANSI to wide conversion, so that expected texts with characters
// beyond ASCII, such as a degree sign, compare equal to what the labels hold.
QString Text(const std::string& ansi)
{
    return QString::fromStdU16String(cText::WideOf(ansi));
}

// Each test starts from a main window that has already taken a position and a speed from the
// pseudo-terminal and whose chart has settled. The tests then send mouse and key events straight
// to the widgets and compare the labels with texts made by the same formatting functions the
// program offers. Tool and entry state lives in globals that outlast a test, so it is reset at
// both ends.
class ReadoutPanelsTest : public StartupFixture {
protected:
    // The order matters: the globals are cleared before the window starts, the home names the
    // terminal's slave path before the program opens its ports, and the sentences are written
    // before the ticks that read them. The speed is waited for as well as the position, because
    // the ETA and CPA checks need a ship under way.
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetReadouts();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip() && OwnShipState.sog > 1.0f; }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    // The ports are closed and the globals put back before the base fixture takes down what it
    // built.
    void TearDown() override
    {
        CloseComPorts();
        ResetReadouts();
        StartupFixture::TearDown();
    }
    // Static and free of Form1, so it can run before the window exists. It clears the bearing
    // tool, any hold that typing has put on rewriting an entry field, and the setting that one
    // test turns on to get the CPA panel.
    static void ResetReadouts()
    {
        cursorModes.ChartTools = ChartToolState{};
        mainWindowState.entryTyping.EntryResyncCountdown = 0;
        MainIniValues.ShowBearingCpa = false;
    }
    // Runs the main cycle by hand and asks the condition after each tick, so the condition sees
    // data that this very tick read from the port.
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    // GeoToPoint takes a pointer to a position it may change, hence the copy of the caller's
    // constant one.
    static TPoint ScreenOf(const GeoPoint& g)
    {
        TPoint p;
        GeoPoint copy = g;
        g_map->GeoToPoint(&copy, &p);
        return p;
    }
    // Takes degrees and nautical miles; the geodesy call wants the bearing in radians.
    static GeoPoint Along(const GeoPoint& from, double bearingDeg, double nm)
    {
        GeoPoint to;
        DirPosComputation(&from, &to, bearingDeg * M_PI / 180.0, nm, 0);
        return to;
    }
    static void Save(const QImage& image, const char* name)
    {
        image.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    // A point of the chart window offset from own ship's pixel.
    static QPoint PixelFromShip(int dx, int dy)
    {
        const TPoint p = ScreenOf(SharedTables.OwnShipPosition);
        return {p.x + dx, p.y + dy};
    }
    // Pixels per NM of the chart east of own ship.
    static double PixelsPerNmEast()
    {
        const TPoint own = ScreenOf(SharedTables.OwnShipPosition);
        return ScreenOf(Along(SharedTables.OwnShipPosition, 90.0, 0.1)).x * 10.0 - own.x * 10.0;
    }

    PseudoTerminal pty;
    shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
};

TEST_F(ReadoutPanelsTest, MouseOverTheChartFillsTheCursorReadoutsInTheUnitChosen)
{
    QWidget* chart = Form1->MapPanel;
    ASSERT_FALSE(Form1->CursPanel->isHidden()) << "the first cursor style shows at start";
    // Equal offsets right and up on a north-up chart lie to the north-east, which is where the 45
    // degrees expected below come from.
    const QPoint at = PixelFromShip(80, -80);
    ASSERT_TRUE(chart->rect().contains(at));
    QTest::mouseMove(chart, at);
    // The expected texts start from the position the program itself took from the mouse, not from
    // one worked out from the pixel, so they can be compared exactly.
    const GeoPoint cursor = RouteCommand.CursorPosition;
    const CursorPositionTexts position = MakeCursorPositionTexts(cursor.lon, cursor.lat);
    EXPECT_EQ(Form1->txCursLat->text(), Text(position.latitude));
    EXPECT_EQ(Form1->txCursLon->text(), Text(position.longitude));
    EXPECT_EQ(Form1->txCursLatB->text(), Text(position.latitude));
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, SharedTables.OwnShipPosition, cursor);
    EXPECT_NEAR(bearing, 45.0, 2.0);
    EXPECT_EQ(Form1->txCursBrg->text(), Text(BearingText(bearing)));
    EXPECT_EQ(Form1->txCursBrgX->text(), Form1->txCursBrg->text());
    EXPECT_EQ(Form1->txCursDst->text(), Text(MakeDistanceTexts(distance, false).distance));
    EXPECT_EQ(Form1->btnBrgNm->text(), QStringLiteral("NM"));

    // The unit button: metres on every cursor panel, the distance again at the next move.
    const QString nmHint = Form1->btnBrgNmX->toolTip();
    EXPECT_FALSE(nmHint.isEmpty());
    QTest::mouseClick(Form1->btnBrgNm, Qt::LeftButton);
    EXPECT_TRUE(Form1->readoutUnits.CursorDistanceMetric);
    EXPECT_NE(Form1->btnBrgNmX->toolTip(), nmHint) << "the hint offers the other unit";
    for (QPushButton* b : {Form1->btnBrgNm, Form1->btnBrgNmB, Form1->btnBrgNmX, Form1->btnBrgNmY})
        EXPECT_EQ(b->text(), QStringLiteral("m")) << b->objectName().toStdString();
    // The old number is blanked at the switch, so a distance in NM never stands beside "m"; the
    // next mouse move fills it in again.
    EXPECT_EQ(Form1->txCursDst->text(), QStringLiteral("---"));
    QTest::mouseMove(chart, at + QPoint(3, 0));
    RhumbBearingDistance(distance, bearing, SharedTables.OwnShipPosition, RouteCommand.CursorPosition);
    const DistanceTexts metric = MakeDistanceTexts(distance, true);
    EXPECT_EQ(Form1->txCursDst->text(), Text(metric.distance));
    EXPECT_EQ(Form1->btnBrgNmX->text(), Text(metric.unit));
    // Guards against a text that matches the formatter but is in the wrong unit: 0.5 NM must read
    // about 926.
    EXPECT_NEAR(Form1->txCursDst->text().toDouble(), distance * 1852.0, 1.0) << "in metres";
    // Clicked on another panel's button than before, to show that the buttons share one setting.
    QTest::mouseClick(Form1->btnBrgNmX, Qt::LeftButton);
    EXPECT_FALSE(Form1->readoutUnits.CursorDistanceMetric);
    EXPECT_EQ(Form1->btnBrgNm->text(), QStringLiteral("NM"));

    // Relative bearings while the heading arrives; without a fresh heading the button stays "T".
    QTest::mouseClick(Form1->btnBrgTrue, Qt::LeftButton);
    EXPECT_EQ(Form1->btnBrgTrue->text(), QStringLiteral("R"));
    QTest::mouseMove(chart, at);
    RhumbBearingDistance(distance, bearing, SharedTables.OwnShipPosition, RouteCommand.CursorPosition);
    // Relative means counted from the bow: a true bearing of 045 on a heading of 318 reads 087.
    EXPECT_EQ(Form1->txCursBrg->text(), Text(BearingText(RelativeBearing(bearing, OwnShipState.heading))));
    // Zero stands for no fresh heading here. The first click below only goes back from "R" to "T",
    // which needs none; the second asks for "R" again and is refused.
    OwnShipState.headingAge = 0;
    QTest::mouseClick(Form1->btnBrgTrue, Qt::LeftButton);
    EXPECT_EQ(Form1->btnBrgTrue->text(), QStringLiteral("T"));
    QTest::mouseClick(Form1->btnBrgTrue, Qt::LeftButton);
    EXPECT_EQ(Form1->btnBrgTrueY->text(), QStringLiteral("T"));
    EXPECT_FALSE(Form1->readoutUnits.CursorBearingRelative);

    // A click on a read-out label cycles the four cursor styles.
    QWidget* const styles[] = {Form1->CursPanel, Form1->CursPanelB, Form1->CursPanelX, Form1->CursPanelY,
                               Form1->CursPanel};
    for (int i = 0; i < 4; ++i) {
        QLabel* label = styles[i]->findChildren<QLabel*>().front();
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(styles[i]->isHidden());
        EXPECT_FALSE(styles[i + 1]->isHidden()) << styles[i + 1]->objectName().toStdString();
    }

    // With the information column hidden the small panel shows the cursor.
    Form1->MainPanel->hide();
    QTest::mouseMove(chart, at + QPoint(1, 1));
    EXPECT_EQ(Form1->txCursLat2->text(),
              Text(MakeCursorPositionTexts(RouteCommand.CursorPosition.lon, RouteCommand.CursorPosition.lat)
                       .latitude));
    Form1->MainPanel->show();
}

TEST_F(ReadoutPanelsTest, ManualEblAndVrmTypedOnTheBearingPanelAreDrawnOnTheChart)
{
    QWidget* chart = Form1->MapPanel;
    const TColor ninfo = DrawingColours.NINFO;
    // A colour of zero would mean the palette had not been loaded, and the pixel counts below
    // would prove nothing.
    ASSERT_NE(ninfo, 0u) << "the drawing colours came from the view's palette";

    // The bearing tool: its panel and, with the ship under way, the ETA at the cursor.
    ASSERT_TRUE(Form1->BrgPanel->isHidden());
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    EXPECT_TRUE(cursorModes.ChartTools.bearingToolOn);
    EXPECT_TRUE(Form1->BearingBtn2->isChecked());
    EXPECT_FALSE(Form1->BrgPanel->isHidden());
    EXPECT_FALSE(Form1->EtaPanel->isHidden());
    const QPoint cursorAt = PixelFromShip(-60, 160);
    ASSERT_TRUE(chart->rect().contains(cursorAt));
    QTest::mouseMove(chart, cursorAt);
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, SharedTables.OwnShipPosition, RouteCommand.CursorPosition);
    EXPECT_EQ(Form1->txEbl->text(), Text(BearingText(bearing)));
    EXPECT_EQ(Form1->txVrm->text(), Text(MakeDistanceTexts(distance, false).distance));
    // Only the start is compared, since the time that follows depends on the clock.
    EXPECT_TRUE(Form1->txEtaEta->text().startsWith(QStringLiteral("ETA: ")))
        << Form1->txEtaEta->text().toStdString();

    // Two clicks on the bearing read-out reach the manual entry, which starts at 000.0° and 1 NM.
    QTest::mouseClick(Form1->txEbl, Qt::LeftButton);
    ASSERT_FALSE(Form1->BrgPanelX->isHidden());
    QTest::mouseClick(Form1->txEblX, Qt::LeftButton);
    ASSERT_FALSE(Form1->BrgPanelY->isHidden());
    EXPECT_FLOAT_EQ(Form1->navTools.ManualEblBearing, 0.0f);
    EXPECT_FLOAT_EQ(Form1->navTools.ManualVrmRange, 1.0f);
    EXPECT_EQ(Form1->edEBL->height(), 25);
    Form1->iTimers1Timer1(nullptr);
    QTest::mouseMove(chart, cursorAt + QPoint(2, 0));
    EXPECT_EQ(Form1->edEBL->text(), Text(BearingText(0.0)));
    EXPECT_EQ(Form1->edVRM->text(), QStringLiteral("1.00"));
    // Taken with the manual entry already on, at 000.0 and 1 NM. The points compared later lie on
    // bearings 090, 180 and 270, away from the line to the north.
    const QImage before = MapPanelPicture();

    // Typed as the operator types: bearing 090 and a range of about 120 pixels, with a decimal comma.
    const double range = std::round(120.0 / PixelsPerNmEast() * 100.0) / 100.0;
    ASSERT_GT(range, 0.0);
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.2f", range);
    Form1->edEBL->clear();
    QTest::keyClicks(Form1->edEBL, QStringLiteral("90"));
    Form1->edVRM->clear();
    QTest::keyClicks(Form1->edVRM, QString::fromLatin1(typed).replace(QLatin1Char('.'), QLatin1Char(',')));
    EXPECT_FLOAT_EQ(Form1->navTools.ManualEblBearing, 90.0f);
    // The up-down counts tenths of a degree, so 90.0 is 900.
    EXPECT_EQ(Form1->udEBL->value(), 900);
    EXPECT_NEAR(Form1->navTools.ManualVrmRange, range, 1e-6);
    EXPECT_EQ(Form1->edEBL->text(), QStringLiteral("90")) << "the typed text stays while it is typed";
    // Typing changes the values and only asks for a redraw; the tick below carries it out and
    // clears the request.
    ASSERT_TRUE(mainWindowState.ChartScreenRefreshPending) << "the main cycle draws the new values";
    Form1->iTimers1Timer1(nullptr);
    EXPECT_FALSE(mainWindowState.ChartScreenRefreshPending);

    const QImage after = MapPanelPicture();
    Save(after, "manual_ebl_vrm_chart.png");
    Save(Form1->grab().toImage(), "manual_ebl_vrm_window.png");
    const TPoint own = ScreenOf(SharedTables.OwnShipPosition);
    const TPoint far = ScreenOf(Along(SharedTables.OwnShipPosition, 90.0, range));
    const TPoint ringSouth = ScreenOf(Along(SharedTables.OwnShipPosition, 180.0, range));
    const TPoint ringWest = ScreenOf(Along(SharedTables.OwnShipPosition, 270.0, range));
    const TPoint lineMiddle{(own.x + far.x) / 2, (own.y + far.y) / 2};
    // Keeps the points tested well clear of own ship's symbol, even after the range was rounded.
    ASSERT_GT(far.x - own.x, 100);
    // The chart may hold the same colour already, so the count must rise against the earlier
    // picture rather than merely be above zero.
    for (const TPoint& p : {far, ringSouth, ringWest, lineMiddle}) {
        EXPECT_GT(CountNear(after, p, 3, ninfo), CountNear(before, p, 3, ninfo))
            << "EBL line or VRM ring at " << p.x << "," << p.y;
    }
    // Nothing new beyond the ring.
    const TPoint outside = ScreenOf(Along(SharedTables.OwnShipPosition, 200.0, range * 1.5));
    EXPECT_EQ(CountNear(after, outside, 3, ninfo), CountNear(before, outside, 3, ninfo));

    // The VRM up-down steps 0.01 NM, drawn at once; the tool off takes it all away.
    Form1->udVRM->stepUp();
    EXPECT_NEAR(Form1->navTools.ManualVrmRange, range + 0.01, 1e-6);
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    EXPECT_FALSE(cursorModes.ChartTools.bearingToolOn);
    EXPECT_TRUE(Form1->BrgPanelY->isHidden());
    EXPECT_TRUE(Form1->EtaPanel->isHidden());
    // With the tool off, the counts at the ring and at the line's end must fall back to those from
    // before the typing.
    const QImage off = MapPanelPicture();
    EXPECT_EQ(CountNear(off, ringSouth, 3, ninfo), CountNear(before, ringSouth, 3, ninfo));
    EXPECT_EQ(CountNear(off, far, 3, ninfo), CountNear(before, far, 3, ninfo));
}

TEST_F(ReadoutPanelsTest, ManualRangeTypedInMetresOrKilometresAsTheUnitButtonShows)
{
    QWidget* chart = Form1->MapPanel;
    QTest::mouseClick(Form1->BearingBtn2, Qt::LeftButton);
    EXPECT_TRUE(Form1->BearingBtn->isChecked()) << "the side bar's button is the same command";
    QTest::mouseClick(Form1->txEbl, Qt::LeftButton);
    QTest::mouseClick(Form1->txEblX, Qt::LeftButton);
    ASSERT_FALSE(Form1->BrgPanelY->isHidden());

    QTest::mouseClick(Form1->btnEblNmY, Qt::LeftButton);
    EXPECT_TRUE(Form1->readoutUnits.EblVrmMetric);
    EXPECT_EQ(Form1->btnEblNm->text(), QStringLiteral("m"));
    EXPECT_EQ(Form1->edVRM->text(), QStringLiteral("---"));
    QTest::mouseMove(chart, PixelFromShip(30, 30));
    EXPECT_EQ(Form1->edVRM->text(), QStringLiteral("1852")) << "1 NM in metres";
    EXPECT_EQ(Form1->btnEblNmY->text(), QStringLiteral("m"));

    // Metres while the button shows "m"; once the entry has settled the range shows in kilometres.
    Form1->edVRM->clear();
    QTest::keyClicks(Form1->edVRM, QStringLiteral("3000"));
    // 3000 m / 1852 is about 1.62 NM; the range is kept in NM whatever unit is typed.
    EXPECT_NEAR(Form1->navTools.ManualVrmRange, 3000.0 / 1852.0, 1e-5);
    QTest::mouseMove(chart, PixelFromShip(31, 30));
    EXPECT_EQ(Form1->edVRM->text(), QStringLiteral("3000")) << "not rewritten while typed";
    // Two ticks of this timer are enough to end the hold on the typed text. The next mouse move
    // may then rewrite it, and 3000 m turns into 3.00 km.
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    QTest::mouseMove(chart, PixelFromShip(32, 30));
    EXPECT_EQ(Form1->edVRM->text(), QStringLiteral("3.00"));
    EXPECT_EQ(Form1->btnEblNmY->text(), QStringLiteral("km"));
    // The same field now reads kilometres: 1.5 / 1.852 is 0.8099 NM. Taken as metres it would be
    // under 0.001.
    Form1->edVRM->clear();
    QTest::keyClicks(Form1->edVRM, QStringLiteral("1,5"));
    EXPECT_NEAR(Form1->navTools.ManualVrmRange, 0.80993520518, 1e-6)
        << "kilometres while the button shows km";

    // The knob sets the bearing only once it is the source.
    Form1->iKnobEBL->setValue(1200);
    EXPECT_NE(Form1->navTools.ManualEblBearing, 120.0f);
    // Pressing the knob makes it the source. The value set next differs from the 1200 before,
    // because a dial signals nothing when it is set to the value it already has.
    QTest::mousePress(Form1->iKnobEBL, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(Form1->iKnobEBL, Qt::LeftButton, {}, QPoint(2, 2));
    Form1->iKnobEBL->setValue(1205);
    EXPECT_EQ(Form1->udEBL->value(), 1205);
    EXPECT_FLOAT_EQ(Form1->navTools.ManualEblBearing, 120.5f);

    // Back to the first style: the tool measures to the cursor again.
    QTest::mouseClick(Form1->BrgPanelY->findChild<QLabel*>(QStringLiteral("lbEBL")), Qt::LeftButton);
    EXPECT_FALSE(Form1->BrgPanel->isHidden());
    EXPECT_TRUE(Form1->BrgPanelY->isHidden());
}

TEST_F(ReadoutPanelsTest, CpaPanelShowsOwnShipsClosestApproachToTheCursor)
{
    // Must be set before the tool is switched on, as it decides whether the CPA or the ETA panel
    // opens.
    MainIniValues.ShowBearingCpa = true;
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    EXPECT_FALSE(Form1->CpaPanel->isHidden());
    EXPECT_TRUE(Form1->EtaPanel->isHidden());
    // Ahead and to starboard of the ship's track (course 315).
    QTest::mouseMove(Form1->MapPanel, PixelFromShip(-40, -120));
    float tcpa = 0.0f, cpa = 0.0f;
    // The cursor goes in as a target with no speed, so the result is how close own ship will pass
    // that point. The time is positive because the point lies ahead.
    ComputeCpaTcpa({SharedTables.OwnShipPosition, OwnShipState.cog, OwnShipState.sog},
                   {RouteCommand.CursorPosition, 0.0f, 0.0f}, tcpa, cpa);
    EXPECT_GT(tcpa, 0.0f);
    EXPECT_EQ(Form1->txCpaCpa->text(), Text(CpaText(cpa)));
    EXPECT_EQ(Form1->txCpaTcpa->text(), Text(TcpaText(tcpa)));
    EXPECT_TRUE(Form1->txCpaTcpa->text().endsWith(QStringLiteral(" min")));
    Save(Form1->grab().toImage(), "cpa_panel_window.png");
}

} // namespace
