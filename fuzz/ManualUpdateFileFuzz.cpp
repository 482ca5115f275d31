// Fuzzes the manual-update file reader: any bytes give either the records (and relations between updates)
// they hold, each record with a known operation, or an empty store with the file set aside; the records and
// relations then lay over a cell without fault.
#include "engine/IManualUpdate.h"
#include "engine/core/ManualUpdateOverlay.h"
#include "engine/store/ManualUpdateStore.h"
#include "engine/store/ObjectId.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(ce::ManualUpdateStore::kFileName));
    QFile::remove(path + QStringLiteral(".bad"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    ce::ManualUpdateStore store(dir.path());
    for (const ce::ManualUpdateRecord& r : store.Records())
        if (r.operation < kUpdateAdd || r.operation > kUpdateShow)
            __builtin_trap();
    for (const std::string& cell : store.Cells()) {
        auto base = std::make_shared<ce::CellData>();
        base->key = ce::MakeDatasetKey(cell);
        base->cell = cell;
        ce::WithManualUpdates(base, &store, nullptr);
    }
    return 0;
}
