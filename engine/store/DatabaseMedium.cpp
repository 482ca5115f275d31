// Chart database media of this system: their description, digest list and copy.
#include "engine/store/DatabaseMedium.h"

#include "engine/ICDAdmin.h"
#include "platform/win/AtomicFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace ce {

namespace {

// Reads, writes, verifies and copies a chart database medium: a folder holding a description file,
// a digest list and the database in a subfolder named by the description. Writing hashes the files
// in that subfolder and stores the list before the description. Checking goes the other way: the
// description leads to the subfolder, whose files are hashed again and compared with the list.
// Copying takes the located folder, fills a temporary sibling of the destination and renames it at
// the end.
constexpr const char* kDatabaseFile = "chart.sqlite";

QString Slash(QString folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

// The files of a folder, by their paths relative to it.
std::vector<QString> FilesBelow(const QString& folder)
{
    // Hidden files are included, so they count in both the digest list and the check. Sorting
    // makes the order independent of how the file system enumerates entries.
    std::vector<QString> files;
    QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(base.relativeFilePath(it.next()));
    std::sort(files.begin(), files.end());
    return files;
}

// Gives 64 lowercase hex characters, even for an empty file, so an empty result can only mean that
// opening or reading failed.
QByteArray Digest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result().toHex();
}

bool SafeRelativePath(const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.contains('\\'))
        return false;
    // The split keeps empty parts, so "a//b" and "a/" are refused as well as "../a".
    for (const QString& part : path.split('/'))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

bool IsSafeDatabaseName(const std::string& name)
{
    // The name becomes a single folder level below the medium path, hence no separators among the
    // accepted characters. "a.b" passes, while ".a" and "a..b" do not.
    if (name.empty() || name.size() > 64 || name.front() == '.')
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == ' ' || c == '-' || c == '_' || c == '(' || c == ')' || c == '.';
        if (!ok)
            return false;
    }
    return name.find("..") == std::string::npos;
}

std::optional<MediumDatabase> ReadMediumDescription(const QString& file)
{
    QFile info(file);
    if (info.size() > 4096 || !info.open(QIODevice::ReadOnly))
        return std::nullopt;
    MediumDatabase medium;
    bool editionRead = false;
    // Keys ignore case and surrounding blanks, so "Edition = 12" is read as edition 12. Unknown
    // keys are skipped, and a repeated key overrides the earlier value if its own is acceptable.
    for (const QByteArray& raw : info.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        const int equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed().toLower(), value = line.mid(equals + 1).trimmed();
        if (key == "name") {
            medium.name = value.toStdString();
        } else if (key == "edition") {
            bool ok = false;
            const int edition = value.toInt(&ok);
            if (ok && edition >= 0) {
                medium.edition = edition;
                editionRead = true;
            }
        }
    }
    // Edition 0 is valid, so a separate flag tells it from a missing or unreadable edition.
    if (!editionRead || !IsSafeDatabaseName(medium.name))
        return std::nullopt;
    return medium;
}

std::optional<MediumDatabase> ReadMedium(const QString& path)
{
    std::optional<MediumDatabase> medium =
        ReadMediumDescription(Slash(path) + QLatin1String(kMediumInfoFile));
    if (!medium)
        return std::nullopt;
    medium->folder = Slash(path) + QString::fromStdString(medium->name) + '/';
    return medium;
}

bool WriteMediumDescription(const QString& path, const std::string& name, std::int32_t edition)
{
    if (!IsSafeDatabaseName(name))
        return false;
    const QString folder = Slash(path) + QString::fromStdString(name) + '/';
    QByteArray digests;
    // One file that cannot be hashed ends the call before either medium file is written.
    for (const QString& file : FilesBelow(folder)) {
        const QByteArray digest = Digest(folder + file);
        if (digest.isEmpty())
            return false;
        digests += digest + ' ' + file.toUtf8() + '\n';
    }
    const QByteArray info =
        "Name=" + QByteArray::fromStdString(name) + "\nEdition=" + QByteArray::number(edition) + '\n';
    const auto bytes = [](const QByteArray& b) {
        return std::string_view(b.constData(), static_cast<std::size_t>(b.size()));
    };
    // The description is written only once the list has been stored.
    return WriteFileAtomically(Slash(path) + QLatin1String(kMediumSignatureFile), bytes(digests)) &&
           WriteFileAtomically(Slash(path) + QLatin1String(kMediumInfoFile), bytes(info));
}

