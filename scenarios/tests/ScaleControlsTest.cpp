// The scale controls and the overview map on the started program with a simulated ship: the zoom and
// usage-band buttons of the tool bar change the main view's scale, the scale status panel shows the
// displayed scale, and the overview shows the main view's extent, whose drag moves the main view.
#include "common/ScaleControls.h"
#include "alerts/AlarmList.h"
#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"
#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/ScaleStatus.h"
#include "overlays/ChartComposition.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/ManagerEvents.h"
#include "overlays/MiniMapOverlay.h"
#include "overlays/PaletteColours.h"
#include "overlays/ScaleSteps.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartCursor.h"
#include "state/StartupSteps.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/UiColours.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <ctime>

namespace {

class ScaleControlsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip(); }));
        ASSERT_TRUE(WaitForSettledChart());
    }
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
    }
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    static GeoPoint ViewCentre(MapView* view)
    {
        double scale = 0.0, rotation = 0.0;
        GeoPoint c;
        view->GetState(&scale, &c.lon, &c.lat, &rotation, nullptr);
        return c;
    }
    template <class T> static T* Child(const char* name)
    {
        T* child = Form1->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Save(QWidget* widget, const char* file)
    {
        widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }
    // The overview on screen with a picture of its view.
    static void ShowOverview()
    {
        QWidget* mini = Form1->MiniPanel;
        if (mini->height() < 11)
            mini->resize(240, 180);
        mini->show();
        mini->raise();
        ASSERT_TRUE(TickUntil([] {
            return g_mini->PublishedCount() > 0 && g_mini->PictureIsCurrent() && MiniMapPicture() &&
                   MiniMapPicture()->size() == Form1->MiniPanel->size();
        }));
    }

    // The control of the bar in use: the top bar's, or its twin on the side bar.
    template <class T> static T* Shown(const std::string& name)
    {
        return Child<T>((Form1->ToolBar1->isVisible() ? name : name + "2").c_str());
    }
    PseudoTerminal pty;
    shipsim::ShipState ship{10.6617167, 58.9001333, 315.0, 12.0, 318.0};
};

TEST_F(ScaleControlsTest, ZoomButtonsStepTheMainViewAndTheScalePanelShowsIt)
{
    auto* zoomIn = Shown<QToolButton>("ZoomInBtn");
    auto* zoomOut = Shown<QToolButton>("ZoomOutBtn");
    auto* panel = Shown<QLabel>("ZoomPanel");
    auto* panel2 = Child<QLabel>("ZoomPanel2");
    ASSERT_TRUE(zoomIn && zoomOut && panel && panel2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Child<QToolButton>("ZoomInBtn")->parent(), Form1->ToolBar1);
    EXPECT_EQ(Child<QToolButton>("ZoomInBtn2")->parent(), Form1->ToolBar2);
    EXPECT_EQ(Child<QLabel>("ZoomPanel")->parent(), Form1->ToolBar1);
    EXPECT_EQ(panel2->parent(), Form1->ToolBar2);
    EXPECT_EQ(panel->text(), QString::fromStdString(ScaleCaption(ChartRedraw.CurrentScale)))
        << "the displayed scale";
    EXPECT_EQ(panel2->text(), panel->text());

    // One step in, then two out, each press through the top bar's buttons.
    const int before = StartupSteps.ScaleStepIndex;
    ASSERT_GT(before, 0);
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, before - 1);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[before - 1]);
    EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, MiniMapStepOfMainStep(before - 1))
        << "the overview follows";
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(panel->text(), QString::fromStdString(ScaleCaption(ScaleSteps[before - 1])));
    Save(Form1, "scale_zoomed_in.png");

    QTest::mouseClick(zoomOut, Qt::LeftButton);
    QTest::mouseClick(zoomOut, Qt::MiddleButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, before + 1);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[before + 1]);
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(panel->text(), QString::fromStdString(ScaleCaption(ScaleSteps[before + 1])));
    EXPECT_EQ(panel2->text(), panel->text());

    // The pointer on the panel offers the compilation scale; a move over the chart takes the offer away.
    GeoPoint ship = SharedTables.OwnShipPosition;
    const int reference = static_cast<int>(g_map->GetChartScaleAt(ChartFollow.autoOn ? &ship : nullptr));
    ASSERT_NE(reference, ChartRedraw.CurrentScale) << "two steps off the chart's own scale";
    QTest::mouseMove(panel, panel->rect().center());
    EXPECT_TRUE(chartCursor.ScaleHintsShown);
    const char* where = ChartFollow.autoOn ? "at own ship" : "at centre";
    EXPECT_EQ(panel->toolTip().toStdString(), ScaleButtonHint(ChartRedraw.CurrentScale, reference, where));
    EXPECT_EQ(panel->text(), QString::fromStdString(ScaleCaption(reference))) << "the scale a click sets";
    EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    EXPECT_EQ(panel2->toolTip(), panel->toolTip());
    Save(panel, "scale_panel_hint.png");
    QTest::mouseMove(panel, panel->rect().center() + QPoint(3, 0));
    EXPECT_TRUE(chartCursor.ScaleHintsShown) << "further moves over the panel change nothing";
    QTest::mouseMove(Form1->MapBox, QPoint(200, 150));
    QTest::mouseMove(Form1->MapBox, QPoint(220, 170));
    EXPECT_FALSE(chartCursor.ScaleHintsShown);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(panel->text(), QString::fromStdString(ScaleCaption(ChartRedraw.CurrentScale)));

    // A click on the panel sets the compilation scale of the chart at the centre.
    const double compilation = g_map->GetChartScaleAt(nullptr);
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), compilation);
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(panel->text(), QString::fromStdString(ScaleCaption(static_cast<int>(compilation))));
    Save(Form1, "scale_compilation.png");
}

