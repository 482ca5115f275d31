// The bridge monitor's video input in the running program: the right mouse button on the radar overlay
// button (and the overlay button itself while no radar overlay exists) shows the external source, the next
// press anywhere brings this system's picture back, each through the monitor port; a key in a tool window
// does only that while the external source shows.
#include "common/ScaleControls.h"
#include "overlays/CM93Inspector.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "routes/WpDlg.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/MonitorCommands.h"
#include "sensors/SerialPortTable.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "tools/DockingForm.h"
#include "tools/MarCalc.h"
#include "windows/overlays/ZocDlg.h"
#include "windows/routes/ListDlg.h"
#include "scenarios/fixture/WaypointGridInput.h"

#include <QApplication>

#include <functional>

namespace {

// The video input command with its data bytes.
std::string InputFrame(const std::string& data)
{
    std::string frame = {'\x07', '\xFF', 'M', 'C', 'C', static_cast<char>(data.size() + 1)};
    unsigned sum = 0;
    for (char c : frame)
        sum += static_cast<unsigned char>(c);
    frame += static_cast<char>(~sum & 0xFF);
    unsigned dataSum = 0x98;
    frame += '\x98';
    for (char c : data) {
        frame += c;
        dataSum += static_cast<unsigned char>(c);
    }
    frame += static_cast<char>(~dataSum & 0xFF);
    return frame;
}

class BridgeMonitorVideoTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        ASSERT_TRUE(pty.IsValid());
        UseMonitorControlPort(pty.SlavePath());
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteInteger("Options", "ecdis_video_source", 4);
        ini.WriteInteger("Options", "other_video_source", 2);
    }
    void TearDown() override
    {
        RouteCommand.StandbyModeTicked = false;
        delete MarCalc;
        delete DockingForm;
        delete CM93Inspector;
        delete ZocDlg;
        CloseComPorts();
        StartupFixture::TearDown();
    }
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(MonitorPortOpen());
        RouteCommand.StandbyModeTicked =
            false; // out of standby: without an operator keyboard standby holds the monitor
        ASSERT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected)
            << "the start-up leaves the monitor on this system";
        radar = MainIniValues.UseToolBar2 ? Form1->RadarBtn2 : Form1->RadarBtn;
        ASSERT_TRUE(radar->isVisible());
    }
    // Reads the monitor port until `frame` arrived; what came before it goes to `before`.
    bool Expect(const std::string& frame, std::string* before = nullptr)
    {
        return testsupport::WaitUntil([&] {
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

    PseudoTerminal pty;
    std::string received;
    PressButton* radar = nullptr;
};

TEST_F(BridgeMonitorVideoTest, RightButtonOnTheOverlayButtonShowsTheExternalSourceUntilTheNextPress)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string external = InputFrame("2"), own = InputFrame("4");

    QTest::mouseClick(radar, Qt::RightButton);
    ASSERT_TRUE(Expect(external));
    EXPECT_TRUE(Form1->bridgeMonitor.ExternalVideoSelected);
    EXPECT_FALSE(radar->isChecked());

    // The next press anywhere only brings the picture back.
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected);
    ASSERT_TRUE(Expect(own));

    // Without a radar overlay the overlay button itself asks for the external source; a key brings it back.
    QTest::mouseClick(radar, Qt::LeftButton);
    EXPECT_FALSE(radar->isChecked());
    EXPECT_TRUE(Form1->bridgeMonitor.ExternalVideoSelected);
    ASSERT_TRUE(Expect(external));
    QTest::keyClick(Form1->windowHandle(), Qt::Key_PageDown);
    EXPECT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected);
    ASSERT_TRUE(Expect(own));

    // Monitors that name their inputs.
    MainIniValues.MainWindowIni.videoSourceAltProtocol = true;
    QTest::mouseClick(radar, Qt::RightButton);
    ASSERT_TRUE(Expect(InputFrame("C1")));
    EXPECT_TRUE(Form1->bridgeMonitor.ExternalVideoSelected);
    QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(200, 200));
    ASSERT_TRUE(Expect(InputFrame("F1")));
    MainIniValues.MainWindowIni.videoSourceAltProtocol = false;
}

