// The UDP socket that sends the route sentences for the radar to the broadcast address.
#pragma once

#include <QObject>

#include <string>

class QUdpSocket;

// The route-to-radar port on which sentences go out as they stand; on any other port a datagram starts with
// eight zero bytes.
constexpr int kPlainRouteToRadarPort = 15003;

// The datagram that carries `sentence` to a radar listening on `port`.
std::string RouteToRadarDatagram(const std::string& sentence, int port);

class RouteBroadcast : public QObject {
public:
    explicit RouteBroadcast(QObject* parent = nullptr);
    ~RouteBroadcast() override;

    // Opens the socket from `localAddress` for sending to `address`:`port`; false when it cannot.
    bool Open(const std::string& localAddress, const std::string& address, int port);
    bool IsOpen() const;
    void Close();
    // Sends one sentence while the socket is open; nothing is queued while it is not.
    void Send(const std::string& sentence);

private:
    QUdpSocket* socket_;
    int port_ = 0;
};

// The socket the route output sends to; null when there is none. Set by the main window.
void InstallRouteBroadcast(RouteBroadcast* socket);
// Sends the sentence on the installed socket from any thread (handed to the GUI thread).
void SendRouteToRadar(const std::string& sentence);
