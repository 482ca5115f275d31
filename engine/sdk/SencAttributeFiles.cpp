/*
 * Copies the text and picture files of a source folder tree into one flat folder inside a
 * database, and serves them back by name as in-memory datasets. Both directions apply the same
 * name check and the same size limit, so what the copy accepts the reader accepts too. The reader
 * loads the whole file at once, and the dataset needs no open file afterwards.
 */
#include "engine/sdk/SencAttributeFiles.h"

#include "engine/sdk/SdkRefPtr.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace chartsdk {

namespace {

bool IsAttributeFileSuffix(const QString& suffix)
{
    const QString s = suffix.toUpper();
    return s == QLatin1String("TXT") || s == QLatin1String("TIF") || s == QLatin1String("TIFF");
}

// The pointer from GetContent points into bytes_, so it is good only while the caller holds a
// reference to the dataset.
class FileDataset : public sdk::ComponentImpl<sdk::gdb::IDataset> {
public:
    explicit FileDataset(QByteArray bytes) : bytes_(std::move(bytes)) {}
    SDKResult GetProperty(std::int32_t, SDKAny*) override { return sdkr::kNotSupported; }
    SDKResult GetContent(const std::uint8_t** bytes, std::uint32_t* size) override
    {
        if (!bytes || !size)
            return sdkr::kNullPointer;
        *bytes = reinterpret_cast<const std::uint8_t*>(bytes_.constData());
        *size = static_cast<std::uint32_t>(bytes_.size());
        return sdkr::kOk;
    }

private:
    QByteArray bytes_;
};

} // namespace

bool IsAttributeFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char('.')))
        return false;
    // The ASCII test is needed because isLetterOrNumber also accepts letters of other scripts.
    // Slashes, backslashes and colons fail, so a name cannot lead out of the folder.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-') &&
            c != QLatin1Char('.'))
            return false;
    return true;
}

bool CopyAttributeFiles(const QString& sourceFolder, const QString& database)
{
    const QDir target(QDir(database).filePath(QString::fromLatin1(kAttributeFilesFolder)));
    bool ok = true;
    QDirIterator it(sourceFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (!IsAttributeFileSuffix(file.suffix()) || !IsAttributeFileName(file.fileName()) ||
            file.size() > kMaxAttributeFileBytes)
            continue;
        QFile in(file.filePath());
        if (!target.mkpath(QStringLiteral(".")) || !in.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        // Sub-folders are flattened here: of two files with the same name, the one visited later
        // stays. QSaveFile replaces the target only at commit.
        QSaveFile out(target.filePath(file.fileName()));
        if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != file.size() || !out.commit())
            ok = false;
    }
    return ok;
}

sdk::gdb::IDataset* NewAttributeFileDataset(const QString& database, const std::string& name)
{
    const QString fileName = QString::fromStdString(name);
    if (!IsAttributeFileName(fileName))
        return nullptr;
    QFile file(QDir(database).filePath(QString::fromLatin1(kAttributeFilesFolder) + QLatin1Char('/') + fileName));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxAttributeFileBytes)
        return nullptr;
    auto* dataset = new FileDataset(file.readAll());
    // This is the one reference that the caller receives and must release.
    dataset->AddRef();
    return dataset;
}

} // namespace chartsdk
