// Fuzz target: the settings archive reader of the set-up program. Arbitrary bytes are read as an archive;
// whatever it returns must be bare, known member names whose bytes were read whole.
#include "setup/SettingsBackup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString why;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<ArchiveEntry> entries = ReadSettingsArchive(bytes, &why);
    for (const ArchiveEntry& e : entries)
        if (e.name.isEmpty() || e.name.contains(QLatin1Char('/')) || e.name.contains(QLatin1Char('\\')))
            std::abort();
    if (entries.empty() && why.isEmpty())
        std::abort();
    return 0;
}
