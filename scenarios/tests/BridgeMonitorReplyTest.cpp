// The bridge monitor's answers in the running program: a stand-in monitor on the monitor port and a
// stand-in second controller on the monitor-forward port, both pseudo-terminals. The answers keep the
// monitor present, name its model, and pass back to the controller whose command the monitor answers.
#include "alerts/AlertSettings.h"
#include "overlays/ChartNotices.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "presentation/DisplayModes.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/MonitorCommands.h"
#include "sensors/MonitorReply.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <QTest>

#include <string>

namespace {

// A monitor frame: start byte, address (0xFF unless given), code, length, header check, data, data check.
std::string MonitorFrame(char start, const std::string& code, const std::string& data, char address = '\xFF')
{
    std::string frame = {start, address};
    frame += code;
    frame += static_cast<char>(data.size());
    unsigned sum = 0;
    for (char c : frame)
        sum += static_cast<unsigned char>(c);
    frame += static_cast<char>(~sum & 0xFF);
    if (data.empty())
        return frame;
    unsigned dataSum = 0;
    for (char c : data)
        dataSum += static_cast<unsigned char>(c);
    return frame + data + static_cast<char>(~dataSum & 0xFF);
}

constexpr char kCommand = '\x07', kAck = '\x06';

class BridgeMonitorReplyTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetMonitorReplies();
        PrepareDemoHome();
        ASSERT_TRUE(monitor.IsValid() && controller.IsValid());
        UseMonitorControlPort(monitor.SlavePath());
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteString("Ports", "COM6", controller.SlavePath());
        ini.WriteInteger("Setup", "monitor_forward_port", 6);
        ini.WriteBool("Setup", "monitor_alarm", true);
    }
    void TearDown() override
    {
        CloseComPorts();
        SensorInputSettings.monitor_forward_port = 0;
        AlertSettings.monitor_alarm = false;
        ResetMonitorReplies();
        MonitorCommands.MonitorBacklight = 255;
        StartupFixture::TearDown();
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(MonitorPortOpen());
        ASSERT_TRUE(AlertSettings.monitor_alarm);
        // The start-up asks the monitor for its model.
        ASSERT_TRUE(Expect(monitor, monitorSeen, MonitorFrame(kCommand, "TYP", "")));
    }
    // Main cycles until `frame` arrived on `pty`; what came before it goes to `before`.
    static bool Expect(PseudoTerminal& pty, std::string& received, const std::string& frame,
                       std::string* before = nullptr)
    {
        return TickUntil([&] {
            received += pty.Read(64, 50);
            const std::size_t at = received.find(frame);
            if (at == std::string::npos)
                return false;
            if (before)
                *before = received.substr(0, at);
            received.erase(0, at + frame.size());
            return true;
        });
    }

    // The chart notice of that key as the static layer last placed it; empty when it is not shown.
    static QRect NoticeRect(int key)
    {
        for (const ChartNotice& n : Form1->chartNotices.Notices())
            if (n.key == key && n.visible)
                return n.rect;
        return {};
    }

    PseudoTerminal monitor, controller;
    std::string monitorSeen, controllerSeen;
};

TEST_F(BridgeMonitorReplyTest, AnswersKeepTheMonitorPresentAndNameItsModel)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Near the end of the monitor's presence its answer to the model query comes in.
    SensorData.SensorDataAge[kAgeBridgeMonitor] = 1;
    ASSERT_TRUE(monitor.Write(MonitorFrame(kAck, "TYP", "HD24T21MEC-DEMO")));
    ASSERT_TRUE(TickUntil([] { return SensorData.SensorDataAge[kAgeBridgeMonitor] == 30; }));
    Form1->iTimers1Timer3(nullptr); // a second passes
    EXPECT_FALSE(AlertActive(273));
    EXPECT_EQ(MonitorCommands.reply.MonitorModel, "HD24T21MEC-DEMO");

    // That model polls its status with SWI.
    Form1->iTimers1Timer4(nullptr);
    EXPECT_TRUE(Expect(monitor, monitorSeen, MonitorFrame(kCommand, "SWI", "")));

    // A later model answer changes nothing; a silent monitor is lost when its presence runs out.
    ASSERT_TRUE(monitor.Write(MonitorFrame(kAck, "TYP", "OTHER-MODEL")));
    ASSERT_TRUE(TickUntil([] { return SensorData.SensorDataAge[kAgeBridgeMonitor] == 30; }));
    EXPECT_EQ(MonitorCommands.reply.MonitorModel, "HD24T21MEC-DEMO");
    SensorData.SensorDataAge[kAgeBridgeMonitor] = 1;
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(AlertActive(273));
}

