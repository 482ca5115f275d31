// Fuzz target: a CM-93 medium of this system as the set-up finds it: the description, then the digest list
// checked against a one-file database folder. The input holds "CDINFO.TXT" and "SIGNATURE.TXT", separated by
// "\n====\n". Reading and checking give a result, never a crash, and never reach outside the medium.
#include "engine/store/DatabaseMedium.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Write(const QString& path, const std::string& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find("\n====\n");
    const QString medium = dir.path();
    Write(medium + "/CDINFO.TXT", bytes.substr(0, cut));
    Write(medium + "/SIGNATURE.TXT", cut == std::string::npos ? std::string() : bytes.substr(cut + 6));
    if (const auto found = ce::ReadMedium(medium)) {
        QDir().mkpath(found->folder);
        Write(found->folder + "chart.sqlite", "database");
        std::int32_t valid = 0;
        ce::CheckMediumSignature(medium, &valid);
        QDir(found->folder).removeRecursively();
    }
    return 0;
}
