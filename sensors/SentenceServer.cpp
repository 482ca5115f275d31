// The TCP sentence server on the GUI thread; the output threads reach it through queued calls.
#include "sensors/SentenceServer.h"

#include "sensors/InstalledObject.h"
#include "sensors/LocalHostAddress.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kMaxClients = 2;
constexpr char kWelcome[] = "Welcome to TcpSrv\r\n";
constexpr char kTooMany[] = "Sorry, too many clients\r\n";
const QString kStallTimer = QStringLiteral("stall");

QTimer* StallTimer(QTcpSocket* client)
{
    return client->findChild<QTimer*>(kStallTimer, Qt::FindDirectChildrenOnly);
}

InstalledObject<SentenceServer>& Installed()
{
    static InstalledObject<SentenceServer> server;
    return server;
}

} // namespace

SentenceServer::SentenceServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this))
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
    return ListenOn(*server_, address, port);
}

bool SentenceServer::IsListening() const
{
    return server_->isListening();
}

void SentenceServer::Close()
{
    server_->close();
    for (QTcpSocket* client : std::vector<QTcpSocket*>(clients_))
        client->abort();
    clients_.clear();
    clientsPresent_ = false;
}

void SentenceServer::SendToClients(const std::string& text)
{
    // A copy: a client closed here leaves the list at once.
    for (QTcpSocket* client : std::vector<QTcpSocket*>(clients_)) {
        if (client->state() != QAbstractSocket::ConnectedState)
            continue;
        if (client->bytesToWrite() + static_cast<qint64>(text.size()) > MaxPendingBytes) {
            client->abort();
            continue;
        }
        client->write(text.data(), static_cast<qint64>(text.size()));
        Written(client);
    }
}

// The stall clock runs while bytes wait and starts again whenever some have gone out.
void SentenceServer::Written(QTcpSocket* client)
{
    QTimer* stall = StallTimer(client);
    if (!stall)
        return;
    if (client->bytesToWrite() == 0)
        stall->stop();
    else if (!stall->isActive())
        stall->start(StallSeconds * 1000);
}

void SentenceServer::Accept()
{
    while (QTcpSocket* client = server_->nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        if (ClientCount() >= kMaxClients) {
            client->write(kTooMany);
            client->disconnectFromHost();
            continue;
        }
        clients_.push_back(client);
        if (enabled_)
            clientsPresent_ = true;
        // Clients are never listened to.
        connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
        auto* stall = new QTimer(client);
        stall->setObjectName(kStallTimer);
        stall->setSingleShot(true);
        connect(stall, &QTimer::timeout, client, [client] { client->abort(); });
        connect(client, &QTcpSocket::bytesWritten, this, [this, client] {
            if (QTimer* timer = StallTimer(client))
                timer->stop();
            Written(client);
        });
        connect(client, &QTcpSocket::disconnected, this, [this, client] { Forget(client); });
        client->write(kWelcome);
        Written(client);
    }
}

void SentenceServer::Forget(QTcpSocket* client)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
    if (clients_.empty())
        clientsPresent_ = false;
}

void InstallSentenceServer(SentenceServer* server)
{
    Installed().Install(server);
}

bool SentenceClientsPresent()
{
    return Installed().Read([](SentenceServer* server) { return server->ClientsPresent(); }, false);
}

void SendToSentenceClients(const std::string& text)
{
    Installed().Post([text](SentenceServer* server) { server->SendToClients(text); });
}

void CloseSentenceServer()
{
    Installed().Post([](SentenceServer* server) { server->Close(); });
}
