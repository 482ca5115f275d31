// The network input window's rules at their edges: queues from the sensor slots, the open back-off, the
// address fail-over, the log trim, the rates, the sorting of the available data, the rejected lines and the
// file names of the recorder and the rejected list.
#include "net450/Manage450Win.h"

#include "devtools/testsupport/TestSupport.h"
#include "net450/NetworkConfig.h"
#include "net450/SensorIecSlots.h"
#include "net450/tests/Net450TestSupport.h"
#include "state/MainWindowState.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace net450test;

// Each test gets a new window on top of global state put back to its start values, both before and
// after the test. The window's own one-second timer is stopped, so time passes only when a test
// calls Timer1SecTimer: one call is one tick, and countdowns can be checked exactly.
class Manage450WinTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The configuration and the sensor slots are globals that outlive a test, so they are
        // cleared before the window is built and can see them.
        Reset();
        mainWindowState.InitialsLoaded = true;
        window = std::make_unique<TManage450Win>(DisplayManage450Host());
        // A tick from a running timer would be counted on top of the tests' own calls as soon as
        // events are processed, and the exact countdown values would no longer hold.
        window->Timer1Sec->stop();
    }
    void TearDown() override
    {
        // The window goes first, while the globals it works with are still as the test left them.
        window.reset();
        mainWindowState.InitialsLoaded = false;
        Reset();
    }
    static void Reset()
    {
        NetConfig = Net_cfg_typ{};
        std::memset(SensorIecSlots.SensorIecPort, 0, sizeof SensorIecSlots.SensorIecPort);
        std::memset(SensorIecSlots.SensorIecSfi, 0, sizeof SensorIecSlots.SensorIecSfi);
        // -1 marks a slot without a queue; 0 would not do, as it is the number of the first queue.
        std::fill(std::begin(SensorIecSlots.iec_queue_data), std::end(SensorIecSlots.iec_queue_data), -1);
    }
    static void Slot(int slot, int port, const char* sfi)
    {
        SensorIecSlots.SensorIecPort[slot] = port;
        // At most six characters are copied, and strncpy adds no terminator after a full six.
        // Whatever follows them is still zero from Reset.
        std::strncpy(SensorIecSlots.SensorIecSfi[slot], sfi, 6);
    }
    // A station whose addresses no adapter has, with one sensor on the navigation group; the configuration
    // is loaded by the first tick.
    void Configure(const char* backup)
    {
        NetConfig.iec_ip = "10.255.255.1";
        NetConfig.backup_iec_ip = backup;
        Slot(0, 60004, "IN0001");
        window->Timer1SecTimer();
        // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(window->ConfigLoaded);
    }
    std::string Log() const
    {
        // A log that does not exist reads as empty text, so a check that some text is absent also
        // passes when nothing was ever logged.
        QFile file(window->LogPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    testsupport::TempProgramFolder home;
    std::unique_ptr<TManage450Win> window;
};

// Slots 0 and 4 agree in port and source and share a queue. Queues are numbered by port, not by
// slot: 60002 in slot 2 gets queue 0, and 60004 gets queue 1 although slot 0 comes first.
TEST_F(Manage450WinTest, SlotsWithTheSameSourceShareOneQueueAndIncompleteOnesGetNone)
{
    Slot(0, 60004, "IN0001");
    Slot(4, 60004, "IN0001");
    Slot(2, 60002, "TT0001");
    Slot(7, 60004, "IN001"); // five characters
    window->LoadReceiverQueues();
    EXPECT_EQ(window->queueCount, 2);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[2], 0) << "the lower port first";
    EXPECT_EQ(SensorIecSlots.iec_queue_data[0], 1);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[4], 1);
    EXPECT_EQ(SensorIecSlots.iec_queue_data[7], -1);
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Starting up...")) << "no message";
}

TEST_F(Manage450WinTest, NothingHappensBeforeStartUpAndWithoutAnAddress)
{
    mainWindowState.InitialsLoaded = false;
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Starting up..."));
    mainWindowState.InitialsLoaded = true;
    window->Timer1SecTimer();
    EXPECT_TRUE(window->ConfigLoaded);
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Please configure network settings"));
    EXPECT_EQ(window->OpenCountdown, 2);
}

