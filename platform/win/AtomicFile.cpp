// Whole-file reading and writing aside with a rename.
#include "platform/win/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileReadStatus ReadFileBytes(const QString& path, std::string& bytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? FileReadStatus::Failed : FileReadStatus::Missing;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileReadStatus::Failed;
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return FileReadStatus::Ok;
}

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error)
{
    // Left uncommitted, the file removes what it wrote aside when it goes.
    QSaveFile file(path);
    const auto size = static_cast<qint64>(bytes.size());
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), size) == size && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
