// The targets of the live layer over the program's tables: nothing before the own ship has a position,
// screen points of this picture, the saved source buttons, and a dangerous vessel drawn as such once its
// state is known.
#include "overlays/LiveTargets.h"

#include "alerts/AlarmManager.h"
#include "overlays/PaletteColours.h"
#include "overlays/tests/OverlayTestSupport.h"
#include "sensors/SensorDataAge.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace overlaytest;

namespace {

constexpr int kSize = 400;

class LiveTargetRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTestColours();
        saved = SetupParameters;
        ResetTargetTable();
        ResetTargetTableCounters();
        TargetTable.TargetSettings = TargetSettingsRecord{};
        TargetTable.TargetClock = TargetClockRecord{};
        SetupParameters.ais_btn_down = true;
        SetupParameters.arpa1_btn_down = false;
        SetupParameters.arpa2_btn_down = false;
        SetupParameters.ais_alarm_cpa = true;
        SetupParameters.cpa_dist = 10;
        SetupParameters.cpa_time = 12;
        SetupParameters.ais_show_cpa = false;
        MainIniValues.TargetsShowName = false;
        mainWindowState.ReplayActive = false;
        std::fill(std::begin(SensorData.SensorDataAge), std::end(SensorData.SensorDataAge), 0);
        SensorData.SensorDataAge[kAgePosition1] = 10;
        mainWindowState.ChartScreenRefreshPending = false;
        AlarmMgr = &alarms;
        view = MakeView(kSize, kSize, 40.0);
        ship.position = Deg(10.0, 0.0);
        ship.positionValid = true;
        ship.cog = 0;
        ship.sog = 12;
    }
    void TearDown() override
    {
        AlarmMgr = nullptr;
        ResetTargetTable();
        ResetTargetTableCounters();
        SetupParameters = saved;
        std::fill(std::begin(SensorData.SensorDataAge), std::end(SensorData.SensorDataAge), 0);
        mainWindowState.ChartScreenRefreshPending = false;
    }
    // An AIS vessel `northNm` north of the own ship, steaming `course` at 12 knots, with a stale pixel.
    Arpa_typ& Vessel(int slot, std::uint32_t mmsi, double eastNm, double northNm, float course)
    {
        Arpa_typ& t = TargetTable[slot];
        t = Arpa_typ{};
        t.id = static_cast<std::int32_t>(mmsi);
        t.mmsi = mmsi;
        t.kind = kKindAisVessel;
        t.status = 'T';
        t.active = 1;
        t.pos = Deg(10.0 + eastNm / 60, northNm / 60);
        t.screen = {-5000, -5000};
        t.speed = 12;
        t.course = course;
        t.cog = static_cast<std::uint16_t>(course * 10);
        t.heading = static_cast<std::uint16_t>(course * 10);
        t.rot = kRotNotAvailable;
        t.tcpa = t.cpa = kNotAvailable;
        t.acquisition = 'N';
        t.distance = 1;
        return t;
    }
    QImage Paint()
    {
        QImage image = WhiteImage(kSize, kSize);
        QPainter p(&image);
        PaintLiveTargets(p, view, ship, nullptr, nullptr);
        return image;
    }
    bool ShipCpaActive() const
    {
        for (const TAlarm& a : alarms.Alerts)
            if (a.Id == 259 && a.Active)
                return true;
        return false;
    }

    TSetupParameters saved;
    AlarmManager alarms;
    OverlayContext view;
    OwnShipLayerInput ship;
};

// The targets are drawn also while the own ship's position source is not known (the live layer holds them
// back only until the first own-ship position has been taken).
TEST_F(LiveTargetRowsTest, TargetsAreDrawnWhileTheOwnShipSourceIsNotKnown)
{
    Arpa_typ& t = Vessel(0, 244000001, 0, 2, 180);
    ship.positionValid = false;
    const QImage image = Paint();
    EXPECT_EQ(t.screen.x, view.Screen(t.pos).x) << "pixel of this picture";
    EXPECT_GT(CountNear(image, t.screen.x, t.screen.y, 14, DrawingColours.ARPAT), 10);
}