// The waits are 10, 60, 3600 and 86400 seconds, stepping up at 10, 20 and 30 failures. The cases
// stand on both sides of each step, and the expected values are one lower because the tick that
// re-arms the countdown also counts it down.
TEST_F(Manage450WinTest, FailedAttemptsBackOffLongerAndLonger)
{
    ASSERT_NO_FATAL_FAILURE(Configure(""));
    const struct {
        int failures;
        int next; // seconds until the next attempt, once re-armed and counted down once
    } cases[] = {{0, 9}, {9, 9}, {10, 59}, {19, 59}, {20, 3599}, {29, 3599}, {30, 86399}, {45, 86399}};
    for (const auto& c : cases) {
        // Both values are set anew for each case, so an attempt made in the case before cannot
        // shift the result.
        window->FailureCount = c.failures;
        window->OpenCountdown = -1;
        window->Timer1SecTimer();
        EXPECT_EQ(window->OpenCountdown, c.next) << c.failures << " failures";
        EXPECT_EQ(window->FailoverCountdown, -1) << "no backup address";
    }
    // An input that opens counts from nothing again.
    window->Dispatch(WM_CAPTURE_OPENED);
    EXPECT_EQ(window->FailureCount, 0);
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Input connected"));
}

TEST_F(Manage450WinTest, SilenceSwitchesToTheBackupAddressAndBackOnlyWhenThereIsOne)
{
    ASSERT_NO_FATAL_FAILURE(Configure(""));
    window->Dispatch(WM_CAPTURE_OPENED);
    // More than three times the 60 second limit, so a switch that merely came late would show too.
    for (int tick = 0; tick < 200; ++tick)
        window->Timer1SecTimer();
    EXPECT_EQ(Log().find("switching input"), std::string::npos);
    EXPECT_FALSE(window->UseBackup);

    NetConfig.backup_iec_ip = "10.255.255.2";
    // The countdown is armed when an input opens, so the backup address entered just above takes
    // effect only with this message.
    window->Dispatch(WM_CAPTURE_OPENED);
    EXPECT_EQ(window->FailoverCountdown, 60);
    // Armed at 60, the input must survive 59 silent ticks; the next one switches.
    for (int tick = 0; tick < 59; ++tick)
        window->Timer1SecTimer();
    EXPECT_FALSE(window->UseBackup);
    window->Timer1SecTimer();
    EXPECT_TRUE(window->UseBackup);
    EXPECT_EQ(window->PanelStatus->text(),
              QStringLiteral(" QXE-RECV-110: No data, switching input to 10.255.255.2"));
    EXPECT_NE(Log().find("QXE-RECV-110: No data, switching input to 10.255.255.2"), std::string::npos);

    // The new input opens and stays quiet for another minute.
    window->Dispatch(WM_CAPTURE_OPENED);
    // Opening has armed the full 60 again. The switch works in both directions, so the second
    // silence leads back to the first address.
    for (int tick = 0; tick < 60; ++tick)
        window->Timer1SecTimer();
    EXPECT_FALSE(window->UseBackup);
    EXPECT_EQ(window->PanelStatus->text(),
              QStringLiteral(" QXE-RECV-110: No data, switching input to 10.255.255.1"));
}

TEST_F(Manage450WinTest, StatusWordsFollowTheData)
{
    ASSERT_NO_FATAL_FAILURE(Configure(""));
    window->Dispatch(WM_CAPTURE_OPENED);
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Ready"));
    EXPECT_TRUE(window->ready);
    // The data messages change the word on the panel with the next tick, whereas the closing
    // message further down shows its text at once.
    window->Dispatch(WM_CAPTURE_PACKETS);
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Active"));
    window->Dispatch(WM_CAPTURE_NO_DATA);
    window->Timer1SecTimer();
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Idle"));
    window->Dispatch(WM_CAPTURE_CLOSED);
    EXPECT_FALSE(window->ready) << "the sensor cycle stops reading";
    EXPECT_EQ(window->OpenCountdown, 2);
    EXPECT_EQ(window->PanelStatus->text(), QStringLiteral(" Input disconnected"));
}