TEST_F(BridgeMonitorReplyTest, SecondControllerCommandsAndTheirAnswersAreRelayed)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // The controller sets the back light; the monitor gets the command as it was sent.
    const std::string brt = MonitorFrame(kCommand, "BRT", "\x64");
    ASSERT_TRUE(controller.Write(brt));
    ASSERT_TRUE(TickUntil([] { return MonitorCommands.MonitorBacklight == 0x64; }));
    ASSERT_TRUE(Expect(monitor, monitorSeen, brt));

    // Frames the monitor could not take are not passed on: one longer than a command may be, one for an
    // address beyond 15, one with a damaged data check.
    const std::string badAddress = MonitorFrame(kCommand, "BRT", "\x10", '\x20');
    std::string damagedData = MonitorFrame(kCommand, "BRT", "\x11");
    damagedData.back() = static_cast<char>(damagedData.back() ^ 0x01);
    const std::string next = MonitorFrame(kCommand, "BRT", "\x50");
    ASSERT_TRUE(controller.Write(MonitorFrame(kCommand, "MCC", std::string(13, 'A')) + badAddress +
                                 damagedData + next));
    ASSERT_TRUE(TickUntil([] { return MonitorCommands.MonitorBacklight == 0x50; }));
    std::string before;
    ASSERT_TRUE(Expect(monitor, monitorSeen, next, &before));
    EXPECT_TRUE(before.empty()) << before.size();
    const std::string nextAnswer = MonitorFrame(kAck, "BRT", "\x50");
    ASSERT_TRUE(monitor.Write(nextAnswer));
    ASSERT_TRUE(Expect(controller, controllerSeen, nextAnswer));

    // A damaged answer is dropped; the good one goes back to the controller.
    std::string damaged = MonitorFrame(kAck, "BRT", "\x64");
    damaged[6] = static_cast<char>(damaged[6] ^ 0x10);
    const std::string answer = MonitorFrame(kAck, "BRT", "\x64");
    ASSERT_TRUE(monitor.Write(damaged + answer));
    std::string seen;
    ASSERT_TRUE(TickUntil([&] {
        seen += controller.Read(64, 20);
        return seen.find(answer) != std::string::npos;
    }));
    EXPECT_EQ(seen, answer);

    // An unasked back-light report of the monitor is passed on and sets the back light.
    const std::string report = MonitorFrame(kAck, "BRT", "\x30");
    ASSERT_TRUE(monitor.Write(report));
    ASSERT_TRUE(TickUntil([] { return MonitorCommands.MonitorBacklight == 0x30; }));
    EXPECT_TRUE(Expect(controller, controllerSeen, report));
}

TEST_F(BridgeMonitorReplyTest, ABackLightOffCalibrationShowsItsNoticeUntilTheNoticeRestoresIt)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitForSettledChart());
    const TSetupParameters& s = SetupParameters;
    const int calibrated =
        CalibratedBacklight(UiColours.CurrentColourScheme, s.BackDay, s.BackDusk, s.BackNight);
    ASSERT_GT(calibrated, 0x20);
    EXPECT_TRUE(NoticeRect(17).isEmpty());

    // The second controller turns the back light down: the chart says so.
    const char dimmer = static_cast<char>(calibrated - 0x20);
    ASSERT_TRUE(controller.Write(MonitorFrame(kCommand, "BRT", std::string(1, dimmer))));
    ASSERT_TRUE(TickUntil([&] { return MonitorCommands.MonitorBacklight == calibrated - 0x20; }));
    Form1->iTimers1Timer3(nullptr);
    ASSERT_TRUE(TickUntil([] { return !NoticeRect(17).isEmpty(); }));
    EXPECT_TRUE(NoticeRect(16).isEmpty());

    // A click on the notice sets the scheme's calibrated back light again, and the notice goes.
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, NoticeRect(17).center());
    EXPECT_EQ(MonitorCommands.MonitorBacklight, calibrated);
    Form1->iTimers1Timer3(nullptr);
    EXPECT_TRUE(TickUntil([] { return NoticeRect(17).isEmpty(); }));
}

} // namespace
