// The input test monitor: sentences arriving on a serial port (a pseudo-terminal) and on the IP test
// socket (loopback) light their lamps, turn their sensor's row green and show in the test rows, all on
// the form's own 100 ms timer.
#include "SetupFixture.h"

#include "net450/SensorIecSlots.h"
#include "platform/serial/PseudoTerminal.h"
#include "setup/InputTestMonitor.h"
#include "setup/NmeaLog.h"
#include "setup/SensorKinds.h"
#include "setup/SetupForm.h"
#include "setup/SetupSettings.h"
#include "setup/TestInputDecoder.h"
#include "setup/TestSocketConnect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// Drives a real setup form, or its decoder alone, with sentences and checks what the operator
// would see. Bytes go in through a pseudo-terminal, a loopback datagram or a loopback TCP peer,
// the form's timer reads them, and results are read back from lamp colours, the green of a table
// row and the monitor's text rows. Because the timer works only while events run, the tests poll
// with WaitUntil and keep resending. The fixture writes the settings files before it builds the
// form, and tests that need other settings or another line class drop that form first. The decoder
// tests skip the form and set the global settings record themselves.
std::string WithSum(const std::string& body)
{
    // The checksum is the XOR of the characters after the first one, so the leading $ or ! is left
    // out. The body must come without its own * and line end, since whatever is in it is summed.
    unsigned char sum = 0;
    for (std::size_t i = 1; i < body.size(); ++i)
        sum ^= static_cast<unsigned char>(body[i]);
    // The tail is five characters and a terminating zero, as in *47 followed by CR and LF, so
    // eight bytes are enough.
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return body + tail;
}

const QColor kLit(0, 255, 0);

// Errors the driver reports at the next status call of the open line, as after damaged characters.
std::atomic<unsigned> pendingLineErrors{0};

// A pseudo-terminal line that adds the bits in pendingLineErrors to the driver's own status. The
// bits are global rather than per line, so the first open line asked for its status takes them; in
// this fixture only COM 3 leads to a device.
class LineWithErrors final : public PtyOnlySerialLine {
public:
    SerialLineStatus TakeStatus() override
    {
        SerialLineStatus status = PtyOnlySerialLine::TakeStatus();
        // exchange(0) reads and clears in one step, so bits set once are reported once. A closed
        // line leaves them pending for a later call.
        if (IsOpen())
            status.errors |= pendingLineErrors.exchange(0);
        return status;
    }
};

