// The console's own devices through their stand-in on loopback: panel keys and knobs reach the main
// window's commands and the panel hears back, the camera controller is switched and told its target, the
// key hook takes the heartbeat, and the cursor is exchanged with the other equipment both ways.
#include "scenarios/fixture/StartupFixture.h"

#include "alerts/AlarmManager.h"
#include "devtools/consoledevice/ConsoleDevice.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/shipsim/ShipSentences.h"
#include "mainwindow/CameraControl.h"
#include "mainwindow/ConsoleDevices.h"
#include "mainwindow/KeyHook.h"
#include "mainwindow/PositionDlg.h"
#include "overlays/ChartRedrawSteps.h"
#include "overlays/CursorExchange.h"
#include "overlays/CursorReadouts.h"
#include "overlays/NavigationTools.h"
#include "platform/devices/KeyHook.h"
#include "platform/ftp/FtpServer.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/Instruments.h"
#include "platform/vcl/Timers.h"
#include "routes/WpDlg.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/SentenceServer.h"
#include "sensors/StationLink.h"
#include "sensors/SerialPortTable.h"
#include "state/ChartCursor.h"
#include "state/RouteRecords.h"
#include "state/MainIniValues.h"
#include "state/UiColours.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTcpServer>

#include <ctime>
#include <memory>
#include <string>

namespace {

namespace dc = demochart;
using consoledevice::ConsoleDevice;

class ConsoleDevicesTest : public StartupFixture {
protected:
    void TearDown() override
    {
        CloseComPorts();
        StartupFixture::TearDown();
        // The next start finds no device.
        UnloadOperatorKeypad();
        devices::CloseKeyHook();
        LoadCursorExchange(0);
    }
    void UseDevice(const char* key, const ConsoleDevice& device)
    {
        ASSERT_TRUE(device.IsValid());
        IniFile(home.file(QStringLiteral("Corvana.ini"))).WriteInteger("Devices", key, device.Port());
    }
    // Waits, running the main cycle, until the device has received a line starting with `prefix`.
    static bool Received(const ConsoleDevice& device, const std::string& prefix)
    {
        return TickUntil([&] { return !device.LinesStartingWith(prefix).empty(); });
    }
    static void Panel() { Form1->iThreadTimers1->Fire(1); }
    static void Second() { Form1->iTimers1->Fire(3); }
};

TEST_F(ConsoleDevicesTest, PanelKeysAndKnobsReachTheMainWindowAndThePanelHearsBack)
{
    ConsoleDevice keypad("PANEL 2\nKB1 4\nKB2 0");
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    UseDevice(kKeypadDeviceKey, keypad);
    // The panel is used with its control-unit port set.
    IniFile(home.file(QStringLiteral("Corvana.ini")))
        .WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(OperatorKeypad.PanelPresent);
    ASSERT_TRUE(OperatorKeypad.Keyboard1Present);
    EXPECT_FALSE(OperatorKeypad.Keyboard2Present);

    // Key 20 steps the chart's display mode.
    const int mode = Form1->DispMode->currentIndex();
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string(20 << 16)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return Form1->DispMode->currentIndex() != mode;
    }));
    EXPECT_EQ(Form1->DispMode->currentIndex(), mode >= 3 ? 0 : mode + 1);

    // The backlight knob turned five steps up: the panel is told its new level.
    // (The start-up's colour mode has told the panel its level already.)
    const int brilliance = OperatorKeypad.KeypadBrilliance;
    const std::size_t toldBefore = keypad.LinesStartingWith("PUT A01,").size();
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string((43 << 16) | 5)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return keypad.LinesStartingWith("PUT A01,").size() > toldBefore;
    }));
    char expected[32];
    std::snprintf(expected, sizeof expected, "PUT A01,%03d", std::min(brilliance + 50, 255));
    EXPECT_EQ(keypad.LinesStartingWith("PUT A01,").back(), expected);

    // The keyboard's lamps follow the main window (day: lamp 0x2).
    ASSERT_TRUE(TickUntil([&] {
        Form1->iTimers1->Fire(2);
        return !keypad.LinesStartingWith("LED1 ").empty();
    }));

    // The keyboard's bearing key switches the bearing tool, and its lamp lights.
    ASSERT_TRUE(keypad.Send("KEY1 " + std::to_string(0x400)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return Form1->BearingBtn->isChecked();
    }));
    ASSERT_TRUE(TickUntil([&] {
        Form1->iTimers1->Fire(2);
        const auto lamps = keypad.LinesStartingWith("LED1 ");
        return (std::stoi(lamps.back().substr(5)) & 0x400) != 0;
    }));

    // Key 21 with EBL 2 selected: the line floats from the cursor's position; again, it returns to own ship.
    Form1->operatorPanels.EblVrmSelection = 2;
    CursorGeo = GeoPoint{deg2nrm(dc::kStartCentre.lon), deg2nrm(dc::kStartCentre.lat)};
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string(21 << 16)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return Form1->navTools.EblOrigin[1].on;
    }));
    EXPECT_EQ(Form1->navTools.EblOrigin[1].position, CursorGeo);
    EXPECT_FALSE(Form1->navTools.EblOrigin[0].on);
    // A second press of the same key counts only once the 15-tick guard has run out.
    for (int tick = 0; tick < 16; ++tick)
        Panel();
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string(21 << 16)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return !Form1->navTools.EblOrigin[1].on;
    }));
    Form1->operatorPanels.EblVrmSelection = 0;

    // Key 22 shows the scroll pad with the pointer on its middle button.
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string(22 << 16)));
    QWidget* pad = Form1->findChild<QWidget*>(QStringLiteral("pnScroll"));
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return pad->isVisible();
    }));
    QWidget* off = Form1->findChild<QWidget*>(QStringLiteral("btnScrollOff"));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(QCursor::pos(), off->mapToGlobal(QPoint(20, 20)));
    pad->hide();

    // Key 24 with the route bar open and the route in use: the route's waypoint window.
    Form1->RouteExecute(nullptr);
    ASSERT_TRUE(Form1->RouteBar->isVisible());
    ASSERT_NE(WpDlg, nullptr);
    WpDlg->hide();
    CurrentRoute = &PrimaryRoute;
    const std::int32_t routeMode = PrimaryRoute.mode;
    PrimaryRoute.mode = kRouteReady;
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string(24 << 16)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return WpDlg->isVisible();
    }));
    WpDlg->hide();
    PrimaryRoute.mode = routeMode;

    // The alert volume bar: the keyboard takes the bar's level (position + 3) while no alarm sounds.
    QSlider* volume = Form1->tbAlarmVolume;
    volume->setValue(volume->value() == 3 ? 2 : 3);
    volume->setValue(3);
    ASSERT_TRUE(TickUntil([&] { return !keypad.LinesStartingWith("PUT A02,").empty(); }));
    EXPECT_EQ(keypad.LinesStartingWith("PUT A02,").back(), "PUT A02,6,6");
    Form1->grab().save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("operator_panel_keys.png")));
}