// The band of the chart drawn at the place shown (the legend's row at the position) is where the band
// selection starts, not the finest band the engine offers.
TEST_F(ScaleControlsTest, TheChartAtThePositionGivesTheStartingBand)
{
    StartupSteps.ScaleStepIndex = 4; // 1:10,000 over the harbour
    Form1->ApplyScaleStep(false);
    ASSERT_TRUE(WaitForSettledChart());
    int band = -1;
    ASSERT_TRUE(TickUntil([&band] {
        for (const TMapLegendData& row : Form1->shownCharts.LegendRows)
            if (row.atPosition)
                band = row.usageBand;
        return band > 0;
    }));
    Form1->iTimers1Timer1(nullptr);
    EXPECT_EQ(Form1->scaleState.SelectedBand, band);
    EXPECT_EQ(Form1->scaleState.BandStep, BandSelectionStep(band));
}

TEST_F(ScaleControlsTest, UsageBandButtonsGiveTheBandScaleAndMarkTheBandShown)
{
    const char* names[8] = {"Wbtn", "Abtn", "Bbtn", "Cbtn", "Dbtn", "Ebtn", "Fbtn", "Gbtn"};
    // The engine's bands at the place shown decide which buttons are offered; the twins copy them.
    int offered = -1;
    for (int b = 0; b < 8; ++b) {
        auto* top = Child<QToolButton>(names[b]);
        auto* side = Child<QToolButton>((std::string(names[b]) + "2").c_str());
        ASSERT_TRUE(top && side);
        EXPECT_EQ(top->isEnabled(), Form1->scaleState.BandAvailable[b]) << names[b];
        EXPECT_EQ(side->isEnabled(), top->isEnabled()) << names[b];
        EXPECT_EQ(side->isChecked(), top->isChecked()) << names[b];
        EXPECT_EQ(top->isChecked(), b == Form1->scaleState.SelectedBand) << names[b];
        // The hint names the band's charts and scale: the demo database holds ENCs.
        if (Form1->scaleState.BandHasCharts[b]) {
            EXPECT_TRUE(top->toolTip().startsWith(QStringLiteral("ENC 1:"))) << names[b];
        }
        EXPECT_EQ(side->toolTip(), top->toolTip()) << names[b];
        if (top->isEnabled() && BandClickStep(b) != StartupSteps.ScaleStepIndex)
            offered = b;
    }
    Save(Form1->ToolBar1->isVisible() ? Form1->ToolBar1 : Form1->ToolBar2, "band_buttons.png");
    ASSERT_GE(offered, 0) << "the demo chart offers a band";

    QTest::mouseClick(Shown<QToolButton>(names[offered]), Qt::LeftButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, BandClickStep(offered));
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[BandClickStep(offered)]);
    EXPECT_EQ(Form1->scaleState.SelectedBand, offered);
    EXPECT_TRUE(Child<QToolButton>(names[offered])->isChecked()) << "the pair is pressed together";
    EXPECT_TRUE(Child<QToolButton>((std::string(names[offered]) + "2").c_str())->isChecked());
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_EQ(Shown<QLabel>("ZoomPanel")->text(),
              QString::fromStdString(ScaleCaption(ScaleSteps[BandClickStep(offered)])));
    Save(Form1, "usage_band_clicked.png");
}

