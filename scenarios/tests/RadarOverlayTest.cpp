// The radar overlay on the started program: the overlay button brings up the simulated radar, whose echoes
// of the chart's land and of a target appear in the chart window where the chart has them; the radar
// panel's switches and the correction dialog change the picture.
#include "chartengine/MapView.h"
#include "common/Colours.h"
#include "common/ScaleControls.h"
#include "devtools/consoledevice/ConsoleDevice.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/ConsoleDevices.h"
#include "overlays/ChartComposition.h"
#include "platform/radar/RadarLibrary.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "state/DrawingColours.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "targets/RadarEchoSource.h"
#include "targets/RadarManager3.h"
#include "targets/RadarThreads.h"
#include "targets/TargetTable.h"
#include "tools/BrgList.h"
#include "windows/targets/RadarDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>
#include <ctime>
#include <numbers>
#include <vector>

namespace {

// Open water kept clear around the target, so that no land echo comes near its echo.
constexpr double kClearNm = 0.15;

class RadarOverlayTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteBool("Setup", "radar_overlay", true);
        RadarThread::pollMs = 20;
        radarsim::Reset();
        radarsim::SetSweepMilliseconds(0); // the test hands over each sweep
        for (Arpa_typ& t : TargetTable)
            t.id = -1;
    }
    void TearDown() override
    {
        for (Arpa_typ& t : TargetTable)
            t.id = -1;
        StartupFixture::TearDown();
        RadarThread::pollMs = 5000;
        ServiceMarkers.ServiceMode = false;
    }
    void StartUp()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        ASSERT_NE(g_radar, nullptr) << "the station is configured for a radar overlay";
    }
    // A position `range` NM from the antenna along `bearing` degrees.
    static GeoPoint Along(GeoPoint from, double bearing, double range)
    {
        GeoPoint to;
        DirPosComputation(&from, &to, bearing * std::numbers::pi / 180.0, range, 0);
        return to;
    }
    static QPointF Screen(GeoPoint p)
    {
        int x = 0, y = 0;
        g_map->GeoToScreen(p.lat, p.lon, &x, &y);
        return QPointF(x, y);
    }
    // Switches the overlay on by its button and waits until the radar transmits and the chart shows it.
    void SwitchOn()
    {
        QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->RadarBtn2 : Form1->RadarBtn, Qt::LeftButton);
        ASSERT_TRUE(Form1->RadarBtn->isChecked());
        ASSERT_TRUE(Form1->pnRadar->isVisible());
        ASSERT_TRUE(testsupport::WaitUntil(
            [] {
                Form1->iTimers1Timer1(nullptr);
                return g_radar->Online() && g_map->RadarOverlayOn();
            },
            20000))
            << "step " << g_radar->Thread()->step << " result " << g_radar->Thread()->result;
        ASSERT_TRUE(testsupport::WaitUntil(
            [] {
                Form1->iTimers1Timer1(nullptr);
                return ChartSettled();
            },
            20000))
            << g_map->PictureIsCurrent() << ChartRedraw.MainChartImageReady;
        antenna = g_radar->position;
    }
    // Hands the radar two sweeps and waits for the picture built from them. A chart picture published
    // meanwhile replaces the radar's until the next one is built over it: then the radar gets another turn.
    void NextPicture()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int published = g_map->PublishedCount();
            const std::uint32_t before = g_radar->PicturesBuilt();
            // The first completed sweep after a chart redraw waits for that redraw: three sweeps complete
            // two.
            radarsim::SweepNow();
            radarsim::SweepNow();
            radarsim::SweepNow();
            ASSERT_TRUE(TickUntil([&] { return g_radar->PicturesBuilt() > before; }));
            // The view tells the main window, whose next cycle shows the picture again.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                Form1->iTimers1Timer1(nullptr);
            }
            if (g_map->PublishedCount() == published)
                return;
        }
    }
    // Pixels that differ from the plain chart.
    static QImage Changed(const QImage& with, const QImage& plain)
    {
        QImage mask(with.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                mask.setPixel(x, y, with.pixel(x, y) != plain.pixel(x, y) ? 255 : 0);
        return mask;
    }
    // The centroid of the changed pixels within `radius` of a point; false when none changed.
    static bool Centroid(const QImage& changed, QPointF around, int radius, QPointF* at)
    {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = int(around.y()) - radius; y <= int(around.y()) + radius; ++y)
            for (int x = int(around.x()) - radius; x <= int(around.x()) + radius; ++x)
                if (changed.rect().contains(x, y) && qGray(changed.pixel(x, y)) > 0)
                    sx += x, sy += y, ++n;
        if (n == 0)
            return false;
        *at = QPointF(sx / n, sy / n);
        return true;
    }
    // Bearing (degrees) and distance (pixels) of a pixel from the antenna's pixel.
    std::pair<double, double> Polar(QPointF p) const
    {
        const QPointF o = Screen(antenna);
        double b = std::atan2(p.x() - o.x(), o.y() - p.y()) * 180.0 / std::numbers::pi;
        if (b < 0)
            b += 360;
        return {b, std::hypot(p.x() - o.x(), p.y() - o.y())};
    }
    // Pixels per nautical mile of the chart window at the antenna.
    double PixelsPerNm() const
    {
        const QPointF a = Screen(antenna), b = Screen(Along(antenna, 90, 1.0));
        return std::hypot(b.x() - a.x(), b.y() - a.y());
    }
    // Whether a disc of kClearNm around a point lies in the chart window and gives the radar no echo.
    bool OpenWater(const QImage& window, const radarsim::EchoModel& model, double bearing, double range) const
    {
        const QPointF c = Screen(Along(antenna, bearing, range));
        const double r = kClearNm * PixelsPerNm();
        if (!QRectF(window.rect()).adjusted(r, r, -r, -r).contains(c))
            return false;
        constexpr double kSpanNm = 8.0; // 1024 samples over 8 NM
        std::vector<std::uint8_t> spoke(1024);
        const double spread = std::asin(std::min(1.0, kClearNm / range)) * 180.0 / std::numbers::pi;
        for (double b = bearing - spread; b <= bearing + spread; b += 0.25) {
            const int angle = static_cast<int>(std::lround((b < 0 ? b + 360 : b) / 360.0 * 8192)) % 8192;
            model.Spoke(angle, kSpanNm, 1024, 1024, spoke.data());
            for (int j = int((range - kClearNm) / kSpanNm * 1024);
                 j <= int((range + kClearNm) / kSpanNm * 1024); ++j)
                if (j >= 0 && j < 1024 && spoke[static_cast<std::size_t>(j)])
                    return false;
        }
        return true;
    }
    // Places one target on open water in sight of the chart window, where it also stays after a turn of
    // 10 degrees; its chart position.
    GeoPoint PlaceTarget()
    {
        const QImage window = ChartPicture();
        radarsim::EchoScene scene = RadarEchoScene(g_map, antenna, 8.0);
        scene.targets.clear();
        const radarsim::EchoModel model(scene);
        bool found = false;
        for (double range : {0.5, 0.4, 0.6, 0.3})
            for (int bearing = 0; bearing < 360 && !found; bearing += 10)
                if (OpenWater(window, model, bearing, range) && OpenWater(window, model, bearing + 10, range))
                    targetBearing = bearing, targetRange = range, found = true;
        EXPECT_TRUE(found) << "the demo chart has open water near the antenna";
        const GeoPoint at = Along(antenna, targetBearing, targetRange);
        Arpa_typ& t = TargetTable[0];
        t.id = 1;
        t.kind = kKindRadar;
        t.pos = at;
        t.status = 'T';
        return at;
    }
    // A picture of the land areas as the chart window projects them (white on black).
    QImage LandMask(QSize size) const
    {
        QImage mask(size, QImage::Format_Grayscale8);
        mask.fill(0);
        QPainter p(&mask);
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        const radarsim::EchoScene scene = RadarEchoScene(g_map, antenna, 8.0);
        constexpr double kUnits = kEngineUnitsPer90Degrees / 90.0;
        for (const auto& ring : scene.land) {
            QPolygonF poly;
            for (const radarsim::LonLat& q : ring)
                poly << Screen(GeoPoint{static_cast<std::int32_t>(q.lon * kUnits),
                                        static_cast<std::int32_t>(q.lat * kUnits)});
            path.addPolygon(poly);
        }
        p.fillPath(path, Qt::white);
        return mask;
    }
    static void Save(const QImage& image, const char* name)
    {
        image.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    GeoPoint antenna;
    double targetBearing = 0.0; // degrees from the antenna
    double targetRange = 0.5;   // NM
};

