// Fuzz target: the direct S-57 cell reader on arbitrary bytes as a base cell file. It either reads the cell
// or declines (the caller then falls back); it never crashes, hangs or reads out of bounds.
#include "engine/import/S57DirectReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    static const QString path = QDir(dir.path()).filePath(QStringLiteral("FZ500001.000"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    ce::S57Cell cell;
    std::string reason;
    ce::S57DirectReader::Read(path, &cell, &reason);
    return 0;
}
