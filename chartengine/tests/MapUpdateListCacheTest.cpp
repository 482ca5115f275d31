// The update-list cache: filling once, emptying on update notifications, whole entries only.
#include "chartengine/MapUpdateListCache.h"

#include "ChartDatabases.h"

#include "engine/ChartEngineIds.h"
#include "engine/core/GeoUpdateList.h"
#include "engine/IGeoUpdateList.h"
#include "engine/INotifyManager.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

// In place of the engine's update-list component: lists the bytes the test gives it.
struct UpdateListSource {
    std::vector<std::uint8_t> bytes;
    bool fail = false;
    std::atomic<int> built{0};
};
// The function-local static gives the tests and the component instances one common state, since
// the class factory makes those instances out of the tests' reach. It outlives each test, so SetUp
// has to reset it.
UpdateListSource& Source()
{
    static UpdateListSource source;
    return source;
}

// Registered under the engine's class id, so the cache under test creates it in the normal way and
// knows nothing of the replacement.
class ListComponent final : public ComObject<ListComponent, IGeoUpdateList> {
public:
    HRESULT SetDatabase(IGeoDatabase* database) override { return database ? S_OK : E_INVALIDARG; }
    HRESULT GetUpdateList(Variant* list) override
    {
        // A failing call returns before the counter is raised, so `built` counts only lists really
        // handed out.
        if (Source().fail)
            return E_FAIL;
        ++Source().built;
        SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(Source().bytes.size()));
        // An empty vector may give a null data pointer, which memcpy must not receive even for
        // zero bytes.
        if (!Source().bytes.empty())
            std::memcpy(a->data.data(), Source().bytes.data(), Source().bytes.size());
        *list = Variant::Array(a);
        return S_OK;
    }
};

// An entry is 12 bytes: up to 8 for the cell name, the rest zero. "XX4DEMO1" fills the name
// exactly; a longer name would be cut.
std::vector<std::uint8_t> EntryBytes(const std::string& cell)
{
    std::vector<std::uint8_t> e(12, 0);
    std::memcpy(e.data(), cell.data(), std::min<std::size_t>(cell.size(), 8));
    return e;
}

// Cuts and pads a name just as EntryBytes does, so that Contains compares like with like.
std::array<std::uint8_t, 8> CellName(const std::string& cell)
{
    std::array<std::uint8_t, 8> n{};
    std::memcpy(n.data(), cell.data(), std::min<std::size_t>(cell.size(), 8));
    return n;
}

class UpdateListCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartEngineClasses();
        // Registered after the engine's classes, so that this factory is the one in force.
        RegisterClassFactory(CLSID_GeoUpdateList, &ListComponent::CreateInstance);
        // Two entries of 12 bytes, 24 in all, are the starting list of each test.
        Source().bytes = EntryBytes("XX4DEMO1");
        const auto second = EntryBytes("XX4DEMO2");
        Source().bytes.insert(Source().bytes.end(), second.begin(), second.end());
        Source().fail = false;
        Source().built = 0;
    }
    // The engine's own component again for the tests after these.
    void TearDown() override { RegisterClassFactory(CLSID_GeoUpdateList, &ce::CreateGeoUpdateList); }

    // The database name is part of the notification's name, and the code travels as its first
    // value. A failed ASSERT here leaves only this helper, not the calling test.
    static void Announce(const std::string& database, std::int32_t code)
    {
        RefPtr<INotifyManager> manager;
        ASSERT_EQ(CoCreateInstance(CLSID_NotifyManager, &manager), S_OK);
        manager->Notify(kDatabaseUpdatingNotification + QString::fromStdString(database).toStdU16String(),
                        code, 0);
    }

    // The announcements must use this same name to reach the cache.
    chartdb::TestDatabase db_{"Cache Base", chartdb::DemoCells()};
};

