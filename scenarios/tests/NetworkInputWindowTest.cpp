// The network input window in the running program: created with the program's windows, shown from a
// network-fed sensor row, its tabs fed by a replayed shared capture, and in a private network namespace the
// live input from multicast frames to the own-ship state, and the recorder.
#include "app/FormCreation.h"
#include "devtools/testsupport/FileDialogAnswer.h"
#include "net450/Manage450Win.h"
#include "net450/NetworkConfig.h"
#include "net450/SensorIecSlots.h"
#include "net450/tests/Net450TestSupport.h"
#include "net450/tests/PrivateNetwork.h"
#include "platform/vcl/IniFile.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorSlot.h"
#include "state/SetupParameters.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace net450test;

// Set for the run inside the namespace: the parent's network namespace, which the child must not be in.
const char* const kParentNamespace = "CORVI3_NETWORK_WINDOW_PARENT_NETNS";
const char* const kMultisentence = "net450/fkie/iec-61162-450-nmea-multisentence.pcap";

// The navigation datagram of the shared capture, on the navigation group; empty when the data is absent.
std::string SharedNavigationPayload()
{
    const QString path = testsupport::SharedDataFile(QString::fromLatin1(kMultisentence));
    if (path.isEmpty())
        return {};
    const std::vector<UdpDatagram> datagrams = ReadPcapUdp(path.toStdString());
    return datagrams.empty() ? std::string() : datagrams[0].payload;
}

void SaveShot(QWidget* widget, const char* name)
{
    widget->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
}

class NetworkInputWindowTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        savedSettings = SetupParameters;
        ResetNetworkInput();
    }
    void TearDown() override
    {
        delete window;
        window = nullptr;
        StartupFixture::TearDown();
        ResetNetworkInput();
        SetupParameters = savedSettings;
    }
    static void ResetNetworkInput()
    {
        NetConfig = Net_cfg_typ{};
        std::memset(SensorIecSlots.SensorIecPort, 0, sizeof SensorIecSlots.SensorIecPort);
        std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
        std::fill(std::begin(SensorIecSlots.iec_queue_data), std::end(SensorIecSlots.iec_queue_data), -1);
    }

    // The demo ship whose position 1, course 1 and heading 1 come from the navigation source IN0001 on the
    // navigation group, with this station on the network at `address`.
    void PrepareNetworkShip(const char* address)
    {
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        IniFile network(home.file(QStringLiteral("Network.ini")));
        network.WriteString("Network", "system_function_id", "EI0001");
        network.WriteString("Network", "iec_ip", address);
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        for (const auto& [number, id] :
             {std::pair{1, int(kIdGll)}, std::pair{3, int(kIdVtg)}, std::pair{5, int(kIdHeadingOsd)}}) {
            const std::string n = std::to_string(number);
            ini.WriteInteger("NmeaPort", "sensor_port_" + n, 19);
            ini.WriteInteger("NmeaPort", "sensor_id_" + n, id);
            ini.WriteInteger("NmeaPort", "sensor_iec_port_" + n, 60004);
            ini.WriteString("NmeaPort", "sensor_iec_sfi_" + n, "IN0001");
        }
    }

    // The program's windows as the program makes them, after the main window: the network window from its
    // entry of the creation table. Its one-second timer is driven by the test.
    void StartProgram()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
        const auto entry = std::find_if(
            std::begin(FormCreationOrder), std::end(FormCreationOrder),
            [](const FormCreationEntry& e) { return std::strcmp(e.instance, "Manage450Win") == 0; });
        ASSERT_NE(entry, std::end(FormCreationOrder));
        ASSERT_NE(entry->create, nullptr);
        QWidget* created = entry->create();
        window = Manage450Win;
        ASSERT_EQ(created, window) << "the sensor input reads this window";
        window->Timer1Sec->stop();
    }

    // The network ship started and its network window shown; skipped without the packet-capture library.
    void StartShownNetworkShip(const char* address)
    {
        ASSERT_NO_FATAL_FAILURE(PrepareNetworkShip(address));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        if (!window->WinPcapPresent)
            GTEST_SKIP() << "the packet-capture library is not installed";
        ASSERT_NO_FATAL_FAILURE(ShowFromSensorRow());
    }

    // Shown as the sensor input dialog shows it for the row of position 1.
    void ShowFromSensorRow()
    {
        ShowNetworkWindowForSensorRow(1);
        ASSERT_TRUE(window->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QString Label(const char* name) const
    {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }

    TSetupParameters savedSettings{};
    TManage450Win* window = nullptr;
};

TEST_F(NetworkInputWindowTest, CreatedWithTheProgramAndShownFromANetworkSensorRow)
{
    ASSERT_NO_FATAL_FAILURE(PrepareNetworkShip("10.255.255.1"));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("IEC 61162-450 network utilities"));
    EXPECT_EQ(window->objectName(), QStringLiteral("Manage450Win"));
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Starting up..."));
    EXPECT_FALSE(window->isVisible());

    // Rows of slots that do not take network data leave it hidden.
    ShowNetworkWindowForSensorRow(2);
    ShowNetworkWindowForSensorRow(0);
    EXPECT_FALSE(window->isVisible());
    ASSERT_NO_FATAL_FAILURE(ShowFromSensorRow());
    const QRect main = Form1->frameGeometry();
    // At the main window's bottom left corner, as far as the screen allows (within the frame's width: the
    // frame of the maximised main window is not settled on every platform).
    QCoreApplication::processEvents();
    const QRect corner = Form1->frameGeometry();
    const QRect screen = window->screen()->geometry();
    EXPECT_LE(std::abs(window->frameGeometry().bottom() - corner.bottom()), 4)
        << window->frameGeometry().bottom();
    EXPECT_LE(std::abs(window->frameGeometry().left() - std::max(corner.left(), screen.left())), 4);
    QTabWidget* pages = window->PageControl1;
    ASSERT_EQ(pages->count(), 5);
    const char* captions[] = {"Status", "Logs", "Available data", "Rejected data", "Configuration / Tools"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pages->tabText(i), QString::fromLatin1(captions[i]));
    EXPECT_EQ(pages->currentIndex(), kTabStatus);
    // The display program hides scanning and recording.
    EXPECT_FALSE(pages->isTabVisible(kTabScan));
    EXPECT_FALSE(pages->isTabVisible(kTabTools));
    EXPECT_TRUE(pages->isTabVisible(kTabRejected));

    // The first tick after start-up loads the configuration: one queue shared by the three slots.
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Config loaded"));
    EXPECT_EQ(window->queueCount, 1);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[kSlotPosition1], 0);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[kSlotCogSog1], 0);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[kSlotHeading1], 0);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[kSlotPosition2], -1);
    EXPECT_STREQ(window->Receiver.OwnSfi(), "EI0001");
    // No adapter has the configured address: the attempt fails, is logged and counted.
    window->Timer1SecTimer();
    window->Timer1SecTimer();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->FailureCount == 1; }));
    EXPECT_EQ(window->PanelStatus->text(),
              QStringLiteral(" Error QXE-RECV-104: No netword device found for IP 10.255.255.1"));
    EXPECT_FALSE(window->ready);

    // The Logs tab shows the log file with the failure.
    pages->setCurrentIndex(kTabLog);
    EXPECT_TRUE(window->MemoLog->toPlainText().contains(
        QStringLiteral("Error QXE-RECV-104: No netword device found for IP 10.255.255.1")));
    SaveShot(window, "network_window_logs.png");
    pages->setCurrentIndex(kTabStatus);
    SaveShot(window, "network_window_status.png");

    // The main window keeps it in the chart area while it shows.
    window->move(main.left() - 50, main.top() - 50);
    Form1->iTimers1Timer5(nullptr);
    EXPECT_GE(window->frameGeometry().left(), main.left());
    window->hide();
}

