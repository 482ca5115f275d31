// What a new user sees when starting the program on the demo folder: the demo chart with its depth shades,
// soundings, marks, lights and wreck, without the data-quality pattern over it, and the anti-grounding alert
// when the simulated ship heads for land.
#include "alerts/AlarmManager.h"
#include "mainwindow/OwnShipUpdate.h"
#include "chartengine/MapView.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "engine/IGeoObject.h"
#include "engine/present/S52Colours.h"
#include "engine/present/S57Codes.h"
#include "overlays/ChartFollowing.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/ManagerEvents.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/sound/WavFile.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "safety/DangerStep.h"
#include "scenarios/fixture/CalibratedColours.h"
#include "scenarios/fixture/StartupFixture.h"
#include "senc/SdkVersions.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <set>
#include <string>

namespace {

namespace dc = demochart;
using present::ColourToken;

constexpr int kAntiGroundingAlert = 257; // "Crossing safety contour"

class DemoRunTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        DetectSdkVersions(); // as the splash does: the display presets are read at start
    }
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
        RestoreDisplayPresets();
    }
    // The settings record of the demo folder with the ship last seen at `at`, as an earlier run leaves it.
    void ShipLastSeenAt(dc::GeoPoint at)
    {
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), record), SettingsFileState::Valid);
        record.secondary_track[0].lon = deg2nrm(at.lon);
        record.secondary_track[0].lat = deg2nrm(at.lat);
        record.secondary_track_count = 1;
        ASSERT_TRUE(WriteSettingsFile(home.file(QStringLiteral("dta4.res")), record));
    }
    void StartUp()
    {
        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers(); // the test drives the main cycle itself
    }
    static bool TickUntil(const std::function<bool()>& done, int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            Form1->iTimers1Timer1(nullptr);
            if (done())
                return true;
            QTest::qWait(10);
        }
        return false;
    }
    // The chart picture the main view published, without the live layer.
    static QImage ChartPicture()
    {
        QImage image(Form1->MapPanel->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        EXPECT_EQ(g_map->Paint(&painter), 0);
        return image;
    }
    static QPoint Pixel(dc::GeoPoint p)
    {
        GeoPoint g{deg2nrm(p.lon), deg2nrm(p.lat)};
        TPoint at;
        EXPECT_TRUE(g_map->GeoToPoint(&g, &at));
        return {at.x, at.y};
    }
    static QRgb Colour(ColourToken token)
    {
        const int scheme = SetupParameters.colour_scheme <= 2 ? SetupParameters.colour_scheme : 0;
        static constexpr int kEngineScheme[3] = {0, 3, 4};
        return calibrated::PictureColour(kEngineScheme[scheme], token);
    }
    // Whether a pixel shows `colour`; thin, smoothed lines come within a few steps of it.
    static bool Shows(QRgb pixel, QRgb colour)
    {
        constexpr int kSmoothing = 24;
        return std::abs(qRed(pixel) - qRed(colour)) <= kSmoothing &&
               std::abs(qGreen(pixel) - qGreen(colour)) <= kSmoothing &&
               std::abs(qBlue(pixel) - qBlue(colour)) <= kSmoothing;
    }
    // Pixels of `colour` within `d` pixels of `at`.
    static int CountNear(const QImage& image, QPoint at, int d, QRgb colour)
    {
        int n = 0;
        for (int y = at.y() - d; y <= at.y() + d; ++y)
            for (int x = at.x() - d; x <= at.x() + d; ++x)
                if (image.rect().contains(x, y) && Shows(image.pixel(x, y), colour))
                    ++n;
        return n;
    }
    // The objects of `classCode` the main view draws around `at`.
    static int DrawnObjectsOf(std::int32_t classCode, dc::GeoPoint at)
    {
        int n = 0;
        const GeoPoint g{deg2nrm(at.lon), deg2nrm(at.lat)};
        const auto count = [&](IGeoObject* o) {
            std::int32_t code = 0;
            n += o && SUCCEEDED(o->GetClassCode(&code)) && code == classCode ? 1 : 0;
            return true;
        };
        EXPECT_EQ(g_map->VisibleObjectsAround(g, 200, 1, "DemoRunTest", count), S_OK);
        return n;
    }
    static bool AlertActive(int id)
    {
        if (!AlarmMgr)
            return false;
        return std::any_of(AlarmMgr->Alerts.begin(), AlarmMgr->Alerts.end(),
                           [id](const TAlarm& a) { return a.Id == id && a.Active; });
    }
    static void Save(const QImage& image, const char* name)
    {
        image.save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }
    PseudoTerminal pty;
};

