// Fuzz target: a routing answer received from the exchange folder. Arbitrary bytes are the response of an
// answer pair whose request is fixed; the pair is read and, when accepted, written as a route file, which
// must then be a sound route sentence file of lines that the route import reads.
#include "routes/RouteLstFile.h"
#include "routing/SWRoutingManager.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* kId = "0f0f0f0f-0000-4000-8000-000000000001";

QString Folder()
{
    static const QString folder = [] {
        char pattern[] = "/tmp/routinganswerfuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        const QString f = QString::fromLatin1(made) + QLatin1Char('/');
        QFile request(f + QString::fromLatin1(kId) + QStringLiteral(".prc"));
        if (!request.open(QIODevice::WriteOnly))
            std::abort();
        request.write(
            "<Request><requestID>x</requestID><requestType>OptimizeRoute</requestType><route><ETD>"
            "2026-01-01T00:00:00</ETD><RouteSpeedSetting>12.5</RouteSpeedSetting></route></Request>");
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString base = Folder() + QString::fromLatin1(kId);
    {
        QFile answer(base + QStringLiteral(".rsp"));
        if (!answer.open(QIODevice::WriteOnly))
            std::abort();
        answer.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QFile::remove(base + QStringLiteral(".lst"));
    SWRoutingManager manager;
    const bool written = manager.LoadExchangeFiles(base + QStringLiteral(".rsp"), 10, 80, 10);
    if (written != QFile::exists(base + QStringLiteral(".lst")))
        std::abort();
    if (written && !RouteLstFileSound(QFile::encodeName(base + QStringLiteral(".lst")).toStdString()))
        std::abort();
    // The loaded form of the same pair: slots, quantities and the coloured route.
    manager.LoadRoutingFiles(base + QStringLiteral(".rsp"), 1);
    manager.SetWindLimit(20.0);
    return 0;
}