TEST_F(Manage450WinTest, TheLogIsCutToItsLast512LinesFrom1024Lines)
{
    for (const int lines : {1023, 1024}) {
        QFile file(window->LogPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 0; i < lines; ++i)
            file.write(QByteArray("line ") + QByteArray::number(i) + "\r\n");
        file.close();
        ASSERT_TRUE(window->TrimLogFile());
        const QStringList kept =
            QString::fromStdString(Log()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (lines == 1023) {
            EXPECT_EQ(kept.size(), 1023);
        } else {
            ASSERT_EQ(kept.size(), 513) << "the last 512 and the note";
            EXPECT_EQ(kept[0], QStringLiteral("line 512"));
            EXPECT_TRUE(kept[512].endsWith(QStringLiteral("Log file shortened to 512 lines")));
        }
    }
}

// A log that cannot be written says why on the status panel (and is not logged itself).
TEST_F(Manage450WinTest, AnUnwritableLogShowsTheReason)
{
    // Opening a folder for writing fails for every user, while a file without write permission
    // could still be opened by root.
    ASSERT_TRUE(QDir().mkpath(window->LogPath)); // a folder where the log file belongs
    window->SetStatus("Input connected", true);
    const std::string shown = window->PanelStatus->text().toStdString();
    QFile probe(window->LogPath);
    EXPECT_FALSE(probe.open(QIODevice::WriteOnly | QIODevice::Append));
    // The probe opens the same path in the same way, so the expected reason is the system's own
    // wording, whatever it is on this machine.
    EXPECT_EQ(shown, " Error QXE-500: " + probe.errorString().toStdString());
    // A QFile that has had no error also returns a text. This check catches a reason taken from
    // such an object instead of the one that failed.
    EXPECT_NE(shown, " Error QXE-500: " + QFile().errorString().toStdString()) << "a reason, not none";
}

TEST_F(Manage450WinTest, RatesShowFromTheSecondTickAfterAReset)
{
    ASSERT_NO_FATAL_FAILURE(Configure(""));
    window->Dispatch(WM_CAPTURE_OPENED);
    window->show();
    window->ButtonReset->click();
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lbProcessed"))->text().isEmpty());
    auto datagram = [](int line) {
        return Datagram({Tag("s:IN0001,n:" + std::to_string(line)) + Nmea("INHDT,10.0,T")});
    };
    // This datagram arrives before the priming tick and must not count: the rate shown later is 2,
    // from the two datagrams between the ticks, not 3.
    Feed(window->Receiver, 60004, datagram(1));
    window->Timer1SecTimer(); // primes
    EXPECT_TRUE(window->lbProcessed->text().isEmpty());
    Feed(window->Receiver, 60004, datagram(2));
    Feed(window->Receiver, 60004, datagram(3));
    window->Timer1SecTimer();
    EXPECT_EQ(window->lbProcessed->text(), QStringLiteral("2"));
    EXPECT_EQ(window->lbIgnored->text(), QStringLiteral("0"));
    window->hide();
}

TEST_F(Manage450WinTest, AvailableDataSortsByTheClickedHeading)
{
    window->Receiver.StartScan();
    window->RefreshScan();
    // The headings are ordinary cells in row 0, so a list holding only a message has two rows.
    EXPECT_EQ(window->sgScan->rowCount(), 2);
    EXPECT_EQ(window->sgScan->item(1, 4)->text(), QStringLiteral("Reconfiguring receiver, please wait..."));
    window->ready = true;
    window->RefreshScan();
    EXPECT_EQ(window->sgScan->item(1, 4)->text(), QStringLiteral("Waiting for network activity..."));

    window->show();
    window->PageControl1->setTabVisible(kTabScan, true);
    window->PageControl1->setCurrentIndex(kTabScan);
    EXPECT_FALSE(window->ConfigLoaded) << "showing the tab reconfigures the input";
    Feed(window->Receiver, 60002, Datagram({Tag("s:IN0002,n:1") + Nmea("INHDT,30.0,T")}));
    Feed(window->Receiver, 60004, Datagram({Tag("s:GP0001,n:1") + Nmea("GPHDT,20.0,T")}));
    Feed(window->Receiver, 60004, Datagram({Tag("s:HE0001,n:1") + Nmea("HEHDT,10.0,T")}));
    window->RefreshScan();
    ASSERT_EQ(window->sgScan->rowCount(), 4);
    // Column 2 of the data rows from top to bottom, which makes the row order comparable as one
    // string.
    auto talkers = [&] {
        QStringList column;
        for (int row = 1; row < window->sgScan->rowCount(); ++row)
            column << window->sgScan->item(row, 2)->text();
        return column.join(QLatin1Char(' '));
    };
    auto click = [&](int column) {
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the table itself.
        const QRect cell = window->sgScan->visualItemRect(window->sgScan->item(0, column));
        QTest::mouseClick(window->sgScan->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const QString receiverOrder = talkers();
    click(2);
    const QString ascending = talkers();
    click(2);
    // Reversing gives the descending order only because the three rows differ in this column;
    // equal entries could keep their order among themselves.
    QStringList reversed = ascending.split(QLatin1Char(' '));
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(talkers(), reversed.join(QLatin1Char(' '))) << "the same heading again: descending";
    EXPECT_TRUE(window->ScanDescending);
    // The first column brings back the receiver's order. The sort was descending until now, so
    // this also shows that a newly clicked heading starts ascending.
    click(0);
    EXPECT_EQ(talkers(), receiverOrder);
    click(0);
    QStringList back = receiverOrder.split(QLatin1Char(' '));
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(talkers(), back.join(QLatin1Char(' ')));
    window->hide();
}

TEST_F(Manage450WinTest, RejectedLinesAreCleanedAndTheCollectionStopsWhenTheMemoIsFull)
{
    window->show();
    window->PageControl1->setCurrentIndex(kTabRejected);
    ASSERT_FALSE(window->RejectedPaused);
    window->QueueRejectedLine("NAVD (60004), UDP header error:");
    // The literal is split because a hex escape takes in all hex digits that follow, and the c is
    // one. The tab and the byte 0x80 each become a dot, and the line end is dropped.
    window->QueueRejectedLine(std::string("a\tb\x80"
                                          "c\r\n"));
    window->QueueRejectedLine("");
    window->FlushRejectedLines();
    EXPECT_EQ(window->MemoOutput->toPlainText(), QStringLiteral("NAVD (60004), UDP header error:\na.b.c"));

    // With the two lines already there this would make 2052. The memo stops at 2049, and the flush
    // itself sets the pause.
    for (int i = 0; i < 2050; ++i)
        window->QueueRejectedLine("line");
    window->FlushRejectedLines();
    EXPECT_EQ(window->MemoOutput->document()->blockCount(), 2049);
    EXPECT_TRUE(window->RejectedPaused);
    EXPECT_TRUE(window->RejectedPause->isChecked());
    window->RejectedPause->trigger();
    EXPECT_FALSE(window->RejectedPause->isChecked());
    EXPECT_TRUE(window->MemoOutput->toPlainText().isEmpty()) << "un-pausing a full memo empties it";
    window->hide();
    EXPECT_TRUE(window->RejectedPaused) << "hiding pauses";
}

TEST_F(Manage450WinTest, FileNamesOfTheRecorderAndTheRejectedList)
{
    // The recorder adds .pcap unless the name already ends in it, in upper or lower case, so
    // watch.txt becomes watch.txt.pcap. The list adds .txt only to names without an ending and
    // leaves .pcap alone. The dot matters: ".pcap" stays as it is, "pcap" gets an ending.
    const struct {
        const char* chosen;
        const char* recording;
        const char* list;
    } cases[] = {
        {"/d/watch", "/d/watch.pcap", "/d/watch.txt"},
        {"/d/watch.PcAp", "/d/watch.PcAp", "/d/watch.PcAp"},
        {"/d/watch.txt", "/d/watch.txt.pcap", "/d/watch.txt"},
        {".pcap", ".pcap", ".pcap"},
        {"pcap", "pcap.pcap", "pcap.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordingFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.recording))
            << c.chosen;
        EXPECT_EQ(RejectedListFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.list))
            << c.chosen;
    }
}

} // namespace
