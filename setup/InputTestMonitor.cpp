// The input test monitor of the "Nmea Data" tab.
#include "setup/InputTestMonitor.h"

#include "net450/SensorIecSlots.h"
#include "platform/serial/SerialLine.h"
#include "sensors/ComPortDevice.h"
#include "setup/NetworkTestQueues.h"
#include "setup/NmeaLog.h"
#include "setup/PanelColour.h"
#include "setup/SensorKinds.h"
#include "setup/SetupForm.h"
#include "setup/SetupSettings.h"
#include "setup/TestSocketConnect.h"
#include "state/SetupParameters.h"

#include <QFrame>
#include <QGridLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// Read buffers are one byte larger than this. A network queue read that returns exactly this many
// bytes means more may be waiting.
constexpr int kReadChunk = 1023;
// Tested before a piece is appended, not after, so the text can pass the cap by one piece: 8191
// bytes held plus a piece of 1024 gives 9215.
constexpr std::size_t kIpTextCap = 8192;

// Joins the names of all set bits in table order with nothing between them: 0x0A, which is 0x08
// and 0x02, gives "Error: FrameOverrun". Bits outside the table add nothing.
QString LineErrorText(unsigned errors)
{
    const std::pair<unsigned, const char*> names[] = {
        {0x10, "Break"},   {0x08, "Frame"},     {0x400, "I/O"},   {0x8000, "Mode"},
        {0x02, "Overrun"}, {0x01, "Rxoverrun"}, {0x04, "Parity"}, {0x100, "Txfull"}};
    QString text = QStringLiteral("Error: ");
    for (const auto& [bit, name] : names)
        if (errors & bit)
            text += QString::fromLatin1(name);
    return text;
}

} // namespace

// Builds the display rows and wires the buttons. Input then flows on each Tick: socket text and
// network queues go through the decoder, which calls back through the view to show lines, mark
// rows and write the log. Serial ports are read separately by ReadTestPort, through the same
// decoder.
TInputTestMonitor::TInputTestMonitor(TSetupForm& form) : form_(form)
{
    // A negative age marks an idle row, which Tick skips.
    rowDataAge_.fill(-1);
    QWidget* page = form.pnTest->parentWidget();
    rows = new QWidget(page);
    rows->setObjectName(QStringLiteral("pnTestRows"));
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(0);
    for (int i = 1; i <= 15; ++i) {
        Tx[i] = new QLabel(rows);
        Tx[i]->setObjectName(QStringLiteral("Tx%1").arg(i));
        // Received text may hold angle brackets, which a label left on automatic detection could
        // render as rich text.
        Tx[i]->setTextFormat(Qt::PlainText);
        // Labels 9 to 15 land in rows 0 to 6 of column 1, leaving row 7 of that column for the
        // Clear button.
        grid->addWidget(Tx[i], i <= 8 ? i - 1 : i - 9, i <= 8 ? 0 : 1);
    }
    btnClear = new QPushButton(QStringLiteral("Clear"), rows);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    grid->addWidget(btnClear, 7, 1);
    btnLog = new QPushButton(QStringLiteral("Log"), rows);
    btnLog->setObjectName(QStringLiteral("btnLog"));
    grid->addWidget(btnLog, 7, 0);
    NmeaLog = new TNmeaLog(form);
    QObject::connect(btnLog, &QPushButton::clicked, rows, [this] {
        NmeaLog->show();
        NmeaLog->raise();
    });
    pnIp = new QFrame(form.pnTest);
    pnIp->setObjectName(QStringLiteral("pnIp"));
    pnIp->setFixedSize(12, 12);
    SetColour(pnIp, QColor(128, 128, 128));
    form.pnTest->layout()->addWidget(pnIp);
    if (auto* grid = qobject_cast<QGridLayout*>(page->layout()))
        grid->addWidget(rows, 9, 0, 1, 3);
    QObject::connect(btnClear, &QPushButton::clicked, rows, [this] { btnClearClick(); });
    QObject::connect(form.btnIpTest, &QPushButton::clicked, rows, [this] { btnTestIpClick(); });
    // textEdited fires for typing but not for setText, so only a user's change of address or port
    // ends the session, which would otherwise no longer match the fields.
    QObject::connect(form.edTcpIp, &QLineEdit::textEdited, rows, [this] { CloseSocket(); });
    QObject::connect(form.edIpPort, &QLineEdit::textEdited, rows, [this] { CloseSocket(); });
}

TInputTestMonitor::~TInputTestMonitor()
{
    // With a session open this still recolours pnIp and writes Tx[15], so those widgets must
    // outlive the monitor.
    CloseSocket();
    for (int i = 0; i < 12; ++i)
        CloseTestPort(i);
}

