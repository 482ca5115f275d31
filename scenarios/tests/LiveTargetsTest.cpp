// A started program with one pseudo-terminal as position and AIS port: AIS position reports become
// targets of the chart window. A vessel on a collision course raises the "Ship CPA" alarm and is drawn
// in the danger colour; a vessel that has passed raises nothing and is drawn in the target colour.
#include "alerts/AlarmManager.h"
#include "mainwindow/OwnShipUpdate.h"
#include "chartengine/MapView.h"
#include "common/Colours.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/AisSentences.h"
#include "devtools/shipsim/ShipSentences.h"
#include "overlays/PaletteColours.h"
#include "overlays/ViewOverlayContext.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartViews.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

constexpr std::uint32_t kPassedMmsi = 257000001;
constexpr std::uint32_t kClosingMmsi = 257000002;

class LiveTargetsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetOwnShip();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        // The same port is the AIS input; the CPA limits are 1 NM and 12 minutes.
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAis + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotAis + 1), 0);
        ini.WriteInteger("MenuSetup", "cpa_dist", 10);
        ini.WriteInteger("MenuSetup", "cpa_time", 12);
    }
    void TearDown() override
    {
        CloseComPorts();
        ResetTargetTable();
        StartupFixture::TearDown();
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
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    static const TAlarm* ShipCpaAlert()
    {
        if (AlarmMgr == nullptr)
            return nullptr;
        const auto& alerts = AlarmMgr->Alerts;
        const auto it =
            std::find_if(alerts.begin(), alerts.end(), [](const TAlarm& a) { return a.Id == 259; });
        return it == alerts.end() ? nullptr : &*it;
    }
    // The chart window as shown, after the live layer has been painted.
    static QImage Picture()
    {
        Form1->RefreshChartScreen(false);
        Form1->MapPanel->repaint();
        return Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A vessel `nm` nautical miles from the own ship along `bearing`, steaming `course` at `speed`.
    static shipsim::ShipState Vessel(const shipsim::ShipState& own, double bearing, double nm, double course,
                                     double speed)
    {
        shipsim::ShipState from = own;
        from.courseDeg = bearing;
        from.speedKn = nm;
        shipsim::ShipState v = shipsim::Advance(from, 3600.0);
        v.courseDeg = course;
        v.headingDeg = course;
        v.speedKn = speed;
        return v;
    }
    PseudoTerminal pty;
};

TEST_F(LiveTargetsTest, ClosingVesselRaisesShipCpaAndIsDrawnDangerous)
{
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_NE(g_map, nullptr);
    ASSERT_NE(AlarmMgr, nullptr);
    SetupParameters.ais_btn_down = true; // AIS targets shown, as the button was left at exit

    // Own ship northwards at 12 knots.
    const shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 12.0, 0.0};
    const std::time_t t0 = std::time(nullptr);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, t0)));
    ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid && g_map->HasOwnShip(); }));
    ASSERT_TRUE(WaitForSettledChart()); // the target places below are taken from the view

    // Targets some 150 pixels from the own ship, well inside the window.
    const TRect client{0, 0, Form1->MapPanel->width(), Form1->MapPanel->height()};
    const double pixelsPerNm = MakeOverlayContext(g_map, client).pixelsPerNm;
    ASSERT_GT(pixelsPerNm, 0.0);
    const double nm = 150.0 / pixelsPerNm;

    // First a vessel abeam to starboard that steams away east: its CPA lies behind it.
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kPassedMmsi, Vessel(own, 90.0, nm, 90.0, 12.0))));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(kPassedMmsi) >= 0; }));
    const int passed = FindAisVesselSlot(kPassedMmsi);
    ASSERT_TRUE(TickUntil([&] {
        Picture();
        return TargetTable[passed].tcpa < kNotAvailable;
    }));
    EXPECT_LT(TargetTable[passed].tcpa, 0.0f);
    EXPECT_EQ(TargetTable[passed].alertState, 0);
    EXPECT_EQ(ShipCpaAlert(), nullptr) << "a passed vessel raises nothing";

    // Then a vessel ahead on the reciprocal course: a collision course.
    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kClosingMmsi, Vessel(own, 0.0, nm, 180.0, 12.0))));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(kClosingMmsi) >= 0; }));
    const int closing = FindAisVesselSlot(kClosingMmsi);
    ASSERT_TRUE(TickUntil([&] {
        Picture();
        return ShipCpaAlert() != nullptr && TargetTable[closing].alertState == 1;
    }));
    const TAlarm* alert = ShipCpaAlert();
    EXPECT_TRUE(alert->Active);
    EXPECT_FALSE(alert->Acknowledged);
    EXPECT_EQ(alert->Key, 1259);
    EXPECT_EQ(alert->Title, "Ship CPA");
    EXPECT_LT(TargetTable[closing].cpa, 0.1f);
    EXPECT_GT(TargetTable[closing].tcpa, 0.0f);
    EXPECT_EQ(TargetTable[passed].alertState, 0);
    EXPECT_EQ(std::count_if(AlarmMgr->Alerts.begin(), AlarmMgr->Alerts.end(),
                            [](const TAlarm& a) { return a.Id == 259; }),
              1);

    // The picture: the danger colour at the closing vessel, the target colour and no danger colour at the
    // vessel that has passed.
    const QImage picture = Picture();
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("live_targets_cpa.png")));
    ASSERT_NE(DrawingColours.DNGHL, DrawingColours.ARPAT) << "the palette of the main view is applied";
    const TPoint closingAt = TargetTable[closing].screen;
    const TPoint passedAt = TargetTable[passed].screen;
    ASSERT_TRUE(picture.rect().contains(closingAt.x, closingAt.y));
    ASSERT_TRUE(picture.rect().contains(passedAt.x, passedAt.y));
    EXPECT_GT(CountNear(picture, closingAt, 18, DrawingColours.DNGHL), 10) << "dangerous-target symbol";
    EXPECT_GT(CountNear(picture, passedAt, 14, DrawingColours.ARPAT), 10) << "normal target symbol";
    EXPECT_EQ(CountNear(picture, passedAt, 14, DrawingColours.DNGHL), 0);
}

