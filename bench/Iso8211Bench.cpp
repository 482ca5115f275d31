// ISO 8211: reading a whole cell (every record and value, as the cell-header reader does) and writing
// a one-cell catalogue. The cell is the largest shared cell when present, else a cell made here.
#include "platform/iso8211/CatalogueDefns.h"
#include "platform/iso8211/Iso8211Reader.h"
#include "platform/iso8211/Iso8211Writer.h"

#include "platform/win/AtomicFile.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

// Falls back to a made cell of 20000 records when the file can't be read, each holding one
// attribute pair and 20 points. Timings from the two sources are therefore not comparable.
std::string sampleCell()
{
    const QString shared = QStringLiteral(CORVI_SHARED_DATA_DIR "/enc/US4MD81M/US4MD81M.000");
    std::string bytes;
    if (ReadFileBytes(shared, bytes) == FileReadStatus::Ok)
        return bytes;
    std::string error;
    auto attf = iso8211::FieldDefn::make("ATTF", "attributes", {{"ATTL", "b12"}, {"ATVL", "A"}}, true,
                                         iso8211::DataType::Mixed, &error);
    // In ISO 8211, b24 is a signed four-byte integer and b12 an unsigned two-byte one, so the
    // values set below must fit those widths.
    auto sg2d = iso8211::FieldDefn::make("SG2D", "points", {{"YCOO", "b24"}, {"XCOO", "b24"}}, true,
                                         iso8211::DataType::BitString, &error);
    iso8211::Writer w({*attf, *sg2d});
    for (int i = 0; i < 20000; ++i) {
        iso8211::RecordValues rec;
        rec.add("ATTF").addRepeat().set("ATTL", 116).set("ATVL", "value");
        auto& sg = rec.add("SG2D");
        // The coordinates differ by one unit per point, up to 593748089 and -1520979799 at p = 19,
        // both within the signed 32-bit range.
        for (int p = 0; p < 20; ++p)
            sg.addRepeat().set("YCOO", 593748070 + p).set("XCOO", -1520979780 - p);
        w.addRecord(rec);
    }
    return w.bytes();
}

void BM_ReadWholeCell(benchmark::State& state)
{
    const std::string bytes = sampleCell();
    std::int64_t values = 0;
    for (auto _ : state) {
        // A new reader in each iteration puts opening the bytes inside the measured time, along
        // with the walk over the records.
        iso8211::Reader r;
        if (!r.openBytes(bytes)) {
            state.SkipWithError(r.error().c_str());
            return;
        }
        iso8211::Record rec;
        while (r.next(rec))
            for (const iso8211::Field& f : rec.fields())
                for (const iso8211::Value& v : f.values()) {
                    benchmark::DoNotOptimize(v.text());
                    ++values;
                }
    }
    // Every iteration reads the whole cell, so bytes are iterations times size. The value count
    // already spans all iterations, and kIsRate divides it by the elapsed time.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["values"] = benchmark::Counter(static_cast<double>(values), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadWholeCell)->Unit(benchmark::kMillisecond);

void BM_WriteCatalogue(benchmark::State& state)
{
    std::string error;
    // The definitions are built once, outside the timing; each iteration pays only for handing
    // them to a new writer.
    std::vector<iso8211::FieldDefn> defns = iso8211::CatalogueFieldDefns(&error);
    for (auto _ : state) {
        iso8211::Writer w(defns);
        for (int i = 1; i <= 4; ++i) {
            iso8211::RecordValues rec;
            // The first record gets 0 and the other three get 1.
            rec.add("0001").set("", i > 1 ? 1 : 0);
            rec.add("CATD").set("RCNM", "CD").set("RCID", i).set("FILE", "GB100001.000").set("SLAT", 59.6);
            w.addRecord(rec);
        }
        benchmark::DoNotOptimize(w.bytes());
    }
}
BENCHMARK(BM_WriteCatalogue)->Unit(benchmark::kMicrosecond);

} // namespace