// Holds a shown form whose COM 3 is the pseudo-terminal, with the first timer tick already done
// when a test body starts.
class InputTestMonitorTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        ASSERT_TRUE(pty.IsValid());
        // The record and the port list must be on disk before the form is built, as the first tick
        // already probes the ports they describe.
        WriteValidRecord();
        WriteFile(QStringLiteral("Corvana.ini"), PortsSection());
        form = std::make_unique<TSetupForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Without the running timer nothing would read the ports, and the waits below would only
        // time out.
        ASSERT_TRUE(form->Timer1->isActive());
        // The first tick probes the ports and selects the first row.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return form->port_present[3]; }));
    }
    void TearDown() override
    {
        // The form goes before the base fixture takes down what the form was built on.
        form.reset();
        SetupFixture::TearDown();
    }
    void Choose(int row, int port, const char* sentence)
    {
        // The row comes first because the two combo boxes then apply to the selected row. Port
        // index 3 is COM 3. A sentence the list does not hold gives index -1, which leaves the box
        // without a choice.
        form->sgInput->setCurrentCell(row, 0);
        form->cbPort->setCurrentIndex(port);
        form->cbSentence->setCurrentIndex(form->cbSentence->findText(QString::fromLatin1(sentence)));
    }
    // COM 3 on the pseudo-terminal, every other port on a device that does not exist.
    std::string PortsSection() const
    {
        std::string text = "[Setup]\r\nrelease_ver=0\r\n[Ports]\r\n";
        // Each port up to kLastComPort gets a line of its own, so the outcome does not depend on
        // the serial devices of the machine running the test.
        for (int n = 1; n <= kLastComPort; ++n)
            text += "COM" + std::to_string(n) + "=" +
                    (n == 3 ? pty.SlavePath() : home.file(QStringLiteral("no-such-port")).toStdString()) +
                    "\r\n";
        return text;
    }
    // The lamp's state is its background colour: grey 128 is off, kLit is data arriving and red is
    // a failed connect.
    static QColor Lamp(QWidget* w) { return w->palette().color(QPalette::Window); }
    // COG/SOG 1 on IP 1, and "Test" listening for its datagrams on a free loopback port.
    void ListenOnUdp(quint16& port)
    {
        // Binding to port 0 lets the system pick a free port. The number is read before close,
        // which forgets it, and the probe must be closed so that the form can bind the same port.
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
        probe.close();
        Choose(3, kFirstIpPort, "VTG");
        // The click lands 6 pixels from the left, on the button's indicator; the default is the
        // middle of the widget, which can lie beyond the label, where a radio button does not
        // react.
        QTest::mouseClick(form->rbUDP, Qt::LeftButton, {}, QPoint(6, form->rbUDP->height() / 2));
        form->edIpPort->setText(QString::number(port));
        // setText does not emit editingFinished, so the endpoint is stored by hand before "Test"
        // is clicked.
        form->StoreTcpEndpoint();
        QTest::mouseClick(form->btnIpTest, Qt::LeftButton);
        // Tx[15] carries the socket state. A failed ASSERT only leaves this helper, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(form->monitor->Tx[15]->text(), QStringLiteral("wsListening"));
    }
    bool RowGreen(int row) const
    {
        // A cell that was never filled has no item and counts as not green.
        const QTableWidgetItem* item = form->sgInput->item(row, 0);
        return item && item->background().color() == kLit;
    }
    void SaveShot(const char* name)
    {
        form->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    // Declared before the form so that it is destroyed after it: the form may still hold the slave
    // end open.
    PseudoTerminal pty;
    std::unique_ptr<TSetupForm> form;
};

