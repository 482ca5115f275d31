// Program instances keyed by their application title.
#include "platform/win/AppInstance.h"

#include "platform/win/PrivateFolder.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// A lock is stale only when its process is gone, never by age: the program runs for months.
std::unique_ptr<QLockFile> MakeLock(const QString& folder, const QString& title)
{
    auto lock = std::make_unique<QLockFile>(AppInstance::LockPath(folder, title));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

AppInstance::AppInstance() = default;

AppInstance::~AppInstance()
{
    Release();
}

QString AppInstance::LockPath(const QString& folder, const QString& title)
{
    return QDir(folder).filePath(SafeNamePart(title) + QStringLiteral(".lck"));
}

QString AppInstance::ServerName(const QString& folder, const QString& title)
{
    return RuntimeServerPath(SafeNamePart(title), folder);
}

// Asks first whether the title is in use, by lock and by socket, then takes the lock and last
// opens the server. Holding the lock is what counts as success.
bool AppInstance::Claim(const QString& folder, const QString& title)
{
    // Gives up this object's own claim first; otherwise claiming the same title again would find
    // itself running.
    Release();
    failure_.clear();
    const QString running = QStringLiteral("%1 is already running in %2").arg(title, folder);
    if (IsRunning(folder, title)) {
        failure_ = running;
        return false;
    }
    auto lock = MakeLock(folder, title);
    // Another process can take the lock between the probe and this line, so the result is checked
    // again.
    if (!lock->tryLock(0)) {
        failure_ = lock->error() == QLockFile::LockFailedError
                       ? running
                       : QStringLiteral("cannot make the lock file %1").arg(LockPath(folder, title));
        return false;
    }
    lock_ = std::move(lock);
    const QString name = ServerName(folder, title);
    if (name.isEmpty())
        return true;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        // The lock says no live holder, so a socket of that name is left over from a crash.
        QLocalServer::removeServer(name);
        // The lock is already held, so Claim succeeds whatever this second try gives.
        server_->listen(name);
    }
    return true;
}

void AppInstance::Release()
{
    // The socket closes before the lock is freed, so a process that then gets the lock does not
    // find the old server still answering.
    if (server_)
        server_->close();
    server_.reset();
    if (lock_)
        lock_->unlock();
    lock_.reset();
}

bool AppInstance::IsRunning(const QString& folder, const QString& title)
{
    auto probe = MakeLock(folder, title);
    if (!probe->tryLock(0)) {
        // Any other error, such as a folder that cannot be written, says nothing about a holder,
        // so the socket is asked instead.
        if (probe->error() == QLockFile::LockFailedError)
            return true;
    } else {
        // The probe must not keep the title it only asked about.
        probe->unlock();
    }
    const QString name = ServerName(folder, title);
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    // Blocks the caller for at most 100 ms.
    const bool answered = socket.waitForConnected(100);
    socket.abort();
    return answered;
}