TEST_F(NetworkInputWindowTest, ReplayedSharedCaptureFillsTheTabsAndTheQueue)
{
    const std::string navigation = SharedNavigationPayload();
    if (navigation.empty())
        GTEST_SKIP() << "shared data not present: " << kMultisentence;
    ASSERT_NO_FATAL_FAILURE(PrepareNetworkShip("10.255.255.1"));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    if (!window->WinPcapPresent)
        GTEST_SKIP() << "the packet-capture library is not installed";
    ASSERT_NO_FATAL_FAILURE(ShowFromSensorRow());
    window->Timer1SecTimer(); // configuration

    // The navigation datagram, one with a damaged tag block from another source, one without the header and
    // one on a group no sensor wants (left out by the capture filter).
    const std::string damaged =
        Datagram({"\\s:IN0001*00\\" + Nmea("INROT,+000.05,A"), "\x09\x80" + Nmea("INHDT,1.0,T")});
    const QString file = home.file(QStringLiteral("replay.pcap"));
    ASSERT_TRUE(WritePcap(file, {GroupFrame(navigation, "239.192.0.4", 60004),
                                 GroupFrame(damaged, "239.192.0.4", 60004),
                                 GroupFrame("$INHDT,1.0,T*00\r\n", "239.192.0.4", 60004),
                                 GroupFrame(navigation, "239.192.0.2", 60002)}));

    window->PageControl1->setCurrentIndex(kTabRejected);
    EXPECT_TRUE(window->RejectedTabActive);
    EXPECT_FALSE(window->RejectedPause->isChecked());
    ASSERT_TRUE(window->ReplayCapture(file.toStdString()));
    ReceiverCounters counts;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        window->Receiver.GetCounters(counts);
        return counts[kCountForwarded] + counts[kCountIgnored] + counts[kCountUdpHeader] >= 3 &&
               !window->InputOpen && window->MemoOutput->document()->blockCount() >= 4;
    }));
    EXPECT_EQ(counts[kCountForwarded], 1u);
    EXPECT_EQ(counts[kCountUdpHeader], 1u);
    EXPECT_EQ(counts[kCountTagChecksum], 1u);
    EXPECT_EQ(counts[kCountUdpChecksum], 0u);
    EXPECT_TRUE(window->Receiver.QueueHasData(0));

    const QStringList memo = window->MemoOutput->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(memo.size(), 4);
    EXPECT_TRUE(memo[0].startsWith(QStringLiteral("NAVD (60004), "))) << memo[0].toStdString();
    EXPECT_TRUE(memo[0].endsWith(QLatin1Char(':')));
    EXPECT_TRUE(memo.join(QLatin1Char('\n')).contains(QStringLiteral("..$INHDT,1.0,T")))
        << "unprintable bytes";
    SaveShot(window, "network_window_rejected.png");

    // Saving the list asks for a name and appends ".txt" to one without extension.
    {
        testsupport::FileDialogAnswer answer(home.file(QStringLiteral("rejected")));
        window->RejectedSave->trigger();
        EXPECT_EQ(answer.shown().title, QStringLiteral("Save rejected data to file"));
        EXPECT_EQ(answer.shown().nameFilters, QStringList{QStringLiteral("Text file (*.txt)")});
    }
    EXPECT_TRUE(window->RejectedPause->isChecked()) << "saving pauses the collection";
    QFile saved(home.file(QStringLiteral("rejected.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith(memo[0].toLatin1()));

    // The Status tab shows the counters when it comes up.
    window->PageControl1->setCurrentIndex(kTabStatus);
    EXPECT_FALSE(window->RejectedTabActive);
    EXPECT_EQ(Label("lbUdpHeaderErrors"), QStringLiteral("1"));
    EXPECT_EQ(Label("lbTagChecksumErrors"), QStringLiteral("1"));
    EXPECT_EQ(Label("lbUdpChecksumErrors"), QStringLiteral("0"));
    EXPECT_EQ(Label("lbIgnored"), QString()) << "rates start empty";
    SaveShot(window, "network_window_status_counts.png");
    window->ButtonReset->click();
    EXPECT_EQ(Label("lbTagChecksumErrors"), QStringLiteral("0"));

    // The diagnostic tabs the display program hides, pictured as the set-up program shows them.
    window->Receiver.StartScan();
    Feed(window->Receiver, 60004, navigation);
    window->RefreshScan();
    EXPECT_EQ(window->sgScan->rowCount(), 9) << "eight streams of IN0001 and the heading row";
    EXPECT_EQ(window->sgScan->item(0, 4)->text(), QStringLiteral("Latest data"));
    EXPECT_EQ(window->sgScan->item(1, 0)->text(), QStringLiteral("NAVD"));
    window->Receiver.StopScan();
    window->PageControl1->setTabVisible(kTabScan, true);
    window->PageControl1->setTabVisible(kTabTools, true);
    window->sgScan->resize(400, 300);
    SaveShot(window->TabSheetScan, "network_window_available_data.png");
    SaveShot(window->TabSheetTools, "network_window_tools.png");
    window->hide();
}

TEST_F(NetworkInputWindowTest, LiveInputAndRecordingInAPrivateNetworkNamespace)
{
    RunInPrivateNetwork(kParentNamespace, "NetworkInputInNamespace.*", 2);
}

// Runs only inside the namespace the test above makes.
class NetworkInputInNamespace : public NetworkInputWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ExpectPrivateNetwork(kParentNamespace));
        if (IsSkipped())
            return;
        NetworkInputWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenLoopback(sender));
    }
    void TearDown() override
    {
        if (sender >= 0)
            close(sender);
        NetworkInputWindowTest::TearDown();
    }
    // The frame onto the loopback adapter, as the ship's network delivers it.
    void Send(const std::vector<std::uint8_t>& frame) const { SendOnLoopback(sender, frame); }

    // Configuration, the open countdown, the attempt, and "Ready" once the input is open.
    void OpenLiveInput()
    {
        window->Timer1SecTimer();
        window->Timer1SecTimer();
        window->Timer1SecTimer();
        EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Opening input"));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return window->InputOpen; }))
            << window->PanelStatus->text().toStdString();
        window->Timer1SecTimer();
        EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Ready"));
        ASSERT_TRUE(window->ready);
    }

    int sender = -1;
};

