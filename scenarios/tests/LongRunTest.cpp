// Half an hour at sea on the demo chart, faster than real time: the started program reads the simulated
// ship and three AIS vessels from a pseudo-terminal, monitors the route of the last exit up the fairway, shows the
// radar overlay and then the weather window (keys 7 and 6), raises the anti-grounding alert near the
// harbour, which the operator acknowledges with the space bar, and holds its resident memory steady.
// The one-second tick runs on a simulated clock: each simulated second is one pass of the sensors' read,
// the main cycle and the tick, with no waiting for the wall clock.
#include "scenarios/fixture/RouteBarFixture.h"

#include "alerts/AlarmManager.h"
#include "state/TickClock.h"
#include "devtools/demohome/DemoVoyage.h"
#include "devtools/shipsim/Traffic.h"
#include "targets/RadarManager3.h"
#include "targets/RadarThreads.h"
#include "sensors/SensorSlot.h"
#include "targets/TargetTable.h"
#include "windows/weather/WeatherDlg2.h"

#include <QElapsedTimer>
#include <QFile>

#include <optional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LONG_RUN_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LONG_RUN_UNDER_ASAN 1
#endif

namespace {

#ifdef LONG_RUN_UNDER_ASAN
// The checking build runs some ten times slower on a small machine: ten minutes cover every phase of the
// voyage there, and the memory bound is not checked (the sanitizer holds freed memory in quarantine, so the
// resident size grows by design).
constexpr int kVoyageSeconds = 10 * 60;
constexpr bool kCheckMemory = false;
#else
constexpr int kVoyageSeconds = 30 * 60;
constexpr bool kCheckMemory = true;
#endif
// Five minutes fill the program's caches (chart pictures of the views, the radar picture, the target
// tracks' first points, the alert list); the resident size is taken then.
constexpr int kWarmUpSeconds = 5 * 60;
// Growth allowed after the warm-up. The program's per-second work keeps no memory for good: past track and
// targets live in fixed tables, pictures are replaced. What moves the resident size without a leak is the
// allocator's arenas and Qt's picture caches as the chart scrolls (a few chart pictures of this window, some
// 8 MB each); a run grows by 9 to 15 MB. A leak of one chart picture a minute, or of 30 kB every simulated
// second, goes past it.
constexpr long kGrowthBoundKb = 40 * 1024;
// Wall-clock seconds the voyage may take, far above a loaded 2-core checking build's need.
constexpr int kWallClockLimitMs = 30 * 60 * 1000;

constexpr int kAntiGroundingAlert = 257; // "Crossing safety contour"
constexpr double kSpeedKn = 8.0;
// On the fairway, so far south that the harbour's shallows come into the six-minute look-ahead a little
// after half time (for the full run south of buoys 1 and 2).
constexpr double kStartLat =
    demohome::kFairwayShallowsLat - kSpeedKn / 600.0 - 0.55 * kVoyageSeconds * kSpeedKn / (3600.0 * 60.0);

// The resident size of this process, kilobytes (0 when unreadable).
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Course from a to b, degrees (plane sailing, fine for the short legs here).
double CourseTo(double fromLat, double fromLon, double toLat, double toLon)
{
    const double dx = (toLon - fromLon) * std::cos(fromLat * M_PI / 180.0);
    const double c = std::atan2(dx, toLat - fromLat) * 180.0 / M_PI;
    return c < 0.0 ? c + 360.0 : c;
}

class LongRunTest : public RouteBarFixture {
protected:
    void SetUp() override
    {
        RouteBarFixture::SetUp();
        ResetTargetTable();
        ASSERT_TRUE(shipPty.IsValid());
        PrepareDemoHome();
        std::string error;
        ASSERT_TRUE(demohome::ConfigureSurroundingSensors(home.path(), shipPty.SlavePath(), &error)) << error;
        // As scripts/run prepares its long run: AIS on the ship's port, the radar overlay, the fairway route.
        ASSERT_TRUE(demohome::PrepareVoyage(home.path(), kStartLat, &error)) << error;
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), record), SettingsFileState::Valid);
        fairwayRoute = record.route1_number;
        ASSERT_NE(fairwayRoute, 0);
        RadarThread::pollMs = 20;
        DetectSdkVersions();
        SetTickClockSource([this] { return now; });
    }
    void TearDown() override
    {
        SetTickClockSource({});
        RouteBarFixture::TearDown();
        RadarThread::pollMs = 5000;
        ResetTargetTable();
        ChartFollow = ChartFollowState{};
        OwnShipState = OwnShipSensorState{};
    }

    // One simulated second: the ship steers (along the monitored route, else on its ordered course), the
    // ship's and every other second the vessels' sentences go out, the main cycle runs until the program
    // has read this second's fix, then the one-second tick; every tenth second the ten-second tick.
    void Second()
    {
        double ordered = orderedCourse;
        if (!turnedAway && RouteMonitor.RouteMonitoringOn && RouteMonitor.ToWaypoint > 0 &&
            RouteMonitor.ToWaypoint < PrimaryRoute.count) {
            const auto& to = PrimaryRoute.wp[static_cast<std::size_t>(RouteMonitor.ToWaypoint)];
            ordered = CourseTo(ship.latDeg, ship.lonDeg, nrm2deg(to.lat), nrm2deg(to.lon));
        }
        ship = shipsim::Advance(shipsim::TurnTowards(ship, ordered, 1.0, 3.0), 1.0);
        ++now;
        ++seconds;
        std::string text = shipsim::Sentences(ship, now) + shipsim::SurroundingSentences(ship, {});
        shipsim::AdvanceTraffic(vessels, 1.0);
        if (seconds % 2 == 0)
            text += shipsim::TrafficReports(vessels);
        ASSERT_TRUE(shipPty.Write(text));
        ASSERT_TRUE(testsupport::WaitUntil([this] {
            Form1->iTimers1Timer1(nullptr);
            return std::fabs(OwnShipState.latitude - ship.latDeg) < 1e-6 &&
                   std::fabs(OwnShipState.longitude - ship.lonDeg) < 1e-6;
        })) << "the fix of second " << seconds;
        Form1->iTimers1Timer3(nullptr);
        if (seconds % 10 == 0)
            Form1->iTimers1Timer4(nullptr);
    }
    static bool AlertActive(int id)
    {
        return std::any_of(AlarmMgr->Alerts.begin(), AlarmMgr->Alerts.end(),
                           [id](const TAlarm& a) { return a.Id == id && a.Active; });
    }
    static std::optional<bool> AlertAcknowledged(int id)
    {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Id == id && a.Active)
                return a.Acknowledged;
        return std::nullopt;
    }
    // The vessels that have a slot in the target table.
    int VesselsInTable() const
    {
        int n = 0;
        for (const shipsim::Vessel& v : vessels)
            n += std::any_of(std::begin(TargetTable), std::end(TargetTable),
                             [&v](const Arpa_typ& t) { return t.id >= 0 && t.mmsi == v.mmsi; });
        return n;
    }
    static void Key(Qt::Key key) { QTest::keyClick(Form1->windowHandle(), key); }
    static void SaveWindow(int minute)
    {
        Form1->RefreshChartScreen(false);
        Form1->repaint();
        const QByteArray name = QStringLiteral("long_run_%1min.png").arg(minute, 2, 10, QLatin1Char('0')).toLatin1();
        SavePicture(Form1, name.constData());
    }

    PseudoTerminal shipPty;
    std::int32_t fairwayRoute = 0;
    shipsim::ShipState ship{demohome::kFairwayLon, kStartLat, 0.0, kSpeedKn, 0.0};
    double orderedCourse = 0.0;
    bool turnedAway = false; // the ship leaves the route on the operator's order
    std::vector<shipsim::Vessel> vessels = shipsim::TrafficAround(ship);
    std::time_t now = 1'781'000'000;
    int seconds = 0;
};

