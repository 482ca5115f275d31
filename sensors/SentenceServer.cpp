// The TCP sentence server on the GUI thread; the output threads reach it through queued calls.
#include "sensors/SentenceServer.h"

#include "sensors/InstalledObject.h"
#include "sensors/LocalHostAddress.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>
#include <cstddef>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

constexpr int kMaxClients = 2;
constexpr char kWelcome[] = "Welcome to TcpSrv\r\n";
constexpr char kTooMany[] = "Sorry, too many clients\r\n";

InstalledObject<SentenceServer>& Installed()
{
    static InstalledObject<SentenceServer> server;
    return server;
}

std::int64_t SteadyMs()
{
    using namespace std::chrono;
    // A steady clock keeps stall times right when the system time is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Bytes still on their way to the client's program, and the most that may be in flight on a link that
// drains (two segments).
struct Waiting {
    std::int64_t bytes = 0;
    std::int64_t slack = 0;
};

// The widest window belongs to the client and is carried from check to check, since shrinkage can
// only be measured against an earlier maximum.
Waiting WaitingBytes(QTcpSocket* socket, std::uint32_t& widestWindow)
{
    Waiting w;
    w.bytes = socket->bytesToWrite();
    const qintptr fd = socket->socketDescriptor();
    // Without a descriptor only Qt's own buffer can be counted, and the slack stays 0.
    if (fd < 0)
        return w;
    int queued = 0;
    // SIOCOUTQ gives the bytes in the kernel's send queue that the peer has not acknowledged; they
    // have already left Qt's buffer, so the two counts add up without overlap.
    if (::ioctl(static_cast<int>(fd), SIOCOUTQ, &queued) == 0 && queued > 0)
        w.bytes += queued;
    tcp_info info{};
    socklen_t length = sizeof info;
    // The kernel may fill in a shorter structure than the header declares, so the returned length
    // must reach past tcpi_snd_wnd before that field is used.
    if (::getsockopt(static_cast<int>(fd), IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
        length >= offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd) {
        // What the client's window has shrunk by lies unread in its buffers.
        widestWindow = std::max(widestWindow, info.tcpi_snd_wnd);
        // The maximum was just updated, so this cannot go below zero: widest 65536 and now 60000
        // counts 5536 bytes as unread.
        w.bytes += widestWindow - info.tcpi_snd_wnd;
        w.slack = 2 * static_cast<std::int64_t>(info.tcpi_snd_mss);
    }
    return w;
}

} // namespace

SentenceServer::SentenceServer(QObject* parent)
    : QObject(parent), clock(SteadyMs), server_(new QTcpServer(this))
{
    server_->setMaxPendingConnections(5);
    connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
}

SentenceServer::~SentenceServer()
{
    Installed().Forget(this);
}

bool SentenceServer::Listen(const std::string& address, int port)
{
    // Never on every interface: the station's own address only.
    const QHostAddress host(QString::fromStdString(address));
    // Text that is not a literal IP address, such as a host name, gives a null address and is
    // refused too.
    if (host.isNull() || host == QHostAddress(QHostAddress::AnyIPv4) ||
        host == QHostAddress(QHostAddress::AnyIPv6))
        return false;
    return ListenOn(*server_, address, port);
}

bool SentenceServer::IsListening() const
{
    return server_->isListening();
}

QHostAddress SentenceServer::ListeningAddress() const
{
    return server_->serverAddress();
}

void SentenceServer::Close()
{
    server_->close();
    // abort() emits disconnected at once, which runs Forget on the client list. The sockets are
    // therefore copied and the list emptied before the first abort.
    std::vector<QTcpSocket*> sockets;
    for (const Client& c : clients_)
        sockets.push_back(c.socket);
    clients_.clear();
    for (QTcpSocket* socket : sockets)
        socket->abort();
    clientsPresent_ = false;
}

void SentenceServer::SendToClients(const std::string& text)
{
    std::vector<QTcpSocket*> sockets;
    for (const Client& c : clients_)
        sockets.push_back(c.socket);
    // A client closed here leaves the list at once: each is looked up again.
    for (QTcpSocket* socket : sockets) {
        auto it = std::find_if(clients_.begin(), clients_.end(),
                               [&](const Client& c) { return c.socket == socket; });
        if (it == clients_.end() || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        // The new text counts towards the limit: with 262144 allowed, 262000 waiting plus 200 new
        // bytes closes the client. The iterator is invalid after the abort.
        if (socket->bytesToWrite() + static_cast<qint64>(text.size()) > MaxPendingBytes) {
            socket->abort();
            continue;
        }
        // A true result means the entry has already been erased, so it must not be written to.
        if (CheckStall(*it))
            continue;
        Write(*it, text.data(), static_cast<qint64>(text.size()));
    }
}

void SentenceServer::Write(Client& client, const char* data, qint64 size)
{
    // write() returns -1 on failure; only accepted bytes are added, because CheckStall subtracts
    // the waiting bytes from this total.
    const qint64 n = client.socket->write(data, size);
    if (n > 0)
        client.written += n;
}

// Progress is what has left every buffer on the way to the client's program; while nothing does and bytes
// wait, the stall clock runs.
bool SentenceServer::CheckStall(Client& client)
{
    const Waiting waiting = WaitingBytes(client.socket, client.widestWindow);
    // With 10000 bytes written and 4000 waiting, 6000 have been consumed.
    const std::int64_t consumed = client.written - waiting.bytes;
    const std::int64_t now = clock ? clock() : SteadyMs();
    if (waiting.bytes <= waiting.slack || consumed > client.consumed) {
        client.consumed = std::max(client.consumed, consumed);
        // A backlog within the slack stops the clock; progress with more still waiting restarts it
        // from now, so a slow reader is kept as long as each check finds it further on.
        client.stalledSince = waiting.bytes <= waiting.slack ? -1 : now;
        return false;
    }
    if (client.stalledSince < 0)
        client.stalledSince = now;
    // The check runs only when a text is sent, so a stalled client is closed at the first send
    // after the limit, by default 30000 ms, and not by a timer.
    if (now - client.stalledSince < static_cast<std::int64_t>(StallSeconds) * 1000)
        return false;
    // The abort leads to Forget, which erases this client; the reference must not be used
    // afterwards.
    client.socket->abort();
    return true;
}

void SentenceServer::Accept()
{
    // Takes every waiting connection, as several may have queued up by the time the signal is
    // handled.
    while (QTcpSocket* client = server_->nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        if (acceptPeer && !acceptPeer(client->peerAddress())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        if (ClientCount() >= kMaxClients) {
            client->write(kTooMany);
            // Unlike abort(), this lets the refusal text go out before the connection closes.
            client->disconnectFromHost();
            continue;
        }
        clients_.push_back(Client{client});
        if (enabled_)
            clientsPresent_ = true;
        // Clients are never listened to.
        connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
        // Connected only for admitted clients; refused sockets never enter the list.
        connect(client, &QTcpSocket::disconnected, this, [this, client] { Forget(client); });
        // Sent through Write so that the greeting is in the written total; otherwise consumed
        // would come out too low while it waits.
        Write(clients_.back(), kWelcome, static_cast<qint64>(sizeof kWelcome - 1));
    }
}

void SentenceServer::Forget(QTcpSocket* client)
{
    clients_.erase(
        std::remove_if(clients_.begin(), clients_.end(), [&](const Client& c) { return c.socket == client; }),
        clients_.end());
    if (clients_.empty())
        clientsPresent_ = false;
}

void InstallSentenceServer(SentenceServer* server)
{
    Installed().Install(server);
}

bool SentenceClientsPresent()
{
    // Reads only the atomic flag, since the client list itself belongs to the GUI thread.
    return Installed().Read([](SentenceServer* server) { return server->ClientsPresent(); }, false);
}

void SendToSentenceClients(const std::string& text)
{
    // The text is captured by value because the caller's string may be gone when a queued call
    // runs.
    Installed().Post([text](SentenceServer* server) { server->SendToClients(text); });
}

void CloseSentenceServer()
{
    Installed().Post([](SentenceServer* server) { server->Close(); });
}