TEST_F(NetworkInputInNamespace, MulticastDataReachesTheOwnShipAndIsRecorded)
{
    const std::string navigation = SharedNavigationPayload();
    if (navigation.empty())
        GTEST_SKIP() << "shared data not present: " << kMultisentence;
    ASSERT_NO_FATAL_FAILURE(StartShownNetworkShip("127.0.0.1"));
    if (IsSkipped())
        return;

    ASSERT_NO_FATAL_FAILURE(OpenLiveInput());

    const std::vector<std::uint8_t> frame = GroupFrame(navigation, "239.192.0.4", 60004);
    ASSERT_NO_FATAL_FAILURE(Send(frame));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->Receiver.QueueHasData(0); }));
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Active"));
    EXPECT_EQ(Label("lbUdpChecksumErrors"), QStringLiteral("0"));

    // The main cycle reads the queue through the program's network window.
    Form1->iTimers1Timer1(nullptr);
    EXPECT_FALSE(window->Receiver.QueueHasData(0));
    EXPECT_NEAR(OwnShipState.heading, 110.9f, 1e-3);
    const double latitude = PositionSensors.PositionSensorRecords[0].latitude / 1073741824.0 * 90.0;
    EXPECT_NEAR(latitude, 54 + 16.4774 / 60, 1e-5);

    // Recording for a minute, ended early by the operator.
    window->PageControl1->setTabVisible(kTabTools, true);
    window->PageControl1->setCurrentIndex(kTabTools);
    {
        testsupport::FileDialogAnswer answer(home.file(QStringLiteral("watch")));
        QTest::mouseClick(window->sbFileLog, Qt::LeftButton);
        EXPECT_EQ(answer.shown().title, QStringLiteral("Log network activity to file"));
        EXPECT_EQ(answer.shown().nameFilters, QStringList{QStringLiteral("PCAP file (*.pcap)")});
    }
    ASSERT_TRUE(window->sbFileLog->isChecked());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->RecordSecondsLeft == 60 && window->InputOpen; }));
    EXPECT_EQ(window->PanelStatusTools->text(), QStringLiteral(" Logging input to file"));
    ASSERT_NO_FATAL_FAILURE(Send(frame));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return window->Receiver.QueueHasData(0); }))
        << "recorded frames are processed as usual";
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatusTools->text(), QStringLiteral(" Logging input to file (59 seconds left)"));
    SaveShot(window, "network_window_recording.png");
    QTest::mouseClick(window->sbFileLog, Qt::LeftButton);
    EXPECT_FALSE(window->sbFileLog->isChecked());
    const QString recorded = home.file(QStringLiteral("watch.pcap"));
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return QFile::exists(recorded) && window->RecordSecondsLeft == -1; }));
    const std::vector<UdpDatagram> datagrams = ReadPcapUdp(recorded.toStdString());
    ASSERT_EQ(datagrams.size(), 1u);
    EXPECT_EQ(datagrams[0].dstPort, 60004);
    EXPECT_EQ(datagrams[0].payload, navigation);
    EXPECT_FALSE(datagrams[0].checksumBad);
    window->PageControl1->setCurrentIndex(kTabStatus);
    window->hide();
}

// What the network input does with one kind of traffic: the datagrams sent, the fault they raise, how many
// datagrams end ignored or forwarded, the reason listed under "Rejected data", and the own ship's heading
// after the main cycle (5 when nothing reaches it).
struct LiveCase {
    std::string what;
    std::vector<std::string> datagrams;
    const char* group;
    int port;
    bool soundChecksum;
    int fault; // count raised, -1 none
    unsigned faults;
    unsigned ignored;
    unsigned forwarded;
    int code; // result code of the listed lines, -1 none
    float heading;
};

