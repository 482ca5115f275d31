// "Use DR" of the replay window in the running program: between the recorded minutes the replayed own ship
// and vessels move on along their recorded course by their speed times the replay's speed factor; without
// "Use DR" they stand; the end of the replay ends the operator's dead reckoning.
#include "scenarios/fixture/StartupFixture.h"

#include "devtools/demohome/DemoHome.h"
#include "sensors/PositionSensorRecord.h"
#include "state/MainWindowState.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"
#include "voyage/ReplayRecorder.h"
#include "voyage/VoyageLogChoices.h"
#include "windows/voyage/AisDbDlg.h"
#include "windows/voyage/ReplayDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>

#include <cmath>

namespace {

constexpr std::uint32_t kVessel = 257000001;
constexpr double kShipKn = 12.0, kShipCourse = 90.0, kVesselKn = 10.0, kVesselCourse = 0.0;
const QDate kDay(2026, 3, 14);

// Distance (NM) and rhumb-line azimuth (degrees) from a to b.
std::pair<double, double> DistanceAndAzimuth(const GeoPoint& a, const GeoPoint& b)
{
    double nm = 0.0, azimuth = 0.0;
    InvPosComputation(&a, &b, &nm, &azimuth, 0);
    return {nm, rad2deg(azimuth)};
}

GeoPoint Ship()
{
    return {deg2nrm(OwnShipState.longitude), deg2nrm(OwnShipState.latitude)};
}

class ReplayDeadReckoningTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_NO_FATAL_FAILURE(WriteDayFile());
    }
    void TearDown() override
    {
        delete AisDbDlg;
        delete ReplayDlg;
        mainWindowState.ReplayActive = false;
        mainWindowState.DeadReckoningActive = false;
        StartupFixture::TearDown();
        ResetTargetTable();
    }
    // Two recorded minutes of the ship steaming east and a vessel steaming north.
    void WriteDayFile()
    {
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Replay")));
        QFile file(home.file(QStringLiteral("Replay/260314.rpl")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const auto tenths = [](double v) { return static_cast<std::uint16_t>(std::lround(v * 10.0)); };
        for (std::uint16_t minute : {600, 601}) {
            const double east = (minute - 600) * kShipKn / 60.0 / 60.0;
            const ReplayRecord records[] = {
                {minute, ReplayKindOwnShip, deg2nrm(demohome::kShipLon + east), deg2nrm(demohome::kShipLat),
                 tenths(kShipKn), tenths(kShipCourse), tenths(kShipCourse)},
                {minute, kVessel, deg2nrm(demohome::kShipLon + 0.02), deg2nrm(demohome::kShipLat + 0.01),
                 tenths(kVesselKn), tenths(kVesselCourse), 0}};
            ASSERT_EQ(file.write(reinterpret_cast<const char*>(records), sizeof records),
                      static_cast<qint64>(sizeof records));
        }
    }
    static void StartUp()
    {
        Form1 = new TForm1();
        new TReplayDlg();
        new TAisDbDlg();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        ASSERT_FALSE(startupState.FatalStop);
    }
    // Replay mode from the "Log" page, the first recorded minute shown and the replay running.
    static void StartReplay()
    {
        QTabBar* tabs = Form1->ToolDlg->tabBar();
        const int index = Form1->ToolDlg->indexOf(Form1->TabLog);
        ASSERT_GE(index, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QTest::mouseClick(Form1->btnReplay, Qt::LeftButton);
        ASSERT_TRUE(mainWindowState.ReplayActive);
        ReplayDlg->dtDate->setDate(kDay);
        ReplayDlg->dtTime->setTime(QTime(10, 0));
        QTest::mouseClick(ReplayDlg->btnStart, Qt::LeftButton);
        // Vessels are placed once the own ship is: the operator shows the first minute again.
        ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid; }));
        QTest::mouseClick(ReplayDlg->btnStart, Qt::LeftButton);
        ASSERT_TRUE(ReplayDlg->btnSpd->isEnabled());
        QTest::mouseClick(ReplayDlg->btnSpd, Qt::LeftButton);
        ASSERT_TRUE(ReplayDlg->Running);
        ASSERT_TRUE(TickUntil(
            [] { return FindAisVesselSlot(kVessel) >= 0 && std::fabs(OwnShipState.sog - kShipKn) < 0.1; }));
    }
    // Main cycles until the own ship and the vessel moved on from where they were; each moved a whole number
    // of own-ship updates along its course at speed times `factor`.
    static void ExpectMovedOn(int factor)
    {
        SCOPED_TRACE(factor);
        const int slot = FindAisVesselSlot(kVessel);
        ASSERT_GE(slot, 0);
        const GeoPoint ship = Ship(), vessel = TargetTable[slot].pos;
        ASSERT_TRUE(TickUntil([&] {
            return DistanceAndAzimuth(ship, Ship()).first > 1e-4 &&
                   DistanceAndAzimuth(vessel, TargetTable[slot].pos).first > 1e-4;
        }));
        for (const auto& [from, to, knots, course] :
             {std::tuple{ship, Ship(), kShipKn, kShipCourse},
              std::tuple{vessel, TargetTable[slot].pos, kVesselKn, kVesselCourse}}) {
            const auto [nm, azimuth] = DistanceAndAzimuth(from, to);
            const double updates = nm / (knots * factor / 3600.0);
            EXPECT_GE(updates, 0.95);
            EXPECT_NEAR(updates, std::round(updates), 0.05) << nm;
            EXPECT_NEAR(std::remainder(azimuth - course, 360.0), 0.0, 0.5);
        }
    }
};

