// The set-up program's copy of the network input window, reached through the form's ". . ." button: its
// tabs, its own configuration from the network configuration window, and a network source seen on the
// network handed to the sensor being edited.
#include "SetupFixture.h"

#include "devtools/testsupport/FileDialogAnswer.h"
#include "net450/Manage450Win.h"
#include "net450/NetworkConfig.h"
#include "net450/SensorIecSlots.h"
#include "net450/tests/Net450TestSupport.h"
#include "net450/tests/PrivateNetwork.h"
#include "platform/vcl/IniFile.h"
#include "setup/InputTestMonitor.h"
#include "setup/NetConfigWin.h"
#include "setup/SetupEntry.h"
#include "setup/SetupForm.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace net450test;

constexpr int kSfItem = 17; // "SF" in the port list of a sensor row
// Set for the run inside the namespace: the parent's network namespace, which the child must not be in.
const char* const kParentNamespace = "CORVI3_SETUP_NETWORK_PARENT_NETNS";

void SaveShot(QWidget* widget, const char* name)
{
    widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
}

class SetupNetworkWindowTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        NetConfig = Net_cfg_typ{};
        WriteValidRecord();
        WriteFile(QStringLiteral("Corvana.ini"), "[Setup]\r\nrelease_ver=0\r\n");
        // An address no adapter has: the input never opens by itself while the test drives it.
        IniFile network(home.file(QStringLiteral("Network.ini")));
        network.WriteString("Network", "system_function_id", "EI0001");
        network.WriteString("Network", "iec_ip", "10.255.255.1");
        network.WriteString("Network", "skarvon_ip", "10.255.255.9");
        CreateSetupWindows(windows);
        form = windows.form.get();
        window = windows.network.get();
    }
    void TearDown() override
    {
        windows.network.reset();
        windows.netConfig.reset();
        windows.form.reset();
        NetConfig = Net_cfg_typ{};
        SetupFixture::TearDown();
    }

    // The form shown as the program shows it; the window's one-second timer is then driven by the test.
    void ShowForm()
    {
        EXPECT_FALSE(window->Timer1Sec->isActive()) << "off until the form has loaded its settings";
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        EXPECT_EQ(window->Timer1Sec->isActive(), window->WinPcapPresent);
        window->Timer1Sec->stop();
    }

    // Position 1 set to the network, and its ". . ." button pressed.
    void OpenFromPositionRow()
    {
        form->sgInput->setCurrentCell(1, 0);
        form->cbPort->setCurrentIndex(kSfItem);
        ASSERT_TRUE(form->btnSfMore->isVisible());
        QTest::mouseClick(form->btnSfMore, Qt::LeftButton);
        ASSERT_TRUE(form->btnSfMore->isChecked());
        ASSERT_TRUE(window->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void ClickCell(int row, int column)
    {
        QTableWidget* grid = window->sgScan;
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    SetupWindows windows;
    TSetupForm* form = nullptr;
    TManage450Win* window = nullptr;
};

TEST_F(SetupNetworkWindowTest, TheFormsButtonShowsItBelowTheFormWithItsOwnConfiguration)
{
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    ASSERT_NO_FATAL_FAILURE(OpenFromPositionRow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("IEC 61162-450 network utilities"));
    EXPECT_LE(std::abs(window->frameGeometry().top() - form->frameGeometry().bottom() - 1), 4);
    EXPECT_EQ(window->frameGeometry().left(), form->frameGeometry().left());

    // All five tabs, opening on the data seen while no sensor source is complete; scanning goes with it.
    QTabWidget* pages = window->PageControl1;
    for (int tab : {kTabStatus, kTabLog, kTabScan, kTabRejected, kTabTools})
        EXPECT_TRUE(pages->isTabVisible(tab)) << tab;
    EXPECT_EQ(pages->currentIndex(), kTabScan);
    EXPECT_NE(window->Receiver.CaptureFilterText(false), std::string()) << "scanning all groups";
    EXPECT_EQ(window->sgScan->item(1, 4)->text(), QStringLiteral("Reconfiguring receiver, please wait..."));

    // No start-up flag to wait for: the first tick loads the identity and addresses of Network.ini.
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Config loaded"));
    EXPECT_STREQ(window->Receiver.OwnSfi(), "EI0001");
    EXPECT_EQ(NetConfig.iec_ip, "10.255.255.1");
    EXPECT_EQ(window->queueCount, 0);
    EXPECT_NE(window->CaptureFilter(0), std::string()) << "all sixteen groups without any queue";

    // "Configure networks..." opens the configuration window; what it saves is loaded at the restart.
    pages->setCurrentIndex(kTabTools);
    EXPECT_EQ(window->PanelStatusTools->text(), QStringLiteral(" Config loaded"));
    EXPECT_EQ(window->Receiver.CaptureFilterText(false), std::string()) << "scanning stops with its tab";
    EXPECT_TRUE(window->ConfigLoaded) << "the capture of all groups goes on without a restart";
    SaveShot(window, "setup_network_window_tools.png");

    // The recorder asks for a capture file; cancelled, its button goes up again.
    {
        testsupport::FileDialogAnswer cancel{QString()};
        QTest::mouseClick(window->sbFileLog, Qt::LeftButton);
        EXPECT_EQ(cancel.shown().title, QStringLiteral("Log network activity to file"));
    }
    EXPECT_FALSE(window->sbFileLog->isChecked());

    QTest::mouseClick(window->ButtonConfigureNet, Qt::LeftButton);
    TNetConfigWin* config = windows.netConfig.get();
    ASSERT_TRUE(config->isVisible());
    config->EditSFI->setText(QStringLiteral("EI0002"));
    config->cmbBackupIECIP->setEditText(QStringLiteral("10.255.255.2"));
    ASSERT_TRUE(config->ButtonSave->isEnabled());
    QTest::mouseClick(config->ButtonSave, Qt::LeftButton);
    EXPECT_FALSE(window->ConfigLoaded) << "the input restarts";
    window->Timer1SecTimer();
    EXPECT_STREQ(window->Receiver.OwnSfi(), "EI0002");
    EXPECT_EQ(NetConfig.backup_iec_ip, "10.255.255.2");
    config->close();

    // Closing the window releases the button; pressing it again shows the window once more.
    window->close();
    EXPECT_FALSE(form->btnSfMore->isChecked());
    QTest::mouseClick(form->btnSfMore, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(form->btnSfMore, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form->btnSfMore->isChecked());
}

TEST_F(SetupNetworkWindowTest, ASourceSeenOnTheNetworkIsHandedToTheSensorByASecondClick)
{
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    if (!window->WinPcapPresent)
        GTEST_SKIP() << "the packet-capture library is not installed";
    ASSERT_NO_FATAL_FAILURE(OpenFromPositionRow());
    window->Timer1SecTimer(); // configuration
    ASSERT_EQ(window->PageControl1->currentIndex(), kTabScan);

    // A position source on the navigation group and a heading source on another group no sensor has
    // asked for: the set-up program's capture takes every group.
    const QString file = home.file(QStringLiteral("network.pcap"));
    ASSERT_TRUE(WritePcap(
        file, {GroupFrame(Datagram({Tag("s:HE0001,n:1") + Nmea("HEHDT,12.5,T")}), "239.192.0.2", 60002),
               GroupFrame(Datagram({Tag("s:GP0001,n:1") + Nmea("GPGLL,4916.45,N,12311.12,W,225444,A,A")}),
                          "239.192.0.4", 60004)}));
    ASSERT_TRUE(window->ReplayCapture(file.toStdString()));
    std::vector<nmea_message> seen;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        window->Receiver.GetScanTable(seen);
        return seen.size() == 2 && !window->InputOpen;
    }));

    // A click on the "Source" heading sorts by source and shows what was seen.
    ClickCell(0, 1);
    QTableWidget* grid = window->sgScan;
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("NAVD"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("GP0001"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("GLL"));
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("HE0001"));
    SaveShot(window, "setup_network_window_available_data.png");

    // The first click on a row only selects it; the second hands it to Position 1.
    ClickCell(1, 2);
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[0], "");
    ClickCell(1, 2);
    EXPECT_EQ(SensorIecSlots.SensorIecPort[0], 60004);
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[0], "GP0001");
    EXPECT_EQ(SetupParameters.sensor_port[0], kSfItem);
    EXPECT_EQ(form->cbSentence->currentText(), QStringLiteral("GLL"));
    EXPECT_EQ(form->edSFI->text(), QStringLiteral("GP0001"));
    EXPECT_EQ(form->sgInput->item(1, 3)->text(), QStringLiteral("GP0001"));
    // The window's queues follow the sensor at once.
    EXPECT_EQ(window->queueCount, 1);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[0], 0);

    // Another row between two clicks on a row: no second click.
    ClickCell(2, 2);
    ClickCell(1, 2);
    ClickCell(2, 2);
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[0], "GP0001");
    window->close();
}

