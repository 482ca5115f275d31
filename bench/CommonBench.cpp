// Shared utilities on their hot paths: tokenizing sentence lines, stepping along a long rhumb-line
// leg, CPA/TCPA of a target and the crossing tests of route and user-object loops.
#include "common/NavGeometry.h"
#include "common/StrTok.h"
#include "platform/geodesy/cmgbase.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

GeoPoint Pt(double lonDeg, double latDeg)
{
    return {deg2nrm(lonDeg), deg2nrm(latDeg)};
}

const char* const kSentences[] = {
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S*6A",
    "$HEHDT,274.07,T*03",
    "$RATTM,11,11.4,13.6,T,7.0,20.0,T,0.0,0.0,N,,T,,100021.00,A*4F",
    "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A*25",
};

// One sentence line split into its fields, empty fields kept, as the sentence parsers do.
void BM_TokenizeSentence(benchmark::State& state)
{
    std::vector<std::vector<char>> lines;
    for (const char* s : kSentences)
        lines.emplace_back(s, s + std::strlen(s) + 1);
    CStrTok tok;
    tok.keepEmpty = true;
    std::size_t i = 0;
    for (auto _ : state) {
        std::vector<char>& line = lines[i++ % lines.size()];
        int fields = 0;
        for (char* f = tok.SetText(line.data(), ","); f; f = tok.NextToken(","))
            ++fields;
        tok.Reset();
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TokenizeSentence);

// A text file of many lines split by its line ends.
void BM_TokenizeLines(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += kSentences[i % 5];
        text += "\r\n";
    }
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    CStrTok tok;
    tok.stringDelim = true;
    for (auto _ : state) {
        int lines = 0;
        for (char* l = tok.SetText(buffer.data(), "\r\n"); l; l = tok.NextToken("\r\n"))
            ++lines;
        tok.Reset();
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TokenizeLines);

// Intermediate points every 10 NM along an ocean leg of about 2600 NM.
void BM_StepAlongLongLeg(benchmark::State& state)
{
    const GeoPoint start = Pt(-5.2, 48.3), end = Pt(-70.1, 41.2);
    std::int64_t points = 0;
    for (auto _ : state) {
        GeoPoint origin = start, position = end;
        double azimuth = 0.0, remaining = 0.0;
        while (StepAlongRhumbLine(start, end, origin, position, azimuth, 10.0, remaining))
            ++points;
        benchmark::DoNotOptimize(position);
    }
    state.SetItemsProcessed(points);
}
BENCHMARK(BM_StepAlongLongLeg)->Unit(benchmark::kMicrosecond);

void BM_ComputeCpaTcpa(benchmark::State& state)
{
    const MovingPosition own{Pt(10.66, 58.90), 45.0f, 12.5f};
    const MovingPosition target{Pt(10.80, 58.95), 250.0f, 18.0f};
    float tcpa = 0.0f, cpa = 0.0f;
    for (auto _ : state) {
        ComputeCpaTcpa(own, target, tcpa, cpa);
        benchmark::DoNotOptimize(tcpa);
        benchmark::DoNotOptimize(cpa);
    }
}
BENCHMARK(BM_ComputeCpaTcpa);

// A route leg against a ring of user-object segments, most rejected by their boxes.
void BM_GeoSegmentsCross(benchmark::State& state)
{
    std::vector<GeoPoint> ring;
    for (int i = 0; i < 64; ++i)
        ring.push_back(Pt(10.0 + 0.05 * (i % 8), 58.0 + 0.05 * (i / 8)));
    const GeoPoint a = Pt(10.1, 57.9), b = Pt(10.3, 58.5);
    for (auto _ : state) {
        int crossings = 0;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i)
            crossings += GeoSegmentsCross(a, b, ring[i], ring[i + 1]);
        benchmark::DoNotOptimize(crossings);
    }
}
BENCHMARK(BM_GeoSegmentsCross);

} // namespace