TEST_F(RadarOverlayTest, EchoesOfLandAndTargetsLieWhereTheChartHasThem)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(SwitchOn());
    const GeoPoint target = PlaceTarget();
    // The chart as the overlay shows it before any sweep: no radar picture older than 15 s is drawn.
    const QImage plain = ChartPicture();
    Form1->FeedRadarOverlay();

    // The target's echo: where the chart window puts the target, within the radar's resolution (a beam of
    // 1.2 degrees, the echo's 0.05 NM length, a pixel). Only the clear water around it is searched. On a
    // loaded machine the first sweeps may still wait for a chart redraw: pictures are taken until the echo
    // shows.
    const double perNm = PixelsPerNm();
    QImage radar, changed;
    QPointF echo;
    bool found = false;
    for (int attempt = 0; attempt < 10 && !found; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(NextPicture());
        radar = ChartPicture();
        changed = Changed(radar, plain);
        found = Centroid(changed, Screen(target), std::max(6, int(perNm * kClearNm * 0.8)), &echo);
    }
    Save(radar, "radar_overlay.png");
    ASSERT_TRUE(found) << "no echo near the target at " << targetBearing << " degrees, " << targetRange
                       << " NM";
    const auto [bearing, distance] = Polar(echo);
    EXPECT_NEAR(bearing, targetBearing, 1.5) << "echo at " << echo.x() << "," << echo.y() << ", target at "
                                             << Screen(target).x() << "," << Screen(target).y();
    EXPECT_NEAR(distance / perNm, targetRange, 0.03 + 2.0 / perNm);

    // Land within the radar's 6 NM shows echoes; open water away from land and the target does not.
    const QImage land = LandMask(radar.size());
    const QPointF o = Screen(antenna);
    int landSeen = 0, landChanged = 0, seaSeen = 0, seaChanged = 0;
    for (int y = 4; y < radar.height() - 4; y += 3)
        for (int x = 4; x < radar.width() - 4; x += 3) {
            const double r = std::hypot(x - o.x(), y - o.y()) / perNm;
            if (r < 0.2 || r > 5.8 || std::hypot(x - echo.x(), y - echo.y()) < perNm * 0.3 + 6)
                continue;
            // Away from the coast by 3 pixels either way.
            bool allLand = true, anyLand = false;
            for (int dy = -3; dy <= 3; dy += 3)
                for (int dx = -3; dx <= 3; dx += 3) {
                    const bool l = qGray(land.pixel(x + dx, y + dy)) > 0;
                    allLand = allLand && l;
                    anyLand = anyLand || l;
                }
            const bool c = qGray(changed.pixel(x, y)) > 0;
            if (allLand)
                ++landSeen, landChanged += c;
            else if (!anyLand)
                ++seaSeen, seaChanged += c;
        }
    ASSERT_GT(landSeen, 50) << "the demo chart has land within the radar's range";
    EXPECT_GT(landChanged, landSeen * 9 / 10);
    EXPECT_LT(seaChanged, seaSeen / 50 + 1);
}

