// Received files written aside and renamed, following no link (openat with O_NOFOLLOW and O_EXCL).
#include "platform/ftp/StagedUpload.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Receives a file into a hidden staging entry in the target folder and moves it onto the final
// name once it is complete. Open pins the folder as a descriptor and the later steps work relative
// to it, so Write and Commit need a successful Open first. Commit and Cancel leave both
// descriptors closed at -1, so the destructor's Cancel after either of them does nothing.
void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

StagedUpload::~StagedUpload()
{
    Cancel();
}

// A missing entry or a regular file leaves the name free; a stat failure other than ENOENT counts
// as taken.
bool StagedUpload::NameTakenByOther() const
{
    struct stat st {};
    if (::fstatat(folder_, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno != ENOENT;
    return !S_ISREG(st.st_mode);
}

StagedUpload::Opened StagedUpload::Open(const QString& path)
{
    Cancel();
    const QFileInfo info(path);
    name_ = QFile::encodeName(info.fileName());
    if (name_.isEmpty() || name_ == "." || name_ == "..")
        return Opened::NameRefused;
    folder_ =
        ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder_ < 0 || NameTakenByOther()) {
        // errno has to be read before CloseFd, whose close may change it.
        const bool link = folder_ < 0 ? errno == ELOOP || errno == ENOTDIR : true;
        CloseFd(folder_);
        return link ? Opened::NameRefused : Opened::Failed;
    }
    // EEXIST moves on to the next number: for a.zip in process 42, .a.zip.upload42-0 is followed
    // by .a.zip.upload42-1. Other errors end the tries at once.
    for (int n = 0; n < 100 && file_ < 0; ++n) {
        staging_ = "." + name_ + ".upload" + QByteArray::number(::getpid()) + "-" + QByteArray::number(n);
        file_ = ::openat(folder_, staging_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         0600);
        if (file_ < 0 && errno != EEXIST)
            break;
    }
    if (file_ < 0) {
        CloseFd(folder_);
        return Opened::Failed;
    }
    return Opened::Ok;
}

bool StagedUpload::Write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (file_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(file_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write may take fewer bytes than asked, so the loop goes on from here.
        done += n;
    }
    return file_ >= 0;
}

bool StagedUpload::Commit()
{
    if (file_ < 0)
        return false;
    const bool synced = ::fsync(file_) == 0;
    CloseFd(file_);
    // renameat replaces the entry itself and follows nothing; a link that came meanwhile is refused.
    if (!synced || NameTakenByOther() ||
        ::renameat(folder_, staging_.constData(), folder_, name_.constData()) != 0) {
        ::unlinkat(folder_, staging_.constData(), 0);
        CloseFd(folder_);
        return false;
    }
    ::fsync(folder_);
    CloseFd(folder_);
    return true;
}

void StagedUpload::Cancel()
{
    if (file_ >= 0) {
        CloseFd(file_);
        ::unlinkat(folder_, staging_.constData(), 0);
    }
    CloseFd(folder_);
}
