// The IP test socket's connect. The socket classes fold many system errors into one kind, but the test
// shows the system's own error number and name, so the connect itself is done on the descriptor.
#pragma once

#include <QHostAddress>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>

// The error numbering the input test shows: the system's error number in the sockets' classic numbering
// (10000 and up), 11001 for a host name that does not resolve.
constexpr int kHostNotFound = 11001;
int TestSocketErrorCode(int systemError);
// "Error <code>", followed by " - <name>" for the errors the test knows by name.
QString TestSocketErrorText(int code);

class TestSocketConnect {
public:
    // Called once from the event loop: the connected descriptor (the receiver owns it) or -1 and the code.
    using Done = std::function<void(int descriptor, int errorCode)>;

    TestSocketConnect() = default;
    TestSocketConnect(const TestSocketConnect&) = delete;
    TestSocketConnect& operator=(const TestSocketConnect&) = delete;
    ~TestSocketConnect(); // a pending connect is abandoned

    // Starts a TCP connect to host:port, from `local` when it is not the any-address. False, with the
    // code, when it fails at once (a host that does not resolve, an address that cannot be bound).
    bool Start(const QString& host, quint16 port, const QHostAddress& local, Done done, int* errorCode);

private:
    void Finish();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    Done done_;
};