// The shared captures as their stations sent them, moved onto the navigation group: the display program
// has no scanning, so lines from sources no sensor wants are only ignored.
struct SharedCase {
    const char* file;
    int fault;
    unsigned faults;
    unsigned ignored;
    int code;
};
const SharedCase kSharedCases[] = {
    {"iec-61162-450-nmea-multisentence.pcap", kCountUdpChecksum, 1, 0, 4},
    {"iec-61162-450-nmea.pcap", -1, 0, 1, -1},
    {"iec-61162-450-nmea-multitag.pcap", -1, 0, 1, -1},
    {"iec-61162-450-nmea-wrong-tag-chcksm.pcap", kCountTagChecksum, 1, 1, 5},
    {"iec-61162-450-nmea-tag-too-long.pcap", kCountTagSyntax, 1, 1, 6},
    {"iec-61162-450-nmea-sentence-too-long.pcap", -1, 0, 1, -1},
    // The first of its two frames, 1512 bytes long, is more than a capture slot holds: passed over.
    {"iec-61162-450-binary-type1.pcap", kCountUdpHeader, 1, 0, 3},
    {"iec-61162-450-binary-type2.pcap", kCountUdpHeader, 1, 0, 3},
    {"nmea-0183.pcap", kCountUdpHeader, 1, 0, 3},
    {"nmea-0183-wrong-chcksm.pcap", kCountUdpHeader, 1, 0, 3},
    {"nmea-0183-sentence-too-long.pcap", kCountUdpHeader, 1, 0, 3},
};

// The shared captures' datagrams on the navigation group, each with its checksum as captured.
std::vector<LiveCase> SharedCaptureCases(const QString& folder)
{
    std::vector<LiveCase> cases;
    for (const SharedCase& c : kSharedCases) {
        const std::vector<UdpDatagram> read = ReadPcapUdp(QDir(folder).filePath(c.file).toStdString());
        EXPECT_FALSE(read.empty()) << c.file;
        LiveCase live{c.file,  {},       "239.192.0.4", 60004, read.empty() || !read[0].checksumBad,
                      c.fault, c.faults, c.ignored,     0,     c.code,
                      5.0f};
        for (const UdpDatagram& d : read)
            live.datagrams.push_back(d.payload);
        cases.push_back(live);
    }
    return cases;
}

// The frames of a case as they go onto the network.
std::vector<std::vector<std::uint8_t>> CaseFrames(const LiveCase& c)
{
    std::vector<std::vector<std::uint8_t>> frames;
    for (const std::string& payload : c.datagrams) {
        const std::vector<std::uint8_t> frame = GroupFrame(payload, c.group, c.port);
        frames.push_back(c.soundChecksum ? frame : WithWrongChecksum(frame));
    }
    return frames;
}

// A datagram from a source nobody wants, sent after each case: once it is counted, everything before it has
// been captured or left out by the group filter.
std::vector<std::uint8_t> ProbeFrame()
{
    return GroupFrame(Datagram({Tag("s:IN0002,n:1") + Nmea("INHDT,1.0,T")}), "239.192.0.4", 60004);
}

// Datagrams the receiver has finished with: each ends under exactly one of these counts.
unsigned Processed(const T450Receiver& receiver)
{
    ReceiverCounters c;
    receiver.GetCounters(c);
    return c[kCountUdpHeader] + c[kCountUdpChecksum] + c[kCountIgnored] + c[kCountForwarded];
}

