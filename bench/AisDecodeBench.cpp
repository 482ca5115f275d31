// AIS input: a whole receiver log through the sentence input into the target table (sentence checks,
// multi-part joining, decoding, slot lookup and update), side by side with gpsd's gpsdecode reading the same
// file as a child process. Arguments: 0 the largest shared AIS log, 1 the log with the most AIS sentences,
// 2 (our input only) every shared AIS log one after the other, a mixed feed of many receivers.
// A benchmark is skipped when its log or gpsdecode is missing.
#include "platform/geodesy/cmgbase.h"
#include "platform/win/AtomicFile.h"
#include "sensors/ComputerClock.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceDispatcher.h"
#include "state/SetupParameters.h"
#include "targets/AisMessage.h"
#include "targets/TargetSentenceInput.h"
#include "targets/TargetTable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

const char* const kLogs[] = {"ais/gpsd/ais-nmea.log", "ais/gpsd/ais-nmea-type6-fid55.log"};
const char* const kMixedLogs[] = {"ais/gpsd/ais-nmea.log",
                                  "ais/gpsd/ais-nmea-type6-fid55.log",
                                  "ais/gpsd/ais-raw-messages.log",
                                  "ais/gpsd/ais_unpack_sixbit.log",
                                  "ais/gpsd/ait250.log",
                                  "ais/signalk/nais400-merrimac.log",
                                  "ais/pyais/nmea_data_sample.txt",
                                  "ais/pyais/gatehouse.nmea",
                                  "ais/libais/typeexamples.nmea",
                                  "ais/libais/tagblock.nmea"};
constexpr std::int64_t kMixed = 2;

QString SharedPath(const char* relative)
{
    return QStringLiteral(CORVI_SHARED_DATA_DIR "/") + QString::fromLatin1(relative);
}

QString LogPath(std::int64_t index)
{
    return SharedPath(kLogs[index]);
}

bool ReadLog(benchmark::State& state, std::string& bytes)
{
    if (state.range(0) == kMixed) {
        bytes.clear();
        for (const char* log : kMixedLogs) {
            std::string one;
            if (ReadFileBytes(SharedPath(log), one) != FileReadStatus::Ok) {
                state.SkipWithError("shared AIS log missing");
                return false;
            }
            bytes += one;
            if (!one.empty() && one.back() != '\n')
                bytes += "\r\n";
        }
        return true;
    }
    if (ReadFileBytes(LogPath(state.range(0)), bytes) != FileReadStatus::Ok) {
        state.SkipWithError("shared AIS log missing");
        return false;
    }
    return true;
}

// The input as the program runs it, on the first port, which is the AIS port; the log's time sentences
// never reach the computer's clock.
void PrepareInput()
{
    SetComputerClockUtc = [](const ClockTimeUtc&) {};
    std::memset(static_cast<void*>(&SetupParameters), 0, sizeof SetupParameters);
    SetupParameters.tc_ap_type = 3;
    SetupParameters.port_alarm = 255;
    SetupParameters.mmsi = 1;
    SetupParameters.sensor_port[kSlotAis] = 1;
    ResetTargetTable();
    ConnectTargetSentences();
    TargetTable.TargetSettings = TargetSettingsRecord{};
    TargetTable.TargetClock = TargetClockRecord{};
    TargetTable.TargetClock.ownPositionValid = true;
    TargetTable.TargetClock.ownPosition = GeoPoint{deg2nrm(5.71), deg2nrm(52.84)};
}

int DecodedMessages()
{
    return aisDecoder.AisMessagesDecoded[1] + aisDecoder.AisMessagesDecoded[2];
}

void BM_AisLogIntoTargetTable(benchmark::State& state)
{
    std::string bytes;
    if (!ReadLog(state, bytes))
        return;
    PrepareInput();
    const int before = DecodedMessages();
    for (auto _ : state) {
        ResetTargetTable();
        for (std::size_t at = 0; at < bytes.size(); at += 1024) {
            const int n = static_cast<int>(std::min<std::size_t>(1024, bytes.size() - at));
            benchmark::DoNotOptimize(FeedSentenceSource(0, -1, bytes.data() + at, n));
        }
    }
    const int messages = DecodedMessages() - before;
    int targets = 0;
    for (int slot = 0; slot < kTargetSlots; ++slot)
        targets += TargetTable[slot].id != -1;
    state.counters["messages"] = benchmark::Counter(messages, benchmark::Counter::kIsRate);
    state.counters["per_file"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
    state.counters["targets"] = targets;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    ResetTargetTable();
}
BENCHMARK(BM_AisLogIntoTargetTable)->Arg(0)->Arg(1)->Arg(kMixed)->Unit(benchmark::kMicrosecond);

// gpsdecode on a file (or on empty input when `input` is empty); false when it cannot be run.
bool RunGpsdecode(const QString& program, const QString& input)
{
    QProcess p;
    if (input.isEmpty())
        p.setStandardInputFile(QProcess::nullDevice());
    else
        p.setStandardInputFile(input);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, {});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString Gpsdecode(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
    if (program.isEmpty())
        state.SkipWithError("gpsdecode not installed");
    return program;
}

// The same file through gpsdecode: process start, reading and decoding, JSON written to nowhere. Its
// "messages" rate counts the AIS messages our input decoded from the file, so the two rates compare.
void BM_GpsdecodeSameLog(benchmark::State& state)
{
    std::string bytes;
    if (!ReadLog(state, bytes))
        return;
    const QString program = Gpsdecode(state);
    if (program.isEmpty())
        return;
    PrepareInput();
    const int before = DecodedMessages();
    for (std::size_t at = 0; at < bytes.size(); at += 1024) {
        const int n = static_cast<int>(std::min<std::size_t>(1024, bytes.size() - at));
        FeedSentenceSource(0, -1, bytes.data() + at, n);
    }
    const int perFile = DecodedMessages() - before;
    ResetTargetTable();
    for (auto _ : state) {
        if (!RunGpsdecode(program, LogPath(state.range(0)))) {
            state.SkipWithError("gpsdecode failed");
            return;
        }
    }
    state.counters["messages"] =
        benchmark::Counter(static_cast<double>(perFile) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["per_file"] = perFile;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_GpsdecodeSameLog)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// gpsdecode on empty input: the cost of starting the process, to be taken off the figure above.
void BM_GpsdecodeStartOnly(benchmark::State& state)
{
    const QString program = Gpsdecode(state);
    if (program.isEmpty())
        return;
    for (auto _ : state) {
        if (!RunGpsdecode(program, QString())) {
            state.SkipWithError("gpsdecode failed");
            return;
        }
    }
}
BENCHMARK(BM_GpsdecodeStartOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