TEST_F(UpdateListCacheTest, FillsOnceUntilANotificationEmptiesIt)
{
    TMapUpdateListCache cache;
    EXPECT_FALSE(cache.IsFilled());
    EXPECT_TRUE(cache.Entries().empty());

    cache.Fill(db_.Get());
    ASSERT_TRUE(cache.IsFilled());
    ASSERT_EQ(cache.Entries().size(), 2u);
    EXPECT_TRUE(cache.Contains(CellName("XX4DEMO2")));
    EXPECT_FALSE(cache.Contains(CellName("XX4DEMO3")));

    // A second fill does nothing, even when the list has changed meanwhile.
    Source().bytes = EntryBytes("XX4DEMO3");
    cache.Fill(db_.Get());
    // Still one list built: the filled cache did not ask the component again, so the new single
    // entry stays unseen.
    EXPECT_EQ(Source().built, 1);
    EXPECT_EQ(cache.Entries().size(), 2u);

    // The announcement only empties the cache; the next Fill is what fetches the changed list.
    Announce("Cache Base", 0);
    EXPECT_FALSE(cache.IsFilled());
    cache.Fill(db_.Get());
    EXPECT_EQ(Source().built, 2);
    ASSERT_EQ(cache.Entries().size(), 1u);
    EXPECT_TRUE(cache.Contains(CellName("XX4DEMO3")));
}

TEST_F(UpdateListCacheTest, OnlyUpdatingCodesEmptyTheCache)
{
    const struct Case {
        std::int32_t code;
        bool emptied;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        // Each code gets a fresh, filled cache, so an emptying code cannot affect the case after
        // it.
        TMapUpdateListCache cache;
        cache.Fill(db_.Get());
        ASSERT_TRUE(cache.IsFilled());
        Announce("Cache Base", c.code);
        EXPECT_EQ(cache.IsFilled(), !c.emptied) << "code " << c.code;
    }
}

TEST_F(UpdateListCacheTest, NotificationsOfOtherDatabasesAreIgnored)
{
    TMapUpdateListCache cache;
    cache.Fill(db_.Get());
    Announce("Other Base", 0);
    EXPECT_TRUE(cache.IsFilled());
}

TEST_F(UpdateListCacheTest, KeepsWholeEntriesOnly)
{
    // The 24 bytes from SetUp stay and 7 are added. Of these 31 bytes two whole entries of 12 can
    // be read, and the rest must be dropped.
    Source().bytes.resize(12 * 2 + 7, 0x55);
    TMapUpdateListCache cache;
    cache.Fill(db_.Get());
    EXPECT_EQ(cache.Entries().size(), 2u);
}

TEST_F(UpdateListCacheTest, FailuresLeaveTheCacheUnfilled)
{
    TMapUpdateListCache cache;
    cache.Fill(nullptr);
    EXPECT_FALSE(cache.IsFilled());

    Source().fail = true;
    cache.Fill(db_.Get());
    EXPECT_FALSE(cache.IsFilled());

    // Now creating the component fails. The source's own failure is switched off below, so that
    // only the missing factory can be the cause. TearDown registers a factory again.
    UnregisterClassFactory(CLSID_GeoUpdateList);
    Source().fail = false;
    cache.Fill(db_.Get());
    EXPECT_FALSE(cache.IsFilled());
    EXPECT_TRUE(cache.Entries().empty());
}

TEST_F(UpdateListCacheTest, ANotificationAfterTheCacheIsGoneReachesNothing)
{
    {
        // The inner block destroys the cache before the announcement is sent.
        TMapUpdateListCache cache;
        cache.Fill(db_.Get());
        ASSERT_TRUE(cache.IsFilled());
    }
    Announce("Cache Base", 0); // would touch freed memory if the listener stayed linked
    SUCCEED();
}

TEST_F(UpdateListCacheTest, ReadersAndNotificationsRunTogether)
{
    TMapUpdateListCache cache;
    std::atomic<bool> stop{false};
    std::thread notifier([&] {
        // Code 2 is one of those that empty the cache, so the thread keeps clearing it while the
        // loop refills it.
        while (!stop)
            Announce("Cache Base", 2);
    });
    for (int i = 0; i < 2000; ++i) {
        cache.Fill(db_.Get());
        // The notifier may empty the cache between these two calls, so 0 is as valid as 2. A size
        // of 1 would mean a half-filled list was seen. The size is read once so that both
        // comparisons judge the same value.
        const std::size_t n = cache.Entries().size();
        EXPECT_TRUE(n == 0 || n == 2);
    }
    // Must come before the join, or the notifier would loop for ever.
    stop = true;
    notifier.join();
}

} // namespace