TEST_F(InputTestMonitorTest, SentencesOnAPseudoTerminalLightTheLampAndTheRow)
{
    // COM 3 leads to the pseudo-terminal; the other ports to nothing.
    EXPECT_FALSE(form->port_present[1]) << "no such device here";
    // Grey marks a port that was probed and not found, the same colour as a lamp that is off.
    EXPECT_EQ(Lamp(form->pn[1]), QColor(128, 128, 128));

    Choose(1, 3, "GGA");
    form->cbBaud->setCurrentIndex(1); // 4800: lines of ports without a baud rate are not shown
    // TestPort counts from 0, so COM 3 is 2.
    ASSERT_EQ(form->TestPort(), 2);
    const std::string gga = WithSum("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    // The lamp may be dark again by the time the row and the text are there, so having seen it lit
    // once is remembered across the polls.
    bool lampLit = false;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        pty.Write(gga);
        QTest::qWait(50);
        lampLit = lampLit || Lamp(form->pn[3]) == kLit;
        return lampLit && RowGreen(1) && !form->monitor->Tx[1]->text().isEmpty();
    })) << lampLit
        << RowGreen(1) << form->monitor->Tx[1]->text().toStdString();
    // The row shows the line without its CR and LF, hence the two characters cut off.
    EXPECT_EQ(form->monitor->Tx[1]->text().toStdString(), gga.substr(0, gga.size() - 2));
    SaveShot("setup_input_test_serial.png");

    // A wrong checksum on the port under test is shown with the computed one in front (in a row of its own,
    // keyed by that prefix) and does not keep the row green.
    std::string bad = gga;
    // Counted from the end, LF is 1, CR is 2 and the last checksum digit is 3. The sum here is 47,
    // so the line goes out with *40; the test for '0' makes sure the digit really changes.
    bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
    QTest::mouseClick(form->monitor->btnClear, Qt::LeftButton);
    ASSERT_TRUE(form->monitor->Tx[1]->text().isEmpty());
    // The log shows decoded lines of the port under test under a header naming the port.
    TNmeaLog* log = form->monitor->NmeaLog;
    // Opened before the bad lines are sent, so that the log can take them as they are decoded.
    QTest::mouseClick(form->monitor->btnLog, Qt::LeftButton);
    ASSERT_TRUE(log->isVisible());
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Nmea test"));
    EXPECT_TRUE(log->Memo1->toPlainText().startsWith(QStringLiteral("Com3  4800 baud, ")))
        << log->Memo1->toPlainText().toStdString();
    QString shown;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        pty.Write(bad);
        QTest::qWait(50);
        // The prefixed line has a key of its own and its row is not known beforehand, so all 15
        // are searched. The first hit is kept while the wait goes on for the green left by the
        // good sentences to fade.
        for (int i = 1; i <= 15 && shown.isEmpty(); ++i)
            if (form->monitor->Tx[i]->text().startsWith(QStringLiteral("(*")))
                shown = form->monitor->Tx[i]->text();
        return !RowGreen(1) && !shown.isEmpty();
    }));
    // The received text follows the prefix unchanged, still with its wrong checksum.
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(bad.substr(0, bad.size() - 2)))) << shown.toStdString();
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        QTest::qWait(50);
        return log->Memo1->toPlainText().contains(QStringLiteral(" CRC error(*"));
    }));
    log->grab().save(QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("setup_nmea_log.png")));

    // "Raw" clears the log and takes the bytes as they came; the line limit holds.
    QTest::mouseClick(log->ckRaw, Qt::LeftButton, {}, QPoint(6, log->ckRaw->height() / 2));
    ASSERT_TRUE(log->Raw());
    // An empty QPlainTextEdit already counts one block, so 2 means that a single line break is in
    // the log after the clearing.
    EXPECT_EQ(log->Memo1->blockCount(), 2);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        pty.Write(gga);
        QTest::qWait(50);
        return log->Memo1->blockCount() >= log->lineLimit;
    }));
    EXPECT_TRUE(log->Memo1->toPlainText().contains(QStringLiteral("$GPGGA,123519")));
    // (A raw chunk may hold several lines, so the last one added can pass the limit.)
    const int full = log->Memo1->blockCount();
    // 300 ms cover about three ticks of the 100 ms timer, enough for the line to be read if the
    // log still took it.
    pty.Write(gga);
    QTest::qWait(300);
    EXPECT_EQ(log->Memo1->blockCount(), full) << "nothing more once the limit is reached";
    QTest::mouseClick(log->btnExit, Qt::LeftButton);
    EXPECT_FALSE(log->isVisible());
}

TEST_F(InputTestMonitorTest, ABaudChangeReopensTheTestPortAtTheNewRateAndClearsTheTestRows)
{
    Choose(1, 3, "GGA");
    form->cbBaud->setCurrentIndex(1);
    const std::string gga = WithSum("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    // Pairs of list index and expected rate. The box stands at index 1, so starting at 2 and
    // ending at 1 makes each step a real change; setting the same index again would emit no change
    // signal.
    const std::pair<int, int> rates[] = {{2, 9600}, {3, 38400}, {4, 19200}, {1, 4800}};
    for (const auto& [code, rate] : rates) {
        // The row must hold text first, or finding it empty after the change would prove nothing.
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            pty.Write(gga);
            QTest::qWait(50);
            return !form->monitor->Tx[1]->text().isEmpty();
        })) << rate;
        form->cbBaud->setCurrentIndex(code);
        // Checked without a wait: no events run between the change and these lines, so clearing
        // and reopening must happen inside the change itself, and no new sentence can fill the row
        // in between.
        EXPECT_TRUE(form->monitor->Tx[1]->text().isEmpty()) << rate;
        EXPECT_EQ(pty.SlaveBaudRate(), rate) << "the line is opened again at the chosen rate";
        EXPECT_TRUE(form->port_present[3]) << rate;
    }
    // The reopened port is read as before.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        pty.Write(gga);
        QTest::qWait(50);
        return RowGreen(1) && !form->monitor->Tx[1]->text().isEmpty();
    }));
}

