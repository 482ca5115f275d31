// The TCP sentence server: bridge applications connect to it to receive the sentences the output threads
// build. At most two clients; whatever clients send is thrown away.
#pragma once

#include <QHostAddress>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

// Bytes that may wait for one client: a client that lets more pile up does not read and is closed. Minutes
// of the sentences the output threads send.
constexpr qint64 kSentenceBacklogBytes = 256 * 1024;
// Seconds a client may leave its waiting bytes unread before it is closed. Waiting counts what lies in our
// queue, in the kernel's send queue and, by the window the client advertises, unread in its own buffers, so
// a client that never reads is found before all those buffers are full.
constexpr int kSentenceStallSeconds = 30;

class SentenceServer : public QObject {
public:
    explicit SentenceServer(QObject* parent = nullptr);
    ~SentenceServer() override;

    // `enabled` follows the setting that activates the server: a client counts as present only while it is
    // set. Turning it off does not close a listening server.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Listens at `address` (dotted text, "0.0.0.0" for every interface) on `port`; false when it cannot.
    bool Listen(const std::string& address, int port);
    bool IsListening() const;
    QHostAddress ListeningAddress() const;
    // Closes the server and every client.
    void Close();

    int ClientCount() const { return static_cast<int>(clients_.size()); }
    bool ClientsPresent() const { return clientsPresent_; }
    // Writes the text to every connected client (GUI thread); a client that does not keep up is closed.
    void SendToClients(const std::string& text);

    qint64 MaxPendingBytes = kSentenceBacklogBytes;
    int StallSeconds = kSentenceStallSeconds;
    // Whether a client from this address is served; unset, every client is.
    std::function<bool(const QHostAddress&)> acceptPeer;
    // Milliseconds of a steady clock; replaceable for tests.
    std::function<std::int64_t()> clock;

private:
    struct Client {
        QTcpSocket* socket = nullptr;
        std::int64_t written = 0;       // bytes handed to the socket
        std::int64_t consumed = 0;      // the most that had left every buffer at a check
        std::int64_t stalledSince = -1; // ms; -1 while nothing waits or bytes drain
        std::uint32_t widestWindow = 0;
    };
    void Accept();
    void Forget(QTcpSocket* client);
    void Write(Client& client, const char* data, qint64 size);
    // Closes the client when its bytes have not drained for StallSeconds; true when it was closed.
    bool CheckStall(Client& client);

    QTcpServer* server_;
    std::vector<Client> clients_;
    bool enabled_ = false;
    std::atomic<bool> clientsPresent_{false};
};

// The server the output threads send to; null when there is none. Set by the main window.
void InstallSentenceServer(SentenceServer* server);
// Whether the installed server has a client (any thread).
bool SentenceClientsPresent();
// Hands the text to the installed server's clients on the GUI thread (any thread; queued when not on it).
void SendToSentenceClients(const std::string& text);
// Closes the installed server (any thread).
void CloseSentenceServer();