TEST_F(ReplayDeadReckoningTest, ShipAndVesselsMoveOnByTheSpeedFactorBetweenSteps)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(StartReplay());
    ASSERT_TRUE(ReplayDlg->ckDR->isChecked());
    Form1->iTimers1Timer3(nullptr);
    ExpectMovedOn(1);
    // The replay stands for the first position sensor; no source is chosen from the sensors' data ages.
    EXPECT_EQ(PositionSensors.SelectedPositionSource.SelectedPositionSensor, 0);
    EXPECT_EQ(PositionSensors.SelectedPositionSource.SecondaryPositionSensor, -1);

    // Ten recorded seconds a second.
    ReplayDlg->tbSpd->setValue(6);
    ASSERT_EQ(ReplayDlg->SpeedFactor, 10);
    ExpectMovedOn(10);

    // Without "Use DR" the replayed positions stand until the next step.
    ReplayDlg->tbSpd->setValue(0);
    ReplayDlg->ckDR->click();
    ASSERT_FALSE(ReplayDlg->ckDR->isChecked());
    const GeoPoint ship = Ship(), vessel = TargetTable[FindAisVesselSlot(kVessel)].pos;
    for (int cycle = 0; cycle < 40; ++cycle)
        Form1->iTimers1Timer1(nullptr);
    EXPECT_LT(DistanceAndAzimuth(ship, Ship()).first, 1e-9);
    EXPECT_LT(DistanceAndAzimuth(vessel, TargetTable[FindAisVesselSlot(kVessel)].pos).first, 1e-9);
    Form1->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("replay_dead_reckoning.png")));
}

TEST_F(ReplayDeadReckoningTest, TheEndOfTheReplayEndsTheOperatorsDeadReckoning)
{
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(StartReplay());
    mainWindowState.LivePositionReceived = false;
    QTest::keyClick(Form1->windowHandle(), Qt::Key_S);
    ASSERT_TRUE(mainWindowState.DeadReckoningActive);
    // One recorded minute a second: the day's file ends.
    ReplayDlg->tbSpd->setValue(10);
    for (int second = 0; second < 3 && ReplayDlg->Running; ++second)
        Form1->iTimers1Timer3(nullptr);
    ASSERT_FALSE(ReplayDlg->Running);
    EXPECT_FALSE(mainWindowState.DeadReckoningActive);
}

} // namespace
