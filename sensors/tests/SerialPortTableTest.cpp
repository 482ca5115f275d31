// Serial port table: checksums, opening at the configured baud codes, the port-name setting, writing, closing
// and the break and DTR signals of the alarm line.
#include "sensors/tests/SerialTestSupport.h"

#include "common/NmeaChecksum.h"
#include "sensors/OutputSettings.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SensorLog.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using sensortest::SerialPortFixture;

// Exercises the serial port table from the checksum and baud helpers up to the start-up pass that
// opens the configured ports. The fixture tests put a pseudo-terminal behind a port name, set the
// global settings, open the port and then look at three places: the pseudo-terminal, the recorded
// line signals and the SerialPorts state. Settings must be in place before a port is opened,
// because opening reads the device name, baud code and alarm configuration. Port numbers passed to
// the fixture start at 1, while the table functions take indexes starting at 0.
TEST(AppendNmeaChecksum, AppendsXorOfTheCharactersAfterTheStart)
{
    // The XOR skips the start character: for "!AI" it is 0x41 ^ 0x49 = 0x08, and for a lone "$"
    // nothing is combined, which leaves 00.
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        {"$EIHDT,123.4,T", "$EIHDT,123.4,T*2A\r\n"}, // 14 characters
        {"$GPHDT,90.0,T", "$GPHDT,90.0,T*0C\r\n"},
        {"$EICRQ,NRM", "$EICRQ,NRM*31\r\n"},
        {"!AI", "!AI*08\r\n"},
        {"$", "$*00\r\n"},
        {"$TCALR,,260,A,V,Emergency Call", "$TCALR,,260,A,V,Emergency Call*0C\r\n"},
    };
    for (const Case& c : cases) {
        char buffer[64] = {};
        std::strcpy(buffer, c.body);
        // The return value is the new length. The five added characters are the asterisk, two hex
        // digits, CR and LF, so 14 characters become 19.
        EXPECT_EQ(AppendNmeaChecksum(buffer), std::strlen(c.body) + 5) << c.body;
        EXPECT_STREQ(buffer, c.expected);

        // The std::string overload must produce the same text as the buffer version.
        std::string text = c.body;
        AppendNmeaChecksum(text);
        EXPECT_EQ(text, c.expected);
    }
    char heading[32] = "$EIHDT,123.4,T";
    EXPECT_EQ(AppendNmeaChecksum(heading), 19u);
}

TEST(AppendNmeaChecksum, RefusesWhenTheBufferCannotHoldIt)
{
    char buffer[20] = "$EIHDT,123.4,T"; // 14 + 5 + terminator = 20 fits
    EXPECT_EQ(AppendNmeaChecksum(buffer, sizeof buffer), 19u);
    char tight[19] = "$EIHDT,123.4,T";
    // One byte short of the 20 needed, the call returns the old length of 14 and leaves the text
    // untouched, so a caller can detect the refusal by the unchanged length.
    EXPECT_EQ(AppendNmeaChecksum(tight, sizeof tight), 14u);
    EXPECT_STREQ(tight, "$EIHDT,123.4,T");
}

TEST(BaudRateOfCode, FourRatesAndEverythingElseAt4800)
{
    // The codes are not in order of speed: 3 is 38400 and 4 is 19200.
    struct Case {
        int code;
        int baud;
    } cases[] = {{1, 4800}, {2, 9600}, {3, 38400}, {4, 19200}, {0, 4800}, {5, 4800}, {7, 4800}, {255, 4800}};
    for (const Case& c : cases)
        EXPECT_EQ(BaudRateOfCode(c.code), c.baud) << c.code;
}

class SerialPortTableTest : public SerialPortFixture {};

TEST_F(SerialPortTableTest, OpensAtTheBaudRateOfItsCode)
{
    // The stored column shows that opening also normalises the setting: codes 0 and 7 open at 4800
    // and are written back as 1, while codes 1 to 4 stay as they are.
    struct Case {
        int port;
        std::uint8_t code;
        int baud;
        std::uint8_t stored;
    } cases[] = {{1, 1, 4800, 1},  {2, 2, 9600, 2},  {3, 3, 38400, 3}, {4, 4, 19200, 4},
                 {10, 0, 4800, 1}, {11, 7, 4800, 1}, {12, 2, 9600, 2}};
    for (const Case& c : cases) {
        PseudoTerminal& pty = Attach(c.port);
        SetupParameters.port_baud[c.port - 1] = c.code;
        ASSERT_TRUE(OpenComPort(c.port - 1)) << "COM" << c.port;
        EXPECT_EQ(pty.SlaveBaudRate(), c.baud) << "COM" << c.port;
        EXPECT_EQ(LineOf(c.port)->BaudRate(), c.baud);
        // The line must have opened the pseudo-terminal's own path, which proves that the name
        // mapped by Attach was used.
        EXPECT_EQ(LineOf(c.port)->Device(), pty.SlavePath());
        EXPECT_EQ(SetupParameters.port_baud[c.port - 1], c.stored) << "COM" << c.port;
    }
}