TEST_F(LiveTargetsTest, TheOneSecondTickAgesTargetsUntilTheyAreLost)
{
    StartUp();
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_NE(g_map, nullptr);
    const shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 12.0, 0.0};
    ASSERT_TRUE(pty.Write(shipsim::Sentences(own, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return TargetTable.TargetClock.ownPositionValid; }));
    TargetTable.TargetClock.inputArrived = false;

    ASSERT_TRUE(pty.Write(shipsim::PositionReport(kPassedMmsi, Vessel(own, 90.0, 1.0, 90.0, 12.0))));
    ASSERT_TRUE(TickUntil([] { return FindAisVesselSlot(kPassedMmsi) >= 0; }));
    EXPECT_TRUE(TargetTable.TargetClock.inputArrived) << "AIS input marks the minute's track step";
    Arpa_typ& t = TargetTable[FindAisVesselSlot(kPassedMmsi)];
    ASSERT_TRUE(TickUntil([&] {
        Picture(); // the live layer keeps range and CPA current
        return t.distance < kNotAvailable;
    }));
    EXPECT_EQ(t.age, 0);
    EXPECT_EQ(t.status, 'T');

    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(t.age, 1);
    EXPECT_EQ(t.status, 'T');
    // An activated vessel under way is lost after two minutes without a report.
    t.active = true;
    t.age = 120;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(t.status, 'L');
    EXPECT_EQ(t.alertState, 2);
    // A sleeping one is dropped at once: its slot is freed.
    t.active = false;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_EQ(t.id, -1);
}

} // namespace