// The line keys show a line again at zero from own ship, whatever it showed before; the VRM knob shows the
// range in the panel's unit.
// Every colour mode change tells the panel its key backlight, 100 at night and 200 by day and dusk: at
// start, from the tool bar and from the panel's own key, once each; the knob steps on from that level.
TEST_F(ConsoleDevicesTest, ColourModeChangesSetThePanelsKeyBacklight)
{
    ConsoleDevice keypad("PANEL 2\nKB1 0\nKB2 0");
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    UseDevice(kKeypadDeviceKey, keypad);
    IniFile(home.file(QStringLiteral("Corvana.ini")))
        .WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(OperatorKeypad.PanelPresent);
    const auto levels = [&] { return keypad.LinesStartingWith("PUT A01,"); };
    ASSERT_TRUE(TickUntil([&] { return !levels().empty(); })) << "the colour mode of the start";
    EXPECT_EQ(levels().back(), "PUT A01,200");

    QComboBox* box = MainIniValues.UseToolBar2 ? Form1->Daylight2 : Form1->Daylight;
    QTest::keyClick(box, Qt::Key_End);
    ASSERT_EQ(Form1->Daylight->currentIndex(), 2);
    ASSERT_TRUE(TickUntil([&] { return levels().back() == "PUT A01,100"; }));
    EXPECT_EQ(OperatorKeypad.KeypadBrilliance, 100);

    // Key 19 from night to day.
    const std::size_t sent = levels().size();
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string(19 << 16)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return Form1->Daylight->currentIndex() == 0;
    }));
    ASSERT_TRUE(TickUntil([&] { return levels().size() > sent; }));
    EXPECT_EQ(levels().back(), "PUT A01,200");
    EXPECT_EQ(OperatorKeypad.KeypadBrilliance, 200);

    // The backlight knob one step down from the day level.
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string((43 << 16) | 0xFF)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return levels().back() == "PUT A01,190";
    }));
    EXPECT_EQ(levels().size(), sent + 2) << "one level per change";
}

