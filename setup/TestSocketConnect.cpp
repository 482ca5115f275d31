// The IP test socket's connect on the descriptor, with the system's error numbers.
#include "setup/TestSocketConnect.h"

#include <QHostInfo>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// An error without an entry comes back unchanged, and TestSocketErrorText then prints the bare
// number. EACCES and EPERM share one code.
int TestSocketErrorCode(int systemError)
{
    // The classic numbering is 10000 plus the error's number on the systems the sockets came from.
    const std::pair<int, int> codes[] = {
        {EACCES, 10013},        {EPERM, 10013},     {EFAULT, 10014},       {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},  {ENETUNREACH, 10051},  {ECONNABORTED, 10053},
        {ECONNRESET, 10054},    {ETIMEDOUT, 10060}, {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},
        {EHOSTUNREACH, 10065},
    };
    for (const auto& [error, code] : codes)
        if (error == systemError)
            return code;
    return systemError;
}

QString TestSocketErrorText(int code)
{
    // kHostNotFound has no entry, so a failed lookup reads just "Error 11001".
    const std::pair<int, const char*> names[] = {
        {10013, " - Permission denied"},
        {10014, " - Bad address"},
        {10048, " - Address already in use"},
        {10049, " - Cannot assign requested address"},
        {10050, " - Network is down"},
        {10051, " - Network is unreachable"},
        {10053, " - Software caused connection abort"},
        {10060, " - Connection timed out"},
        {10061, " - Connection refused"},
        {10064, " - Host is down"},
        {10065, " - No route to host"},
    };
    QString text = QStringLiteral("Error %1").arg(code);
    for (const auto& [known, name] : names)
        if (known == code)
            text += QString::fromLatin1(name);
    return text;
}

// The notifier goes before the descriptor is closed, so the event loop is not left watching a
// closed one. After Finish fd_ is -1 and there is nothing to close.
TestSocketConnect::~TestSocketConnect()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

// A false return sets *errorCode and never calls done; a true return leaves *errorCode alone and
// reports through done later. Call it with no connect pending, since fd_ and notifier_ are
// overwritten.
bool TestSocketConnect::Start(const QString& host, quint16 port, const QHostAddress& local, Done done,
                              int* errorCode)
{
    QHostAddress remote(host);
    if (remote.isNull()) {
        // A name is looked up first, as the socket did; only IPv4 is offered.
        for (const QHostAddress& a : QHostInfo::fromName(host).addresses())
            if (remote.isNull() && a.protocol() == QAbstractSocket::IPv4Protocol)
                remote = a;
    }
    // An IPv6 literal ends here too, with the same code as an unknown name.
    if (remote.isNull() || remote.protocol() != QAbstractSocket::IPv4Protocol) {
        *errorCode = kHostNotFound;
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Takes the error by value, because close may change errno before it is used.
    auto fail = [&](int error) {
        *errorCode = TestSocketErrorCode(error);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return false;
    };
    if (fd_ < 0)
        return fail(errno);
    if (!local.isNull() && local != QHostAddress(QHostAddress::AnyIPv4)) {
        // The port stays 0, so the system picks the local one.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(local.toIPv4Address());
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0)
            return fail(errno);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(remote.toIPv4Address());
    // EINPROGRESS is the usual answer of a non-blocking connect and means the outcome is still to
    // come.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)
        return fail(errno);
    // Even a connect that completed at once reports from the event loop, as every other outcome does.
    done_ = std::move(done);
    // The socket turns writable on success and on failure alike, so one notifier covers both and
    // Finish asks which it was.
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Finish(); });
    return true;
}

void TestSocketConnect::Finish()
{
    // The notifier is inside its own signal and the receiver may delete this object.
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = errno;
    int fd = fd_;
    if (error != 0) {
        ::close(fd_);
        fd = -1;
    }
    // The receiver owns the descriptor from here on, so fd_ is cleared first to keep the
    // destructor from closing it. done_ moves to a local because no member may be touched once the
    // call has run.
    fd_ = -1;
    const Done done = std::move(done_);
    done(fd, error != 0 ? TestSocketErrorCode(error) : 0);
}