TEST_F(RadarOverlayTest, PanelSwitchesAndCorrectionDialogChangeThePicture)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(SwitchOn());
    const GeoPoint target = PlaceTarget();
    const QImage plain = ChartPicture();
    Form1->FeedRadarOverlay();
    ASSERT_NO_FATAL_FAILURE(NextPicture());
    const QImage first = ChartPicture();
    const QImage land = LandMask(first.size());
    // How far the land's pixels moved from the plain chart on average.
    const auto strength = [&](const QImage& picture) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                if (qGray(land.pixel(x, y)) > 0 && picture.pixel(x, y) != plain.pixel(x, y)) {
                    const QRgb a = picture.pixel(x, y), b = plain.pixel(x, y);
                    sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                           std::abs(qBlue(a) - qBlue(b));
                    ++n;
                }
        return n ? sum / n : 0.0;
    };
    // On a loaded machine the first sweeps may still wait for a chart redraw: take pictures until the echoes
    // show.
    double initial = strength(first);
    for (int attempt = 0; attempt < 10 && initial == 0.0; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(NextPicture());
        initial = strength(ChartPicture());
    }
    ASSERT_GT(initial, 0.0);

    // Transparency down to its first step: fainter echoes.
    Form1->slRadarTrans->setFocus();
    QTest::keyClick(Form1->slRadarTrans, Qt::Key_Home);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->slRadarTrans->value(), 0);
    EXPECT_FLOAT_EQ(g_radar->Transparency(), 0.3f);
    // As above, the sweeps drawn with the new transparency may come a few pictures later.
    double faint = initial;
    for (int attempt = 0; attempt < 10 && faint == initial; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(NextPicture());
        faint = strength(ChartPicture());
    }
    EXPECT_LT(faint, initial);

    // High colour: transparency in tenths, the highlight colour.
    QTest::keyClick(Form1->slRadarTrans, Qt::Key_End);
    Form1->slRadarHiLi->setFocus();
    QTest::keyClick(Form1->slRadarHiLi, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_TRUE(g_radar->Highlight());
    EXPECT_FLOAT_EQ(g_radar->Transparency(), 1.0f);
    QImage high;
    for (int attempt = 0; attempt < 10 && (high.isNull() || strength(high) == faint); ++attempt) {
        ASSERT_NO_FATAL_FAILURE(NextPicture());
        high = ChartPicture();
    }
    Save(high, "radar_overlay_high.png");
    EXPECT_GT(strength(high), faint);

    // The correction dialog from the set-up menu, in service mode.
    QPointF before;
    ASSERT_TRUE(Centroid(Changed(high, plain), Screen(target), 12, &before));
    ServiceMarkers.ServiceMode = true;
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    ASSERT_NO_FATAL_FAILURE(Choose(Form1->cmbSetup, 7));
    TRadarDlg* dlg = Form1->RadarDlg;
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Radar overlay correction"));
    EXPECT_TRUE(dlg->csSelect->isEnabled());
    // Heading offset +10 degrees: the echo turns clockwise by it.
    dlg->tbHead->setFocus();
    QTest::keyClick(dlg->tbHead, Qt::Key_End);
    EXPECT_EQ(dlg->txHead->text(), QStringLiteral(" 10.0 °"));
    EXPECT_EQ(SetupParameters.radar_head, 100);
    // Under load the corrected sweep may come a picture later.
    const QPointF turnedAt = Screen(Along(antenna, targetBearing + 10.0, targetRange));
    QPointF turned;
    bool found = false;
    for (int k = 0; k < 5 && !found; ++k) {
        ASSERT_NO_FATAL_FAILURE(NextPicture());
        found = Centroid(Changed(ChartPicture(), plain), turnedAt, 12, &turned);
    }
    ASSERT_TRUE(found);
    EXPECT_NEAR(Polar(turned).first - Polar(before).first, 10.0, 1.5);
    // Range offset +200 m: the echo moves out by 0.108 NM.
    dlg->tbRange->setFocus();
    QTest::keyClick(dlg->tbRange, Qt::Key_End);
    EXPECT_EQ(dlg->txRange->text(), QStringLiteral(" 200 m."));
    EXPECT_EQ(SetupParameters.radar_range, 200);
    EXPECT_EQ(SetupParameters.radar_head, 100) << "the heading offset is kept";
    const QPointF outAt = Screen(Along(antenna, targetBearing + 10.0, targetRange + 200 / 1852.0));
    QImage moved;
    QPointF out;
    found = false;
    for (int k = 0; k < 5 && !found; ++k) {
        ASSERT_NO_FATAL_FAILURE(NextPicture());
        moved = ChartPicture();
        found = Centroid(Changed(moved, plain), outAt, 12, &out);
    }
    ASSERT_TRUE(found);
    EXPECT_NEAR((Polar(out).second - Polar(turned).second) / PixelsPerNm(), 200 / 1852.0,
                0.03 + 2.0 / PixelsPerNm());
    // The picture's duration is shown while the dialog is open.
    Form1->RadarOverlaySecondTick();
    EXPECT_TRUE(dlg->txTime->text().endsWith(QStringLiteral(" ms.")));
    Save(dlg->grab().toImage(), "radar_correction_dialog.png");
    Save(moved, "radar_overlay_corrected.png");

    // Outside service mode the source cannot be chosen; switching the overlay off hides the dialog and panel.
    ServiceMarkers.ServiceMode = false;
    dlg->hide();
    dlg->show();
    EXPECT_FALSE(dlg->csSelect->isEnabled());
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->RadarBtn2 : Form1->RadarBtn, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(Form1->pnRadar->isVisible());
    EXPECT_TRUE(g_radar->Stopped());
}