TEST_F(InputTestMonitorTest, LineErrorsShowOnlyForThePortUnderTestAndOnlyOnce)
{
    // The form from SetUp got its lines from the earlier factory. It is dropped, the factory
    // replaced and a new form built, in that order, so that COM 3 is opened as a LineWithErrors.
    form.reset();
    SetSerialLineFactory([] { return std::make_unique<LineWithErrors>(); });
    form = std::make_unique<TSetupForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form->port_present[3]; }));
    Choose(1, 3, "GGA");
    form->cbBaud->setCurrentIndex(1);
    const std::string gga = WithSum("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    // True once a sentence has reached Tx[1]. It proves that the port was read, so an empty Tx[15]
    // afterwards means no error was reported rather than nothing happened.
    auto lineShown = [&] {
        return testsupport::WaitUntil([&] {
            pty.Write(gga);
            QTest::qWait(50);
            return !form->monitor->Tx[1]->text().isEmpty();
        });
    };
    // The names are run together without separators, in an order fixed by the monitor and not by
    // the bits as written here: five bits in the last case give five names.
    const std::pair<unsigned, const char*> cases[] = {
        {kLineErrorFrame, "Error: Frame"},
        {kLineErrorBreak | kLineErrorParity, "Error: BreakParity"},
        {kLineErrorRxOverflow | kLineErrorOverrun | 0x400 | 0x8000 | 0x100,
         "Error: I/OModeOverrunRxoverrunTxfull"},
    };
    for (const auto& [bits, shown] : cases) {
        const char* text = shown;
        QTest::mouseClick(form->monitor->btnClear, Qt::LeftButton);
        // Set after the clearing, so that the error text of this case cannot be wiped by it.
        pendingLineErrors = bits;
        ASSERT_TRUE(lineShown()) << text;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            return form->monitor->Tx[15]->text() == QLatin1String(text);
        })) << form->monitor->Tx[15]->text().toStdString();
        // Reported once: the next line brings no error text back.
        form->monitor->Tx[15]->clear();
        // Emptied as well, so that lineShown waits for a fresh sentence and not for the one
        // already on show.
        form->monitor->Tx[1]->clear();
        ASSERT_TRUE(lineShown());
        EXPECT_TRUE(form->monitor->Tx[15]->text().isEmpty()) << text;
    }

    // Errors of COM 3 while another row is under test are not kept for later.
    form->sgInput->setCurrentCell(2, 0);
    // The case needs COM 3 to be read while it is not the port under test.
    ASSERT_NE(form->TestPort(), 2);
    pendingLineErrors = kLineErrorFrame;
    // The bits drop to 0 when the open line hands them over, so this waits until the form has
    // really been given the error. Only then does going back to row 1 show whether it was kept.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        pty.Write(gga);
        QTest::qWait(50);
        return pendingLineErrors == 0;
    }));
    QTest::mouseClick(form->monitor->btnClear, Qt::LeftButton);
    form->sgInput->setCurrentCell(1, 0);
    ASSERT_EQ(form->TestPort(), 2);
    ASSERT_TRUE(lineShown());
    EXPECT_TRUE(form->monitor->Tx[15]->text().isEmpty()) << form->monitor->Tx[15]->text().toStdString();
}

