// The docking conning panel on the started program: the conning buttons choose its display, the
// one-second tick shows the ship's motion and the wind, the anchor watch is switched, sized and checked
// on the chart refresh, F4 closes it and its face drags it.
#include "tools/tests/ConningPanelsFixture.h"

#include "alerts/AlarmManager.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/Instruments.h"
#include "routes/RouteMonitoringState.h"
#include "sensors/MainOutput.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartCursor.h"
#include "tools/SkinArchive.h"

#include <QLabel>
#include <QPushButton>
#include <QRubberBand>

#include <algorithm>
#include <functional>

namespace {

class DockingPanelTest : public ConningPanelsFixture {
protected:
    // The active "Anchor watch" alerts.
    static int AnchorAlerts()
    {
        return static_cast<int>(
            std::count_if(AlarmMgr->Alerts.begin(), AlarmMgr->Alerts.end(),
                          [](const TAlarm& a) { return a.Id == 551 && a.Key == 1551 && a.Active; }));
    }
    static bool AnchorControlsShown()
    {
        return DockingForm->pnBow->isVisible() && DockingForm->slMode->isVisible();
    }
    static bool DockingControlsShown()
    {
        return DockingForm->iSog->isVisible() && DockingForm->sRot->isVisible();
    }
};

TEST_F(DockingPanelTest, ConningButtonsChooseTheDisplay)
{
    TDockingForm* d = DockingForm;
    ASSERT_FALSE(d->isVisible());
    struct Step {
        Qt::MouseButton button;
        bool shown;
        bool docking;
    };
    // Left: hidden -> last display, anchor -> docking, docking -> hidden. Right: hidden -> anchor,
    // docking -> anchor, anchor -> hidden (and docking next time).
    const Step steps[] = {
        {Qt::LeftButton, true, true},   {Qt::RightButton, true, false}, {Qt::LeftButton, true, true},
        {Qt::LeftButton, false, true},  {Qt::RightButton, true, false}, {Qt::LeftButton, true, true},
        {Qt::RightButton, true, false}, {Qt::RightButton, false, true}, {Qt::LeftButton, true, true},
    };
    int n = 0;
    for (const Step& s : steps) {
        QTest::mouseClick(Conning(), s.button);
        ++n;
        EXPECT_EQ(d->isVisible(), s.shown) << "step " << n;
        EXPECT_EQ(d->DockingDisplay(), s.docking) << "step " << n;
        EXPECT_EQ(Form1->ConningBtn->isChecked(), s.shown) << "step " << n;
        EXPECT_EQ(Form1->ConningBtn2->isChecked(), s.shown) << "step " << n;
        if (s.shown) {
            EXPECT_EQ(DockingControlsShown(), s.docking) << "step " << n;
            EXPECT_EQ(AnchorControlsShown(), !s.docking) << "step " << n;
        }
        if (n == 1)
            SaveShot(d, QStringLiteral("docking_panel_docking.png"));
        if (n == 2)
            SaveShot(d, QStringLiteral("docking_panel_anchor_watch.png"));
    }
    // The window has the instrument's shape and its face.
    EXPECT_FALSE(d->Face()->pixmap().isNull());
    EXPECT_FALSE(d->mask().isEmpty());
    EXPECT_FALSE(d->mask().contains(QPoint(2, 2)));
    EXPECT_TRUE(d->mask().contains(QPoint(140, 270)));
    // It stands at the foot of the main window.
    EXPECT_EQ(d->y() + d->height(), Form1->y() + Form1->height());
}

TEST_F(DockingPanelTest, TheWaypointChangeOfTheMonitoredRouteGoesIntoTheConningSentence)
{
    // The route monitoring stepped on to the next waypoint: the turn is on until it is over.
    RouteMonitor.InTurn = true;
    Form1->iTimers1Timer3(nullptr);
    MainOutputValues values;
    CollectMainOutputValues(values, MainOutputLinks{});
    RouteMonitor.InTurn = false;
    EXPECT_EQ(OwnShipState.DockingMotion.ConningFlags & 0x100, 0x100);
    EXPECT_EQ(values.statusWord & 0x100, 0x100);
    Form1->iTimers1Timer3(nullptr);
    CollectMainOutputValues(values, MainOutputLinks{});
    EXPECT_EQ(values.statusWord & 0x100, 0) << "the turn is over";
}

TEST_F(DockingPanelTest, TheTickShowsTheMotionAndTheWind)
{
    QTest::mouseClick(Conning(), Qt::LeftButton);
    ASSERT_TRUE(DockingForm->isVisible());
    OwnShipSensorState& own = OwnShipState;
    own.longitudinalGroundSpeedAge = own.transverseGroundSpeedAge = own.sternTransverseGroundSpeedAge = -1;
    own.heading = own.headingCopy = 0.0f;
    own.headingAge = 10;
    own.cog = 10.0f;
    own.sog = 10.0f;
    own.trueWindSpeed = 9.5f;
    own.trueWindDirection = 270.0f;
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    TDockingForm* d = DockingForm;
    EXPECT_NEAR(d->iSog->Value(), 9.848, 0.01);
    EXPECT_NEAR(d->iTransBow->Value(), 1.736, 0.01);
    EXPECT_NEAR(d->iTransStern->Value(), 1.736, 0.01);
    EXPECT_TRUE(d->iLedForward->Active());
    EXPECT_FALSE(d->iLedBackward->Active());
    EXPECT_TRUE(d->iLedStbdBow->Active());
    EXPECT_FALSE(d->iLedPortBow->Active());
    EXPECT_TRUE(d->iLedStbdStern->Active());
    EXPECT_EQ(OwnShipState.DockingMotion.ConningFlags & 0xFC, 0x4 | 0x10 | 0x40);
    // The output side sends the bits in the conning sentence.
    MainOutputValues values;
    CollectMainOutputValues(values, MainOutputLinks{});
    EXPECT_EQ(values.statusWord & 0xFC, 0x4 | 0x10 | 0x40);
    EXPECT_EQ(d->iLabel1->text(), QStringLiteral("HDT"));
    EXPECT_EQ(d->ShownWindRange(), 2);
    EXPECT_DOUBLE_EQ(d->sArrow->Angle(), 90.0);

    // A creeping ship lights nothing.
    own.sog = 0.05f;
    Form1->iTimers1Timer3(nullptr);
    for (const TiLedArrow* lamp : {d->iLedForward, d->iLedBackward, d->iLedStbdBow, d->iLedPortBow,
                                   d->iLedStbdStern, d->iLedPortStern})
        EXPECT_FALSE(lamp->Active()) << lamp->objectName().toStdString();
    EXPECT_EQ(OwnShipState.DockingMotion.ConningFlags & 0xFC, 0);

    // The wind display's clicks: unit, then true and relative.
    QTest::mouseClick(d->iWind, Qt::LeftButton);
    EXPECT_EQ(d->iWind->Units(), QStringLiteral(" kn"));
    EXPECT_NEAR(d->iWind->Value(), 18.4665, 0.001);
    EXPECT_EQ(d->iWind->Precision(), 0);
    QTest::mouseClick(d->iWind, Qt::LeftButton);
    EXPECT_EQ(d->iWind->Units(), QStringLiteral(" B"));
    EXPECT_EQ(d->iWind->Value(), 5.0);
    QTest::mouseClick(d->iWind, Qt::LeftButton);
    EXPECT_EQ(d->iWind->Units(), QStringLiteral(" m/s"));
    QTest::mouseClick(d->sArrow, Qt::LeftButton);
    EXPECT_TRUE(d->RelativeWind());
    EXPECT_EQ(d->iLabel2->text(), QStringLiteral("R"));
    QTest::mouseClick(d->iLabel2, Qt::LeftButton);
    EXPECT_FALSE(d->RelativeWind());
    EXPECT_EQ(d->iLabel2->text(), QStringLiteral("T"));
}

TEST_F(DockingPanelTest, AnchorWatchSwitchRadiusAndAlert)
{
    ASSERT_TRUE(WaitForSettledChart());
    // The watch is checked while the ship has a position.
    GiveOwnShipAFix(demohome::kShipLon, demohome::kShipLat);
    QTest::mouseClick(Conning(), Qt::RightButton);
    TDockingForm* d = DockingForm;
    ASSERT_TRUE(d->isVisible());
    ASSERT_FALSE(d->DockingDisplay());

    // The radius: the up-down steps the slider, 10 m a step.
    const int before = static_cast<int>(d->ssRange->Position());
    QTest::mouseClick(d->udRange, Qt::LeftButton, {}, QPoint(8, 4));
    EXPECT_EQ(d->ssRange->Position(), before + 1);
    EXPECT_EQ(d->iRange->Value(), 10.0 * (before + 1));
    EXPECT_EQ(testsupport::ByValue(SetupParameters.anchor_range), before + 1);
    while (d->ssRange->Position() < 5)
        QTest::mouseClick(d->udRange, Qt::LeftButton, {}, QPoint(8, 4));
    while (d->ssRange->Position() > 5)
        QTest::mouseClick(d->udRange, Qt::LeftButton, {}, QPoint(8, 28));
    EXPECT_DOUBLE_EQ(d->WatchRadius(), 50.0 / 1852.0);
    QTest::mouseClick(d->udRange, Qt::LeftButton, {}, QPoint(8, 28));
    ASSERT_EQ(d->ssRange->Position(), 4);
    QTest::mouseClick(d->udRange, Qt::LeftButton, {}, QPoint(8, 4));
    ASSERT_EQ(d->ssRange->Position(), 5);

    // The switch drops the anchor where the ship is.
    SetupParameters.anchor_mode = 0;
    EXPECT_FALSE(d->btnMove->isEnabled());
    QTest::mouseClick(d->slMode, Qt::LeftButton);
    EXPECT_EQ(testsupport::ByValue(SetupParameters.anchor_mode), 2);
    EXPECT_FALSE(testsupport::ByValue(SetupParameters.anchor_up));
    EXPECT_TRUE(d->btnMove->isEnabled());
    const GeoPoint ship{deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
    EXPECT_EQ(cursorModes.AnchorPosition, ship);

    // A hull point of the outline 60 m from the anchor raises the alert on the next chart refresh.
    for (ShipOutlinePoint& p : OwnShipGeometry.outline)
        p = {};
    OwnShipGeometry.outline[kOutlineBow] = {60.0 / 1852.0, 0.0};
    const auto refreshUntil = [](const std::function<bool()>& done) {
        return testsupport::WaitUntil([&done] {
            ChartRedrawPending = true;
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    };
    ASSERT_TRUE(refreshUntil([d] { return d->AnchorAlertActive(); }));
    ASSERT_NE(AlarmMgr, nullptr);
    EXPECT_EQ(AnchorAlerts(), 1);
    EXPECT_TRUE(d->LastDot().has_value());
    SaveShot(d, QStringLiteral("docking_panel_anchor_alert.png"));

    // Back inside the circle the alert is rectified.
    OwnShipGeometry.outline[kOutlineBow] = {40.0 / 1852.0, 0.0};
    ASSERT_TRUE(refreshUntil([d] { return !d->AnchorAlertActive(); }));
    EXPECT_EQ(AnchorAlerts(), 0);

    // Switched off: the anchor is up and the plot is clear.
    QTest::mouseClick(d->slMode, Qt::LeftButton);
    EXPECT_EQ(testsupport::ByValue(SetupParameters.anchor_mode), 0);
    EXPECT_TRUE(testsupport::ByValue(SetupParameters.anchor_up));
    EXPECT_FALSE(d->LastDot().has_value());
    EXPECT_TRUE(d->OffPlot());
    EXPECT_FALSE(d->btnMove->isEnabled());
}

// With "Move" down a click beside the anchor picks it up, the chart cursor carries it, and the next click
// puts it down, releases the button and clears the plot.
TEST_F(DockingPanelTest, MoveCarriesTheAnchorOverTheChart)
{
    ASSERT_TRUE(WaitForSettledChart());
    QTest::mouseClick(Conning(), Qt::RightButton);
    TDockingForm* d = DockingForm;
    // The ship in the middle of the chart window, where the anchor goes down.
    QWidget* box = Form1->MapBox;
    TPoint middle{box->width() / 2, box->height() / 3};
    GeoPoint ship{};
    ASSERT_TRUE(g_map->PointToGeo(&middle, &ship));
    OwnShipState.longitude = nrm2deg(ship.lon);
    OwnShipState.latitude = nrm2deg(ship.lat);
    SetupParameters.anchor_mode = 0;
    QTest::mouseClick(d->slMode, Qt::LeftButton);
    ASSERT_TRUE(d->btnMove->isEnabled());
    QTest::mouseClick(d->btnMove, Qt::LeftButton);
    ASSERT_TRUE(d->btnMove->isChecked());
    EXPECT_TRUE(cursorModes.ChartTools.dockingMoveDown);

    TPoint anchor{};
    ASSERT_TRUE(g_map->GeoToPoint(&cursorModes.AnchorPosition, &anchor));
    const QPoint at(anchor.x + 5, anchor.y - 5);
    QTest::mouseMove(box, at);
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    ASSERT_TRUE(cursorModes.ChartTools.anchorMoveActive);
    const QPoint to(anchor.x + 60, anchor.y + 40);
    QTest::mouseMove(box, to);
    const GeoPoint target = CursorGeo;
    ASSERT_TRUE(testsupport::WaitUntil([&target] {
        ChartRedrawPending = true;
        Form1->iTimers1Timer1(nullptr);
        return cursorModes.AnchorPosition == target;
    }));
    EXPECT_EQ(testsupport::ByValue(SetupParameters.anchor_E), target.lon);
    QTest::mouseClick(box, Qt::LeftButton, {}, to);
    EXPECT_FALSE(cursorModes.ChartTools.anchorMoveActive);
    EXPECT_FALSE(d->btnMove->isChecked());
    EXPECT_FALSE(d->LastDot().has_value());
}

TEST_F(DockingPanelTest, F4ClosesThePanelAndTheFaceDragsIt)
{
    QTest::mouseClick(Conning(), Qt::LeftButton);
    TDockingForm* d = DockingForm;
    ASSERT_TRUE(d->isVisible());
    const QPoint start = d->pos();
    QTest::mousePress(d->Face(), Qt::LeftButton, {}, QPoint(140, 20));
    QTest::mouseMove(d->Face(), QPoint(110, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(110, 10), d->Face()->mapToGlobal(QPointF(110, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d->Face(), &move);
    ASSERT_NE(d->DragOutline(), nullptr);
    EXPECT_TRUE(d->DragOutline()->isVisible());
    // The outline is the panel's place inset by its shadow margins.
    EXPECT_EQ(d->DragOutline()->size(), QSize(280 - 26, 553 - 23));
    QTest::mouseRelease(d->Face(), Qt::LeftButton, {}, QPoint(110, 10));
    EXPECT_EQ(d->pos(), start + QPoint(-30, -10));
    EXPECT_FALSE(d->DragOutline()->isVisible());
    // A release where the press was leaves the panel where it is.
    QTest::mousePress(d->Face(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(d->Face(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(d->pos(), start + QPoint(-30, -10));

    QTest::keyClick(d, Qt::Key_F4);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(Form1->ConningBtn->isChecked());
    EXPECT_FALSE(Form1->ConningBtn2->isChecked());
}

TEST_F(DockingPanelTest, RateGaugeRangeFromTheAutopilotsGreatestRate)
{
    struct Case {
        int rotMax;
        double range;
        int ticks;
    };
    const Case cases[] = {{4, 80, 17}, {8, 160, 17}, {12, 240, 13}, {15, 300, 11}, {20, 360, 13}};
    for (const Case& c : cases) {
        DockingForm->ApplyRotMaximum(c.rotMax);
        EXPECT_EQ(DockingForm->sRot->Maximum(), c.range) << c.rotMax;
        EXPECT_EQ(DockingForm->sRot->Minimum(), -c.range) << c.rotMax;
        EXPECT_EQ(DockingForm->sRot->MajorTicks(), c.ticks) << c.rotMax;
    }
}

} // namespace