// The panel's transparency knob steps the radar panel's slider, and the overlay takes the new transparency.
TEST_F(RadarOverlayTest, TransparencyKnobStepsTheSliderAndTheOverlay)
{
    consoledevice::ConsoleDevice keypad("PANEL 2\nKB1 4\nKB2 0");
    ASSERT_TRUE(keypad.IsValid());
    IniFile ini(home.file(QStringLiteral("Corvana.ini")));
    ini.WriteInteger("Devices", kKeypadDeviceKey, keypad.Port());
    ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    struct Unload {
        ~Unload() { UnloadOperatorKeypad(); }
    } unload;
    ASSERT_TRUE(OperatorKeypad.PanelPresent);
    ASSERT_NO_FATAL_FAILURE(SwitchOn());
    ASSERT_EQ(Form1->slRadarTrans->value(), 6);
    ASSERT_NE(Form1->slRadarHiLi->value(), 2);
    const auto turn = [&](int d, int position) {
        ASSERT_TRUE(keypad.Send("CMD " + std::to_string((44 << 16) | (d & 0xFF))));
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            Form1->iThreadTimers1->Fire(1);
            return Form1->slRadarTrans->value() == position;
        }));
    };
    ASSERT_NO_FATAL_FAILURE(turn(-2, 5));
    EXPECT_EQ(SetupParameters.radar_transp, 11);
    EXPECT_FLOAT_EQ(g_radar->Transparency(), 0.55f);
    ASSERT_NO_FATAL_FAILURE(turn(-1, 4));
    EXPECT_FLOAT_EQ(g_radar->Transparency(), 0.5f);
}

