// The decoded-cell cache: one decoding for readers asking at once, least recently used cells go first when
// over budget, failed decodings are not kept; a decoded cell keeps the isometric latitudes of its lines and
// areas.
#include "engine/core/CellData.h"

#include "engine/import/Importer.h"
#include "engine/render/ProjectionMath.h"
#include "engine/store/ChartStore.h"
#include "engine/store/ObjectId.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace ce;

namespace {

std::shared_ptr<const CellData> Cell(const char* name, std::size_t bytes)
{
    auto c = std::make_shared<CellData>();
    c->cell = name;
    c->key = MakeDatasetKey(name);
    c->memoryBytes = bytes;
    return c;
}

TEST(CellCache, ConcurrentReadersShareOneDecoding)
{
    CellCache cache;
    std::atomic<int> loads{0};
    std::atomic<bool> go{false};
    const GUID key = MakeDatasetKey("AA1CELL1");
    std::vector<std::shared_ptr<const CellData>> got(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            got[i] = cache.Get(key, [&] {
                ++loads;
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // others arrive meanwhile
                return Cell("AA1CELL1", 100);
            });
        });
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(loads, 1);
    for (const auto& c : got)
        EXPECT_EQ(c, got[0]);
    EXPECT_EQ(cache.CachedCells(), 1u);
}

TEST(CellCache, LeastRecentlyUsedGoesFirst)
{
    CellCache cache(250);
    const auto get = [&](const char* name) {
        return cache.Get(MakeDatasetKey(name), [&] { return Cell(name, 100); });
    };
    const auto cached = [&](const char* name) { return cache.Peek(MakeDatasetKey(name)) != nullptr; };
    get("AA1CELL1");
    get("AA1CELL2");
    get("AA1CELL1"); // cell 2 is now the least recently used
    const auto third = get("AA1CELL3");
    struct Case {
        const char* cell;
        bool cached;
    };
    for (const Case& c : {Case{"AA1CELL1", true}, Case{"AA1CELL2", false}, Case{"AA1CELL3", true}})
        EXPECT_EQ(cached(c.cell), c.cached) << c.cell;
    EXPECT_EQ(cache.CachedBytes(), 200u);
    // A cell bigger than the budget is still handed out and kept until the next one comes.
    const auto big = cache.Get(MakeDatasetKey("AA1CELL4"), [] { return Cell("AA1CELL4", 1000); });
    EXPECT_TRUE(big);
    EXPECT_TRUE(cached("AA1CELL4"));
    EXPECT_EQ(cache.CachedCells(), 1u);
    // Cells handed out live on with their holders.
    EXPECT_EQ(third->cell, "AA1CELL3");
    cache.Clear();
    EXPECT_EQ(cache.CachedCells(), 0u);
    EXPECT_EQ(cache.CachedBytes(), 0u);
}

TEST(CellCache, FailedDecodingsAreTriedAgain)
{
    CellCache cache;
    int loads = 0;
    const GUID key = MakeDatasetKey("AA1CELL1");
    const auto failing = [&]() -> std::shared_ptr<const CellData> {
        ++loads;
        return nullptr;
    };
    const auto throwing = [&]() -> std::shared_ptr<const CellData> {
        ++loads;
        throw std::runtime_error("damaged");
    };
    EXPECT_EQ(cache.Get(key, failing), nullptr);
    EXPECT_EQ(cache.Get(key, throwing), nullptr);
    EXPECT_EQ(cache
                  .Get(key,
                       [&] {
                           ++loads;
                           return Cell("AA1CELL1", 10);
                       })
                  ->cell,
              "AA1CELL1");
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(cache.CachedCells(), 1u);
}

// Every point of every line and ring of the demo cells has its isometric latitude beside it, as the
// projection computes it.
TEST(CellData, DecodedCellsKeepTheIsometricLatitudesOfTheirLinesAndAreas)
{
    QTemporaryDir dir;
    std::unique_ptr<ChartStore> store = ChartStore::Open(dir.filePath("db"), true);
    ASSERT_TRUE(store);
    Importer(*store).Import(QStringLiteral(CORVI_DEMO_CHARTS_DIR));
    const std::vector<GUID> keys = store->CurrentDatasetKeys();
    ASSERT_FALSE(keys.empty());
    std::size_t points = 0;
    for (const GUID& key : keys) {
        const std::shared_ptr<const CellData> cell = DecodeCell(*store, key, nullptr);
        ASSERT_TRUE(cell);
        for (const RenderFeature& f : cell->features) {
            ASSERT_EQ(f.partIsometric.size(), f.parts.size());
            for (std::size_t k = 0; k < f.parts.size(); ++k) {
                ASSERT_EQ(f.partIsometric[k].size(), f.parts[k].size());
                for (std::size_t i = 0; i < f.parts[k].size(); ++i, ++points)
                    ASSERT_EQ(f.partIsometric[k][i], projmath::IsometricOfLat(f.parts[k][i].lat));
            }
        }
    }
    EXPECT_GT(points, 1000u);
}

} // namespace