TEST_F(SerialPortTableTest, MonitorForwardPortRunsAtTheMonitorPortsRate)
{
    // sensor_port holds a port number starting at 1, so the monitor on COM3 takes its rate from
    // port_baud[2].
    SetupParameters.sensor_port[kMonitorPortSlot] = 3;
    SetupParameters.port_baud[2] = 3; // monitor at 38400
    SetupParameters.port_baud[4] = 2; // forward port's own code says 9600
    SensorInputSettings.monitor_forward_port = 5;
    PseudoTerminal& forward = Attach(5);
    ASSERT_TRUE(OpenComPort(4));
    EXPECT_EQ(forward.SlaveBaudRate(), 38400);
    // The monitor's code replaces the forward port's own setting, so 2 becomes 3 when the port is
    // opened.
    EXPECT_EQ(SetupParameters.port_baud[4], 3);
}

TEST_F(SerialPortTableTest, PortNameSettingAndItsDefault)
{
    // The default name uses the index, not the COM number: COM1 is ttyS0 and COM12 is ttyS11.
    EXPECT_EQ(ComPortDevicePath(0), "/dev/ttyS0");
    EXPECT_EQ(ComPortDevicePath(11), "/dev/ttyS11");
    MapPort(3, "/dev/ttyUSB0");
    EXPECT_EQ(ComPortDevicePath(2), "/dev/ttyUSB0");
}

TEST_F(SerialPortTableTest, MissingDeviceIsLoggedAndLeavesTheHandleNull)
{
    // Clearing the history first lets the size check below count only the messages of this one
    // open attempt.
    ClearSensorLogHistory();
    MapPort(6, home_.file(QStringLiteral("no-such-device")).toStdString());
    EXPECT_FALSE(OpenComPort(5));
    const std::vector<std::string> log = SensorLogHistory();
    EXPECT_FALSE(ComPortHasHandle(5));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("<OpenComPort> COM6: cannot open"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("no-such-device"), std::string::npos);
    // Every writer and signal skips the port.
    EXPECT_FALSE(WriteComPort(5, "x", 1));
    EXPECT_FALSE(SetComPortDtr(5, true));
    EXPECT_EQ(ComPortStatus(5).bytesWaiting, 0u);
}

TEST_F(SerialPortTableTest, IndexesOutsideTheTableAreRefused)
{
    // Valid indexes run from 0 to 11, so -1 and 12 are the nearest values outside on either side.
    for (int index : {-1, 12, 100}) {
        EXPECT_FALSE(OpenComPort(index));
        EXPECT_FALSE(WriteComPort(index, "x", 1));
        EXPECT_FALSE(ComPortHasHandle(index));
        EXPECT_FALSE(SetComPortBreak(index, true));
        // A refused read returns 0 and must not touch the buffer, which is null here.
        EXPECT_EQ(ReadComPortBytes(index, nullptr, 10), 0);
    }
    SetPortBreak(kNoPortIndex, true); // nothing to do, nothing to crash
    SetPortBreak(200, true);
}