TEST_F(ScaleControlsTest, OverviewShowsTheExtentAndItsDragMovesTheMainView)
{
    ShowOverview();
    QWidget* mini = Form1->MiniBox;
    ASSERT_EQ(mini, Form1->MiniPanel);
    Save(mini, "overview_map.png");
    Save(Form1, "overview_in_window.png");

    // The frame of the main view's extent in the ARPAT colour around the main view's centre.
    TPoint centre = ChartRedraw.ChartCentre;
    GeoPoint mainCentre;
    ASSERT_TRUE(g_map->PointToGeo(&centre, &mainCentre));
    TPoint onMini;
    ASSERT_TRUE(g_mini->GeoToPoint(&mainCentre, &onMini));
    ASSERT_TRUE(QRect(0, 0, mini->width(), mini->height()).contains(onMini.x, onMini.y));

    // A drag of 40 pixels east moves the main view's centre to what lay 40 overview pixels east of it.
    const int stepBefore = Form1->scaleState.MiniMapStepIndex;
    TPoint target{onMini.x + 40, onMini.y};
    GeoPoint expected;
    ASSERT_TRUE(g_mini->PointToGeo(&target, &expected));
    const QPoint from(onMini.x, onMini.y);
    QTest::mousePress(mini, Qt::LeftButton, {}, from);
    QTest::mouseMove(mini, from + QPoint(20, 0));
    QTest::mouseMove(mini, from + QPoint(40, 0));
    QTest::mouseRelease(mini, Qt::LeftButton, {}, from + QPoint(40, 0));
    const GeoPoint after = ViewCentre(g_map);
    EXPECT_NEAR(nrm2deg(after.lon), nrm2deg(expected.lon), 1e-4);
    EXPECT_NEAR(nrm2deg(after.lat), nrm2deg(expected.lat), 1e-4);
    EXPECT_GT(after.lon, mainCentre.lon) << "east of where it was";
    EXPECT_FALSE(ChartFollow.autoOn) << "the chart no longer follows the ship";
    EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, stepBefore) << "a drag does not zoom";
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_TRUE(TickUntil([] { return g_mini->PictureIsCurrent(); }));
    Save(mini, "overview_after_drag.png");

    // While an alert waits or the alert list shows, a click on the overview is the alert key: the operator
    // has dealt with them first (on a slow machine a sensor may have timed out by now).
    ASSERT_TRUE(TickUntil([] { return !ManagerEvents.AlarmStatePending; }));
    for (int press = 0; press < 10 && HandleAlertKey(true, false, 0); ++press) {
    }

    // A press that moves 8 pixels is a click: the overview zooms in one step and the main view stays.
    const GeoPoint still = ViewCentre(g_map);
    QTest::mousePress(mini, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(mini, QPoint(58, 50));
    QTest::mouseRelease(mini, Qt::LeftButton, {}, QPoint(58, 50));
    EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, stepBefore - 1);
    EXPECT_DOUBLE_EQ(g_mini->GetScale(), ScaleSteps[stepBefore - 1]);
    EXPECT_EQ(ViewCentre(g_map), still);

    // A right press zooms out at once.
    QTest::mousePress(mini, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, stepBefore);
    QTest::mouseRelease(mini, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, stepBefore) << "its release is ignored";
}

