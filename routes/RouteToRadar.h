// The UDP link that carries the route sentences to the radar: a socket of the main thread towards the
// configured address (the broadcast address by default) and route_to_radar_port, fed by the output thread.
#pragma once

#include <QByteArray>
#include <QObject>

#include <string>

class QUdpSocket;

class RouteToRadarLink final : public QObject {
public:
    // The settings RouteToRadarPort, RouteToRadarLocalIp and RouteToRadarAddress are read at each opening.
    explicit RouteToRadarLink(QObject* parent);
    ~RouteToRadarLink() override;
    // Opens the socket unless it is open; false when it is not open afterwards (bad settings, bind refused).
    bool Maintain();
    void Close();
    bool IsOpen() const;

private:
    void Send(const QByteArray& datagram);

    QUdpSocket* socket_ = nullptr;
    friend void SendRouteToRadar(const std::string& sentence);
};

// Any thread: one sentence (checksum and line end included) to the radar while the link is open, followed by
// a 10 ms pause off the main thread; dropped while it is not open.
void SendRouteToRadar(const std::string& sentence);
// The datagram of a sentence for the remote port: the text alone on 15003, else after 8 zero bytes.
QByteArray RouteToRadarDatagram(const std::string& sentence, int port);