TEST_F(LiveTargetRowsTest, ClosingVesselIsDrawnDangerousFromTheNextRefresh)
{
    Arpa_typ& closing = Vessel(0, 244000001, 0, 2, 180);
    Arpa_typ& passing = Vessel(1, 244000002, 3, 0, 90);
    // The first refresh finds the danger with the CPA it has just computed and asks for another.
    QImage image = Paint();
    EXPECT_EQ(closing.screen.x, view.Screen(closing.pos).x) << "pixel of this picture";
    EXPECT_EQ(closing.screen.y, view.Screen(closing.pos).y);
    EXPECT_LT(closing.cpa, 0.01f);
    EXPECT_NEAR(closing.tcpa, 5.0f, 0.05f);
    EXPECT_EQ(closing.alertState, 1);
    EXPECT_EQ(passing.alertState, 0);
    EXPECT_TRUE(ShipCpaActive());
    EXPECT_TRUE(mainWindowState.ChartScreenRefreshPending);

    mainWindowState.ChartScreenRefreshPending = false;
    image = Paint();
    EXPECT_FALSE(mainWindowState.ChartScreenRefreshPending) << "nothing changed";
    EXPECT_GT(CountNear(image, closing.screen.x, closing.screen.y, 18, DrawingColours.DNGHL), 10);
    EXPECT_GT(CountNear(image, passing.screen.x, passing.screen.y, 14, DrawingColours.ARPAT), 10);
    EXPECT_EQ(CountNear(image, passing.screen.x, passing.screen.y, 14, DrawingColours.DNGHL), 0);

    // Without usable own-ship data there is no CPA, and no danger.
    SensorData.SensorDataAge[kAgePosition1] = 0;
    Paint();
    EXPECT_FLOAT_EQ(closing.cpa, kNotAvailable);
    EXPECT_EQ(closing.alertState, 0);
    EXPECT_FALSE(ShipCpaActive());
}

TEST_F(LiveTargetRowsTest, SourcesFollowTheSavedButtonsAndTheAisDisplay)
{
    SetupParameters.ais_btn_down = false;
    EXPECT_FALSE(CurrentTargetSources().ais);
    TargetTable.TargetSettings.AisDisplayOn = true; // a received safety message switched it on
    EXPECT_TRUE(CurrentTargetSources().ais);
    SetupParameters.arpa2_btn_down = true;
    EXPECT_FALSE(CurrentTargetSources().arpa1);
    EXPECT_TRUE(CurrentTargetSources().arpa2);

    TargetTable.TargetSettings.AisDisplayOn = false;
    Vessel(0, 244000001, 0, 2, 180);
    const QImage image = Paint();
    EXPECT_EQ(CountNear(image, kSize / 2, kSize / 2, kSize / 2, DrawingColours.ARPAT), 0) << "AIS not shown";
}

TEST_F(LiveTargetRowsTest, OwnShipReachesTheTargetTable)
{
    ship.now = 1700000000;
    ship.minute = 13;
    SyncTargetOwnShip(ship);
    EXPECT_TRUE(TargetTable.TargetClock.ownPositionValid);
    EXPECT_EQ(TargetTable.TargetClock.ownPosition.lat, ship.position.lat);
    EXPECT_EQ(TargetTable.TargetClock.now, 1700000000);
    EXPECT_EQ(TargetTable.TargetClock.minute, 13);
    OwnShipLayerInput lost;
    SyncTargetOwnShip(lost);
    EXPECT_FALSE(TargetTable.TargetClock.ownPositionValid);
    EXPECT_EQ(TargetTable.TargetClock.ownPosition.lat, ship.position.lat) << "the last position stays";
}

} // namespace