TEST_F(ScaleControlsTest, OverviewDrawsTheOwnShipAndTheExtentFrame)
{
    ShowOverview();
    Form1->DrawMiniMapOverlay();
    const QImage* picture = MiniMapPicture();
    ASSERT_NE(picture, nullptr);
    QImage chartOnly(picture->size(), QImage::Format_RGB32);
    chartOnly.fill(Qt::black);
    {
        QPainter painter(&chartOnly);
        g_mini->Paint(&painter);
    }
    const QImage drawn = picture->convertToFormat(QImage::Format_RGB32);
    drawn.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("overview_marks.png")));
    const auto changedNear = [&](int cx, int cy, int d) {
        int n = 0;
        for (int y = cy - d; y <= cy + d; ++y)
            for (int x = cx - d; x <= cx + d; ++x)
                if (drawn.rect().contains(x, y) && drawn.pixel(x, y) != chartOnly.pixel(x, y))
                    ++n;
        return n;
    };
    TPoint ship;
    GeoPoint own = SharedTables.OwnShipPosition;
    ASSERT_TRUE(g_mini->GeoToPoint(&own, &ship));
    EXPECT_EQ(Form1->overviewMap.MiniOwnShipPoint, QPoint(ship.x, ship.y));
    EXPECT_GT(changedNear(ship.x + 8, ship.y, 1), 0) << "the own ship's ring";
    EXPECT_GT(changedNear(0, drawn.height() / 2, 0), 0) << "the line along the left edge";

    // The frame's top-left corner: the main view's top-left pixel on the overview.
    const TPoint topLeft{ChartRedraw.ChartRect.left, ChartRedraw.ChartRect.top};
    GeoPoint corner;
    ASSERT_TRUE(g_map->PointToGeo(&topLeft, &corner));
    TPoint at;
    ASSERT_TRUE(g_mini->GeoToPoint(&corner, &at));
    if (drawn.rect().contains(at.x, at.y)) {
        EXPECT_GT(changedNear(at.x, at.y, 2), 0)
            << "extent frame at " << at.x << "," << at.y << " rect " << ChartRedraw.ChartRect.right << "x"
            << ChartRedraw.ChartRect.bottom << " ship " << ship.x << "," << ship.y << " scale "
            << g_mini->GetScale() << " main " << g_map->GetScale();
    }

    // Too small a panel draws nothing new.
    Form1->MiniPanel->resize(Form1->MiniPanel->width(), 10);
    const QImage before = MiniMapPicture()->copy();
    Form1->DrawMiniMapOverlay();
    EXPECT_EQ(MiniMapPicture()->size(), before.size());
}

TEST_F(ScaleControlsTest, StepsOutsideTheTableAreClampedWithoutChangingTheScale)
{
    const double scale = g_map->GetScale();
    struct Case {
        int step;
        int clamped;
    };
    for (const Case c : {Case{21, 20}, Case{-1, 0}}) {
        StartupSteps.ScaleStepIndex = c.step;
        Form1->ApplyScaleStep(false);
        EXPECT_EQ(StartupSteps.ScaleStepIndex, c.clamped) << c.step;
        EXPECT_DOUBLE_EQ(g_map->GetScale(), scale) << c.step;
    }
    // Zoom in at step 0 and zoom out at step 20 change nothing.
    StartupSteps.ScaleStepIndex = 0;
    QTest::mouseClick(Shown<QToolButton>("ZoomInBtn"), Qt::LeftButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 0);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), scale);
    StartupSteps.ScaleStepIndex = 20;
    QTest::mouseClick(Shown<QToolButton>("ZoomOutBtn"), Qt::LeftButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 20);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), scale);
}

// INT 1's symbols differ above and below step 13 (the view's parameter 88). Chosen while zoomed in, INT 1
// is applied again when the zoom buttons cross that step, and again on the way back.
TEST_F(ScaleControlsTest, Int1PresentationFollowsTheZoomAcrossItsStep)
{
    auto* zoomIn = Shown<QToolButton>("ZoomInBtn");
    auto* zoomOut = Shown<QToolButton>("ZoomOutBtn");
    ASSERT_TRUE(zoomIn && zoomOut && Form1->btnS52 && Form1->btnInt1);
    const auto param88 = [] {
        Variant v;
        EXPECT_EQ(g_map->GetDisplayParam(88, &v), S_OK);
        return v.ToDouble(-1);
    };
    Form1->btnS52->click();
    ASSERT_EQ(static_cast<int>(SetupParameters.pres_mode), 0);
    for (int i = 0; i < 21 && StartupSteps.ScaleStepIndex != 12; ++i)
        QTest::mouseClick(StartupSteps.ScaleStepIndex > 12 ? zoomIn : zoomOut, Qt::LeftButton);
    ASSERT_EQ(StartupSteps.ScaleStepIndex, 12);

    Form1->btnInt1->click();
    ASSERT_EQ(static_cast<int>(SetupParameters.pres_mode), 1);
    EXPECT_EQ(param88(), 1.0) << "below step 13";
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    ASSERT_EQ(StartupSteps.ScaleStepIndex, 13);
    EXPECT_EQ(param88(), 0.0) << "applied again at step 13";
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_EQ(param88(), 1.0) << "and again back at step 12";
    Form1->btnS52->click();
}