// Each tool window's key handler: the key that would put the window away only brings the picture back
// while the external source shows, and puts it away once the picture is back.
TEST_F(BridgeMonitorVideoTest, AKeyInAToolWindowOnlyBringsThePictureBack)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // After the main window, in the program's creation order.
    new TMarCalc();
    DockingForm = new TDockingForm();
    new TCM93Inspector();
    new TZocDlg();
    const struct {
        QWidget* window;
        Qt::Key key;
    } cases[] = {{MarCalc, Qt::Key_Escape},
                 {DockingForm, Qt::Key_F4},
                 {CM93Inspector, Qt::Key_Escape},
                 {ZocDlg, Qt::Key_Escape}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        QTest::mouseClick(radar, Qt::RightButton);
        ASSERT_TRUE(Expect(InputFrame("2")));
        QTest::keyClick(c.window, c.key);
        EXPECT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected);
        ASSERT_TRUE(Expect(InputFrame("4")));
        EXPECT_TRUE(c.window->isVisible()) << "the key went no further";
        QTest::keyClick(c.window, c.key);
        EXPECT_FALSE(c.window->isVisible());
    }
}

// The route windows' grids: a key that would close the waypoint editor or start typing a position only
// brings the picture back.
TEST_F(BridgeMonitorVideoTest, AKeyInTheRouteGridsOnlyBringsThePictureBack)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    WpDlg->show();
    QTest::mouseClick(radar, Qt::RightButton);
    ASSERT_TRUE(Expect(InputFrame("2")));
    QTest::keyClick(WpDlg->Grid, Qt::Key_Escape);
    ASSERT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected);
    ASSERT_TRUE(Expect(InputFrame("4")));
    EXPECT_TRUE(WpDlg->isVisible()) << "the key went no further";
    QTest::keyClick(WpDlg->Grid, Qt::Key_Escape);
    EXPECT_FALSE(WpDlg->isVisible());

    Form1->btnLiListClick(nullptr);
    ASSERT_TRUE(ListDlg->isVisible());
    QTest::mouseClick(radar, Qt::RightButton);
    ASSERT_TRUE(Expect(InputFrame("2")));
    QTest::keyClick(ListDlg->Grid, Qt::Key_5);
    ASSERT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected);
    ASSERT_TRUE(Expect(InputFrame("4")));
    EXPECT_EQ(OpenEditorOf(ListDlg->Grid), nullptr) << "no cell is typed";
    QTest::keyClick(ListDlg->Grid, Qt::Key_5);
    EXPECT_NE(OpenEditorOf(ListDlg->Grid), nullptr);
    ListDlg->hide();
}

TEST_F(BridgeMonitorVideoTest, NoSwitchingWhereTheMonitorCannotComeBack)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        const char* what;
        std::function<void()> set, reset;
    } cases[] = {
        {"standby without an operator keyboard", [] { RouteCommand.StandbyModeTicked = true; },
         [] { RouteCommand.StandbyModeTicked = false; }},
        {"outside the partner's network", [] { Form1->bridgeMonitor.PartnerNetworkReachable = false; },
         [] { Form1->bridgeMonitor.PartnerNetworkReachable = true; }},
        {"no external source", [] { MainIniValues.MainWindowIni.otherVideoSource[0] = -1; },
         [] { MainIniValues.MainWindowIni.otherVideoSource[0] = 2; }},
        {"the monitor's input is never switched", [] { MainIniValues.MainWindowIni.ecdisVideoSource = -1; },
         [] { MainIniValues.MainWindowIni.ecdisVideoSource = 4; }},
    };
    for (const Case& c : cases) {
        c.set();
        QTest::mouseClick(radar, Qt::RightButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Form1->bridgeMonitor.ExternalVideoSelected) << c.what;
        c.reset();
        // The next allowed selection is the first video command the monitor sees.
        QTest::mouseClick(radar, Qt::RightButton);
        std::string before;
        ASSERT_TRUE(Expect(InputFrame("2"), &before)) << c.what;
        EXPECT_EQ(before.find('\x98'), std::string::npos) << c.what;
        EXPECT_TRUE(Form1->bridgeMonitor.ExternalVideoSelected) << c.what;
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, QPoint(200, 200));
        ASSERT_TRUE(Expect(InputFrame("4"))) << c.what;
    }
    EXPECT_EQ(MonitorCommands.SelectedVideoSource, 0);
}

} // namespace
