// The program's clock on the main window's own one-second timer: a started program whose timers run by
// themselves, with a clock that moves one minute per tick, stamps its past-track points and the AIS
// targets' track points with the tick's time, a minute apart.
#include "scenarios/fixture/StartupFixture.h"
#include "state/TickClock.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/AisSentences.h"
#include "devtools/shipsim/ShipSentences.h"
#include "overlays/ChartFollowing.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Timers.h"
#include "sensors/SensorSlot.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"
#include "targets/TargetTable.h"
#include "targets/UpdateAisTarget.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kVesselMmsi = 257000003;
// A quarter past an hour (in any whole-hour time zone); the test's ticks stay within that hour.
constexpr std::time_t kStart = 1'781'000'000 - 1'781'000'000 % 3600 + 900;

class TickClockTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetTargetTable();
        ASSERT_TRUE(pty.IsValid());
        PrepareDemoHomeWithSensor(pty.SlavePath());
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kSlotAis + 1), 2);
        ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(kSlotAis + 1), 0);
        // Every read of the clock is one minute on; each minute the ship and the vessel report.
        SetTickClockSource([this] {
            const std::time_t now = kStart + 60 * reads++;
            pty.Write(shipsim::Sentences(own, now));
            pty.Write(shipsim::PositionReport(kVesselMmsi, vessel));
            return now;
        });
    }
    void TearDown() override
    {
        SetTickClockSource({});
        StartupFixture::TearDown();
        // The running main cycle switched chart following on; the next program starts without it.
        ChartFollow = ChartFollowState{};
        CloseComPorts();
        ResetTargetTable();
    }
    // Waits for `count` more reads of the clock.
    bool WaitForClockReads(int count)
    {
        const int wanted = reads + count;
        return QTest::qWaitFor([&] { return reads >= wanted; }, 60000);
    }
    // The past-track points stamped since the start, oldest first.
    static std::vector<std::int32_t> PastTrackTimes()
    {
        std::vector<std::int32_t> times;
        for (const TSecondaryTrackPoint& p : SetupParameters.secondary_track)
            if (p.lat != 0 && p.time >= kStart)
                times.push_back(p.time);
        std::sort(times.begin(), times.end());
        return times;
    }

    PseudoTerminal pty;
    int reads = 0;
    // Own ship slowly under way, so that each new minute gives a point without moving it on the screen.
    const shipsim::ShipState own{demohome::kShipLon, demohome::kShipLat, 0.0, 1.0, 0.0};
    const shipsim::ShipState vessel{demohome::kShipLon + 0.01, demohome::kShipLat, 90.0, 8.0, 90.0};
};

TEST_F(TickClockTest, TheOneSecondTimerMovesTheClockThatStampsPastTrackAndAisTracks)
{
    Form1 = new TForm1();
    startupState.FormsCreated = true;
    Form1->show(); // the show event starts the one-second timer; nothing here calls a handler
    ASSERT_TRUE(QTest::qWaitFor([] { return mainWindowState.InitialsLoaded; }, 60000));
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_TRUE(Form1->iTimers1->Enabled(3));

    // The clock follows its source from tick to tick.
    ASSERT_TRUE(WaitForClockReads(1));
    const std::int32_t seen = tickClock.TickTime;
    ASSERT_TRUE(WaitForClockReads(2));
    EXPECT_GE(tickClock.TickTime, seen + 60);
    EXPECT_EQ((tickClock.TickTime - kStart) % 60, 0);
    EXPECT_EQ(tickClock.TickLocalTime.tm_min, static_cast<int>((tickClock.TickTime / 60) % 60))
        << "local time follows";

    // Past track: one point a minute, each stamped with its tick's time.
    ASSERT_TRUE(QTest::qWaitFor([] { return PastTrackTimes().size() >= 4; }, 60000))
        << PastTrackTimes().size() << " points, clock " << tickClock.TickTime;
    const std::vector<std::int32_t> track = PastTrackTimes();
    for (std::size_t i = 1; i < track.size(); ++i)
        EXPECT_EQ(track[i] - track[i - 1], 60) << i << " " << track[i] << " of " << track.size();
    EXPECT_LE(track.back(), tickClock.TickTime);

    // AIS: the vessel's track points carry the tick's time, and the decoder's clock is the tick's.
    const int slot = FindAisVesselSlot(kVesselMmsi);
    ASSERT_GE(slot, 0);
    const Arpa_typ& t = TargetTable[slot];
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.trackCount >= 2; }, 60000)) << t.trackCount;
    for (int i = 0; i < t.trackCount; ++i) {
        EXPECT_GE(t.trackTime[i], kStart) << i;
        EXPECT_LE(t.trackTime[i], tickClock.TickTime) << i;
        EXPECT_EQ((t.trackTime[i] - kStart) % 60, 0) << i;
    }
    EXPECT_GT(t.trackTime[t.trackCount - 1], t.trackTime[0]);
    EXPECT_EQ(TargetTable.TargetClock.now, tickClock.TickTime);
    EXPECT_EQ(TargetTable.TargetClock.minute, tickClock.TickLocalTime.tm_min);
}

} // namespace
