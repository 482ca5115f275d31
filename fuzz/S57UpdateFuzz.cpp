// Fuzz target: S-57 update files on arbitrary bytes beside a fixed base cell, read by the direct reader and
// by GDAL's driver. Both either read the cell or decline; neither crashes, hangs or reads out of bounds.
// The input is the first update (.001); an input of odd length is the second (.002) after the base cell's
// own first update, when it has one.
//
// The base cell is the file named by CORVI_FUZZ_BASE_CELL (scripts/fuzz names one of the shared test cells
// or a demo cell the build writes).
#include "engine/import/S57DirectReader.h"
#include "engine/import/S57Reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QTemporaryDir* Scratch()
{
    static QTemporaryDir dir;
    return &dir;
}

QString& BasePath()
{
    static QString path;
    return path;
}

// The base cell's own first update; empty when it has none.
QByteArray& FirstUpdate()
{
    static QByteArray bytes;
    return bytes;
}

// The base cell's update file with that number.
QString UpdatePath(int number)
{
    QString path = BasePath();
    path.chop(3);
    return path + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

bool WriteFile(const QString& path, const char* data, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data, size) == size;
}

} // namespace

// GDAL's driver (3.6) loses a copy of the update file's name when an update does not apply
// (S57Reader::FindAndApplyUpdates). The library is built without frame pointers, so the leak's stack ends
// in it: leaks allocated inside the library are the library's and are not reported here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgdal.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString given = qEnvironmentVariable("CORVI_FUZZ_BASE_CELL");
    if (given.isEmpty() || !QFileInfo(given).isFile()) {
        std::fprintf(stderr, "S57UpdateFuzz: CORVI_FUZZ_BASE_CELL must name a base cell (.000)\n");
        std::exit(1);
    }
    // The cell is named after its base file; the update must lie beside it under the same name.
    const QString name = QFileInfo(given).completeBaseName().toUpper();
    BasePath() = QDir(Scratch()->path()).filePath(name + QStringLiteral(".000"));
    if (!QFile::copy(given, BasePath())) {
        std::fprintf(stderr, "S57UpdateFuzz: cannot copy the base cell\n");
        std::exit(1);
    }
    QString first = given;
    first.chop(1);
    QFile update(first + QLatin1Char('1'));
    if (update.open(QIODevice::ReadOnly))
        FirstUpdate() = update.readAll();
    ce::S57Reader::PrepareGdal();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const qint64 length = static_cast<qint64>(size);
    if ((size & 1) && !FirstUpdate().isEmpty()) {
        if (!WriteFile(UpdatePath(1), FirstUpdate().constData(), FirstUpdate().size()) ||
            !WriteFile(UpdatePath(2), bytes, length))
            return 0;
    } else {
        QFile::remove(UpdatePath(2));
        if (!WriteFile(UpdatePath(1), bytes, length))
            return 0;
    }

    std::string reason;
    ce::S57Cell direct;
    ce::S57DirectReader::Read(BasePath(), &direct, &reason);

    ce::S57Reader::SetReadPath(ce::S57ReadPath::Gdal);
    ce::S57Cell viaGdal;
    std::string error;
    ce::S57Reader::Read(BasePath(), &viaGdal, &error);
    ce::S57Reader::SetReadPath(ce::S57ReadPath::Direct);
    return 0;
}
