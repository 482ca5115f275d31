// Window messages between programs: each receiving window listens on a local socket whose name comes from
// its window class (and title, where the sender looks for both) and the program folder.
//
// A message travels as one frame, all numbers little-endian:
//   "CWM1", message (u32), wParam (u64), dwData (u64), byte count (u32), the bytes.
// Only WM_COPYDATA carries bytes. The receiver answers every accepted frame with its result (i32) after
// handling it, so a sender can wait as SendMessage does or go on as PostMessage does. A frame with another
// magic, a byte count above kMaxCopyDataBytes or bytes on another message ends the connection; messages
// the receiver does not take are answered 0 and not handled.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <set>

class QLocalServer;
class QLocalSocket;

constexpr std::uint32_t WM_COPYDATA = 74;
constexpr std::uint32_t WM_USER = 0x400;
constexpr std::uint32_t kMaxCopyDataBytes = 4u << 20;

// One received message. For WM_COPYDATA, dwData and data are the record's identifier and bytes.
struct WindowMessage {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::uint64_t dwData = 0;
    QByteArray data;
};

// The local socket of a window in a program folder: a path in the user's private runtime folder, empty
// when there is none (the window then receives nothing).
QString WindowServerName(const QString& folder, const QString& windowClass, const QString& title = {});

// Encodes one frame; false when the message cannot travel (bytes on a message other than WM_COPYDATA, or
// too many bytes).
bool EncodeWindowMessage(const WindowMessage& message, QByteArray& frame);

// Decoding of frames arriving in pieces. Feed the bytes as they come; each complete frame is taken out.
class WindowMessageDecoder {
public:
    enum class Result { NeedMore, Message, Malformed };
    void Feed(const QByteArray& bytes) { buffer_ += bytes; }
    // Message: `out` holds the next frame's message. Malformed: the stream cannot be trusted any more.
    Result Next(WindowMessage& out);

private:
    QByteArray buffer_;
};

// The receiving end of a window. Handles run on the thread that owns the server (the GUI thread).
class WindowMessageServer : public QObject {
public:
    using Handler = std::function<std::int32_t(const WindowMessage&)>;
    // `accepted`: the message numbers handed to the handler.
    WindowMessageServer(std::set<std::uint32_t> accepted, Handler handler, QObject* parent = nullptr);
    ~WindowMessageServer() override;

    // Listens on `name`; a socket of that name that nobody answers is left over from a crash and replaced.
    bool Listen(const QString& name);
    void Close();
    bool IsListening() const;

    static constexpr int kMaxConnections = 16;
    static constexpr int kIdleMs = 10000;

private:
    void Accept();
    void Read(QLocalSocket* socket);

    std::set<std::uint32_t> accepted_;
    Handler handler_;
    QLocalServer* server_ = nullptr;
    int connections_ = 0;
};

// Sends a message to the window listening on `name`. With `wait`, waits up to `timeoutMs` for the answer and
// puts it into *result; false when the window is not there, or the answer does not come in time.
bool SendWindowMessage(const QString& name, const WindowMessage& message, bool wait = true,
                       std::int32_t* result = nullptr, int timeoutMs = 5000);
