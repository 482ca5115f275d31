// Received sentences per second on the largest shared NMEA log: the field tokenizer the sentence
// parsers use, the whole input path (assembly, checksum, identification, slot check, handlers) and the
// position handler alone. Skips when the shared data is absent.
#include "alerts/AlarmManager.h"
#include "common/StrTok.h"
#include "routes/RouteSentenceInput.h"
#include "sensors/ComputerClock.h"
#include "sensors/SensorSlot.h"
#include "sensors/SentenceDispatcher.h"
#include "state/SetupParameters.h"
#include "targets/TargetSentenceInput.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The largest log of the shared data, found through CORVI_SHARED_DATA or beside the checkout.
const std::string& LogText()
{
    // Read once, on the first call, and kept for the process. The roots are tried in order, the
    // environment variable first, and the first file that opens wins. If none opens the text is
    // empty, which the benchmarks take as the sign to skip.
    static const std::string text = [] {
        std::vector<std::filesystem::path> roots;
        if (const char* env = std::getenv("CORVI_SHARED_DATA"))
            roots.emplace_back(env);
        const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
        roots.push_back(here / "../../shared/data");
        roots.push_back(here / "../../../shared/data");
        for (const auto& root : roots) {
            // Binary mode keeps the line ends as they are in the file, so the byte counts and the
            // fed data match it.
            std::ifstream in(root / "nmea/signalk/plaka.log", std::ios::binary);
            if (in) {
                std::ostringstream all;
                all << in.rdbuf();
                return all.str();
            }
        }
        return std::string();
    }();
    return text;
}

// Returns the lines that start with '$' and the given prefix; an empty prefix matches all of them,
// and lines starting with '!' are left out. Since getline removes only the newline, that is put
// back and a carriage return before it survives.
std::vector<std::string> LogLines(const std::string& prefix = "")
{
    std::vector<std::string> lines;
    std::istringstream in(LogText());
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] == '$' && l.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(l + "\n");
    return lines;
}

// Sets the global state the sentence handlers work with, so it has to run before the first
// FeedSentenceSource call.
void Configure()
{
    // Static because AlarmMgr keeps pointing to it after this function has returned.
    static AlarmManager alarms;
    AlarmMgr = &alarms;
    ConnectTargetSentences();
    ConnectRouteSentences();
    // A handler that does nothing keeps the time in the logged sentences from setting the clock of
    // the machine that runs the benchmark.
    SetComputerClockUtc = [](const ClockTimeUtc&) {};
    SetupParameters.tc_ap_type = 3;
    // Puts a slot on port 1 and gives it the sentence it takes its data from.
    auto slot = [](int s, int id) {
        SetupParameters.sensor_port[s] = 1;
        SetupParameters.sensor_id[s] = static_cast<std::uint8_t>(id);
    };
    // The position slot is set to GLL, which is why BM_PositionSentences picks the $GPGLL lines.
    slot(kSlotPosition1, kIdGll);
    slot(kSlotCogSog1, kIdVtg);
    slot(kSlotHeading1, kIdHdt);
    slot(kSlotSpeedLog, kIdLogVhw);
    slot(kSlotDepth, kIdDbt);
    slot(kSlotWind, 0);
}

// Counts start characters rather than lines, so unlike LogLines it includes the sentences that
// begin with '!'.
std::size_t CountSentences(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text)
        n += c == '$' || c == '!';
    return n;
}

void BM_TokenizeLogLines(benchmark::State& state)
{
    // Not const, because the tokenizer is given a writable pointer into each line. The same
    // strings serve every iteration.
    std::vector<std::string> lines = LogLines();
    if (lines.empty()) {
        state.SkipWithError("shared NMEA log not present");
        return;
    }
    CStrTok tok;
    tok.keepEmpty = true;
    std::size_t fields = 0;
    for (auto _ : state) {
        for (std::string& l : lines) {
            // SetText returns the first field and NextToken each further one, until a null pointer
            // ends the line. Reset then follows before the next line is set.
            for (char* f = tok.SetText(l.data(), ","); f; f = tok.NextToken(","))
                ++fields;
            tok.Reset();
        }
    }
    benchmark::DoNotOptimize(fields);
    // The items are lines, not fields; the field total only keeps the loop from being optimized
    // away.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_TokenizeLogLines)->Unit(benchmark::kMillisecond);

// The whole log in reads of 1024 bytes, as a serial port delivers it.
void BM_DispatchLog(benchmark::State& state)
{
    const std::string& text = LogText();
    if (text.empty()) {
        state.SkipWithError("shared NMEA log not present");
        return;
    }
    Configure();
    for (auto _ : state) {
        int flags = 0;
        // The blocks ignore sentence boundaries, so a sentence may begin in one read and end in
        // the next. The last read takes what is left: 2500 bytes would go in as 1024, 1024 and
        // 452.
        for (std::size_t at = 0; at < text.size(); at += 1024) {
            const int n = static_cast<int>(std::min<std::size_t>(1024, text.size() - at));
            flags |= FeedSentenceSource(0, -1, text.data() + at, n);
        }
        benchmark::DoNotOptimize(flags);
    }
    // The sentences are counted after the loop, so the count does not add to the measured time.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * CountSentences(text)));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["sentences"] = static_cast<double>(CountSentences(text)); // per iteration
}
BENCHMARK(BM_DispatchLog)->Unit(benchmark::kMillisecond);

// Only the position sentences of the log, one per read.
void BM_PositionSentences(benchmark::State& state)
{
    // The prefix includes the talker, so GLL sentences from talkers other than GP are not taken.
    const std::vector<std::string> lines = LogLines("$GPGLL");
    if (lines.empty()) {
        state.SkipWithError("shared NMEA log not present");
        return;
    }
    Configure();
    for (auto _ : state) {
        int flags = 0;
        // Every call carries one whole line with its end, so here no sentence is split between
        // reads as in BM_DispatchLog.
        for (const std::string& l : lines)
            flags |= FeedSentenceSource(0, -1, l.data(), static_cast<int>(l.size()));
        benchmark::DoNotOptimize(flags);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
    state.counters["sentences"] = static_cast<double>(lines.size()); // per iteration
}
BENCHMARK(BM_PositionSentences)->Unit(benchmark::kMillisecond);

} // namespace