TEST_F(ConsoleDevicesTest, LineKeysShowALineAtZeroFromOwnShipAndTheVrmKnobKeepsThePanelsUnit)
{
    ConsoleDevice keypad("PANEL 2\nKB1 4\nKB2 0");
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    UseDevice(kKeypadDeviceKey, keypad);
    IniFile(home.file(QStringLiteral("Corvana.ini")))
        .WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(OperatorKeypad.PanelPresent);
    TForm1& f = *Form1;
    ASSERT_TRUE(f.pnEBL1->isHidden());
    const auto send = [&](int code, int value, const std::function<bool()>& done) {
        // The same key twice counts only once the panel's guard has run out.
        for (int tick = 0; tick < 16; ++tick)
            Panel();
        ASSERT_TRUE(keypad.Send("CMD " + std::to_string((code << 16) | (value & 0xFF))));
        ASSERT_TRUE(TickUntil([&] {
            Panel();
            return done();
        }));
    };

    // EBL 1 on, turned to 2.5 degrees and floated from the cursor, off again.
    ASSERT_NO_FATAL_FAILURE(send(11, 0, [&] { return f.pnEBL1->isVisible(); }));
    ASSERT_EQ(f.operatorPanels.EblVrmSelection, 1);
    EXPECT_TRUE(f.iLedEBL1->Active()) << "its lamp shows the knob's line";
    ASSERT_NO_FATAL_FAILURE(send(40, 5, [&] { return f.txEBL1->text() == QStringLiteral("2.5"); }));
    ASSERT_NO_FATAL_FAILURE(send(21, 0, [&] { return f.navTools.EblOrigin[0].on; }));
    ASSERT_NO_FATAL_FAILURE(send(10, 0, [&] { return f.pnEBL1->isHidden(); }));
    // On again: zero from own ship.
    ASSERT_NO_FATAL_FAILURE(send(11, 0, [&] { return f.pnEBL1->isVisible(); }));
    EXPECT_EQ(f.navTools.EblBearing1, 0.0f);
    EXPECT_EQ(f.txEBL1->text(), QStringLiteral("0.0"));
    EXPECT_FALSE(f.navTools.EblOrigin[0].on);

    // VRM 1 in metres: the knob's range is shown in the panel's unit.
    ASSERT_NO_FATAL_FAILURE(send(31, 0, [&] { return f.pnVRM1->isVisible(); }));
    ASSERT_EQ(f.operatorPanels.EblVrmSelection, 3);
    EXPECT_TRUE(f.iLedVRM1->Active());
    EXPECT_FALSE(f.iLedEBL1->Active());
    QTest::mouseClick(f.btnVRM1, Qt::LeftButton);
    ASSERT_TRUE(f.readoutUnits.Vrm1Metric);
    ASSERT_GT(ChartRedraw.PixelsPerMile, 0.0f);
    ASSERT_NO_FATAL_FAILURE(send(45, 10, [&] { return f.navTools.VrmRange1 > 0.0f; }));
    const DistanceTexts shown = MakeDistanceTexts(f.navTools.VrmRange1, true);
    EXPECT_EQ(f.txVRM1->text(), QString::fromStdString(shown.distance));
    EXPECT_EQ(f.btnVRM1->text(), QString::fromStdString(shown.unit));
    EXPECT_NE(f.btnVRM1->text(), QStringLiteral("NM"));
    f.pnVRM1->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("vrm_panel_lamp.png")));
}

