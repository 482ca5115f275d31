// Fuzz target: the unpacking of an encrypted cell. The input is the zip archive inside the cipher: it is
// encrypted with the cell key of the scheme's worked-example permit, installed with that permit and
// hardware identity, and decrypted through the loader's path. Nothing may crash, and no archive may make
// the unpacker take memory beyond what its data can inflate to.
#include "engine/import/S63CellCipher.h"
#include "engine/store/DatabaseRegistry.h"
#include "fuzz/FuzzProgramFolder.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char* const kPermit = "NO4D061320000830BEB9BFE3C7C6CE68B16411FD09F96982795C77B204F54D48";
const std::uint8_t kCellKey[5] = {0xC1, 0xCB, 0x51, 0x8E, 0x9C};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseFuzzProgramFolder();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ce::DatabaseRegistry::kEngineKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        std::abort();
    const char hwId[] = "12348";
    RegSetValueExA(key, "HW_ID", 0, REG_SZ, reinterpret_cast<const BYTE*>(hwId), sizeof hwId);
    RegCloseKey(key);
    const QString root = ce::DatabaseRegistry::DatabasesRoot();
    QDir().mkpath(root);
    QFile permits(root + QStringLiteral("PERMIT.TXT"));
    if (!permits.open(QIODevice::WriteOnly))
        std::abort();
    permits.write(QByteArray(":DATE 20000830\r\n:VERSION 2\r\n:ENC\r\n") + kPermit + ",0,0,NO,\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024)
        return 0;
    std::string archive(reinterpret_cast<const char*>(data), size);
    archive.append((8 - archive.size() % 8) % 8, '\0');
    if (!ce::BlowfishEcb(kCellKey, sizeof kCellKey, archive, true))
        std::abort();
    const QDir dir(FuzzProgramFolder()->path());
    const QString cell = dir.filePath(QStringLiteral("NO4D0613.000"));
    const QString plain = dir.filePath(QStringLiteral("plain.000"));
    QFile file(cell);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(archive.data(), static_cast<qint64>(archive.size()));
    file.close();
    QFile::remove(plain);
    std::string error;
    if (ce::DecryptCellFile(cell, plain, &error)) {
        if (!QFile::exists(plain))
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