// The right button passes the band scale only while the chart-scale hint is set; otherwise it moves the
// step without applying it. Reaching the last step that way centres the world view on latitude 6 N.
TEST_F(ScaleControlsTest, RightButtonZoomFollowsTheChartScaleHint)
{
    auto* zoomIn = Shown<QToolButton>("ZoomInBtn");
    auto* zoomOut = Shown<QToolButton>("ZoomOutBtn");
    Form1->scaleState.ChartScaleHint = false;
    const int step = StartupSteps.ScaleStepIndex;
    const double scale = g_map->GetScale();
    QTest::mouseClick(zoomIn, Qt::RightButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step - 1);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), scale) << "the step moved without being applied";

    Form1->scaleState.ChartScaleHint = true;
    QTest::mouseClick(zoomIn, Qt::RightButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step - 2);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[step - 2]);

    // A left press to the last step keeps the centre; a right one with the hint goes to 6 N.
    StartupSteps.ScaleStepIndex = 19;
    Form1->ApplyScaleStep(false);
    const GeoPoint centre = ViewCentre(g_map);
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 20);
    // The view keeps the world inside the window, which may shift the latitude; the command moves nothing.
    EXPECT_EQ(ViewCentre(g_map).lon, centre.lon);
    EXPECT_GT(std::fabs(nrm2deg(ViewCentre(g_map).lat) - 6.0), 1.0);
    StartupSteps.ScaleStepIndex = 19;
    Form1->ApplyScaleStep(false);
    QTest::mouseClick(zoomOut, Qt::RightButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 20);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[20]);
    EXPECT_NEAR(nrm2deg(ViewCentre(g_map).lat), 6.0, 1e-3);
}

// With the Auto button on its second picture (a right press on it), auto mode keeps its scale through
// clicks on the chart: a right click there zooms out as the zoom-out button does and auto mode stays on.
TEST_F(ScaleControlsTest, RightClickOnTheChartZoomsOutWhileAutoKeepsItsScale)
{
    auto* autoButton = Shown<PressButton>("AutoBtn");
    ASSERT_NE(autoButton, nullptr);
    if (!autoButton->isChecked())
        QTest::mouseClick(autoButton, Qt::LeftButton);
    ASSERT_TRUE(cursorModes.ChartTools.autoMode);
    QTest::mouseClick(autoButton, Qt::RightButton);
    ASSERT_EQ(cursorModes.ChartTools.autoButtonImage, 34);
    ASSERT_TRUE(WaitForSettledChart());

    // Auto mode's own scale may lie between the steps: the first press then returns to the step.
    const int step = StartupSteps.ScaleStepIndex;
    ASSERT_LT(step, 18);
    const int first = g_map->GetScale() == ScaleSteps[step] ? step + 1 : step;
    const QPoint at(Form1->MapBox->width() / 3, Form1->MapBox->height() / 3);
    QTest::mouseMove(Form1->MapBox, at);
    for (const int expected : {first, first + 1}) {
        QTest::mouseClick(Form1->MapBox, Qt::RightButton, {}, at);
        EXPECT_EQ(StartupSteps.ScaleStepIndex, expected);
        EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[expected]);
    }
    EXPECT_TRUE(cursorModes.ChartTools.autoMode) << "auto mode survives the clicks";
    EXPECT_TRUE(autoButton->isChecked());
    // The Auto button back on its first picture.
    QTest::mouseClick(autoButton, Qt::RightButton);
    EXPECT_EQ(cursorModes.ChartTools.autoButtonImage, 16);
}