// The index counts ports from 0, while the setup parameters count them from 1, hence the +1 here
// and the -1 where a sensor port is compared. Returns false for an index outside 0 to 11 or when
// the device does not open.
bool TInputTestMonitor::OpenTestPort(int index)
{
    if (index < 0 || index >= 12)
        return false;
    // Releases the device before it is opened again, and leaves the slot empty if the open fails.
    CloseTestPort(index);
    const int code = PortBaud(SetupParameters, index + 1);
    std::unique_ptr<SerialLine> line = CreateSerialLine();
    if (!line->Open(ComPortDevicePath(index), BaudRateOfCode(code)))
        return false;
    // The alarm relay starts released.
    if (index == SetupParameters.sensor_port[kSlotAlarmControl] - 1)
        line->SetDtr(false);
    // Stored only once open, so a non-null entry means an open port; TestPortOpen and the readers
    // rely on that.
    lines_[static_cast<std::size_t>(index)] = std::move(line);
    lineErrors_[static_cast<std::size_t>(index)] = 0;
    return true;
}

void TInputTestMonitor::CloseTestPort(int index)
{
    if (index < 0 || index >= 12)
        return;
    std::unique_ptr<SerialLine>& line = lines_[static_cast<std::size_t>(index)];
    if (!line)
        return;
    line->Purge();
    line->Close();
    line.reset();
}

bool TInputTestMonitor::TestPortOpen(int index) const
{
    return index >= 0 && index < 12 && lines_[static_cast<std::size_t>(index)] != nullptr;
}

// Takes a snapshot of the form's current choice for one round of decoding. The flags stay fixed
// for that round, but the room in the log is asked for through a callback because lines logged
// while decoding use it up.
TestInputView TInputTestMonitor::View()
{
    TestInputView v;
    v.testPort = form_.TestPort();
    const int slot = form_.SelectedSlot();
    // -1 stands for no queue, for slots that are not fed from the network.
    v.testQueue = SetupParameters.sensor_port[slot] == kSfPort ? SensorIecSlots.iec_queue_data[slot] : -1;
    const int port = SetupParameters.sensor_port[slot];
    v.showLines = IsComPort(port) && PortBaud(SetupParameters, port) != 0;
    v.showLine = [this](const std::string& line) { ShowTestLine(QString::fromLatin1(line.c_str())); };
    v.markRow = [this](int row) { MarkRow(row); };
    v.logVisible = NmeaLog->isVisible();
    v.logRaw = NmeaLog->Raw();
    v.logHasRoom = [this] { return NmeaLog->HasRoom(); };
    v.log = [this](const std::string& line) { NmeaLog->AddLine(line); };
    return v;
}

void TInputTestMonitor::MarkRow(int row)
{
    // Row numbers start at 1, so a row of 0 or less is ignored.
    if (row >= 1 && row <= kTestRows)
        rowDataAge_[static_cast<std::size_t>(row)] = 15;
}

// Returns true when the decoder reports 1 for the bytes read, or when the alarm control port shows
// any activity. A closed port, an empty read or a failed read gives false.
bool TInputTestMonitor::ReadTestPort(int index)
{
    if (index < 0 || index >= 12 || !lines_[static_cast<std::size_t>(index)])
        return false;
    SerialLine& line = *lines_[static_cast<std::size_t>(index)];
    const SerialLineStatus status = line.TakeStatus();
    // Only the port under test keeps its errors until its next line; others would show stale when chosen.
    unsigned& errors = lineErrors_[static_cast<std::size_t>(index)];
    // Errors gather over several reads by OR, since a line may arrive in pieces and is reported on
    // once it ends.
    errors = index == form_.TestPort() ? errors | status.errors : 0;
    // On the alarm control port, input counts only as a sign of life: it marks the row and is
    // thrown away undecoded.
    if (index == SetupParameters.sensor_port[kSlotAlarmControl] - 1) {
        if (status.errors == 0 && status.bytesWaiting == 0)
            return false;
        MarkRow(RowOfSlot(kSlotAlarmControl));
        line.PurgeInput();
        return true;
    }
    char buffer[kReadChunk + 1];
    const std::int64_t n = line.Read(buffer, kReadChunk);
    if (n <= 0)
        return false;
    LogRaw(index, buffer, n);
    const TestInputView view = View();
    const bool end = decoder_.Decode(index, -1, buffer, static_cast<int>(n), view) == 1;
    // Errors wait for the end of a line, then are shown once and cleared so that the next line
    // starts without them.
    if (end && index == view.testPort && errors != 0) {
        ShowLineErrors(errors);
        errors = 0;
    }
    return end;
}