TEST_F(InputTestMonitorTest, DatagramsOnTheIpTestSocketShowAndMarkTheirRow)
{
    quint16 port = 0;
    ASSERT_NO_FATAL_FAILURE(ListenOnUdp(port));

    QUdpSocket sender;
    const std::string vtg = WithSum("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A");
    bool lampSeen = false;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        // Sent again on each poll, since a datagram may be lost and both lamp and green are
        // short-lived.
        sender.writeDatagram(vtg.data(), static_cast<qint64>(vtg.size()), QHostAddress::LocalHost, port);
        QTest::qWait(50);
        lampSeen = lampSeen || Lamp(form->monitor->pnIp) == kLit;
        return lampSeen && RowGreen(3) && !form->monitor->Tx[1]->text().isEmpty();
    })) << form->monitor->Tx[14]->text().toStdString();
    EXPECT_TRUE(form->monitor->Tx[1]->text().startsWith(QStringLiteral("$GPVTG,054.7")));
    SaveShot("setup_input_test_ip.png");

    // A second "Test" closes the socket.
    QTest::mouseClick(form->btnIpTest, Qt::LeftButton);
    EXPECT_EQ(form->monitor->Tx[15]->text(), QStringLiteral("wsClosed"));
}

TEST_F(InputTestMonitorTest, TcpTestConnectsAndShowsWhyAConnectFailed)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 open = server.serverPort();
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // The port is known to be free and, once the probe is closed, has no listener, so connecting
    // to it is refused.
    const quint16 closed = probe.serverPort();
    probe.close();
    Choose(3, kFirstIpPort, "VTG");
    QTest::mouseClick(form->rbTCP, Qt::LeftButton, {}, QPoint(6, form->rbTCP->height() / 2));
    // The cases replace the local address; it is put back before the successful connect below.
    const std::string ownAddress = form->SetupValues.localAddress;
    struct Case {
        const char* host;
        quint16 port;
        const char* local;
        const char* shown;
    };
    // One failure for each stage: no listener at the port, a local address from the range reserved
    // for documentation, which cannot be bound, and a name under .invalid, which never resolves.
    // The last shows a number without a name.
    const Case cases[] = {
        {"127.0.0.1", closed, "0.0.0.0", "Error 10061 - Connection refused"},
        {"127.0.0.1", open, "192.0.2.1", "Error 10049 - Cannot assign requested address"},
        {"no-such-host.invalid", open, "0.0.0.0", "Error 11001"},
    };
    for (const Case& c : cases) {
        form->SetupValues.localAddress = c.local;
        form->edTcpIp->setText(QString::fromLatin1(c.host));
        form->edIpPort->setText(QString::number(c.port));
        QTest::mouseClick(form->btnIpTest, Qt::LeftButton);
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            return form->monitor->Tx[14]->text() == QLatin1String(c.shown);
        })) << c.shown
            << ": " << form->monitor->Tx[14]->text().toStdString();
        // Each failure must end closed, because "Test" on an open socket closes it and the next
        // case would then not connect.
        EXPECT_EQ(form->monitor->Tx[15]->text(), QStringLiteral("wsClosed")) << c.shown;
        EXPECT_EQ(Lamp(form->monitor->pnIp), QColor(Qt::red)) << c.shown;
    }
    form->SetupValues.localAddress = ownAddress;

    // A listening peer: connected, and its sentences mark the row.
    form->edTcpIp->setText(QStringLiteral("127.0.0.1"));
    form->edIpPort->setText(QString::number(open));
    form->StoreTcpEndpoint();
    QTest::mouseClick(form->btnIpTest, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.hasPendingConnections(); }));
    // The server is the parent of this socket. The pointer is declared after the server and so
    // deletes the socket first, which takes it off the server's children and avoids a second
    // delete.
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return form->monitor->Tx[15]->text() == QLatin1String("wsConnected");
    })) << form->monitor->Tx[15]->text().toStdString();
    EXPECT_TRUE(form->monitor->Tx[14]->text().isEmpty()) << "\"Test\" cleared the rows";
    const std::string vtg = WithSum("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A");
    // Written repeatedly because the row's green and the text are polled together and the green
    // fades without new input.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        peer->write(vtg.data(), static_cast<qint64>(vtg.size()));
        peer->flush();
        QTest::qWait(50);
        return RowGreen(3) && form->monitor->Tx[1]->text().startsWith(QStringLiteral("$GPVTG,054.7"));
    }));
    // The peer going away is no error.
    peer->close();
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return form->monitor->Tx[15]->text() == QLatin1String("wsClosed"); }));
    EXPECT_TRUE(form->monitor->Tx[14]->text().isEmpty()) << form->monitor->Tx[14]->text().toStdString();
}

