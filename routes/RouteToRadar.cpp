// The route-to-radar UDP link.
#include "routes/RouteToRadar.h"

#include "state/MainIniValues.h"

#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// This port gets the sentence bare; any other port gets eight zero bytes in front.
constexpr int kPlainPort = 15003;

// The open link and where it sends, guarded for the output thread.
std::mutex linkMutex;
RouteToRadarLink* openLink = nullptr;
QHostAddress remoteAddress;
int remotePort = 0;

} // namespace

RouteToRadarLink::RouteToRadarLink(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("RouteToRadarLink"));
}

RouteToRadarLink::~RouteToRadarLink()
{
    Close();
}

bool RouteToRadarLink::IsOpen() const
{
    std::lock_guard guard(linkMutex);
    return openLink == this;
}

bool RouteToRadarLink::Maintain()
{
    // The settings count only at opening, so a changed address or port takes effect after Close
    // and the next Maintain.
    if (IsOpen())
        return true;
    const QHostAddress local(QString::fromStdString(MainIniValues.RouteToRadarLocalIp));
    const QHostAddress remote(QString::fromStdString(MainIniValues.RouteToRadarAddress));
    // A text that QHostAddress cannot parse gives a null address and ends here. The port range
    // keeps the later cast to quint16 free of loss.
    if (local.isNull() || remote.isNull() || MainIniValues.RouteToRadarPort < 1 ||
        MainIniValues.RouteToRadarPort > 65535)
        return false;
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(local, 0, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        delete socket;
        return false;
    }
    // An earlier socket goes only once the new one is bound.
    delete socket_;
    socket_ = socket;
    std::lock_guard guard(linkMutex);
    openLink = this;
    remoteAddress = remote;
    remotePort = MainIniValues.RouteToRadarPort;
    return true;
}

void RouteToRadarLink::Close()
{
    {
        // The link is withdrawn before its socket is deleted, so the output thread can no longer
        // queue datagrams for it.
        std::lock_guard guard(linkMutex);
        if (openLink == this)
            openLink = nullptr;
    }
    delete socket_;
    socket_ = nullptr;
}

void RouteToRadarLink::Send(const QByteArray& datagram)
{
    QHostAddress to;
    quint16 port = 0;
    {
        std::lock_guard guard(linkMutex);
        // Checked again because this call was queued and Close may have run in between.
        if (openLink != this || !socket_)
            return;
        to = remoteAddress;
        port = static_cast<quint16>(remotePort);
    }
    socket_->writeDatagram(datagram, to, port);
    socket_->flush();
}

QByteArray RouteToRadarDatagram(const std::string& sentence, int port)
{
    QByteArray datagram;
    if (port != kPlainPort)
        datagram.fill('\0', 8);
    datagram.append(sentence.data(), static_cast<qsizetype>(sentence.size()));
    return datagram;
}

void SendRouteToRadar(const std::string& sentence)
{
    bool mainThread = false;
    {
        // Held until the call is queued: the destructor's Close needs the same mutex, so the link
        // cannot vanish between the check and invokeMethod.
        std::lock_guard guard(linkMutex);
        RouteToRadarLink* link = openLink;
        if (!link)
            return;
        const QByteArray datagram = RouteToRadarDatagram(sentence, remotePort);
        mainThread = QThread::currentThread() == link->thread();
        // The socket belongs to the main thread; the send runs there (dropped if the link is gone by then).
        QMetaObject::invokeMethod(link, [link, datagram] { link->Send(datagram); }, Qt::QueuedConnection);
    }
    // The pause comes after the lock is released, so it does not hold up Send or Close on the main
    // thread.
    if (!mainThread)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
