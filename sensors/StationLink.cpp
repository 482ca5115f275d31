// Station link server and partner link over Qt sockets on the GUI thread.
#include "sensors/StationLink.h"

#include "sensors/LocalHostAddress.h"
#include "sensors/SocketErrorText.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The partner link is closed this many seconds after its last change of state.
constexpr int kPartnerLinkSeconds = 60;

} // namespace

StationLinkServer::StationLinkServer(std::function<void(QTcpSocket*, const std::string&)> onBlock,
                                     QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), onBlock_(std::move(onBlock))
{
    // The server is a child of this object and this object is the connection's context, so no call
    // to Accept can come after destruction.
    connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
}

bool StationLinkServer::Listen(const std::string& address, int port)
{
    return ListenOn(*server_, address, port);
}

bool StationLinkServer::IsListening() const
{
    return server_->isListening();
}

QHostAddress StationLinkServer::ListenAddress() const
{
    return server_->serverAddress();
}

// Listening stops first, so no new client can join while the present ones are cut off. Unsent data
// is lost; SendToAllAndClose is the way to let it go out.
void StationLinkServer::Close()
{
    server_->close();
    // The loop runs over a copy because abort() emits disconnected at once, and that handler
    // erases the client from clients_, which would invalidate the iterator.
    for (QTcpSocket* client : std::vector<QTcpSocket*>(clients_))
        client->abort();
    clients_.clear();
}

void StationLinkServer::SendToAllAndClose(const QByteArray& data)
{
    // A copy again: disconnectFromHost() can emit disconnected immediately when nothing is left to
    // send, and the handler changes clients_.
    for (QTcpSocket* client : std::vector<QTcpSocket*>(clients_)) {
        if (client->state() != QAbstractSocket::ConnectedState)
            continue;
        client->write(data);
        // Qt closes the connection only after the bytes written above have gone out, so data is
        // not cut short. The client leaves clients_ when disconnected arrives.
        client->disconnectFromHost();
    }
}

void StationLinkServer::Accept()
{
    // One newConnection signal may stand for several waiting connections, so all are taken until
    // the server returns null.
    while (QTcpSocket* client = server_->nextPendingConnection()) {
        // Only the stations of the bridge may ask for pictures or acknowledge routes.
        if (!acceptPeer || !acceptPeer(client->peerAddress())) {
            // A refused peer is dropped before any handler is connected, so it never enters
            // clients_ and raises no onClientError. Without deleteLater() its socket would stay in
            // memory as long as the server.
            client->abort();
            client->deleteLater();
            continue;
        }
        clients_.push_back(client);
        // A requester that floods the link is cut off before its bytes pile up.
        client->setReadBufferSize(kMaxStationBlock + 1);
        // The timer is a child of the client's socket and goes away with it, so it cannot fire for
        // a deleted connection.
        auto* idle = new QTimer(client);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, client, [client] { client->abort(); });
        idle->start(IdleSeconds * 1000);
        // Only received bytes restart the timer; data sent to the client does not. It limits
        // silence, not the total length of a connection.
        connect(client, &QTcpSocket::readyRead, this, [this, client, idle] {
            idle->start(IdleSeconds * 1000);
            Read(client);
        });
        connect(client, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError && onClientError)
                onClientError(SocketErrorNumber(error));
        });
        // The pointer is taken out of clients_ before the socket goes, so the loops above never
        // meet a dead one. Deletion is deferred because this runs inside a signal of the same
        // socket.
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
            client->deleteLater();
        });
    }
}

// Hands on whatever bytes have arrived so far as one block. TCP keeps no message borders, and
// nothing is joined or split here.
void StationLinkServer::Read(QTcpSocket* client)
{
    const QByteArray block = client->readAll();
    if (block.isEmpty())
        return;
    // The read buffer holds one byte more than the limit so that this test can see an excess:
    // 65536 bytes pass, 65537 end the connection.
    if (block.size() > kMaxStationBlock) {
        client->abort();
        return;
    }
    if (onBlock_)
        onBlock_(client, block.toStdString());
}

void SendScreenDump(QTcpSocket* client, const QByteArray& jpeg)
{
    if (!client || jpeg.isEmpty() || client->state() != QAbstractSocket::ConnectedState)
        return;
    // Large enough for any size: 7 characters of "$SCDMP,", at most 19 digits, CR LF and the
    // closing zero make 29.
    char header[32];
    std::snprintf(header, sizeof header, "$SCDMP,%lld\r\n", static_cast<long long>(jpeg.size()));
    client->write(header);
    client->write(jpeg);
    client->disconnectFromHost();
}

PartnerLink::PartnerLink(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this))
{
    // Every change of state restarts the minute, connecting and closing included. Traffic does
    // not, so a connected link ends about 60 seconds after it was made, however busy it is.
    connect(socket_, &QAbstractSocket::stateChanged, this, [this] { closeCountdown_ = kPartnerLinkSeconds; });
    // Whatever the partner sends back is not read.
    connect(socket_, &QTcpSocket::readyRead, this, [this] { socket_->readAll(); });
}

// True means only that the attempt has started, or that the link was already in use, in which case
// the arguments are ignored. The connection is made later; IsConnected() tells when.
bool PartnerLink::Open(const std::string& ownAddress, const std::string& address, int port)
{
    if (!IsClosed())
        return true;
    const QHostAddress remote(QString::fromLatin1(address.c_str()));
    if (remote.isNull() || port <= 0 || port > 65535)
        return false;
    const QHostAddress own = LocalHostAddress(ownAddress);
    // With the wildcard as own address the system chooses the interface. Otherwise the socket is
    // bound to the given one first, with port 0 for any free port.
    if (own != QHostAddress(QHostAddress::AnyIPv4) && !socket_->bind(own, 0)) {
        socket_->abort();
        return false;
    }
    socket_->connectToHost(remote, static_cast<quint16>(port));
    return true;
}

// A link that is still connecting or closing is neither closed nor connected, so both questions
// can be answered with false.
bool PartnerLink::IsClosed() const
{
    return socket_->state() == QAbstractSocket::UnconnectedState;
}

bool PartnerLink::IsConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void PartnerLink::Close()
{
    socket_->abort();
}

bool PartnerLink::SendRouteAcknowledgement(int routeId)
{
    if (!IsConnected())
        return false;
    char text[32];
    std::snprintf(text, sizeof text, "$PVRKZ,8,%d\r\n", routeId);
    // Only a write that fails at once is noticed here. True means the sentence was handed to the
    // socket, not that the partner received it.
    if (socket_->write(text) < 0) {
        Close();
        return false;
    }
    return true;
}

// Has to be called once a second, since closeCountdown_ counts calls.
void PartnerLink::SecondTick()
{
    if (closeCountdown_ <= 0)
        return;
    // Closing an open link changes its state and sets the countdown to 60 again. That second run
    // ends on a closed socket, where abort() changes nothing, and the countdown then rests at 0.
    if (--closeCountdown_ == 0)
        Close();
}