// The system's errno values are first turned into Winsock numbers, then into text: ECONNREFUSED is
// 111 on Linux but shows as 10061. ECONNRESET and an unknown host give the number alone.
TEST(TestSocketErrorTextTest, SystemErrorsShowWithTheirClassicNumberAndName)
{
    const std::pair<int, const char*> cases[] = {
        {EACCES, "Error 10013 - Permission denied"},
        {EFAULT, "Error 10014 - Bad address"},
        {EADDRINUSE, "Error 10048 - Address already in use"},
        {EADDRNOTAVAIL, "Error 10049 - Cannot assign requested address"},
        {ENETDOWN, "Error 10050 - Network is down"},
        {ENETUNREACH, "Error 10051 - Network is unreachable"},
        {ECONNABORTED, "Error 10053 - Software caused connection abort"},
        {ECONNRESET, "Error 10054"},
        {ETIMEDOUT, "Error 10060 - Connection timed out"},
        {ECONNREFUSED, "Error 10061 - Connection refused"},
        {EHOSTDOWN, "Error 10064 - Host is down"},
        {EHOSTUNREACH, "Error 10065 - No route to host"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(TestSocketErrorText(TestSocketErrorCode(error)).toStdString(), text) << error;
    EXPECT_EQ(TestSocketErrorText(kHostNotFound).toStdString(), "Error 11001");
}

TEST_F(InputTestMonitorTest, TheChartTabEndsTheIpTest)
{
    quint16 port = 0;
    ASSERT_NO_FATAL_FAILURE(ListenOnUdp(port));
    // The lamp must differ from grey while listening, or the grey expected after the tab change
    // would say nothing.
    EXPECT_NE(Lamp(form->monitor->pnIp), QColor(128, 128, 128));
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    EXPECT_EQ(form->monitor->Tx[15]->text(), QStringLiteral("wsClosed"));
    EXPECT_EQ(Lamp(form->monitor->pnIp), QColor(128, 128, 128));
    // Back on "Nmea Data", "Test" opens a new socket rather than closing the old one.
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    QTest::mouseClick(form->btnIpTest, Qt::LeftButton);
    EXPECT_EQ(form->monitor->Tx[15]->text(), QStringLiteral("wsListening"));
}

// Which rows one sentence marks, straight through the reader.
TEST(TestInputDecoderTest, SentencesMarkTheRowsOfSensorsThatReadThem)
{
    // Ports in the record count from 1 and sources from 0, so a sensor on port 3 hears source 2. A
    // testPort of -1 means that no port is under test.
    struct Case {
        const char* what;
        int slot, option, port; // the sensor set up for the case
        std::string sentence;
        int source;
        int testPort;
        bool marked;
    };
    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    // WithSum puts the * at gga.size(), so replacing two characters from gga.size() + 1 swaps the
    // digits 47 for 00. Such a line still marks its row unless its port is under test. The
    // overlong line is 7 + 200 + 2 = 209 bytes.
    const Case cases[] = {
        {"valid GGA", 0, 1, 3, WithSum(gga), 2, -1, true},
        {"GGA on another port", 0, 1, 4, WithSum(gga), 2, -1, false},
        {"GGA for a GLL sensor", 0, 2, 3, WithSum(gga), 2, -1, false},
        {"GGA without a position", 0, 1, 3, WithSum("$GPGGA,123519,,,,,0,00,,,M,,M,,"), 2, -1, false},
        {"wrong checksum on the port under test", 0, 1, 3, WithSum(gga).replace(gga.size() + 1, 2, "00"), 2,
         2, false},
        {"wrong checksum elsewhere", 0, 1, 3, WithSum(gga).replace(gga.size() + 1, 2, "00"), 2, -1, true},
        {"HDT on Heading 2 with 2000", 5, 25, 5, WithSum("$HEHDT,12.5,T"), 4, -1, true},
        {"HDT out of range", 4, 20, 5, WithSum("$HEHDT,400.0,T"), 4, -1, false},
        {"GLL without a valid mode", 0, 2, 3, WithSum("$GPGLL,4916.45,N,12311.12,W,225444,A,N"), 2, -1,
         false},
        {"GLL", 0, 2, 3, WithSum("$GPGLL,4916.45,N,12311.12,W,225444,A,A"), 2, -1, true},
        {"AIS takes any VDM", 11, kIdAixxx, 6, "!AIVDM,1,1,,A,13aG?N0P00PD;88MD5MTDww@2<0L,0*00\r\n", 5, -1,
         true},
        {"line without end", 0, 1, 3, gga, 2, -1, false},
        {"overlong line dropped", 0, 1, 3, "$GPGGA," + std::string(200, '1') + "\r\n", 2, -1, false},
    };
    for (const Case& c : cases) {
        // The record and the queue numbers are global. Clearing them for each case leaves the
        // case's own slot as the only one with a port, so no earlier sensor can be marked.
        std::memset(&SetupParameters, 0, sizeof SetupParameters);
        for (int& q : SensorIecSlots.iec_queue_data)
            q = -1;
        SetupParameters.sensor_port[c.slot] = static_cast<std::uint8_t>(c.port);
        SetupParameters.sensor_id[c.slot] = static_cast<std::uint8_t>(c.option);
        // A new decoder for each case, so that the unfinished line of one case cannot run into the
        // sentence of the next.
        TestInputDecoder decoder;
        std::vector<int> rows;
        std::vector<std::string> shown;
        TestInputView view;
        view.testPort = c.testPort;
        view.showLines = true;
        view.markRow = [&](int row) { rows.push_back(row); };
        view.showLine = [&](const std::string& line) { shown.push_back(line); };
        decoder.Decode(c.source, -1, c.sentence.data(), static_cast<int>(c.sentence.size()), view);
        // One sentence may mark several rows; only the row of the sensor set up here is judged.
        const bool marked = std::find(rows.begin(), rows.end(), RowOfSlot(c.slot)) != rows.end();
        EXPECT_EQ(marked, c.marked) << c.what;
        // Applies to the case with its source under test, whose line has a wrong checksum and must
        // show the computed one in front.
        if (c.testPort == c.source && !shown.empty()) {
            EXPECT_EQ(shown.back().substr(0, 2), "(*") << c.what;
        }
    }
    // Leaves the global record empty for the tests that run after this one.
    std::memset(&SetupParameters, 0, sizeof SetupParameters);
}

TEST(TestInputDecoderTest, HeadersGiveTheirTypes)
{
    // The first character counts too: TTD gives 27 after ! but 0 after $. Unknown, too short and
    // empty headers all give 0.
    const std::pair<const char*, int> cases[] = {
        {"$GPGGA", 1},  {"$IITTD", 0},  {"!AITTD", 27}, {"$HEHDT", 6}, {"!AIVDO", 23},
        {"$PVRKC", 91}, {"$PANZS", 88}, {"$GPXXX", 0},  {"$GPGG", 0},  {"", 0}};
    for (const auto& [header, type] : cases)
        EXPECT_EQ(TestInputDecoder::TypeOfHeader(header), type) << header;
}

} // namespace

namespace {

TEST_F(InputTestMonitorTest, TheKeypadsPortIsNeverOpenedForTesting)
{
    form.reset();
    // Port 3 is the pseudo-terminal, which SetUp has just found present, so a lamp left grey here
    // comes from the control unit's claim on the port and not from a missing device.
    WriteValidRecord([](TSetupParameters& r) { r.sensor_port[kSlotControlUnit] = 3; });
    form = std::make_unique<TSetupForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The first tick has run when track course is fixed as CTS.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !form->ckCTSTrackCourse->isEnabled(); }));
    EXPECT_FALSE(form->port_present[3]);
    EXPECT_EQ(Lamp(form->pn[3]), QColor(128, 128, 128));
}

} // namespace