TEST_F(SetupNetworkWindowTest, LiveInputAndRecordingInAPrivateNetworkNamespace)
{
    RunInPrivateNetwork(kParentNamespace, "SetupNetworkInNamespace.*", 2);
}

// Runs only inside the namespace the test above makes: the station listens on the loopback adapter.
class SetupNetworkInNamespace : public SetupNetworkWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ExpectPrivateNetwork(kParentNamespace));
        if (IsSkipped())
            return;
        SetupNetworkWindowTest::SetUp();
        IniFile(home.file(QStringLiteral("Network.ini"))).WriteString("Network", "iec_ip", "127.0.0.1");
        ASSERT_NO_FATAL_FAILURE(OpenLoopback(sender));
    }
    void TearDown() override
    {
        if (sender >= 0)
            close(sender);
        SetupNetworkWindowTest::TearDown();
    }
    int sender = -1;
};

TEST_F(SetupNetworkInNamespace, EveryGroupIsHeardAndRecordedForAMinute)
{
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    if (!window->WinPcapPresent)
        GTEST_SKIP() << "the packet-capture library is not installed";
    ASSERT_NO_FATAL_FAILURE(OpenFromPositionRow());
    // Configuration, the open countdown and the attempt: no sensor has a complete source, yet the input
    // opens.
    for (int tick = 0; tick < 3; ++tick)
        window->Timer1SecTimer();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->InputOpen; }))
        << window->PanelStatus->text().toStdString();
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Ready"));

    // A heading source on a group no sensor has asked for appears under "Available data" on the next tick.
    const std::vector<std::uint8_t> frame =
        GroupFrame(Datagram({Tag("s:HE0001,n:1") + Nmea("HEHDT,12.5,T")}), "239.192.0.2", 60002);
    ASSERT_NO_FATAL_FAILURE(SendOnLoopback(sender, frame));
    std::vector<nmea_message> seen;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        window->Receiver.GetScanTable(seen);
        return seen.size() == 1;
    }));
    window->Timer1SecTimer();
    EXPECT_EQ(window->sgScan->item(1, 1)->text(), QStringLiteral("HE0001"));

    // Recording: a minute counted down by the ticks, then the button goes up and the file is closed.
    window->PageControl1->setCurrentIndex(kTabTools);
    {
        testsupport::FileDialogAnswer dialog(home.file(QStringLiteral("watch")));
        QTest::mouseClick(window->sbFileLog, Qt::LeftButton);
    }
    ASSERT_TRUE(window->sbFileLog->isChecked());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->RecordSecondsLeft == 60 && window->InputOpen; }));
    ReceiverCounters before;
    window->Receiver.GetCounters(before);
    ASSERT_NO_FATAL_FAILURE(SendOnLoopback(sender, frame));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        ReceiverCounters now;
        window->Receiver.GetCounters(now);
        return now[kCountIgnored] + now[kCountForwarded] > before[kCountIgnored] + before[kCountForwarded];
    })) << "recorded frames are processed as usual";
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatusTools->text(), QStringLiteral(" Logging input to file (59 seconds left)"));
    SaveShot(window, "setup_network_window_recording.png");
    for (int tick = 0; tick < 59; ++tick)
        window->Timer1SecTimer();
    EXPECT_FALSE(window->sbFileLog->isChecked());
    const std::string recorded = home.file(QStringLiteral("watch.pcap")).toStdString();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ReadPcapUdp(recorded).size() == 1; }));
    EXPECT_EQ(ReadPcapUdp(recorded)[0].dstPort, 60002);
    window->close();
}

