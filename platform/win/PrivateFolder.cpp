// Private folders: owner-only creation, checks without following links and link-safe removal.
#include "platform/win/PrivateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Checks, makes and removes folders that belong to one user, and guards them with holds. Paths are
// turned into native form by Native, then tested with lstat or opened with O_NOFOLLOW, so that a
// link in the last place is not taken for a folder. UserRuntimeFolder builds on IsPrivateFolder
// and EnsurePrivateFolder, and RuntimeServerPath on it in turn. RemoveTreeNoFollow hands its open
// folder to RemoveEntries, which recurses by descriptor. FolderHold keeps a descriptor open for as
// long as its flock is to last.
std::string Native(const QString& path)
{
    std::string p = QFile::encodeName(path).toStdString();
    // With a trailing slash the system would resolve a link in the last place despite lstat or
    // O_NOFOLLOW. "/a/b//" becomes "/a/b", while "/" stays.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// Removes everything inside the open folder `fd`; links are removed, never followed.
bool RemoveEntries(int fd)
{
    // closedir also closes the descriptor it reads from, so the listing uses a duplicate and `fd`
    // stays open for the removals.
    const int copy = dup(fd);
    DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            close(copy);
        return false;
    }
    // The names are gathered first, so that removals do not disturb a listing in progress.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    bool ok = true;
    for (const std::string& name : names) {
        if (unlinkat(fd, name.c_str(), 0) == 0 || errno == ENOENT)
            continue;
        // These two errors are what unlinking a folder gives; any other error is a real failure,
        // yet the remaining entries are still tried.
        if (errno != EISDIR && errno != EPERM) {
            ok = false;
            continue;
        }
        const int sub = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
            ok = false;
            continue;
        }
        // An own folder left without write access is opened up first.
        fchmod(sub, S_IRWXU);
        // The call stands before `&& ok`: the other way round, one earlier failure would skip
        // emptying this folder.
        ok = RemoveEntries(sub) && ok;
        close(sub);
        if (unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
            ok = false;
    }
    return ok;
}

} // namespace

// The mode test covers group and others only: 0700 passes, 0750 fails.
bool IsPrivateFolder(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && lstat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool EnsurePrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const std::string p = Native(path);
    // An existing name is no error here; what it is gets checked on the opened descriptor below.
    if (mkdir(p.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    const int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && st.st_uid == geteuid();
    // The mask takes in the set-id and sticky bits, so 0755 and 01700 are both set to 0700.
    if (ok && (st.st_mode & 07777) != S_IRWXU)
        ok = fchmod(fd, S_IRWXU) == 0;
    close(fd);
    return ok && IsPrivateFolder(path);
}

QString UserRuntimeFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.startsWith(QLatin1Char('/')) && IsPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("corvi3-%1").arg(geteuid()));
    return EnsurePrivateFolder(own) ? own : QString();
}

// One '_' stands for each replaced UTF-16 unit: "a.b/c" gives "a_b_c".
QString SafeNamePart(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('_');
    return out;
}

QString RuntimeServerPath(const QString& name, const QString& folder)
{
    // In the user's own folder: in the shared temporary folder any local user could take the name first.
    const QString runtime = UserRuntimeFolder();
    if (runtime.isEmpty())
        return {};
    // Twelve hex digits keep the path short, as local socket paths have a small length limit.
    const QByteArray key =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(runtime).filePath(name + QLatin1Char('-') + QString::fromLatin1(key.left(12)));
}

QString MakePrivateFolder(const QString& parent, const QString& prefix)
{
    if (parent.isEmpty())
        return {};
    // mkdtemp overwrites the six X in place, so it needs this writable buffer.
    std::string pattern = Native(QDir(parent).filePath(prefix)) + "XXXXXX";
    // mkdtemp creates the folder itself, owner-only, and fails rather than take an existing name.
    if (!mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern.c_str());
}

bool RemoveTreeNoFollow(const QString& path)
{
    if (path.isEmpty())
        return false;
    const std::string p = Native(path);
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlink(p.c_str()) == 0 || errno == ENOENT;
    const int fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        // Swapped for a link since the check: remove the link itself.
        return unlink(p.c_str()) == 0;
    if (st.st_uid == geteuid())
        fchmod(fd, S_IRWXU);
    const bool emptied = RemoveEntries(fd);
    close(fd);
    return rmdir(p.c_str()) == 0 && emptied;
}

FolderHold::~FolderHold()
{
    Release();
}

// An earlier hold is dropped first, so after a failed Take nothing is held.
bool FolderHold::Take(const QString& folder)
{
    Release();
    const int fd = open(Native(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

// Closing the descriptor drops the flock; -1 makes a repeated Release harmless.
void FolderHold::Release()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

// Tries the lock without waiting. An flock belongs to the opened file, not the process, so a hold
// taken in this process conflicts too.
bool FolderHold::IsHeld(const QString& folder)
{
    const int fd = open(Native(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}
