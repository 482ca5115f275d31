// Plain rules of the start-up: monitor calibration, own address, ports opened at start, scale step.
#include "mainwindow/LoadInitials.h"
#include "net450/OwnIpAddress.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/MonitorCalibration.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorInputSettings.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

// Checks start-up rules by calling their functions directly, with no main window and no program
// run. A test writes a monitor file under the fixture's home folder or fills the global settings,
// calls one rule, and compares the returned value or the globals it changed. SetupParameters is
// zeroed before each test, but OutputSettings, SensorInputSettings and MonitorCommands are not, so
// a test that depends on those must account for earlier values.
class StartupRulesTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // Comes after the base set-up so that nothing left in the record survives. The port test
        // relies on this: port fields it does not set must read 0.
        std::memset(&SetupParameters, 0, sizeof SetupParameters);
        // QFile does not create missing folders, so Write would fail without this one.
        QDir(home.path()).mkpath(QStringLiteral("Color"));
    }
    // Replaces the whole file, so keys from an earlier call do not linger. A failed ASSERT returns
    // from this helper only; the calling test goes on.
    void Write(const char* relative, const char* text)
    {
        QFile f(home.file(QString::fromLatin1(relative)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
};

TEST_F(StartupRulesTest, AutomaticMonitorFileWinsOverTheOther)
{
    Write("Color/Monitor.cfg", "[Monitor]\r\nBackDay=10\r\n");
    EXPECT_TRUE(MonitorCalibrationFile().endsWith(QStringLiteral("Monitor.cfg")));
    // Monitor.cfg is still there, so the next check shows a preference between two files, not just
    // the only one being found.
    Write("Color/Auto_Monitor.cfg", "[Monitor]\r\nBackDay=20\r\n");
    EXPECT_TRUE(MonitorCalibrationFile().endsWith(QStringLiteral("Auto_Monitor.cfg")));
    ReadMonitorCalibration(MonitorCalibrationFile(), 1920, 1080);
    EXPECT_EQ(SetupParameters.BackDay, 20);
}

TEST_F(StartupRulesTest, MonitorDefaultsAndByteTargets)
{
    SetupParameters.screen_size = 21;
    Write("Color/Monitor.cfg", "[Monitor]\r\nBrightness=300\r\nResFact=90\r\n");
    ReadMonitorCalibration(MonitorCalibrationFile(), 1920, 1080);
    EXPECT_EQ(SetupParameters.BackDay, 255);
    EXPECT_EQ(SetupParameters.BackDusk, 240);
    EXPECT_EQ(SetupParameters.BackNight, 85);
    // The value is cut to its low byte, not limited to 255: 300 is 0x12C, which leaves 0x2C, or
    // 44.
    EXPECT_EQ(SetupParameters.Brightness, 300 & 0xFF);
    EXPECT_EQ(SetupParameters.ResFactMap, 90) << "ResFactMap defaults to the ResFact just read";
    EXPECT_EQ(SetupParameters.MinValue, 10000);
    EXPECT_EQ(SetupParameters.MaxValue, 50000);
    EXPECT_FLOAT_EQ(SetupParameters.ScreenSize, 21.0f) << "the screen size in force";
    EXPECT_FLOAT_EQ(SetupParameters.screen_aspect_x, 4.0f);
    EXPECT_FLOAT_EQ(SetupParameters.screen_aspect_y, 3.0f);
}

TEST_F(StartupRulesTest, PortraitScreenSwapsTheAspectFigures)
{
    // The file gives 16 by 9, but the screen passed in is 1080 wide and 1920 high, so the figures
    // change places. The size 23.8 becomes 24; cutting off the fraction would give 23.
    Write("Color/Monitor.cfg", "[Monitor]\r\nScreenSize=23.8\r\nAspectX=16\r\nAspectY=9\r\n");
    ReadMonitorCalibration(MonitorCalibrationFile(), 1080, 1920);
    EXPECT_FLOAT_EQ(SetupParameters.screen_aspect_x, 9.0f);
    EXPECT_FLOAT_EQ(SetupParameters.screen_aspect_y, 16.0f);
    EXPECT_EQ(SetupParameters.screen_size, 24) << "rounded";
}

TEST_F(StartupRulesTest, BackMinFromTheMonitorType)
{
    struct Case {
        const char* file;
        int backMin;
    } cases[] = {
        {"[Monitor]\r\nType=24t21\r\n", 15},
        {"[Monitor]\r\nType=20T17\r\n", 52},
        {"[Monitor]\r\nType=99X99\r\n", 0},
        {"[Monitor]\r\nBackMin=7\r\nType=26T21\r\n", 7},
        {"[Monitor]\r\n", 0},
    };
    // BackMin is not reset between cases, so the two zeros, coming after 52 and after 7, also show
    // that an earlier value is not carried over. The fourth case shows that an explicit BackMin
    // stands even with a Type beside it.
    for (const Case& c : cases) {
        Write("Color/Monitor.cfg", c.file);
        ReadMonitorCalibration(MonitorCalibrationFile(), 1920, 1080);
        EXPECT_EQ(MonitorCommands.BackMin, c.backMin) << c.file;
    }
}

TEST_F(StartupRulesTest, OwnAddressPrefersTheShipNetworkElseTakesTheLast)
{
    // The same two addresses in both orders show that the 172.31 one is chosen wherever it stands.
    // Without such an address the last in the list is taken, and the second argument is used only
    // for an empty list.
    EXPECT_EQ(ChooseOwnIp({"10.0.0.5", "172.31.3.20"}, ""), "172.31.3.20");
    EXPECT_EQ(ChooseOwnIp({"172.31.3.20", "10.0.0.5"}, ""), "172.31.3.20");
    EXPECT_EQ(ChooseOwnIp({"10.0.0.5", "192.168.1.9"}, ""), "192.168.1.9");
    EXPECT_EQ(ChooseOwnIp({}, "127.0.0.1"), "127.0.0.1");
}

TEST_F(StartupRulesTest, PortsOpenedAtStartAreThoseSomethingUses)
{
    OutputSettings.VdrPort = 0;
    SensorInputSettings.ins_port = 0;
    SensorInputSettings.monitor_forward_port = 0;
    SetupParameters.port_active[0] = 1;     // COM1: an input
    SetupParameters.port_xmit[1] = 0x100;   // COM2: only bits above the low eight
    SetupParameters.port_xmit[2] = 0x01;    // COM3: an output
    // This field holds the COM number itself, counted from 1, while the arrays above are indexed
    // from 0: 4 here means p = 3 below.
    SetupParameters.fitness_alarm_port = 4; // COM4
    OutputSettings.VdrPort = 5;
    SensorInputSettings.ins_port = 6;
    SensorInputSettings.monitor_forward_port = 7;
    const bool expected[12] = {true, false, true, true, true, true, true, false, false, false, false, false};
    for (int p = 0; p < 12; ++p)
        EXPECT_EQ(PortNeededAtStart(p), expected[p]) << "COM" << p + 1;
    // These globals outlive the test, so they are put back to 0 for whatever runs next.
    OutputSettings.VdrPort = 0;
    SensorInputSettings.ins_port = 0;
    SensorInputSettings.monitor_forward_port = 0;
}

TEST_F(StartupRulesTest, ScaleStepIsTheFirstAtLeastTheScaleReached)
{
    struct Case {
        // 1500 still fits step 0 and 1501 needs step 1. A scale beyond the last step stays on it:
        // 40000000 gives 18, as 20000000 does.
        double scale;
        int index;
    } cases[] = {{0, 0}, {1500, 0}, {1501, 1}, {12000, 5}, {45000, 8}, {20000000, 18}, {40000000, 18}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleStepIndexFor(c.scale), c.index) << c.scale;
}

} // namespace
