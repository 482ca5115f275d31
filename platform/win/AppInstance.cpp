// Program instances keyed by their application title.
#include "platform/win/AppInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// Letters and digits of the title; anything else becomes '_', so a title cannot leave the folder.
QString SafeTitle(const QString& title)
{
    QString out;
    for (QChar c : title)
        out += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('_');
    return out;
}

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
    return QDir(folder).filePath(SafeTitle(title) + QStringLiteral(".lck"));
}

QString AppInstance::ServerName(const QString& folder, const QString& title)
{
    const QByteArray key =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return SafeTitle(title) + QLatin1Char('-') + QString::fromLatin1(key.left(12));
}

bool AppInstance::Claim(const QString& folder, const QString& title)
{
    Release();
    if (IsRunning(folder, title))
        return false;
    auto lock = MakeLock(folder, title);
    if (!lock->tryLock(0))
        return false;
    lock_ = std::move(lock);
    const QString name = ServerName(folder, title);
    server_ = std::make_unique<QLocalServer>();
    if (!server_->listen(name)) {
        // The lock says no live holder, so a socket of that name is left over from a crash.
        QLocalServer::removeServer(name);
        server_->listen(name);
    }
    return true;
}

void AppInstance::Release()
{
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
        if (probe->error() == QLockFile::LockFailedError)
            return true;
    } else {
        probe->unlock();
    }
    QLocalSocket socket;
    socket.connectToServer(ServerName(folder, title));
    const bool answered = socket.waitForConnected(100);
    socket.abort();
    return answered;
}