// S_OK only says that the comparison ran; the verdict is in *valid. S_FALSE means that no digest
// list could be opened.
HRESULT CheckMediumSignature(const QString& path, std::int32_t* valid)
{
    if (!valid)
        return E_POINTER;
    *valid = 0;
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return E_INVALIDARG;
    const std::optional<MediumDatabase> medium = ReadMedium(path);
    if (!medium)
        return CDADMIN_E_SIGNATUREPATH;
    QFile list(Slash(path) + QLatin1String(kMediumSignatureFile));
    if (!list.open(QIODevice::ReadOnly))
        return S_FALSE;
    std::map<QString, QByteArray> listed;
    for (const QByteArray& raw : list.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const int blank = line.indexOf(' ');
        const QString file = QString::fromUtf8(line.mid(blank + 1));
        // The digest ends at the first blank, so file names may contain blanks themselves. A line
        // without any blank gives -1 and is refused here too.
        if (blank != 64 || !SafeRelativePath(file))
            return S_OK; // a damaged list proves nothing
        listed[file] = line.left(blank).toLower();
    }
    const std::vector<QString> present = FilesBelow(medium->folder);
    // With equal counts, finding each present file in the list also proves that no listed file is
    // missing.
    if (listed.empty() || present.size() != listed.size())
        return S_OK;
    for (const QString& file : present) {
        const auto found = listed.find(file);
        if (found == listed.end() || Digest(medium->folder + file) != found->second)
            return S_OK;
    }
    *valid = 1;
    return S_OK;
}

HRESULT CopyMediumDatabase(const MediumDatabase& medium, const QString& destination,
                           const std::function<void(std::int32_t percent)>& progress)
{
    if (!QFileInfo(medium.folder).isDir())
        return CDADMIN_E_INVALIDPATH;
    if (!QFileInfo(medium.folder + QLatin1String(kDatabaseFile)).isFile())
        return CDADMIN_E_DATABASEFILE;
    const std::vector<QString> files = FilesBelow(medium.folder);
    qint64 total = 0;
    for (const QString& file : files)
        total += QFileInfo(medium.folder + file).size();
    // Cleaning drops a trailing slash: "/db/" becomes "/db", which puts the temporary folder
    // beside the target as "/db.part", not inside it.
    const QString target = QDir::cleanPath(destination);
    const QString aside = target + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QStorageInfo volume(QFileInfo(target).absolutePath());
    // A negative figure means the free space is unknown; the copy is then attempted anyway.
    if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < total)
        return CDADMIN_E_DISKFULL;
    // QFile::copy does not overwrite, so leftovers of an interrupted copy would make this one
    // fail.
    QDir(aside).removeRecursively();
    const auto fail = [&] {
        QDir(aside).removeRecursively();
        return CDADMIN_E_FILESYSTEM;
    };
    qint64 done = 0;
    if (progress)
        progress(0);
    for (const QString& file : files) {
        const QString to = aside + '/' + file;
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(medium.folder + file, to))
            return fail();
        done += QFileInfo(to).size();
        // With 50 of 200 bytes copied this reports 25. If all files are empty, total is 0 and the
        // division is avoided.
        if (progress)
            progress(total > 0 ? static_cast<std::int32_t>(done * 100 / total) : 100);
    }
    // An existing target is never replaced: the finished copy is discarded and the call fails.
    if (QFileInfo::exists(target) || !QDir().rename(aside, target))
        return fail();
    if (progress)
        progress(100);
    return S_OK;
}

} // namespace ce
