// The route-to-radar broadcast socket on the GUI thread; the output thread's sends are queued onto it.
#include "sensors/RouteBroadcast.h"

#include "sensors/InstalledObject.h"

#include <QHostAddress>
#include <QUdpSocket>

namespace {

InstalledObject<RouteBroadcast>& Installed()
{
    static InstalledObject<RouteBroadcast> socket;
    return socket;
}

QHostAddress HostOf(const std::string& text, QHostAddress::SpecialAddress otherwise)
{
    QHostAddress host(QString::fromLatin1(text.c_str()));
    // Text that does not parse as an IP address, such as a host name, gives a null address and so
    // selects the fallback.
    return host.isNull() ? QHostAddress(otherwise) : host;
}

} // namespace

std::string RouteToRadarDatagram(const std::string& sentence, int port)
{
    if (port == kPlainRouteToRadarPort)
        return sentence;
    // The count constructor is needed here: a literal of zero bytes would end at its first NUL. A
    // 40-byte sentence becomes a 48-byte datagram.
    return std::string(8, '\0') + sentence;
}

RouteBroadcast::RouteBroadcast(QObject* parent) : QObject(parent), socket_(new QUdpSocket(this)) {}

RouteBroadcast::~RouteBroadcast()
{
    Installed().Forget(this);
}

bool RouteBroadcast::Open(const std::string& localAddress, const std::string& address, int port)
{
    // Drops any earlier binding first, so a refused port also leaves the socket closed.
    socket_->abort();
    if (port <= 0 || port > 65535)
        return false;
    // Send picks the datagram form from this port.
    port_ = port;
    if (!socket_->bind(HostOf(localAddress, QHostAddress::AnyIPv4), 0, QAbstractSocket::ShareAddress)) {
        socket_->abort();
        return false;
    }
    // Connecting a UDP socket only fixes the peer for write(), so success does not show that a
    // radar is listening.
    socket_->connectToHost(HostOf(address, QHostAddress::Broadcast), static_cast<quint16>(port));
    return IsOpen();
}

bool RouteBroadcast::IsOpen() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void RouteBroadcast::Close()
{
    socket_->abort();
}

void RouteBroadcast::Send(const std::string& sentence)
{
    if (!IsOpen())
        return;
    const std::string datagram = RouteToRadarDatagram(sentence, port_);
    socket_->write(datagram.data(), static_cast<qint64>(datagram.size()));
}

void InstallRouteBroadcast(RouteBroadcast* socket)
{
    Installed().Install(socket);
}

void SendRouteToRadar(const std::string& sentence)
{
    // The sentence is captured by value because the caller's string may be gone when the GUI
    // thread runs this.
    Installed().Post([sentence](RouteBroadcast* socket) { socket->Send(sentence); });
}