// A second step before the main cycle has taken up the first draws a frame over the chart: zooming in, in
// red where the new view lies around the chart centre the followed ship keeps; zooming out, in the ARPA
// colour where the old view lies in the new one, with lines from the window's corners. A single step
// draws none.
TEST_F(ScaleControlsTest, RapidStepsDrawTheZoomFrameOverTheChart)
{
    auto* zoomIn = Shown<QToolButton>("ZoomInBtn");
    auto* zoomOut = Shown<QToolButton>("ZoomOutBtn");
    ASSERT_TRUE(ChartFollow.autoOn);
    const int step = StartupSteps.ScaleStepIndex;
    ASSERT_GE(step, 2);
    const ChartComposition& c = MainChartComposition();
    const int w = Form1->MapPanel->width(), h = Form1->MapPanel->height();
    // Whether the screen shows `colour` within one pixel of each point where the chart picture does not.
    const auto shows = [&c](std::initializer_list<QPoint> points, TColor colour) {
        const QRgb want = ToQColor(colour).rgb();
        for (const QPoint p : points) {
            bool found = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    found = found || (c.ScreenBitmap().pixel(p.x() + dx, p.y() + dy) == want &&
                                      c.ChartBitmap().pixel(p.x() + dx, p.y() + dy) != want);
            if (!found)
                return false;
        }
        return true;
    };
    // The left and top edges of the frame of a step to `scale` from a view at `view`.
    const auto edges = [w, h](double scale, double view) {
        const double r = scale < view ? 0.5 * scale / view : 0.5 * view / scale;
        const int hw = static_cast<int>(std::trunc(w * r));
        const int hh = hw * h / w;
        return std::pair{QPoint(ChartRedraw.ChartCentre.x - hw, ChartRedraw.ChartCentre.y),
                         QPoint(ChartRedraw.ChartCentre.x, ChartRedraw.ChartCentre.y - hh)};
    };

    const double view = ChartRedraw.CurrentScale;
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    const auto [left1, top1] = edges(ScaleSteps[step - 1], view);
    EXPECT_FALSE(shows({left1, top1}, UiColours.UserColours[1])) << "one step";
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    ASSERT_EQ(StartupSteps.ScaleStepIndex, step - 2);
    const auto [left2, top2] = edges(ScaleSteps[step - 2], view);
    EXPECT_TRUE(shows({left2, top2}, UiColours.UserColours[1])) << "zooming in";

    ASSERT_TRUE(WaitForSettledChart());
    const double closer = ChartRedraw.CurrentScale;
    ASSERT_DOUBLE_EQ(closer, ScaleSteps[step - 2]);
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    ASSERT_EQ(StartupSteps.ScaleStepIndex, step);
    const auto [left3, top3] = edges(ScaleSteps[step], closer);
    const QPoint corner((left3.x() + 1) / 2, (top3.y() + 1) / 2); // on the line from (0, 0)
    EXPECT_TRUE(shows({left3, top3, corner}, DrawingColours.ARPAT)) << "zooming out";
    Save(Form1->MapPanel, "zoom_frame_out.png");

    // The picture of the new scale takes the frame away.
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_FALSE(shows({left3, top3, corner}, DrawingColours.ARPAT));
}

// The one-second tick sets the chart-scale hint that the right button's zoom follows: off at the finest
// scale, on at a scale near the selected band's charts.
TEST_F(ScaleControlsTest, TheSecondTickSetsTheChartScaleHint)
{
    auto* zoomIn = Shown<QToolButton>("ZoomInBtn");
    auto* zoomOut = Shown<QToolButton>("ZoomOutBtn");
    // The tick also ends the start-up, which lays out the window once more.
    Form1->iTimers1Timer3(nullptr);
    StartupSteps.ScaleStepIndex = 0;
    Form1->ApplyScaleStep(false);
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_EQ(ChartRedraw.CurrentScale, ScaleSteps[0]);
    Form1->scaleState.ChartScaleHint = true;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_FALSE(Form1->scaleState.ChartScaleHint) << "at the finest scale";
    QTest::mouseClick(zoomOut, Qt::RightButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 1);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[0]) << "the step moved without being applied";

    StartupSteps.ScaleStepIndex = 10;
    Form1->ApplyScaleStep(false);
    ASSERT_TRUE(WaitForSettledChart());
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(Form1->scaleState.ChartScaleHint)
        << "band " << Form1->scaleState.SelectedBand
        << " at 1:" << Form1->scaleState.BandScale[Form1->scaleState.SelectedBand];
    QTest::mouseClick(zoomIn, Qt::RightButton);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, 9);
    EXPECT_DOUBLE_EQ(g_map->GetScale(), ScaleSteps[9]);
}