void TInputTestMonitor::ShowLineErrors(unsigned errors)
{
    Tx[15]->setText(LineErrorText(errors));
    if (NmeaLog->isVisible())
        NmeaLog->AddLine(LineErrorText(errors).toStdString());
}

void TInputTestMonitor::LogRaw(int source, const char* bytes, std::int64_t count)
{
    // The explicit length keeps zero bytes in the raw data from cutting the entry short.
    if (source == form_.TestPort() && NmeaLog->isVisible() && NmeaLog->Raw() && NmeaLog->HasRoom())
        NmeaLog->AddLine(std::string(bytes, static_cast<std::size_t>(count)));
}

// Decodes one chunk of the collected socket text and returns whether more is left, so Tick can
// loop on it. With 2000 bytes, the first call takes 1023 and returns true, the second takes 977
// and returns false.
bool TInputTestMonitor::ReadTestSocketData()
{
    const int source = form_.TestPort();
    // Sources up to 11 are the serial ports, so socket text is decoded only while the chosen
    // source lies between those and the network source.
    if (source <= 11 || source >= kNetworkSource || ipTestConsumed_ >= ipTestText_.size())
        return false;
    const std::size_t n = std::min<std::size_t>(kReadChunk, ipTestText_.size() - ipTestConsumed_);
    const std::string chunk = ipTestText_.substr(ipTestConsumed_, n);
    ipTestConsumed_ += n;
    LogRaw(source, chunk.data(), static_cast<std::int64_t>(chunk.size()));
    decoder_.Decode(source, -1, chunk.data(), static_cast<int>(chunk.size()), View());
    return ipTestConsumed_ < ipTestText_.size();
}

void TInputTestMonitor::ReadNetworkTestInput()
{
    const int queues = ReadableNetworkQueues();
    if (queues <= 0)
        return;
    const TestInputView view = View();
    char buffer[kReadChunk + 1];
    for (int q = 0; q < queues; ++q) {
        // Goes in as the space available and comes back as the bytes read, so it must be reset
        // before each further read.
        int length = kReadChunk;
        // The same queue again while a read came back full.
        while (ReadNetworkQueue(q, buffer, length)) {
            decoder_.Decode(kNetworkSource, q, buffer, length, view);
            if (length < kReadChunk)
                break;
            length = kReadChunk;
        }
    }
}

// Does nothing unless the monitor control slot names a COM port that is present and currently
// open.
void TInputTestMonitor::SendMonitorCommand()
{
    const int port = SetupParameters.sensor_port[kSlotMonitorControl];
    if (!IsComPort(port) || !form_.port_present[static_cast<std::size_t>(port)])
        return;
    if (SerialLine* line = lines_[static_cast<std::size_t>(port - 1)].get()) {
        // A sized array rather than a string, because the telegram contains a zero byte; sizeof
        // then counts all 7 bytes.
        static const char kTelegram[7] = {0x07, static_cast<char>(0xFF), 'M', 'A', 'N', 0x00, 0x1D};
        line->Write(kTelegram, sizeof kTelegram);
    }
}

// Drains the inputs first, so rows marked by that decoding are seen by the ageing in the same
// tick. Returns true when some row started or stopped receiving, so the caller can tell when the
// indication changed.
bool TInputTestMonitor::Tick(bool nmeaTabShown, int tick)
{
    while (ReadTestSocketData()) {
    }
    ReadNetworkTestInput();
    // Also drops text that ReadTestSocketData refused because another source is chosen; otherwise
    // it would appear late and keep the buffer at its cap.
    ipTestText_.clear();
    ipTestConsumed_ = 0;
    bool changed = false;
    // Ages stand still while the tab is hidden, so a mark made meanwhile is still there when it is
    // shown.
    if (nmeaTabShown) {
        for (int r = 1; r <= kTestRows; ++r) {
            int& age = rowDataAge_[static_cast<std::size_t>(r)];
            if (age < 0)
                continue;
            // An age of 15 exists only between a mark and the next ageing, so this catches fresh
            // data; a row already receiving just has its countdown restarted.
            if (age == 15 && !receiving_[static_cast<std::size_t>(r)]) {
                receiving_[static_cast<std::size_t>(r)] = true;
                changed = true;
            }
            // Tests the age before lowering it. A row marked once turns on in the first shown
            // tick, turns off in the fifteenth, when the age is 1, and falls back to -1 in the
            // sixteenth.
            if (age-- == 1) {
                receiving_[static_cast<std::size_t>(r)] = false;
                changed = true;
            }
        }
    }
    if (tick % 10 == 0)
        SendMonitorCommand();
    return changed;
}

