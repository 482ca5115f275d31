// A network sentence input over a Qt UDP or TCP socket, on the GUI thread's event loop.
#include "sensors/NetworkSentenceInput.h"

#include "sensors/LocalHostAddress.h"
#include "sensors/NetworkSentenceText.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUdpSocket>

namespace {

// A line longer than this closes a TCP input; the next upkeep pass opens it again.
constexpr qint64 kLineLimit = 65536;

// The text itself is compared, so only this exact spelling selects datagram mode or leaves the
// local address unbound.
bool IsAnyAddress(const std::string& text)
{
    return QString::fromLatin1(text.c_str()).compare(QStringLiteral("0.0.0.0"), Qt::CaseInsensitive) == 0;
}

} // namespace

NetworkSentenceInput::NetworkSentenceInput(int input, QObject* parent) : QObject(parent), input_(input) {}

NetworkSentenceInput::~NetworkSentenceInput() = default;

bool NetworkSentenceInput::IsClosed() const
{
    // With no socket yet, or none made because Open refused the port, the input counts as closed
    // and the next Maintain tries again.
    return !socket_ || socket_->state() == QAbstractSocket::UnconnectedState;
}

void NetworkSentenceInput::Close()
{
    // Aborting drops unsent bytes at once and leaves the socket unconnected, so a later Maintain
    // opens the input afresh.
    if (socket_)
        socket_->abort();
}

bool NetworkSentenceInput::Send(const std::string& text)
{
    if (datagramMode_ || !socket_ || socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    // The write only queues the bytes in the socket, so true means they were accepted for sending,
    // not that they arrived.
    if (socket_->write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        socket_->abort(); // the next upkeep pass connects again
        return false;
    }
    return true;
}

void NetworkSentenceInput::Maintain(const std::string& address, int port, const std::string& ownAddress,
                                    int radarPort)
{
    radarPort_ = radarPort;
    // The endpoint is looked at only while the input is closed, so a changed address or port takes
    // effect after Close. A socket still connecting is not closed, so a slow connection is not
    // restarted by each pass.
    if (IsClosed())
        Open(address, port, ownAddress);
    if (!datagramMode_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write("<<>>", 4);
}

void NetworkSentenceInput::Open(const std::string& address, int port, const std::string& ownAddress)
{
    // A socket is made anew for each opening: the mode may have changed with the address.
    socket_.reset();
    port_ = port;
    // A line cut off by the previous connection must not count towards the first line of the new
    // one.
    lineLength_ = 0;
    datagramMode_ = IsAnyAddress(address);
    // Beyond this range the cast to quint16 would wrap, for example 65536 to 0. No socket is made
    // then.
    if (port < 0 || port > 65535)
        return;
    if (datagramMode_) {
        auto* udp = new QUdpSocket;
        socket_.reset(udp);
        connect(udp, &QUdpSocket::readyRead, this, [this] { ReadDatagrams(); });
        // A bound UDP socket no longer counts as closed, so Maintain leaves it alone; a failed
        // bind is aborted so that the next pass tries again.
        if (!udp->bind(LocalHostAddress(ownAddress), static_cast<quint16>(port),
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            udp->abort();
        return;
    }
    auto* tcp = new QTcpSocket;
    socket_.reset(tcp);
    connect(tcp, &QTcpSocket::readyRead, this, [this] { ReadLines(); });
    // Local port 0 lets the system pick a free one, so only the interface is fixed.
    if (!IsAnyAddress(ownAddress) && !tcp->bind(LocalHostAddress(ownAddress), 0)) {
        tcp->abort();
        return;
    }
    // QHostAddress parses literal addresses and looks up no names, so a host name ends the opening
    // here, as port 0 does.
    const QHostAddress remote(QString::fromLatin1(address.c_str()));
    if (remote.isNull() || port == 0)
        return;
    tcp->connectToHost(remote, static_cast<quint16>(port));
}

void NetworkSentenceInput::ReadDatagrams()
{
    auto* udp = static_cast<QUdpSocket*>(socket_.get());
    char buffer[kDatagramBufferSize];
    // One readyRead can stand for several datagrams, so the queue is emptied before returning.
    while (udp->hasPendingDatagrams()) {
        QHostAddress sender;
        const qint64 n = udp->readDatagram(buffer, sizeof buffer, &sender);
        if (n <= 0)
            continue;
        int target = input_;
        bool isV4 = false;
        const quint32 v4 = sender.toIPv4Address(&isV4);
        if (port_ == radarPort_ && isV4) {
            const int radar = RadarSenderInput(v4);
            if (radar >= 0)
                target = radar;
        }
        StoreNetworkText(target, buffer, static_cast<std::size_t>(n));
    }
}

void NetworkSentenceInput::ReadLines()
{
    QAbstractSocket* tcp = socket_.get();
    char buffer[kStreamReadSize + 1];
    while (tcp->canReadLine()) {
        const qint64 n = tcp->readLine(buffer, sizeof buffer);
        if (n <= 0)
            break;
        // The buffer yields at most 1024 characters at a time. A line of 2500 comes as 1024, 1024
        // and 452, taking the count to 1024, 2048 and then, at the line feed, back to 0.
        lineLength_ = buffer[n - 1] == '\n' ? 0 : lineLength_ + n;
        if (lineLength_ > kLineLimit)
            break;
        StoreNetworkText(input_, buffer, static_cast<std::size_t>(n));
    }
    // Bytes still waiting for their line feed count too; otherwise a sender that never ends its
    // line would fill the socket's buffer without limit.
    if (lineLength_ + tcp->bytesAvailable() > kLineLimit)
        tcp->abort();
}
