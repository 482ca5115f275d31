// Window messages between programs over local sockets.
#include "platform/win/WindowMessages.h"

#include "platform/win/PrivateFolder.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr char kMagic[4] = {'C', 'W', 'M', '1'};
// Frame layout, integers little-endian: magic at 0, message at 4, wParam at 8, dwData at 16, data
// length at 24, data from 28. With 5 bytes of data a frame is 33 bytes long.
constexpr int kHeaderSize = 4 + 4 + 8 + 8 + 4;

// The width on the wire is that of T, so callers name the type explicitly and must match the
// header layout.
template <typename T> void Append(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <typename T> T Take(const char* at)
{
    return qFromLittleEndian<T>(at);
}

} // namespace

// Sender and listener reach each other only when they pass the same folder, class and title; an
// empty title leaves out its part and the dash before it.
QString WindowServerName(const QString& folder, const QString& windowClass, const QString& title)
{
    QString name = QStringLiteral("wnd-") + SafeNamePart(windowClass);
    if (!title.isEmpty())
        name += QLatin1Char('-') + SafeNamePart(title);
    return RuntimeServerPath(name, folder);
}

// Both checks come before the frame is cleared, so a refused message leaves the caller's buffer as
// it was. Only WM_COPYDATA may carry data.
bool EncodeWindowMessage(const WindowMessage& message, QByteArray& frame)
{
    if (message.message != WM_COPYDATA && !message.data.isEmpty())
        return false;
    if (static_cast<std::uint64_t>(message.data.size()) > kMaxCopyDataBytes)
        return false;
    frame.clear();
    frame.append(kMagic, 4);
    Append<std::uint32_t>(frame, message.message);
    Append<std::uint64_t>(frame, message.wParam);
    Append<std::uint64_t>(frame, message.dwData);
    Append<std::uint32_t>(frame, static_cast<std::uint32_t>(message.data.size()));
    frame += message.data;
    return true;
}

WindowMessageDecoder::Result WindowMessageDecoder::Next(WindowMessage& out)
{
    // Compares as many magic bytes as have arrived: "CW" passes and waits for more, "CX" is
    // malformed at once. An empty buffer compares zero bytes and passes.
    const int magicSeen = static_cast<int>(std::min<qsizetype>(buffer_.size(), 4));
    if (std::memcmp(buffer_.constData(), kMagic, magicSeen) != 0)
        return Result::Malformed;
    if (buffer_.size() < kHeaderSize)
        return Result::NeedMore;
    const char* p = buffer_.constData() + 4;
    const auto message = Take<std::uint32_t>(p);
    const auto count = Take<std::uint32_t>(p + 20);
    // Judged from the header alone, so an oversized length is refused before its data is waited
    // for.
    if (count > kMaxCopyDataBytes || (count > 0 && message != WM_COPYDATA))
        return Result::Malformed;
    if (buffer_.size() < kHeaderSize + static_cast<qsizetype>(count))
        return Result::NeedMore;
    // `out` is written only once the whole frame is there; NeedMore and Malformed leave it
    // untouched.
    out.message = message;
    out.wParam = Take<std::uint64_t>(p + 4);
    out.dwData = Take<std::uint64_t>(p + 12);
    out.data = buffer_.mid(kHeaderSize, count);
    // Leaves the start of the next frame at the front, so callers repeat Next until it gives
    // another result than Message.
    buffer_.remove(0, kHeaderSize + count);
    return Result::Message;
}

WindowMessageServer::WindowMessageServer(std::set<std::uint32_t> accepted, Handler handler, QObject* parent)
    : QObject(parent), accepted_(std::move(accepted)), handler_(std::move(handler))
{
}

WindowMessageServer::~WindowMessageServer()
{
    Close();
}

bool WindowMessageServer::Listen(const QString& name)
{
    // An own earlier listener must go first, or it would answer the probe below and the name would
    // seem taken.
    Close();
    // A live window keeps its name; a socket nobody answers is left over from a crash.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(100)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    // Has to be set before listen, which applies it when creating the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
    return server_->listen(name);
}

void WindowMessageServer::Close()
{
    if (!server_)
        return;
    QLocalServer* server = server_;
    // Cleared before the deletion, which also destroys the accepted sockets, children of the
    // server. Their disconnected handlers may still run and lower the count, hence the reset to 0
    // at the end.
    server_ = nullptr;
    server->close();
    delete server;
    connections_ = 0;
}

bool WindowMessageServer::IsListening() const
{
    return server_ && server_->isListening();
}

void WindowMessageServer::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (connections_ >= kMaxConnections) {
            // Not yet counted and without a disconnected handler, so refusing it leaves the count
            // alone.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++connections_;
        // A sender that goes quiet gives its place up.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(kIdleMs);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start();
        auto decoder = std::make_shared<WindowMessageDecoder>();
        // One read may hold part of a frame or several, so the decoder lives as long as the
        // connection and the loop answers each complete frame in order. Any arriving bytes restart
        // the idle time.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, decoder, idle] {
            idle->start();
            decoder->Feed(socket->readAll());
            QPointer<QLocalSocket> alive(socket);
            WindowMessage message;
            for (;;) {
                const auto result = decoder->Next(message);
                if (result == WindowMessageDecoder::Result::NeedMore)
                    return;
                if (result == WindowMessageDecoder::Result::Malformed) {
                    socket->abort();
                    return;
                }
                // A message outside the accepted set still gets a reply, 0, so a waiting sender is
                // not left to time out.
                std::int32_t answer = 0;
                if (accepted_.count(message.message) && handler_)
                    answer = handler_(message);
                // The handler may close the server, which deletes this socket; from here on only
                // the guarded pointer may be used.
                if (!alive || alive->state() != QLocalSocket::ConnectedState)
                    return;
                QByteArray reply;
                Append<std::int32_t>(reply, answer);
                alive->write(reply);
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (connections_ > 0)
                --connections_;
            // Deferred because abort can raise this signal from within the socket's own readyRead
            // handler.
            socket->deleteLater();
        });
    }
}

// The timeout applies to each wait separately, so the whole call can take longer. Without `wait`,
// true means the frame was written, not that it was handled; `result` is set only after a full
// reply.
bool SendWindowMessage(const QString& name, const WindowMessage& message, bool wait, std::int32_t* result,
                       int timeoutMs)
{
    QByteArray frame;
    if (!EncodeWindowMessage(message, frame))
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        socket.abort();
        return false;
    }
    if (!wait) {
        socket.disconnectFromServer();
        return true;
    }
    QByteArray reply;
    // The four reply bytes may come in pieces: after 3 bytes the next read asks for just 1.
    while (reply.size() < 4) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            socket.abort();
            return false;
        }
        reply += socket.read(4 - reply.size());
    }
    if (result)
        *result = Take<std::int32_t>(reply.constData());
    socket.disconnectFromServer();
    return true;
}
