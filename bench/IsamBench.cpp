// ISAM store: durable adds of point records, reads by key and a batch read of a 500-point object.
#include "platform/isam/IsamSession.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Records are 38 bytes long. The 6-byte key joins 4 bytes at offset 2 and 2 bytes at offset 6,
// which must match where AddPoint writes the id and the number.
IsamFileDef PointDef(const std::string& name)
{
    return {name, 4, 38, 0x42, {{6, false, {{2, 4, kSegSignedInt}, {6, 2, kSegSignedInt}}}}};
}

// The counter restarts with each process, so files left under the same name by an earlier run are
// deleted first.
std::string FreshName()
{
    static int n = 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "isam-bench";
    std::filesystem::create_directories(dir);
    const std::string name = (dir / ("points" + std::to_string(n++))).string();
    for (const char* ext : {".dat", ".idx"})
        std::filesystem::remove(name + ext);
    return name;
}

void AddPoint(IsamSession& isam, std::int32_t id, std::uint16_t number)
{
    std::uint8_t rec[38] = {};
    std::memcpy(rec + 2, &id, 4);
    std::memcpy(rec + 6, &number, 2);
    isam.AddRecord(4, rec);
}

void BM_IsamAddPoint(benchmark::State& state)
{
    IsamSession isam;
    isam.InitIsam(18, 20, 8);
    const IsamFileDef def = PointDef(FreshName());
    isam.CreateIFile(def);
    std::uint16_t n = 0;
    std::int32_t id = 1;
    for (auto _ : state) {
        // After 65535 the number wraps to 0 and the id moves on, from (1, 65535) to (2, 0), so no
        // key comes twice.
        if (++n == 0)
            ++id;
        AddPoint(isam, id, n);
    }
    isam.CloseISAM();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "isam-bench");
}
BENCHMARK(BM_IsamAddPoint)->Unit(benchmark::kMillisecond);

class FilledPoints : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        isam.InitIsam(18, 20, 8);
        def = PointDef(FreshName());
        isam.CreateIFile(def);
        // Both readers rely on this content: id 7 with the numbers 1 to 500.
        for (std::uint16_t n = 1; n <= 500; ++n)
            AddPoint(isam, 7, n);
    }
    void TearDown(const benchmark::State&) override
    {
        isam.CloseISAM();
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "isam-bench");
    }
    IsamSession isam;
    IsamFileDef def;
};

BENCHMARK_DEFINE_F(FilledPoints, ReadByKey)(benchmark::State& state)
{
    std::uint16_t n = 0;
    std::uint8_t rec[38];
    for (auto _ : state) {
        std::uint8_t key[6];
        const std::int32_t id = 7;
        // Cycles through the stored numbers: n = 499 gives 500 and n = 500 gives 1 again.
        const std::uint16_t number = static_cast<std::uint16_t>(1 + n++ % 500);
        std::memcpy(key, &id, 4);
        std::memcpy(key + 4, &number, 2);
        // The key is assembled in the record's byte layout and transformed in place, so it is
        // built afresh for each read.
        isam.TransformKey(5, key);
        benchmark::DoNotOptimize(isam.GetRecord(5, key, rec));
    }
}
BENCHMARK_REGISTER_F(FilledPoints, ReadByKey)->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(FilledPoints, BatchOf500)(benchmark::State& state)
{
    // 500 records of 38 bytes take 19000 bytes, which leaves 2000 to spare.
    static std::uint8_t buffer[21000];
    for (auto _ : state) {
        IsamBatchRequest req{};
        // Only the first 4 key bytes, the id, are compared, so one request covers all 500 numbers.
        req.significant = 4;
        const std::int32_t id = 7;
        std::memcpy(req.key, &id, 4);
        isam.TransformKey(5, req.key);
        benchmark::DoNotOptimize(isam.DoBatch(4, &req, buffer, sizeof buffer, kBatchStart));
        // Ends the batch within the pass, so the next one can start its own; this call is timed
        // too.
        isam.DoBatch(4, &req, buffer, sizeof buffer, kBatchEnd);
    }
}
BENCHMARK_REGISTER_F(FilledPoints, BatchOf500)->Unit(benchmark::kMillisecond);

} // namespace