TEST_F(ConsoleDevicesTest, KeyboardAlertKeyThatHandledAnAlertHoldsTheKeysForTenCycles)
{
    ConsoleDevice keypad("PANEL 2\nKB1 4\nKB2 0");
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    UseDevice(kKeypadDeviceKey, keypad);
    IniFile(home.file(QStringLiteral("Corvana.ini")))
        .WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(OperatorKeypad.Keyboard1Present);
    ASSERT_NE(AlarmMgr, nullptr);
    AlarmMgr->Raise(1259, 259);
    const auto keyWaiting = [] { return (OperatorKeypad.Keypad.VKKBGetStat() & 0x200) != 0; };

    // The alert key acknowledges the alert; the keyboard's keys are held.
    ASSERT_TRUE(keypad.Send("KEY1 " + std::to_string(0x40000)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Panel();
        return OperatorKeypad.AlertKeyHoldOff > 0;
    }));
    EXPECT_EQ(OperatorKeypad.AlertKeyHoldOff, 10);
    const bool bearing = Form1->BearingBtn->isChecked();
    // The panel timer waits, so that the key is taken by this test's tick alone.
    Form1->iThreadTimers1->SetEnabled(1, false);
    ASSERT_TRUE(keypad.Send("KEY1 " + std::to_string(0x400)));
    ASSERT_TRUE(testsupport::WaitUntil(keyWaiting));
    Panel();
    EXPECT_FALSE(keyWaiting()) << "the key was taken";
    EXPECT_EQ(Form1->BearingBtn->isChecked(), bearing) << "and ignored";
    Form1->iThreadTimers1->SetEnabled(1, true);

    // Ten main cycles later the keys count again.
    for (int tick = 0; tick < 10; ++tick)
        Form1->iTimers1Timer1(nullptr);
    EXPECT_EQ(OperatorKeypad.AlertKeyHoldOff, 0);
    ASSERT_TRUE(keypad.Send("KEY1 " + std::to_string(0x400)));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        Panel();
        return Form1->BearingBtn->isChecked() != bearing;
    }));
}

// The keyboard's lamps: the entry lamp while a position, waypoint, file or register text field has the focus,
// the bearing tool's two lamps, and the alarm lamp while an alarm is active, under a newer warning too.
TEST_F(ConsoleDevicesTest, KeyboardLampsFollowTheTextFieldsTheBearingToolAndTheActiveAlarms)
{
    ConsoleDevice keypad("PANEL 2\nKB1 4\nKB2 0");
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    UseDevice(kKeypadDeviceKey, keypad);
    IniFile(home.file(QStringLiteral("Corvana.ini")))
        .WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(OperatorKeypad.Keyboard1Present);
    const auto lamps = [&](int on, int off) {
        return TickUntil([&] {
            Form1->iTimers1->Fire(2);
            const auto sent = keypad.LinesStartingWith("LED1 ");
            const int mask = sent.empty() ? 0 : std::stoi(sent.back().substr(5));
            return !sent.empty() && (mask & on) == on && (mask & off) == 0;
        });
    };

    auto dialog = std::make_unique<TPositionDlg>(); // made after the main window, as the program makes it
    PositionDlg->show();
    PositionDlg->activateWindow();
    PositionDlg->edLat->setFocus();
    ASSERT_TRUE(testsupport::WaitUntil([] { return QApplication::focusWidget() == PositionDlg->edLat; }));
    EXPECT_TRUE(lamps(0x80, 0)) << "the latitude field";
    PositionDlg->hide();
    Form1->activateWindow();
    ASSERT_TRUE(testsupport::WaitUntil([] { return QApplication::focusWidget() != PositionDlg->edLat; }));
    EXPECT_TRUE(lamps(0, 0x80)) << "the focus went back";
    dialog.reset();

    ASSERT_TRUE(keypad.Send("KEY1 " + std::to_string(0x400)));
    ASSERT_TRUE(TickUntil([&] {
        Panel();
        return Form1->BearingBtn->isChecked();
    }));
    EXPECT_TRUE(lamps(0x400 | 0x1, 0)) << "the bearing key's lamp and the tool lamp";

    // An acknowledged alarm under a warning that is not: the panel shows the warning, the lamp the alarm.
    ASSERT_NE(AlarmMgr, nullptr);
    AlarmMgr->Raise(1259, 259);
    AlarmMgr->Acknowledge(1259, 259);
    AlarmMgr->Raise(1547, 547); // a warning
    Form1->UpdateAlarmState();
    ASSERT_EQ(Form1->alertPanel.alertRefresh.AlertPanelLevel, 1);
    EXPECT_TRUE(lamps(0x200000, 0x40000));
}

