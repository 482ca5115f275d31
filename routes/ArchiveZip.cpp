// One-file zip archives through libzip.
#include "routes/ArchiveZip.h"

#include <QFile>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

bool ZipOneFile(const QString& zipPath, const QString& filePath, const QString& itemName)
{
    QFile source(filePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    QFile::remove(zipPath);
    int error = 0;
    ZipHandle archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!archive)
        return false;
    // The source keeps a pointer to the bytes until the archive is closed below.
    zip_source_t* data =
        zip_source_buffer(archive.get(), bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (data == nullptr)
        return false;
    if (zip_file_add(archive.get(), itemName.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(data);
        return false;
    }
    if (zip_close(archive.get()) != 0)
        return false;
    archive.release(); // closed
    return true;
}

bool UnzipOneFile(const QString& zipPath, const QString& itemName, const QString& targetPath,
                  std::int64_t maxBytes)
{
    int error = 0;
    ZipHandle archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), itemName.toUtf8().constData(), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > static_cast<zip_uint64_t>(maxBytes))
        return false;
    std::unique_ptr<zip_file_t, ZipFileCloser> item(
        zip_fopen(archive.get(), itemName.toUtf8().constData(), 0));
    if (!item)
        return false;
    QSaveFile target(targetPath);
    // Unpacked user data stay the owner's, as the archive copy they come from.
    if (!target.open(QIODevice::WriteOnly) || !target.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    char buffer[65536];
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(item.get(), buffer, sizeof buffer);
        if (n < 0)
            return false; // a damaged item fails its check here
        if (n == 0)
            break;
        total += static_cast<zip_uint64_t>(n);
        // The size in the directory may lie: the bytes themselves are counted too.
        if (total > static_cast<zip_uint64_t>(maxBytes) || target.write(buffer, n) != n)
            return false;
    }
    if (total != stat.size)
        return false;
    return target.commit();
}
