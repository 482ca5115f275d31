// The station link: the TCP server through which another station or a bridge display tool asks this station
// for pictures and sends route acknowledgements, and the partner link over which this station sends its own
// acknowledgements to the partner station.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A block larger than this is not a request: it is dropped unread.
constexpr qint64 kMaxStationBlock = 65536;
// A connection that sends nothing for this long is closed. Well above the partner link's minute (the
// partner closes its own end after that) and the ten seconds a picture may take.
constexpr int kStationIdleSeconds = 120;

class StationLinkServer : public QObject {
public:
    // `onBlock` gets each received block with the connection it came on.
    explicit StationLinkServer(std::function<void(QTcpSocket*, const std::string&)> onBlock,
                               QObject* parent = nullptr);

    // Listens at `address` (dotted text of one interface) on `port`; false when it cannot.
    bool Listen(const std::string& address, int port);
    bool IsListening() const;
    QHostAddress ListenAddress() const;
    // Closes the server and every connection.
    void Close();
    // Sends `data` to every connected client and closes each connection after it.
    void SendToAllAndClose(const QByteArray& data);
    int ClientCount() const { return static_cast<int>(clients_.size()); }
    // Called with the socket error number of a client's error; a peer's ordinary close is no error.
    std::function<void(int error)> onClientError;
    // Whether a connection from this address may go on; without a check no one may connect.
    std::function<bool(const QHostAddress& peer)> acceptPeer;
    // Seconds a connection may stay silent before it is closed.
    int IdleSeconds = kStationIdleSeconds;

private:
    void Accept();
    void Read(QTcpSocket* client);

    QTcpServer* server_;
    std::vector<QTcpSocket*> clients_;
    std::function<void(QTcpSocket*, const std::string&)> onBlock_;
};

// Sends "$SCDMP,<n>\r\n" and the n bytes of the JPEG, then closes the connection; nothing for an empty JPEG
// or a connection that has gone.
void SendScreenDump(QTcpSocket* client, const QByteArray& jpeg);

// The partner link: a TCP client to the partner station's station link, closed a minute after its last
// change of state.
class PartnerLink : public QObject {
public:
    explicit PartnerLink(QObject* parent = nullptr);

    // Connects from `ownAddress` to `address`:`port` when closed; false when the endpoint is unusable.
    bool Open(const std::string& ownAddress, const std::string& address, int port);
    bool IsClosed() const;
    bool IsConnected() const;
    void Close();
    // Sends "$PVRKZ,8,<id>" with CR LF for a route taken over; false when not connected (a failed send closes).
    bool SendRouteAcknowledgement(int routeId);
    // The one-second step: counts the close countdown out and closes the link at its end.
    void SecondTick();
    int CloseCountdown() const { return closeCountdown_; }

private:
    QTcpSocket* socket_;
    int closeCountdown_ = 0;
};
