// Fuzz target: the playback's reading of a replay file minute by minute, and the ENC usage ring with the
// text of its twelve-hour log, on arbitrary bytes.
#include "voyage/EncUsage.h"
#include "voyage/ReplayReader.h"
#include "voyage/VoyageLogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const QString& Folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the start minute; the rest is the file.
    const int start = data[0] * 6;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    std::FILE* file = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
    ReplayReader reader;
    if (reader.OpenAt(file, start)) {
        std::vector<ReplayRecord> minute;
        int previous = -1;
        for (ReplayRead r = ReplayRead::Minute; r == ReplayRead::Minute;) {
            const int held = reader.HeldMinute();
            if (held <= previous)
                __builtin_trap();
            previous = held;
            r = reader.ReadMinute(&minute);
            if (minute.empty())
                __builtin_trap();
        }
    }

    const EncUsedRing ring = ParseEncUsed(reinterpret_cast<const char*>(data), size);
    (void)ring;
    const QString input = QDir(Folder()).filePath(QStringLiteral("ENCused.dat"));
    QFile out(input);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        out.close();
        WriteEnc12hLog(input, QDir(Folder()).filePath(QStringLiteral("ENCused.txt")), VoyageLogShip{}, QDate(2026, 3, 14));
    }
    return 0;
}