TEST_F(DemoRunTest, DemoChartShowsDepthShadesSoundingsMarksLightsAndTheWreck)
{
    // Between the fairway buoys, where the view shows the bank, the lights and the wreck together.
    ShipLastSeenAt(dc::kStartCentre);
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    // The ship lies still there.
    const shipsim::ShipState ship{dc::kStartCentre.lon, dc::kStartCentre.lat, 0.0, 0.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return g_map->HasOwnShip(); }));
    // The chart follows the ship once its first pictures are out.
    ASSERT_TRUE(TickUntil([] {
        const QPoint at = Pixel(dc::kStartCentre);
        return !ChartFollow.recentrePending && std::abs(at.x() - Form1->MapPanel->width() / 2) < 50 &&
               std::abs(at.y() - Form1->MapPanel->height() / 2) < 50;
    }));
    ASSERT_TRUE(WaitForSettledChart());
    const QImage picture = ChartPicture();
    Save(picture, "demo_chart_startup.png");
    Save(Form1->grab().toImage(), "demo_chart_startup_window.png");
    const QRect inside = picture.rect().adjusted(12, 12, -12, -12);

    // Depth shades of the safety-contour settings of the demo folder: open water between the contours.
    struct Water {
        const char* name;
        dc::GeoPoint at;
        ColourToken shade;
    };
    const Water waters[] = {
        {"shallow water on the bank (2-5 m)", dc::kShallowWater, present::DEPVS},
        {"the fairway (10-20 m)", dc::kStartCentre, present::DEPMD},
        {"deep water (20-50 m)", dc::kHarbourDeepWater, present::DEPDW},
    };
    std::set<QRgb> shades;
    for (const Water& w : waters) {
        const QPoint at = Pixel(w.at);
        ASSERT_TRUE(inside.contains(at)) << w.name << " at " << at.x() << "," << at.y();
        EXPECT_EQ(picture.pixel(at) | 0xFF000000u, Colour(w.shade)) << w.name;
        shades.insert(picture.pixel(at));
    }
    EXPECT_EQ(shades.size(), 3u) << "three distinct water shades";
    EXPECT_NE(picture.pixel(Pixel(dc::kIslandLand)) | 0xFF000000u, Colour(present::DEPMD)) << "land";

    // Symbols and soundings in their colours at the places the demo cells put them.
    struct Mark {
        const char* name;
        dc::GeoPoint at;
        ColourToken colour;
    };
    const Mark marks[] = {
        {"3.2 m sounding on the bank, shallower than the safety depth", dc::kShoal, present::SNDG2},
        {"starboard-hand buoy No. 3", dc::kBuoy3, present::CHGRN},
        {"port-hand buoy No. 4", dc::kBuoy4, present::CHRED},
        {"starboard-hand buoy No. 5", dc::kBuoy5, present::CHGRN},
        {"west cardinal buoy", dc::kCardinalBuoy, present::CHYLW},
        {"port-hand beacon on Vessa Rock", dc::kBeacon, present::CHRED},
        {"white light of the cardinal buoy", dc::kCardinalBuoy, present::LITYW},
        {"Vessa Light", dc::kIslandLight, present::LITYW},
        {"wreck inside the safety contour, an isolated danger", dc::kWreck, present::ISDNG},
    };
    for (const Mark& m : marks) {
        const QPoint at = Pixel(m.at);
        ASSERT_TRUE(inside.contains(at)) << m.name << " at " << at.x() << "," << at.y();
        EXPECT_GT(CountNear(picture, at, 12, Colour(m.colour)), 0) << m.name;
    }
    // The sector light's red and green sector arcs, a few centimetres to seaward of the pier head.
    const QPoint pierLight = Pixel(dc::kSectorLight);
    ASSERT_TRUE(inside.contains(pierLight));
    EXPECT_GT(CountNear(picture, pierLight, 130, Colour(present::LITRD)), 0) << "red sector";
    EXPECT_GT(CountNear(picture, pierLight, 130, Colour(present::LITGN)), 0) << "green sector";
    // Soundings of the grid: many sounding-coloured pixels over the water.
    int soundingPixels = 0;
    const QRgb sounding = Colour(present::SNDG1); // read from the palette files once, not per pixel
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            soundingPixels += (picture.pixel(x, y) | 0xFF000000u) == sounding;
    EXPECT_GT(soundingPixels, 200) << "spot soundings deeper than the safety depth";
}

TEST_F(DemoRunTest, FirstPictureLeavesDataQualityOffUntilTheOperatorSwitchesItOn)
{
    ShipLastSeenAt(dc::kStartCentre);
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_TRUE(WaitForSettledChart());
    // The preset of every chart object, but not the zone-of-confidence pattern over all of it.
    EXPECT_GT(DrawnObjectsOf(present::s57::SOUNDG, dc::kStartCentre), 0) << "the chart is drawn";
    EXPECT_EQ(DrawnObjectsOf(present::s57::M_QUAL, dc::kStartCentre), 0) << "no data quality at start";
    TChartSettingsPanel* panel = Form1->pnCSMain;
    ASSERT_NE(panel, nullptr);
    Form1->ShowChartSettings();
    EXPECT_FALSE(panel->ckCSAccuracy->isChecked());
    ASSERT_TRUE(WaitForSettledChart());
    const QImage before = ChartPicture();

    // The operator ticks "accuracy": the next pictures show the data quality.
    panel->ckCSAccuracy->click();
    ASSERT_TRUE(testsupport::WaitUntil([] {
        Form1->iTimers1->Fire(3);
        Form1->iTimers1Timer1(nullptr);
        return ChartSettled() && DrawnObjectsOf(present::s57::M_QUAL, dc::kStartCentre) > 0;
    }));
    EXPECT_NE(ChartPicture(), before) << "the pattern is drawn over the chart";
}

