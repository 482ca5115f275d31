// Network input throughput: sentences per second through the validator and datagrams per second through
// the receiver (tag blocks, validation, acceptance, queues), with one and with eight sentences per
// datagram. The sentences are a typical bridge mix; the shared NMEA log adds real ones when present.
#include "common/NmeaChecksum.h"
#include "net450/SentenceValidator.h"
#include "net450/T450Receiver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// `start`, the body and its checksum, without the line end.
std::string Checksummed(const std::string& body, char start = '$')
{
    std::string sentence = start + body;
    AppendNmeaChecksum(sentence);
    sentence.resize(sentence.size() - 2);
    return sentence;
}

std::vector<std::string> MixedSentences()
{
    std::vector<std::string> s = {
        Checksummed("GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
        Checksummed("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S"),
        Checksummed("HEHDT,123.4,T"),
        Checksummed("HEROT,-0.5,A"),
        Checksummed("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"),
        Checksummed("AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", '!'),
        Checksummed("RATTM,01,1.5,45.0,T,10.0,90.0,T,0.5,10.0,N,TGT,T,,123519,A"),
        Checksummed("SDDPT,3.7,0.5,"),
    };
    // Real sentences from the shared log, when it is there.
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv("CORVI_SHARED_DATA"))
        roots.emplace_back(env);
    roots.push_back(std::filesystem::path(__FILE__).parent_path() / "../../shared/data");
    for (const auto& root : roots) {
        std::ifstream in(root / "nmea/signalk/plaka.log");
        int taken = 0;
        for (std::string l; taken < 2000 && std::getline(in, l);) {
            while (!l.empty() && (l.back() == '\r' || l.back() == '\n'))
                l.pop_back();
            if (!l.empty() && (l[0] == '$' || l[0] == '!') && l.size() <= 80) {
                s.push_back(l);
                ++taken;
            }
        }
        if (taken > 0)
            break;
    }
    return s;
}

std::string TagBlock(int line)
{
    const std::string params = "s:GP0001,n:" + std::to_string(line % 999 + 1);
    return Checksummed(params, '\\') + "\\";
}

// Datagrams of `perDatagram` tagged sentences each.
std::vector<std::string> Datagrams(int perDatagram)
{
    const std::vector<std::string> sentences = MixedSentences();
    std::vector<std::string> out;
    std::size_t next = 0;
    for (int d = 0; d < 512; ++d) {
        std::string payload("UdPbC", 6);
        for (int i = 0; i < perDatagram; ++i, ++next)
            payload += TagBlock(static_cast<int>(next)) + sentences[next % sentences.size()] + "\r\n";
        out.push_back(payload);
    }
    return out;
}

void BM_ValidateSentence(benchmark::State& state)
{
    const std::vector<std::string> sentences = MixedSentences();
    char work[96];
    std::size_t i = 0;
    int valid = 0;
    for (auto _ : state) {
        const std::string& s = sentences[i++ % sentences.size()];
        SentenceId id;
        ReceiverCounters counts;
        valid += ValidateSentence(s.c_str(), work, id, counts) ? 1 : 0;
    }
    benchmark::DoNotOptimize(valid);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ValidateSentence);

void BM_ProcessDatagram(benchmark::State& state)
{
    const std::vector<std::string> datagrams = Datagrams(static_cast<int>(state.range(0)));
    auto receiver = std::make_unique<T450Receiver>();
    receiver->AddQueue(60001, "GP0001");
    std::vector<char> buffer(2048);
    char out[1023];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& d = datagrams[i++ % datagrams.size()];
        std::copy(d.begin(), d.end(), buffer.begin());
        buffer[d.size()] = '\0';
        const int length = static_cast<int>(d.size());
        receiver->ProcessDatagram(60001, buffer.data(), length, 0, false);
        int n = sizeof out;
        receiver->ReadQueue(0, out, n); // the sensor input keeps the queue drained
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel("datagrams");
}
BENCHMARK(BM_ProcessDatagram)->Arg(1)->Arg(8);

} // namespace