TEST_F(ConsoleDevicesTest, CameraControlSwitchesTheControllerAndTellsItsTarget)
{
    ConsoleDevice keypad("PANEL 0\nCAM 0");
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(PlaceShip(dc::kStartCentre.lon, dc::kStartCentre.lat));
    UseDevice(kKeypadDeviceKey, keypad);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(OperatorKeypad.Vnn3Enabled);
    Form1->ToolDlg->setCurrentWidget(Form1->TabSetup);
    ASSERT_TRUE(Form1->ckCamera->isVisible()) << "the controller's commands show the switch";

    ClickBox(Form1->ckCamera);
    ASSERT_TRUE(Form1->ckCamera->isChecked());
    ASSERT_TRUE(Received(keypad, "CAMCMD 1"));

    // The controller tracks and reports its pan of 45 degrees: the target lies that way from the ship and
    // its distance and bearing go back to the controller.
    ASSERT_TRUE(keypad.Send("CAM 7\nFOVPT 30.0 45.0 -2.0"));
    ASSERT_TRUE(TickUntil([&] {
        Second();
        return !keypad.LinesStartingWith("TP ").empty();
    }));
    EXPECT_NE(Form1->CameraController.targetLon, 0);
    EXPECT_NEAR(Form1->CameraController.pan, 45.0f, 1e-4);
    const std::string tp = keypad.LinesStartingWith("TP ").front();
    ASSERT_EQ(tp.size(), 3u + 13u) << tp;
    const int bearing = std::stoi(tp.substr(3 + 4, 4), nullptr, 16);
    EXPECT_NEAR(bearing, 4500, 2) << tp;
    EXPECT_EQ(tp.back(), 'T');
    EXPECT_TRUE(Received(keypad, "OBJ ")) << "the current object's texts follow";
    Form1->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("camera_control.png")));

    // An error status: the switch goes off with a message and the controller is told off.
    ASSERT_TRUE(keypad.Send("CAM 17\nCAMERR 5"));
    ASSERT_TRUE(TickUntil([&] {
        Second();
        return !Form1->ckCamera->isChecked();
    }));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, QStringLiteral("Errorcode: 5"));
    EXPECT_EQ(boxes.back().caption, QStringLiteral("Camera control error!"));
    EXPECT_TRUE(Received(keypad, "CAMCMD 2"));
}

TEST_F(ConsoleDevicesTest, KeyHookTakesOneHeartbeatAPlacedShipSecond)
{
    ConsoleDevice hook;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHomeWithSensor(pty.SlavePath()));
    UseDevice(kKeyHookDeviceKey, hook);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(Form1->keyHook.KeyHookActive);
    ASSERT_TRUE(Received(hook, "WINDOW"));

    const shipsim::ShipState ship{dc::kStartCentre.lon, dc::kStartCentre.lat, 0.0, 0.0, 0.0};
    for (const char* beat : {"HOOK 1", "HOOK 2"}) {
        ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
        ASSERT_TRUE(TickUntil([] { return Form1->keyHook.KeyHookPulsePending; }));
        Second();
        ASSERT_TRUE(Received(hook, beat));
    }
    // The test key combination stops the heartbeat. (A loaded machine may have placed the ship once more
    // meanwhile: the count at the stop is what must hold.)
    const int beats = Form1->keyHook.KeyHookCount;
    ASSERT_GE(beats, 2);
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Q,
                    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Form1->operatorPanels.keyboard.HeartbeatStopped);
    ASSERT_TRUE(pty.Write(shipsim::Sentences(ship, std::time(nullptr))));
    ASSERT_TRUE(TickUntil([] { return Form1->keyHook.KeyHookPulsePending; }));
    Second();
    EXPECT_EQ(Form1->keyHook.KeyHookCount, beats) << "no beat after the stop";
    EXPECT_FALSE(Form1->keyHook.KeyHookPulsePending) << "the pulse is taken all the same";

    // The display's end releases the hook with 0.
    Form1->close();
    ASSERT_TRUE(mainWindowState.ExitInProgress);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !hook.LinesStartingWith("HOOK 0").empty(); }));
    EXPECT_FALSE(Form1->keyHook.KeyHookActive);
}