// Gives each kind of line its own row, keyed by its first six characters: "$GPGGA" lines keep
// overwriting one row while "$GPGLL" lines use another. Keys fill from row 1 and are cleared
// together, so the first empty key proves that no later row holds this one. Once 14 kinds are
// shown, further kinds share row 15.
void TInputTestMonitor::ShowTestLine(const QString& line)
{
    const std::string key = line.left(6).toStdString();
    for (int i = 1; i <= 14; ++i) {
        std::string& k = testRowKeys_[static_cast<std::size_t>(i)];
        if (k.empty() || k == key) {
            k = key;
            Tx[i]->setText(line);
            return;
        }
    }
    testRowKeys_[15] = key;
    Tx[15]->setText(line);
}

void TInputTestMonitor::btnClearClick()
{
    for (int i = 1; i <= 15; ++i) {
        Tx[i]->clear();
        // Without this, new lines would return to their old rows instead of filling from the top.
        testRowKeys_[static_cast<std::size_t>(i)].clear();
    }
    decoder_.ClearDisplay();
}

void TInputTestMonitor::CloseSocket()
{
    // With nothing open, typing in the address fields leaves the status row and lamp alone.
    if (!socket_ && !connecting_)
        return;
    connecting_.reset();
    if (socket_) {
        // Cuts the signals first, because abort changes the state and would call back into
        // OnSocketState while the socket is being torn down. The closed state is therefore written
        // by hand below.
        socket_->disconnect();
        socket_->abort();
        socket_.reset();
    }
    SetColour(pnIp, QColor(128, 128, 128));
    Tx[15]->setText(QStringLiteral("wsClosed"));
}

