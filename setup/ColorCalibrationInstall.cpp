// Installing a colour calibration archive into the "Color" folder.
#include "setup/SetupManager.h"

#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>
#include <vector>

namespace {

// Calibration files are small; anything larger is not one.
constexpr zip_uint64_t kLargestEntry = 64u * 1024u * 1024u;

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// A plain file name: an archive entry never reaches outside the folder it is unpacked into.
bool PlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QLatin1Char(':'));
}

struct Entry {
    zip_uint64_t index;
    QString name;
};

} // namespace

bool TSetupManager::InstallColorCalibration(const QString& archivePath)
{
    const QString folder = PathUnder(workingFolder_, "Color");
    if (!QFileInfo(archivePath).isFile() || !QFileInfo(folder).isDir())
        return false;
    const QString target = PathUnder(folder, "newcolor.zip");
    if (QFileInfo(archivePath).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        // A read-only copy left from before is replaced all the same.
        if (QFileInfo::exists(target)) {
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(target);
        }
        if (!QFile::copy(archivePath, target))
            return false;
    }

    int error = 0;
    const std::unique_ptr<zip_t, ZipCloser> zip(
        zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip)
        return false;
    // Every entry is checked before the first file of the folder is replaced.
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME))
            return false;
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder entry holds nothing to unpack
        if (!PlainName(name) || !(st.valid & ZIP_STAT_SIZE) || st.size > kLargestEntry)
            return false;
        entries.push_back({static_cast<zip_uint64_t>(i), name});
    }
    if (entries.empty())
        return false;
    for (const Entry& e : entries) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(zip.get(), e.index, 0, &st);
        zip_file_t* file = zip_fopen_index(zip.get(), e.index, 0);
        if (!file)
            return false;
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        const zip_int64_t read = zip_fread(file, bytes.data(), st.size);
        // Closing checks the entry's CRC now that all of it was read.
        const bool intact = zip_fclose(file) == 0 && read == static_cast<zip_int64_t>(st.size);
        if (!intact)
            return false;
        QSaveFile out(PathUnder(folder, e.name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return false;
    }
    return true;
}