TEST_F(SetupNetworkInNamespace, ANetworkSensorsRowLightsInTheInputTest)
{
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    if (!window->WinPcapPresent)
        GTEST_SKIP() << "the packet-capture library is not installed";
    ASSERT_NO_FATAL_FAILURE(OpenFromPositionRow());
    auto tickUntilReady = [this] {
        return testsupport::WaitUntil([this] {
            window->Timer1SecTimer();
            return window->InputOpen && window->ready;
        });
    };
    ASSERT_TRUE(tickUntilReady()) << window->PanelStatus->text().toStdString();

    // A position source seen on the navigation group is handed to Position 1, which gets its queue.
    const std::vector<std::uint8_t> gll =
        GroupFrame(Datagram({Tag("s:GP0001,n:1") + Nmea("GPGLL,4916.45,N,12311.12,W,225444,A,A")}),
                   "239.192.0.4", 60004);
    ASSERT_NO_FATAL_FAILURE(SendOnLoopback(sender, gll));
    std::vector<nmea_message> seen;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        window->Receiver.GetScanTable(seen);
        return seen.size() == 1;
    }));
    window->Timer1SecTimer();
    ClickCell(1, 2);
    ClickCell(1, 2);
    ASSERT_STREQ(SensorIecSlots.SensorIecSfi[0], "GP0001");
    ASSERT_EQ(SensorIecSlots.iec_queue_data[0], 0);
    ASSERT_TRUE(tickUntilReady()) << window->PanelStatus->text().toStdString();

    // Its sentences now reach the form's input test through the queue: the row turns green and the
    // sentence shows in the first test row, as the row is the one under test.
    TInputTestMonitor& monitor = *form->monitor;
    auto rowGreen = [this] {
        const QTableWidgetItem* item = form->sgInput->item(1, 0);
        return item && item->background().color() == QColor(0, 255, 0);
    };
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        SendOnLoopback(sender, gll);
        QTest::qWait(50);
        return rowGreen() && !monitor.Tx[1]->text().isEmpty();
    })) << monitor.Tx[1]->text().toStdString();
    EXPECT_TRUE(monitor.Tx[1]->text().startsWith(QStringLiteral("$GPGLL,4916.45,N,12311.12,W,225444,A,A*")))
        << monitor.Tx[1]->text().toStdString();
    EXPECT_TRUE(monitor.RowReceiving(1));
    SaveShot(form, "setup_input_test_network.png");

    // Another source's sentences on the same group have no queue: the row goes out again.
    const std::vector<std::uint8_t> other =
        GroupFrame(Datagram({Tag("s:GP0002,n:1") + Nmea("GPGLL,4916.45,N,12311.12,W,225444,A,A")}),
                   "239.192.0.4", 60004);
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        SendOnLoopback(sender, other);
        QTest::qWait(50);
        return !rowGreen();
    }));
    window->close();
}

} // namespace