TEST_F(RadarOverlayTest, PresentationButtonsGiveTheEchoesTheirColours)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(SwitchOn());
    const auto mark = [] { return Form1->RadarColourMark->palette().color(QPalette::Window); };
    Form1->btnInt1->click();
    EXPECT_EQ(mark(), QColor(Qt::magenta));
    // Many colours, as only the INT 1 presentation offers them.
    Form1->slRadarHiLi->setFocus();
    QTest::keyClick(Form1->slRadarHiLi, Qt::Key_Home);
    QCoreApplication::processEvents();
    ASSERT_TRUE(SetupParameters.radar_multicol);
    ASSERT_TRUE(g_radar->MultiColour());
    Form1->btnS52->click();
    EXPECT_FALSE(SetupParameters.radar_multicol);
    EXPECT_FALSE(g_radar->MultiColour());
    EXPECT_EQ(mark(), QColor(Qt::green));
}

TEST_F(RadarOverlayTest, TheEchoesTakeTheColourOfTheNewColourScheme)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(SwitchOn());
    const auto echoColourOf = [](int scheme) {
        std::uint8_t table[189];
        EXPECT_TRUE(g_map->GetColorTable(scheme, table));
        const int entry = g_radar->Highlight() ? 33 : 34;
        return std::uint32_t(table[3 * entry] | (table[3 * entry + 1] << 8) | (table[3 * entry + 2] << 16));
    };
    ASSERT_EQ(g_radar->EchoColour(), echoColourOf(0));
    constexpr int kNight = 4;
    ASSERT_NE(echoColourOf(kNight), echoColourOf(0));
    // Night from the tool bar's day/dusk/night box.
    QComboBox* box = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    ASSERT_EQ(box->currentIndex(), 2);
    ASSERT_EQ(g_map->PaletteType(), kNight);
    EXPECT_EQ(g_radar->EchoColour(), echoColourOf(kNight));
}