TEST_F(DemoRunTest, NoPictureIsDrawnBeforeTheWindowHasItsSizeAndThePreset)
{
    ShipLastSeenAt(dc::kStartCentre);
    Form1 = new TForm1();
    startupState.FormsCreated = true;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Form1->iTimers1Timer3(nullptr); // initialisation and the initial settings; the views stay held
    Form1->StopTimers();
    ASSERT_NE(g_map, nullptr);
    ASSERT_TRUE(mainWindowState.InitialsLoaded);
    // A drawing asked for now is held at its start, so that it shows whatever the pass's timing.
    g_map->HoldDrawing(true);
    // The window paints and the main cycle runs in the second before the window is maximised.
    for (int i = 0; i < 10; ++i) {
        Form1->iTimers1Timer1(nullptr);
        Form1->MapPanel->repaint();
    }
    const bool drawn = g_map->DrawPending() || g_map->IsDrawing() || g_map->PublishedCount() > 0;
    g_map->HoldDrawing(false);
    EXPECT_FALSE(drawn) << "a picture at the window's first size, with every viewing group on";

    // The next tick maximises the window and applies the preset; then the chart is drawn, without the
    // data-quality pattern.
    Form1->iTimers1Timer3(nullptr);
    ASSERT_TRUE(WaitForSettledChart());
    EXPECT_GT(DrawnObjectsOf(present::s57::SOUNDG, dc::kStartCentre), 0) << "the chart is drawn";
    EXPECT_EQ(DrawnObjectsOf(present::s57::M_QUAL, dc::kStartCentre), 0);
    EXPECT_EQ(ChartPicture().size(), Form1->MapPanel->size());
}

TEST_F(DemoRunTest, ShipHeadingForTheCoastRaisesTheAntiGroundingAlert)
{
    // The demo folder has the alert sounds the program plays.
    for (const char* name : {"new_alarm.wav", "new_warning.wav"}) {
        sound::WaveSound tone;
        std::string why;
        EXPECT_TRUE(sound::ReadWavFile(home.file(QString::fromLatin1(name)).toStdString(), &tone, &why))
            << why;
        EXPECT_GT(tone.Frames(), 0u) << name;
    }
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_NE(AlarmMgr, nullptr);
    ASSERT_TRUE(g_mini->IsInitialized());
    EXPECT_FALSE(AlertActive(kAntiGroundingAlert)) << "no ship, no look-ahead finding";

    // From the fairway due north for the town at 12 knots: the coast lies some 1,100 m ahead, inside the
    // 6-minute look-ahead. The simulator's sentences come once a second of ship time.
    shipsim::ShipState ship{dc::kStartCentre.lon, dc::kStartCentre.lat, 0.0, 12.0, 0.0};
    std::time_t t = std::time(nullptr);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, t)));
    ASSERT_TRUE(TickUntil([] { return g_mini->HasOwnShip() && g_map->HasOwnShip(); }));
    QDeadlineTimer nextFix(1000);
    ASSERT_TRUE(TickUntil([&] {
        if (nextFix.hasExpired()) {
            ship = shipsim::Advance(ship, 1.0);
            pty.Write(shipsim::Sentences(ship, ++t));
            nextFix.setRemainingTime(1000);
        }
        return AlertActive(kAntiGroundingAlert);
    })) << "the look-ahead of the overview view found the shallows ahead";
    EXPECT_LT(ship.latDeg, dc::kStartCentre.lat + 0.005) << "raised while the ship is still off the coast";
    EXPECT_GT(ManagerEvents.LookAheadDangers.LookAheadDangerCount(), 0);

    // The look-ahead area reaches from the ship towards the coast.
    const GeoPoint* outline = ManagerEvents.LookAheadDangers.LookAheadOutline();
    ASSERT_TRUE(TickUntil([&] { return outline[2].lat != 0 || outline[2].lon != 0; }));
    const double aheadLat = nrm2deg(outline[2].lat);
    EXPECT_GT(aheadLat, ship.latDeg + 0.015) << "about 2.2 km (6 minutes at 12 knots) ahead";

    Form1->iTimers1Timer1(nullptr);
    Form1->RefreshChartScreen(false);
    Form1->MapPanel->repaint();
    Save(Form1->grab().toImage(), "demo_anti_grounding_alert.png");
}

} // namespace