TEST_F(LongRunTest, HalfAnHourAlongTheRoutePastTargetsWithOverlayWeatherAndAnAlertLeaksNothing)
{
    QElapsedTimer wall;
    wall.start();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NE(g_radar, nullptr) << "the station is configured for a radar overlay";
    ASSERT_NO_FATAL_FAILURE(Second());

    // The route up the fairway, route 1 of the last exit, comes back at start and is monitored once loaded.
    EXPECT_TRUE(Form1->RouteBtn->isChecked());
    for (int i = 0; i < 30 && !RouteMonitor.RouteMonitoringOn; ++i)
        ASSERT_NO_FATAL_FAILURE(Second());
    ASSERT_TRUE(RouteMonitor.RouteMonitoringOn) << "the route of the last exit monitored";
    EXPECT_EQ(PrimaryRoute.id, static_cast<std::uint32_t>(fairwayRoute));

    // The radar overlay from its key.
    Key(Qt::Key_7);
    ASSERT_TRUE(Form1->RadarBtn->isChecked());

    long warmKb = 0;
    int monitoredSeconds = 0, overlaySeconds = 0, weatherSeconds = 0, maxTargets = 0;
    int alertRaisedAt = -1, acknowledgedAt = -1;
    while (seconds < kVoyageSeconds) {
        ASSERT_NO_FATAL_FAILURE(Second());
        ASSERT_FALSE(startupState.FatalStop);
        ASSERT_LT(wall.elapsed(), kWallClockLimitMs) << "simulated second " << seconds;
        monitoredSeconds += RouteMonitor.RouteMonitoringOn;
        overlaySeconds += g_radar->Online() && g_map->RadarOverlayOn();
        weatherSeconds += Form1->WeatherWindow && Form1->WeatherWindow->isVisible();
        maxTargets = std::max(maxTargets, VesselsInTable());

        // The officer acknowledges the alert with the space bar and turns the ship away from the shallows.
        if (alertRaisedAt < 0 && AlertActive(kAntiGroundingAlert)) {
            alertRaisedAt = seconds;
            EXPECT_EQ(AlertAcknowledged(kAntiGroundingAlert), std::optional<bool>(false));
            SaveWindow(seconds / 60);
            // Each press acknowledges the newest unacknowledged alert; others may have come with it.
            for (int press = 0; press < 5 && !AlertAcknowledged(kAntiGroundingAlert).value_or(true); ++press)
                Key(Qt::Key_Space);
            if (AlertAcknowledged(kAntiGroundingAlert).value_or(false))
                acknowledgedAt = seconds;
            orderedCourse = 180.0;
            turnedAway = true;
        }
        // Half way, the weather window takes the overlay's place (they show one at a time).
        if (seconds == kVoyageSeconds / 2) {
            Key(Qt::Key_6);
            EXPECT_TRUE(Form1->WeatherBtn->isChecked());
            EXPECT_FALSE(Form1->RadarBtn->isChecked()) << "one at a time";
        }
        if (seconds == kWarmUpSeconds)
            warmKb = ResidentKb();
        if (seconds % 600 == 0)
            SaveWindow(seconds / 60);
    }
    SaveWindow(seconds / 60);

    EXPECT_GT(monitoredSeconds, kVoyageSeconds / 3) << "the ship sailed the active route";
    EXPECT_GT(overlaySeconds, 60) << "the radar overlay showed";
    EXPECT_GT(weatherSeconds, 60) << "the weather window showed";
    EXPECT_EQ(maxTargets, static_cast<int>(vessels.size())) << "every AIS vessel in the target table";
    ASSERT_GT(alertRaisedAt, 0) << "the shallows ahead of the harbour raised the anti-grounding alert";
    EXPECT_EQ(acknowledgedAt, alertRaisedAt) << "the space bar acknowledged it";
    EXPECT_LT(ship.latDeg, demohome::kFairwayEndLat + 0.005) << "turned away short of the pier";

    const long endKb = ResidentKb();
    ASSERT_GT(warmKb, 0);
    RecordProperty("AlertRaisedAtSecond", alertRaisedAt);
    RecordProperty("ResidentKbAfterWarmUp", static_cast<int>(warmKb));
    RecordProperty("ResidentKbAtEnd", static_cast<int>(endKb));
    if (kCheckMemory) {
        EXPECT_LT(endKb - warmKb, kGrowthBoundKb) << "resident " << warmKb << " kB after the warm-up, " << endKb
                                                  << " kB after " << seconds / 60 << " minutes";
    }
}

} // namespace