// The operator who declines the switch-off keeps the panel and keyboards; the station links are closed
// by then, the panel dimmed.
TEST_F(ConsoleDevicesTest, ADeclinedSwitchOffLeavesThePanelWorkingAndTheLinksClosed)
{
    ConsoleDevice keypad("PANEL 2\nKB1 4\nKB2 0");
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    UseDevice(kKeypadDeviceKey, keypad);
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int linkPort = probe.serverPort();
    probe.close();
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(kControlUnitPortSlot + 1), 1);
        ini.WriteInteger("Setup", "station_link_port", linkPort);
    }
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(OperatorKeypad.PanelPresent);
    ASSERT_TRUE(Form1->iThreadTimers1->Enabled(1));
    ASSERT_TRUE(Form1->stationLinks.ServerSocket3->IsListening());
    ASSERT_TRUE(TickUntil([&] {
        Form1->iTimers1->Fire(2);
        return !keypad.LinesStartingWith("LED1 ").empty();
    }));
    const std::size_t lamps = keypad.LinesStartingWith("LED1 ").size();

    int asked = 0;
    SetMessageBoxHandler([&](const QString&, const QString&, unsigned) { return ++asked == 1 ? IDYES : IDNO; });
    Form1->ExitExecute(Form1);
    ASSERT_EQ(asked, 2);
    EXPECT_FALSE(mainWindowState.ExitInProgress);
    EXPECT_TRUE(Received(keypad, "PUT A01,010")) << "the panel is dimmed";
    EXPECT_FALSE(Form1->stationLinks.ServerSocket3->IsListening());
    EXPECT_FALSE(Form1->stationLinks.WSocketServer1->IsListening());
    EXPECT_FALSE(Form1->fileTransfer.FtpServer1->Active());

    // The panel is still read: key 20 steps the display mode; the keyboard keeps its lamps.
    EXPECT_TRUE(Form1->iThreadTimers1->Enabled(1));
    const int mode = Form1->DispMode->currentIndex();
    ASSERT_TRUE(keypad.Send("CMD " + std::to_string(20 << 16)));
    EXPECT_TRUE(TickUntil([&] {
        Panel();
        return Form1->DispMode->currentIndex() != mode;
    }));
    EXPECT_EQ(keypad.LinesStartingWith("LED1 ").size(), lamps) << "no lamp was put out";
}

TEST_F(ConsoleDevicesTest, CursorIsExchangedWithTheOtherEquipmentBothWays)
{
    ConsoleDevice exchange;
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    ASSERT_NO_FATAL_FAILURE(PlaceShip(dc::kStartCentre.lon, dc::kStartCentre.lat));
    UseDevice(kCursorExchangeDeviceKey, exchange);
    ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
    ASSERT_TRUE(CursorExchange().Active());
    ASSERT_TRUE(Received(exchange, "WPPOS 0 18"));

    // Each new chart picture tells the equipment the area shown (1/600000 degree) and the range around it.
    ASSERT_TRUE(WaitForSettledChart());
    ASSERT_TRUE(Received(exchange, "LIMITS "));
    int west = 0, south = 0, east = 0, north = 0, range = 0;
    ASSERT_EQ(std::sscanf(exchange.LinesStartingWith("LIMITS ").back().c_str(), "LIMITS %d %d %d %d %d",
                          &west, &south, &east, &north, &range),
              5);
    const int lat = static_cast<int>(dc::kStartCentre.lat * 600000),
              lon = static_cast<int>(dc::kStartCentre.lon * 600000);
    EXPECT_LT(west, lon);
    EXPECT_GT(east, lon);
    EXPECT_LT(south, lat);
    EXPECT_GT(north, lat);
    EXPECT_GE(range, 50000);

    // The other equipment's cursor shows on the chart as a blinking cross.
    ASSERT_TRUE(exchange.Send("ACTIVE 1"));
    ASSERT_TRUE(exchange.Send("MARK " + std::to_string(lat) + " " + std::to_string(lon)));
    ASSERT_TRUE(TickUntil([] { return CursorExchange().cursor.shown; }));
    const QImage picture = ChartPicture();
    picture.save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("exchanged_cursor.png")));
    EXPECT_GT(CountNear(picture, CursorExchange().cursor.at, 10, UiColours.UserColours[1]), 10);

    // While the cursor is shared, the exit command leaves the display running without asking.
    Form1->ExitExecute(Form1);
    EXPECT_FALSE(mainWindowState.ExitInProgress);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
