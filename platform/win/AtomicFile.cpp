// Whole-file reading and writing aside with a rename.
#include "platform/win/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include <unistd.h>

namespace {

std::mutex& ReporterMutex()
{
    static std::mutex m;
    return m;
}

FileWriteFailureReporter& Reporter()
{
    static FileWriteFailureReporter reporter;
    return reporter;
}

QString SystemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool Failed(const QString& path, const QString& reason, QString* error)
{
    // A caller that asks for the reason tells it itself.
    if (error) {
        *error = reason;
        return false;
    }
    FileWriteFailureReporter reporter;
    {
        std::lock_guard lock(ReporterMutex());
        reporter = Reporter();
    }
    if (reporter)
        reporter(path, reason);
    return false;
}

} // namespace

FileReadStatus ReadFileBytes(const QString& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? FileReadStatus::Failed : FileReadStatus::Missing;
    const bool bounded = maxBytes < static_cast<std::size_t>(INT64_MAX) &&
                         file.size() >= static_cast<qint64>(maxBytes);
    const QByteArray data = bounded ? file.read(static_cast<qint64>(maxBytes)) : file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileReadStatus::Failed;
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return FileReadStatus::Ok;
}

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error)
{
    // Left uncommitted, the file removes what it wrote aside when it goes. Every step is checked before the
    // rename: a write the disk did not take (full, over a size limit) must not replace the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(path, file.errorString(), error);
    // Written straight to the descriptor, so that the reason is the one the system gave.
    const int fd = file.handle();
    if (fd < 0)
        return Failed(path, SystemReason(EBADF), error);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Failed(path, SystemReason(n < 0 ? errno : ENOSPC), error);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return Failed(path, SystemReason(errno), error);
    if (!file.commit())
        return Failed(path, file.errorString(), error);
    return true;
}

void SetFileWriteFailureReporter(FileWriteFailureReporter reporter)
{
    std::lock_guard lock(ReporterMutex());
    Reporter() = std::move(reporter);
}

void ReportFileWriteFailure(const QString& path, const QString& reason)
{
    Failed(path, reason, nullptr);
}