TEST_F(RadarOverlayTest, ALostRadarSwitchesTheOverlayOffWithAMessage)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(SwitchOn());
    radarsim::SetConnected(false);
    ASSERT_TRUE(TickUntil([] { return !Form1->RadarBtn->isChecked(); }));
    EXPECT_FALSE(Form1->RadarBtn2->isChecked());
    EXPECT_FALSE(g_map->RadarOverlayOn());
    Form1->RadarOverlaySecondTick();
    EXPECT_TRUE(Form1->pnRadarMsg->isVisible());
    EXPECT_EQ(Form1->pnRadarMsg->text(), QStringLiteral("Radar overlay lost connection to radar"));
    radarsim::SetConnected(true);
}

// A ship whose radars stand 60 m ahead of its position antennas and conning position: the overlay's radar
// position is the antenna's, and it follows the ship's heading from main cycle to main cycle.
class RadarOverlayAntennaTest : public RadarOverlayTest {
protected:
    void SetUp() override
    {
        RadarOverlayTest::SetUp();
        ResetOwnShip();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteBool("Setup", "radar_overlay", true);
        for (const auto& [key, value] : {std::pair{"boat_length", 120},
                                         {"boat_width", 20},
                                         {"conn_bow", 80},
                                         {"conn_stbd", 0},
                                         {"gps_bow1", 80},
                                         {"gps_stbd1", 0},
                                         {"gps_bow2", 80},
                                         {"gps_stbd2", 0},
                                         {"radar_bow1", 20},
                                         {"radar_stbd1", 0},
                                         {"radar_bow2", 20},
                                         {"radar_stbd2", 0}})
            ini.WriteInteger("ShipData", key, value);
    }
    void TearDown() override
    {
        CloseComPorts();
        delete BrgList;
        RadarOverlayTest::TearDown();
    }
    // Metres between two engine points (plane approximation, a few hundred metres apart).
    static double Metres(GeoPoint a, GeoPoint b)
    {
        const double lat = nrm2deg(a.lat) * std::numbers::pi / 180.0;
        const double east = (nrm2deg(b.lon) - nrm2deg(a.lon)) * std::cos(lat) * 60.0 * 1852.0;
        const double north = (nrm2deg(b.lat) - nrm2deg(a.lat)) * 60.0 * 1852.0;
        return std::hypot(east, north);
    }
    PseudoTerminal pty;
};