TEST_F(SerialPortTableTest, WritesReachTheDeviceAndInputIsRead)
{
    PseudoTerminal& pty = OpenPort(7);
    EXPECT_TRUE(WriteComPort(6, std::string("$EICRQ,NRM*31\r\n")));
    EXPECT_EQ(pty.Read(15), "$EICRQ,NRM*31\r\n");

    ASSERT_TRUE(pty.Write("$GPHDT,90.0,T*0C\r\n"));
    std::string got;
    // Input arrives asynchronously and possibly in pieces, so the loop collects until all 18 bytes
    // are there (16 characters plus CR and LF). It sleeps 10 ms only after an empty read, which
    // limits the wait to about 3 s when nothing comes.
    for (int i = 0; i < 300 && got.size() < 18; ++i) {
        const SerialLineStatus status = ComPortStatus(6);
        char buffer[64];
        const int n =
            ReadComPortBytes(6, buffer, static_cast<int>(std::min<std::uint32_t>(status.bytesWaiting, 64)));
        got.append(buffer, static_cast<std::size_t>(n));
        if (n == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, "$GPHDT,90.0,T*0C\r\n");
}

TEST_F(SerialPortTableTest, CloseComPortsClosesEveryPortAndForgetsLearnedPorts)
{
    // The first and the last port are opened so that closing is checked at both ends of the table.
    OpenPort(1);
    OpenPort(12);
    SerialPorts.RadarTargetPortIndex = 3;
    SerialPorts.NavtexReceiverPortIndex = 4;
    CloseComPorts();
    for (int i = 0; i < kComPortCount; ++i) {
        EXPECT_FALSE(ComPortHasHandle(i));
        EXPECT_FALSE(SerialPorts.open[i]);
    }
    // -1 means that no port has been learned; the values 3 and 4 set above must not survive the
    // close.
    EXPECT_EQ(SerialPorts.RadarTargetPortIndex, -1);
    EXPECT_EQ(SerialPorts.NavtexReceiverPortIndex, -1);
    EXPECT_FALSE(WriteComPort(0, "x", 1));
    OpenPort(1); // a port opens again after closing
    EXPECT_TRUE(ComPortHasHandle(0));
}

TEST_F(SerialPortTableTest, RelayContactsStartReleasedOnTheAlarmAndDigitalBnwasPorts)
{
    // Each port depends on its own setting. The alarm port gets DTR released on opening only with
    // alarm_com_type 0, and the BNWAS port only with FitnessAlarmMode 0; otherwise opening records
    // no signal at all.
    struct Case {
        int alarmComType;
        int fitnessMode;
        std::vector<LineSignalCall> alarmPort; // COM2
        std::vector<LineSignalCall> bnwasPort; // COM3
    } cases[] = {
        {0, 0, {{LineSignal::Dtr, false}}, {{LineSignal::Dtr, false}}},
        {1, 1, {}, {}},
        {0, 1, {{LineSignal::Dtr, false}}, {}},
        {2, 0, {}, {{LineSignal::Dtr, false}}},
    };
    for (const Case& c : cases) {
        // port_alarm is an index starting at 0, so 1 means COM2, whereas fitness_alarm_port is a
        // port number, so 3 means COM3.
        SetupParameters.port_alarm = 1;
        SetupParameters.alarm_com_type = static_cast<std::int16_t>(c.alarmComType);
        SetupParameters.fitness_alarm_port = 3;
        OutputSettings.FitnessAlarmMode = c.fitnessMode;
        OpenPort(2);
        OpenPort(3);
        // The signals have to be read before CloseComPorts, since LineOf returns null once the
        // handle is gone.
        EXPECT_EQ(LineOf(2)->Signals(), c.alarmPort) << c.alarmComType << "/" << c.fitnessMode;
        EXPECT_EQ(LineOf(3)->Signals(), c.bnwasPort) << c.alarmComType << "/" << c.fitnessMode;
        CloseComPorts();
    }
}

TEST_F(SerialPortTableTest, BreakAndDtrOfTheAlarmLineOnlyInLineMode)
{
    for (int type : {0, 1, 2}) {
        SetupParameters.port_alarm = 3;
        SetupParameters.alarm_com_type = static_cast<std::int16_t>(type);
        OpenPort(4);
        // Opening an alarm port of type 0 already records a DTR release, so only the calls after
        // this count are compared.
        const std::size_t before = LineOf(4)->Signals().size();
        SetPortBreak(3, true);
        SetAlarmLineDtr(true);
        SetPortBreak(3, false);
        SetAlarmLineDtr(false);
        const std::vector<LineSignalCall> all = LineOf(4)->Signals();
        const std::vector<LineSignalCall> calls(all.begin() + static_cast<long>(before), all.end());
        if (type == 0) {
            const std::vector<LineSignalCall> expected = {{LineSignal::Break, true},
                                                          {LineSignal::Dtr, true},
                                                          {LineSignal::Break, false},
                                                          {LineSignal::Dtr, false}};
            EXPECT_EQ(calls, expected);
        } else {
            EXPECT_TRUE(calls.empty()) << "alarm_com_type " << type;
        }
        CloseComPorts();
        // Back to the idle value, so that a pulse begun in this round cannot carry over into the
        // next.
        SerialPorts.AlarmLinePulseCountdown = -1;
    }
}

TEST_F(SerialPortTableTest, SignalsOnAPortWithoutLineOrWithoutAlarmPortDoNothing)
{
    SetupParameters.alarm_com_type = 0;
    SetupParameters.port_alarm = kNoPortIndex;
    SetAlarmLineDtr(true);
    // The countdown staying at -1 shows that no pulse starts unless there is an open alarm line to
    // raise.
    EXPECT_EQ(SerialPorts.AlarmLinePulseCountdown, -1);
    SetupParameters.port_alarm = 5; // configured but not open
    SetAlarmLineDtr(true);
    SetPortBreak(5, true);
    EXPECT_EQ(SerialPorts.AlarmLinePulseCountdown, -1);
}

TEST_F(SerialPortTableTest, DtrPulseLastsTwentyFiveTicksAndRestartsWhenRaisedAgain)
{
    SetupParameters.port_alarm = 0;
    SetupParameters.alarm_com_type = 0;
    OpenPort(1);
    RecordingSerialLine* line = LineOf(1);
    SetAlarmLineDtr(true);
    EXPECT_EQ(SerialPorts.AlarmLinePulseCountdown, kAlarmLinePulseTicks);
    // Ten ticks use up part of the pulse and leave 15 of the 25; DTR must still be on.
    for (int tick = 0; tick < 10; ++tick)
        StepAlarmLinePulse();
    EXPECT_TRUE(line->DtrOn());
    SetAlarmLineDtr(true); // raised again 1 s later: 2.5 s from now
    // Raising DTR again restarts the full count rather than adding to the remainder, so DTR stays
    // on for 24 more ticks and drops on the 25th.
    for (int tick = 1; tick < kAlarmLinePulseTicks; ++tick) {
        StepAlarmLinePulse();
        ASSERT_TRUE(line->DtrOn()) << "tick " << tick;
    }
    StepAlarmLinePulse();
    EXPECT_FALSE(line->DtrOn());
    // The tick that drops DTR leaves the countdown at 0. The next one moves it to -1 without
    // another signal, which is what the idle ticks below confirm.
    EXPECT_EQ(SerialPorts.AlarmLinePulseCountdown, 0);
    const std::size_t calls = line->Signals().size();
    for (int tick = 0; tick < 5; ++tick)
        StepAlarmLinePulse(); // idle: DTR is dropped exactly once
    EXPECT_EQ(line->Signals().size(), calls);
    EXPECT_EQ(SerialPorts.AlarmLinePulseCountdown, -1);
}

TEST_F(SerialPortTableTest, StartUpOpensTheNeededPortsAndSkipsTheControlUnit)
{
    // COM1 input, COM2 output bits, COM3 BNWAS (digital), COM4 VDR, COM5 INS, COM6 monitor forward,
    // COM7 input but the control unit's, COM8 nothing, COM9 input without a device.
    SetupParameters.port_active[0] = 1;
    SetupParameters.port_xmit[1] = 0x4;
    SetupParameters.fitness_alarm_port = 3;
    OutputSettings.FitnessAlarmMode = 0;
    OutputSettings.VdrPort = 4;
    SensorInputSettings.ins_port = 5;
    SensorInputSettings.monitor_forward_port = 6;
    SetupParameters.port_active[6] = 1;
    SetupParameters.sensor_port[kControlUnitPortSlot] = 7;
    // The port has a nonzero output setting and still must not be opened or announced.
    SetupParameters.port_xmit[7] = 0x100; // only bits above the low eight: not an output
    SetupParameters.port_active[8] = 1;
    for (int port = 1; port <= 8; ++port)
        Attach(port);
    MapPort(9, home_.file(QStringLiteral("absent")).toStdString());

    std::vector<std::string> shown;
    std::vector<int> failed;
    OpenConfiguredComPorts([&](const std::string& text) { shown.push_back(text); },
                           [&](int port) { failed.push_back(port); });

    // COM7 is announced although the control unit's port is then skipped, so the message comes
    // before that decision. COM8 is not needed and never appears.
    const std::vector<std::string> expectedShown = {"Open Comport 1", "Open Comport 2", "Open Comport 3",
                                                    "Open Comport 4", "Open Comport 5", "Open Comport 6",
                                                    "Open Comport 7", "Open Comport 9"};
    EXPECT_EQ(shown, expectedShown);
    // Only a real open failure is reported, with the port number starting at 1. Skipping COM7 does
    // not count as a failure.
    EXPECT_EQ(failed, std::vector<int>{9});
    const bool handle[12] = {true, true, true, true, true, true, false, false, false, false, false, false};
    // COM3 differs from its handle entry above: the digital BNWAS port is held open for its line
    // signals, but its open flag stays false.
    const bool open[12] = {true, true, false, true, true, true, false, false, false, false, false, false};
    for (int i = 0; i < kComPortCount; ++i) {
        EXPECT_EQ(ComPortHasHandle(i), handle[i]) << "COM" << i + 1;
        EXPECT_EQ(SerialPorts.open[i].load(), open[i]) << "COM" << i + 1;
    }
}

} // namespace
