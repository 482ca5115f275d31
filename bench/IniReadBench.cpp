// Reading the main ini file at start: ReadMainIni over a Corvana.ini that holds every key it reads and is
// padded with other sections to 200 KB and 2 MB (argument: kilobytes), and many single-key reads of one
// file through the ini-file object.
#include "bench/CoreApp.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/AtomicFile.h"
#include "presentation/MainIni.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A Corvana.ini of about `kilobytes`: a few real keys first, then filler sections of twenty keys each.
std::string IniText(std::size_t kilobytes)
{
    std::string text = "[ShipData]\r\nmmsi=257000123\r\nboat_length=120\r\nboat_width=20\r\nname=BENCH\r\n"
                       "[Setup]\r\nrelease_ver=30\r\ndraught_set_to_desi=1\r\n";
    for (int section = 0; text.size() < kilobytes * 1024; ++section) {
        text += "[Filler" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 20; ++key)
            text += "key_" + std::to_string(key) + "=value of filler key " + std::to_string(key) + "\r\n";
    }
    return text;
}

// The file as it stands after an earlier run: written long before it is read.
void WriteOldFile(const QString& path, const std::string& text)
{
    WriteFileAtomically(path, text);
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
}

// The program folder of the run: a temporary folder holding the padded Corvana.ini.
std::unique_ptr<QTemporaryDir> PrepareHome(std::size_t kilobytes)
{
    EnsureCoreApp("IniReadBench");
    auto home = std::make_unique<QTemporaryDir>();
    qputenv("CORVI3_HOME", home->path().toLocal8Bit());
    WriteOldFile(home->filePath(QStringLiteral("Corvana.ini")), IniText(kilobytes));
    return home;
}

void BM_ReadMainIni(benchmark::State& state)
{
    const auto home = PrepareHome(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadMainIni());
    state.SetLabel(std::to_string(state.range(0)) + " KB Corvana.ini");
}
BENCHMARK(BM_ReadMainIni)->Arg(200)->Arg(2048)->Unit(benchmark::kMillisecond);

// One key read from a file read before: the cost of a read once the file is known.
void BM_ReadOneKey(benchmark::State& state)
{
    const auto home = PrepareHome(static_cast<std::size_t>(state.range(0)));
    const IniFile ini(home->filePath(QStringLiteral("Corvana.ini")));
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadInteger("ShipData", "boat_length", 0));
    state.SetLabel(std::to_string(state.range(0)) + " KB Corvana.ini");
}
BENCHMARK(BM_ReadOneKey)->Arg(200)->Arg(2048)->Unit(benchmark::kMicrosecond);

} // namespace
