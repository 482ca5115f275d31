// Fuzz target: the main ini file Corvana.ini on arbitrary text, read as at start over a fresh settings
// record: every key with its default, clamp and conversion, the derived values, then the start's repairs
// of the record. What the program writes back must read again.
#include "fuzz/FuzzProgramFolder.h"
#include "presentation/MainIni.h"
#include "state/SettingsRepairs.h"
#include "state/SetupParameters.h"
#include "state/SetupParametersFile.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseFuzzProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString path = QDir(FuzzProgramFolder()->path()).filePath(QStringLiteral("Corvana.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // No dta4.res: the display program's new record.
    LoadSettingsRecord(FuzzProgramFolder()->path(), SetupParameters);
    if (!ReadMainIni())
        return 0;
    RepairSettingsAtStart(SetupParameters);
    if (WriteMainIni() && !ReadMainIni())
        std::abort();
    return 0;
}