// Centred on the own ship, clicks zoom the overview within steps 2 to 13 and bring the ship back to its
// centre; with an alarm waiting, a click is the alert key and does nothing else.
TEST_F(ScaleControlsTest, OverviewOnTheOwnShipZoomsWithinItsRangeAndAClickIsTheAlertKey)
{
    ShowOverview();
    QWidget* mini = Form1->MiniBox;
    Form1->scaleState.MiniMapLinked = false;
    struct Case {
        int step;
        Qt::MouseButton button;
        int expected;
    };
    const Case cases[] = {{2, Qt::LeftButton, 2},
                          {13, Qt::RightButton, 13},
                          {5, Qt::LeftButton, 4},
                          {12, Qt::RightButton, 13},
                          {3, Qt::LeftButton, 2}};
    for (const Case& c : cases) {
        Form1->scaleState.MiniMapStepIndex = c.step;
        const GeoPoint away{SharedTables.OwnShipPosition.lon + 0x100000, SharedTables.OwnShipPosition.lat};
        g_mini->SetCentre(&away);
        QTest::mouseClick(mini, c.button, {}, QPoint(30, 30));
        EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, c.expected) << c.step;
        if (c.expected == c.step) {
            EXPECT_EQ(ViewCentre(g_mini), away) << c.step << ": nothing moves";
        } else {
            EXPECT_EQ(ViewCentre(g_mini), SharedTables.OwnShipPosition) << c.step << ": back on the ship";
            EXPECT_DOUBLE_EQ(g_mini->GetScale(), ScaleSteps[c.expected]) << c.step;
        }
    }
    Save(mini, "overview_on_own_ship.png");

    ASSERT_NE(AlarmMgr, nullptr);
    AlarmMgr->Raise(1259, 259);
    Form1->UpdateAlarmState();
    const int presses = AlertKey.AlertKeyPressCount;
    Form1->scaleState.MiniMapStepIndex = 6;
    QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(AlertKey.AlertKeyPressCount, presses + 1);
    EXPECT_EQ(Form1->scaleState.MiniMapStepIndex, 6) << "the alert was handled instead";
    AlarmMgr->Clear(1259, 259);
}

TEST_F(ScaleControlsTest, ShowButtonHoldsTheAlertListAndTheMessageAreaIsTheAlertKey)
{
    auto* show = Child<QPushButton>("btnAlert");
    ASSERT_NE(show, nullptr);
    // The program's entry creates the alert list window with the other forms.
    TAlarmList list;
    struct Restore {
        TAlarmList* previous = AlarmList;
        ~Restore() { AlarmList = previous; }
    } restore;
    AlarmList = &list;
    EXPECT_EQ(show->text(), QStringLiteral("Show"));
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(AlarmList->isVisible());
    EXPECT_TRUE(AlarmList->ButtonHeld);
    Save(AlarmList, "alert_list_shown.png");
    Save(Form1, "alerts_bar.png");
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_FALSE(show->isChecked());
    EXPECT_FALSE(AlarmList->isVisible());

    const int presses = AlertKey.AlertKeyPressCount;
    QTest::mouseClick(Form1->AlarmPanel, Qt::LeftButton);
    EXPECT_EQ(AlertKey.AlertKeyPressCount, presses + 1) << "a click on the message area";
}

} // namespace

// A click on a danger highlight chooses it (the right button gives it up again) and does not zoom; off it
// the click zooms in and leaves the keys on the scale panel.
TEST_F(ScaleControlsTest, AClickOnADangerHighlightChoosesItInsteadOfZooming)
{
    const int step = StartupSteps.ScaleStepIndex;
    ASSERT_GE(step, 1);
    ASSERT_LE(step, 13) << "danger highlights are picked up to step 13";
    const QPoint at(Form1->MapBox->width() / 2 + 40, Form1->MapBox->height() / 2 + 40);
    chartCursor.DangerHighlightMarks = {DangerHighlightMark{true, TPoint{at.x() + 19, at.y() - 19}, {}}};
    QTest::mouseMove(Form1->MapBox, at);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    EXPECT_EQ(chartCursor.SelectedDangerHighlight, 0);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step);
    QTest::mouseClick(Form1->MapBox, Qt::RightButton, {}, at);
    EXPECT_EQ(chartCursor.SelectedDangerHighlight, -1);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step);

    // 20 pixels away it is not under the click.
    chartCursor.DangerHighlightMarks[0].screen = TPoint{at.x() + 20, at.y()};
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, at);
    chartCursor.DangerHighlightMarks.clear();
    EXPECT_EQ(chartCursor.SelectedDangerHighlight, -1);
    EXPECT_EQ(StartupSteps.ScaleStepIndex, step - 1);
    EXPECT_EQ(Form1->focusWidget(), Shown<QLabel>("ZoomPanel"));
}