// Waits for the case and the probe, then checks the counters and the lines listed under "Rejected data".
void ExpectCountedAndListed(TManage450Win* window, const LiveCase& c)
{
    const bool outcomeless = c.fault == kCountUdpHeader || c.fault == kCountUdpChecksum;
    const unsigned expected = c.ignored + c.forwarded + (outcomeless ? c.faults : 0) + 1;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Processed(window->Receiver) >= expected; }));
    EXPECT_EQ(Processed(window->Receiver), expected);

    ReceiverCounters counts;
    window->Receiver.GetCounters(counts);
    for (int i = 0; i <= kCountOutputOverflow; ++i)
        EXPECT_EQ(counts[i], i == c.fault ? c.faults : 0u) << "count " << i;
    EXPECT_EQ(counts[kCountIgnored], c.ignored + 1);
    EXPECT_EQ(counts[kCountForwarded], c.forwarded);

    window->Timer100msTimer();
    const QStringList memo = window->MemoOutput->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (c.code < 0) {
        EXPECT_TRUE(memo.isEmpty()) << memo.join(QLatin1Char('\n')).toStdString();
    } else {
        const QString heading =
            QStringLiteral("NAVD (60004), %1:").arg(QString::fromStdString(T450Receiver::ResultText(c.code)));
        EXPECT_EQ(memo.count(heading), static_cast<int>(c.faults))
            << memo.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(NetworkInputInNamespace, SharedCapturesAndRefusedFramesThroughTheLiveInput)
{
    CORVI_REQUIRE_SHARED(folder, QStringLiteral("net450/fkie"));
    std::vector<LiveCase> cases = SharedCaptureCases(folder);
    const std::string navigation = SharedNavigationPayload();
    const std::string osd = Nmea("INOSD,200.0,A,9.0,P,0.0,P,,,N");
    // clang-format off
    cases.insert(cases.end(), {
        // what                                  datagrams                                        group          port   sound fault              faults ign fwd code heading
        {"navigation data with a sound checksum", {navigation},                                   "239.192.0.4", 60004, true, -1,                0, 0, 1, -1, 110.9f},
        {"on another group's address",            {navigation},                                   "239.192.0.5", 60004, true, -1,                0, 0, 0, -1, 5.0f},
        {"on another group's port",               {navigation},                                   "239.192.0.4", 60005, true, -1,                0, 0, 0, -1, 5.0f},
        {"to another station only",               {Datagram({Tag("d:EI0002,s:IN0001,n:1") + osd})}, "239.192.0.4", 60004, true, -1,                0, 0, 1, -1, 5.0f},
        {"to this station",                       {Datagram({Tag("d:EI0001,s:IN0001,n:2") + osd})}, "239.192.0.4", 60004, true, -1,                0, 0, 1, -1, 200.0f},
        {"with a wrong tag-block checksum",       {Datagram({"\\s:IN0001,n:3*00\\" + osd})},     "239.192.0.4", 60004, true, kCountTagChecksum, 1, 1, 0, 5,  5.0f},
        {"without a line count",                  {Datagram({Tag("s:IN0001") + osd})},             "239.192.0.4", 60004, true, kCountTagContent,  1, 0, 1, 9,  5.0f},
    });
    // clang-format on

    ASSERT_NO_FATAL_FAILURE(StartShownNetworkShip("127.0.0.1"));
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(OpenLiveInput());
    window->PageControl1->setCurrentIndex(kTabRejected);
    ASSERT_TRUE(window->RejectedTabActive);

    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        window->Receiver.ClearCounters();
        window->RejectedClear->trigger();
        OwnShipState.heading = 5.0f;
        for (const std::vector<std::uint8_t>& frame : CaseFrames(c))
            ASSERT_NO_FATAL_FAILURE(Send(frame));
        ASSERT_NO_FATAL_FAILURE(Send(ProbeFrame()));
        ASSERT_NO_FATAL_FAILURE(ExpectCountedAndListed(window, c));

        // The main cycle reads the queue through the program's network window.
        Form1->iTimers1Timer1(nullptr);
        EXPECT_FALSE(window->Receiver.QueueHasData(0));
        EXPECT_NEAR(OwnShipState.heading, c.heading, 1e-3);
    }
    SaveShot(window, "network_window_live_rejected.png");
    window->hide();
}

// The same captures played from capture files through the capture thread, where no private network can be
// made: each datagram is counted under its reason and its lines listed.
TEST_F(NetworkInputWindowTest, SharedCapturesReplayedThroughTheCaptureAreCountedUnderTheirReasons)
{
    CORVI_REQUIRE_SHARED(folder, QStringLiteral("net450/fkie"));
    const std::vector<LiveCase> cases = SharedCaptureCases(folder);
    ASSERT_NO_FATAL_FAILURE(StartShownNetworkShip("10.255.255.1"));
    if (IsSkipped())
        return;
    window->Timer1SecTimer(); // configuration
    window->PageControl1->setCurrentIndex(kTabRejected);
    const QString file = home.file(QStringLiteral("replay.pcap"));
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        window->Receiver.ClearCounters();
        window->RejectedClear->trigger();
        std::vector<std::vector<std::uint8_t>> frames = CaseFrames(c);
        frames.push_back(ProbeFrame());
        ASSERT_TRUE(WritePcap(file, frames));
        ASSERT_TRUE(window->ReplayCapture(file.toStdString()));
        ASSERT_NO_FATAL_FAILURE(ExpectCountedAndListed(window, c));
        // The run has opened before its frames came; it ends at the end of the file.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !window->InputOpen; }));
    }
    window->hide();
}

} // namespace