TEST_F(RadarOverlayAntennaTest, RadarPositionIsTheAntennaFollowingTheHeading)
{
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_NE(g_radar, nullptr);
    shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 0.0, 90.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(
        TickUntil([] { return g_map->HasOwnShip() && std::abs(OwnShipState.headingCopy - 90.0) < 0.1; }));
    ASSERT_TRUE(WaitForSettledChart());
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->RadarBtn2 : Form1->RadarBtn, Qt::LeftButton);
    ASSERT_TRUE(Form1->RadarBtn->isChecked());

    // Each heading puts the antenna 60 m along it from the ship's position, with main cycles alone.
    for (const double heading : {90.0, 180.0, 315.0}) {
        own.headingDeg = heading;
        ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
        const auto expected = [heading] { return Along(g_map->OwnShipPosition(), heading, 60.0 / 1852.0); };
        EXPECT_TRUE(TickUntil([&] { return Metres(g_radar->position, expected()) < 2.0; }))
            << "heading " << heading << ": " << Metres(g_radar->position, expected()) << " m off, "
            << Metres(g_radar->position, g_map->OwnShipPosition()) << " m from the ship";
    }
    QTest::mouseClick(MainIniValues.UseToolBar2 ? Form1->RadarBtn2 : Form1->RadarBtn, Qt::LeftButton);
}

// The radar's cursor (RSD) is measured from radar 1's antenna, 60 m ahead of the ship's position: the chart's
// cross stands there, not at the same range and bearing from the position.
TEST_F(RadarOverlayAntennaTest, RadarCursorCrossIsMeasuredFromTheAntenna)
{
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotRadarCursor1 + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotRadarCursor1 + 1), 0);
    }
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 0.0, 90.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(
        TickUntil([] { return g_map->HasOwnShip() && std::abs(OwnShipState.headingCopy - 90.0) < 0.1; }));
    if (!Form1->Arpa1Btn->isChecked())
        QTest::mouseClick(Form1->Arpa1Btn, Qt::LeftButton);
    ASSERT_TRUE(g_map->SetScale(3000, 0));
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_TRUE(pty.Write(shipsim::WithChecksum("RARSD,0,0,0,0,0,0,0,0,0.1,0.0,6,N,N") +
                          shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return OwnShipState.radarCursorRange == 10; }));
    ASSERT_TRUE(WaitForSettledChart());
    Form1->RefreshChartScreen(true);

    const GeoPoint ship = g_map->OwnShipPosition();
    TPoint fromAntenna, fromShip;
    GeoPoint antennaCursor = Along(Along(ship, 90.0, 60.0 / 1852.0), 0.0, 0.1),
             shipCursor = Along(ship, 0.0, 0.1);
    ASSERT_TRUE(g_map->GeoToPoint(&antennaCursor, &fromAntenna));
    ASSERT_TRUE(g_map->GeoToPoint(&shipCursor, &fromShip));
    ASSERT_GT(fromAntenna.x - fromShip.x, 30) << "the two places apart on the screen";
    const QImage& screen = MainChartComposition().ScreenBitmap();
    const QRgb cross = ToQColor(DrawingColours.ARPAT).rgb();
    // The cross's vertical arm, two pixels wide.
    const auto arm = [&screen, cross](TPoint at) {
        int hits = 0;
        for (int dy : {-15, -10, 10, 15})
            for (int dx : {-1, 0, 1})
                hits += screen.pixel(at.x + dx, at.y + dy) == cross;
        return hits;
    };
    EXPECT_GE(arm(fromAntenna), 4) << "the cross at the range and bearing from the antenna";
    EXPECT_EQ(arm(fromShip), 0) << "none at the range and bearing from the ship's position";
    screen.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("radar_cursor_from_antenna.png")));

    // The bearing tool's middle click on that cross takes the radar's range line.
    new TBrgList();
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitForSettledChart());
    const QPoint click(fromAntenna.x + 5, fromAntenna.y - 5);
    for (int i = 0; i < 5 && BrgList->bearingListState.bearingList.empty();
         ++i) { // the first may acknowledge alerts
        QTest::mouseMove(Form1->MapBox, click);
        QTest::mouseClick(Form1->MapBox, Qt::MiddleButton, {}, click);
    }
    ASSERT_EQ(BrgList->bearingListState.bearingList.size(), 1u);
    EXPECT_EQ(BrgList->bearingListState.bearingList[0].type, 4) << "the radar cursor's line";
    QTest::mouseClick(Form1->BearingBtn, Qt::LeftButton);
}

} // namespace