// Works as a toggle: with a live session it closes it, otherwise it opens one by the chosen
// protocol. The rows are cleared in either case, even when the port is then refused.
void TInputTestMonitor::btnTestIpClick()
{
    btnClearClick();
    // toInt yields 0 for text that is not a number, so the range check rejects that too.
    const int port = form_.edIpPort->text().trimmed().toInt();
    if (port <= 0 || port > 65535)
        return;
    ipTestText_.clear();
    ipTestConsumed_ = 0;
    // A connection attempt is left to finish; a second click does not start another.
    if (connecting_)
        return;
    // A session the peer ended counts as closed: "Test" opens a new one.
    if (socket_ && socket_->state() == QAbstractSocket::UnconnectedState) {
        socket_->disconnect();
        socket_.reset();
    }
    if (socket_) {
        CloseSocket();
        SetColour(form_.pnTest, ButtonFace());
        return;
    }
    const QString address = form_.edTcpIp->text().trimmed();
    const QHostAddress local(QString::fromStdString(form_.SetupValues.localAddress));
    if (form_.rbTCP->isChecked()) {
        SetColour(pnIp, ButtonFace());
        Tx[15]->setText(QStringLiteral("wsConnecting"));
        connecting_ = std::make_unique<TestSocketConnect>();
        int code = 0;
        // A refusal at once is reported here through code; a later outcome arrives in
        // OnTcpConnected.
        if (!connecting_->Start(
                address, static_cast<quint16>(port), local,
                [this](int descriptor, int errorCode) { OnTcpConnected(descriptor, errorCode); }, &code)) {
            connecting_.reset();
            Tx[15]->setText(QStringLiteral("wsClosed"));
            ShowSocketError(code);
        }
    } else if (form_.rbUDP->isChecked()) {
        // UDP listens on the port, on the own address when one is set.
        auto* udp = new QUdpSocket;
        socket_.reset(udp);
        // Connected before bind, so the change to the bound state reaches the status row.
        ListenToSocket();
        SetColour(pnIp, ButtonFace());
        if (!udp->bind(local.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : local,
                       static_cast<quint16>(port),
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            OnSocketError();
    } else {
        return;
    }
    SetColour(form_.pnTest, kCream);
}

void TInputTestMonitor::ListenToSocket()
{
    QObject::connect(socket_.get(), &QAbstractSocket::stateChanged, rows, [this] { OnSocketState(); });
    QObject::connect(socket_.get(), &QAbstractSocket::errorOccurred, rows, [this] { OnSocketError(); });
    QObject::connect(socket_.get(), &QIODevice::readyRead, rows, [this] { OnSocketData(); });
}

// Ends the connection attempt and, on success, wraps the connected descriptor in a Qt socket, so
// TCP and UDP share the same handlers from here on.
void TInputTestMonitor::OnTcpConnected(int descriptor, int errorCode)
{
    connecting_.reset();
    if (errorCode != 0) {
        Tx[15]->setText(QStringLiteral("wsClosed"));
        ShowSocketError(errorCode);
        return;
    }
    auto* tcp = new QTcpSocket;
    socket_.reset(tcp);
    ListenToSocket();
    // On success the socket owns the descriptor and closes it; on failure ownership stays here, so
    // it is closed by hand. The signals are already connected, so the connected state shows at
    // once.
    if (!tcp->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        OnSocketError();
    }
}

void TInputTestMonitor::OnSocketState()
{
    const char* name = "wsInvalidState";
    switch (socket_->state()) {
    case QAbstractSocket::UnconnectedState:
        name = "wsClosed";
        break;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        name = "wsConnecting";
        break;
    case QAbstractSocket::ConnectedState:
        name = "wsConnected";
        break;
    case QAbstractSocket::BoundState:
        // A bound UDP socket is ready to receive, so it is shown as listening.
        name = socket_->socketType() == QAbstractSocket::UdpSocket ? "wsListening" : "wsBound";
        break;
    case QAbstractSocket::ListeningState:
        name = "wsListening";
        break;
    case QAbstractSocket::ClosingState:
        name = "wsClosed";
        break;
    }
    Tx[15]->setText(QString::fromLatin1(name));
}

// Turns Qt's error kind into the code that TestSocketErrorText expects, by way of the matching
// errno value. Runs both from the socket's signal and directly after a failed bind or descriptor
// hand-over.
void TInputTestMonitor::OnSocketError()
{
    if (!socket_)
        return;
    // The peer ending the session is no error; the state shows it.
    const QAbstractSocket::SocketError error = socket_->error();
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    const std::pair<QAbstractSocket::SocketError, int> systemErrors[] = {
        {QAbstractSocket::SocketAccessError, EACCES},
        {QAbstractSocket::AddressInUseError, EADDRINUSE},
        {QAbstractSocket::SocketAddressNotAvailableError, EADDRNOTAVAIL},
        {QAbstractSocket::ConnectionRefusedError, ECONNREFUSED},
        {QAbstractSocket::SocketTimeoutError, ETIMEDOUT},
        {QAbstractSocket::NetworkError, ECONNRESET},
    };
    // Kinds missing from the table keep Qt's own number as their code.
    int code = static_cast<int>(error);
    for (const auto& [kind, systemError] : systemErrors)
        if (kind == error)
            code = TestSocketErrorCode(systemError);
    if (error == QAbstractSocket::HostNotFoundError)
        code = kHostNotFound;
    ShowSocketError(code);
}

void TInputTestMonitor::ShowSocketError(int code)
{
    // Uses row 14 because row 15 carries the connection state, so both can be read together.
    Tx[14]->setText(TestSocketErrorText(code));
    SetColour(pnIp, Qt::red);
}

// Reads until nothing is pending, and appends usable pieces to the text that Tick decodes later.
void TInputTestMonitor::OnSocketData()
{
    auto* udp = qobject_cast<QUdpSocket*>(socket_.get());
    for (;;) {
        QByteArray data;
        if (udp) {
            if (!udp->hasPendingDatagrams())
                break;
            // A failed size query gives -1, which becomes 0. A datagram above 1024 bytes loses its
            // tail, since readDatagram discards what does not fit.
            data.resize(static_cast<int>(std::clamp<qint64>(udp->pendingDatagramSize(), 0, 1024)));
            const qint64 n = udp->readDatagram(data.data(), data.size());
            data.resize(n > 0 ? static_cast<int>(n) : 0);
        } else {
            if (!socket_ || socket_->bytesAvailable() <= 0)
                break;
            data = socket_->read(1024);
        }
        // Checked after reading, so short pieces and those arriving at the cap are still taken off
        // the socket and the loop can end.
        if (data.size() <= 8 || ipTestText_.size() >= kIpTextCap)
            continue;
        // Looks for the first '$' or '!', the start of an NMEA sentence; bytes before it are
        // dropped, and a piece with neither is skipped whole.
        qsizetype start = -1;
        for (qsizetype i = 0; i < data.size() && start < 0; ++i)
            if (data[i] == '$' || data[i] == '!')
                start = i;
        if (start < 0)
            continue;
        ipTestText_.append(data.constData() + start, static_cast<std::size_t>(data.size() - start));
        // Flips once per accepted piece, so the lamp blinks with the traffic and rests while only
        // unusable data arrives.
        ipLampOn_ = !ipLampOn_;
        SetColour(pnIp, ipLampOn_ ? QColor(Qt::green) : ButtonFace());
    }
}
