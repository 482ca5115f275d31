/*
 * Exercises the set that holds a picture's dataset queries: how queries are filed under topics,
 * and how releasing the set unregisters them, stops them and gives their references back. One
 * group of tests takes real queries from the demo database, so the topic comes from the database
 * itself. The others use a hand-made query whose database call fails and whose stop can throw, to
 * reach the error paths. Reference counts are compared before and after, because the set shares
 * ownership with the test's own pointers.
 */
#include "chartengine/MapViewQueries.h"

#include "DemoDatabase.h"

#include "engine/ChartEngineIds.h"
#include "engine/IGeoDatabase.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// Counts the queries handed to the viewing-group object's removal.
class RecordingViewingGroups final : public ComObject<RecordingViewingGroups, IGeoViewingGroups> {
public:
    HRESULT Bind(IGeoDatabase*) override { return S_OK; }
    HRESULT Init() override { return S_OK; }
    HRESULT Switch(std::int32_t, std::int32_t, std::int32_t) override { return S_OK; }
    HRESULT Reset() override { return S_OK; }
    HRESULT GetState(std::int32_t, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetDisplayParams(SAFEARRAY**, SAFEARRAY**, std::int32_t*, std::int32_t*) override
    {
        return E_NOTIMPL;
    }
    HRESULT Unregister(IGeoDatabaseQuery* query) override
    {
        // Stores the bare pointer without taking a reference, so the test must hold the queries
        // itself until it has compared the list.
        unregistered.push_back(query);
        return S_OK;
    }
    std::vector<IGeoDatabaseQuery*> unregistered;
};

class MapViewQueries : public cetest::DemoDatabaseSuite {
protected:
    RefPtr<IGeoDatabaseQuery> NewQuery()
    {
        RefPtr<IGeoDatabaseQuery> query;
        EXPECT_EQ(Database()->CreateQuery(query.Put()), S_OK);
        return query;
    }
};

GUID TopicWithByte(unsigned char b)
{
    GUID topic{};
    // Only the last of the sixteen bytes is set, so two topics are equal exactly when their byte
    // is equal.
    reinterpret_cast<unsigned char*>(&topic)[15] = b;
    return topic;
}

TEST_F(MapViewQueries, AddQueryFilesQueriesUnderTheirDatabaseTopic)
{
    ASSERT_NE(Database(), nullptr);
    GUID chartTopic{};
    ASSERT_EQ(Database()->GetTopic(&chartTopic), S_OK);

    TMapViewQueries set;
    set.AddQuery(NewQuery());
    set.AddQuery(NewQuery());
    // A topic of its own opens a second entry, while the two queries above share the first: two
    // entries, holding 2 and 1 queries.
    set.Add(TopicWithByte(7), NewQuery());
    ASSERT_EQ(set.entries.size(), 2u);
    EXPECT_EQ(std::memcmp(&set.entries[0]->topic, &chartTopic, sizeof(GUID)), 0);
    EXPECT_EQ(set.entries[0]->queries.size(), 2u);
    EXPECT_EQ(set.entries[1]->queries.size(), 1u);
    set.ReleaseAll(true, nullptr);
    EXPECT_TRUE(set.entries.empty());
}

TEST_F(MapViewQueries, ReleaseAllUnregistersAndStopsEveryQuery)
{
    ASSERT_NE(Database(), nullptr);
    RefPtr<IGeoDatabaseQuery> first = NewQuery();
    RefPtr<IGeoDatabaseQuery> second = NewQuery();
    // Release returns the count that remains, so the pair reads the current count and leaves it
    // unchanged. The comma operator guarantees that AddRef runs first.
    const ULONG before = (first->AddRef(), first->Release());
    RefPtr<RecordingViewingGroups> groups = RefPtr<RecordingViewingGroups>(new RecordingViewingGroups);

    TMapViewQueries set;
    set.AddQuery(first);
    set.Add(TopicWithByte(9), second);
    EXPECT_GT((first->AddRef(), first->Release()), before);
    set.ReleaseAll(true, groups.Get());
    // The order counts too: entries are released in the order in which their topics were first
    // added.
    EXPECT_EQ(groups->unregistered, (std::vector<IGeoDatabaseQuery*>{first.Get(), second.Get()}));
    // The set gave its references back.
    EXPECT_EQ((first->AddRef(), first->Release()), before);
    EXPECT_TRUE(set.entries.empty());
}

// A query whose database cannot be read; counts its references and stops.
class OrphanQuery final : public ComObject<OrphanQuery, IGeoDatabaseQuery> {
public:
    // The failure leaves AddQuery without a topic to file the query under. The pointer is nulled
    // first so that the caller never sees a stale one.
    HRESULT GetDatabase(IGeoDatabase** database) override
    {
        *database = nullptr;
        return E_FAIL;
    }
    HRESULT SetParams(const Variant*, const std::int32_t*, std::int32_t, std::int32_t) override
    {
        return S_OK;
    }
    HRESULT Prepare(IGeoViewingGroups*) override { return S_OK; }
    HRESULT SetFilter(IGeoDatabaseQueryFilter*) override { return S_OK; }
    HRESULT OpenByScales(const GeoCover*, std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        return S_OK;
    }
    HRESULT OpenByLevels(const GeoCover*, std::int32_t, std::int32_t, std::int32_t) override { return S_OK; }
    HRESULT Execute(std::int32_t) override { return S_OK; }
    HRESULT Reset(std::int32_t, std::int32_t) override { return S_OK; }
    HRESULT GetDataSetIterator(IGeoDataSetIterator**) override { return E_NOTIMPL; }
    HRESULT GetObjectIterator(IGeoObjectIterator**) override { return E_NOTIMPL; }
    HRESULT GetViewingGroups(IGeoViewingGroups**) override { return E_NOTIMPL; }
    HRESULT Stop() override
    {
        // Counted before the throw, so a stop that fails still shows up as one stop.
        ++stops;
        if (throwOnStop)
            throw std::runtime_error("stop");
        return S_OK;
    }
    HRESULT Close() override { return S_OK; }
    int stops = 0;
    bool throwOnStop = false;
};

TEST(MapViewQueriesAlone, AQueryWithoutReadableDatabaseIsDropped)
{
    RefPtr<OrphanQuery> query(new OrphanQuery);
    TMapViewQueries set;
    // The temporary pointer takes a reference of its own and drops it at the end of the statement,
    // so a count above 1 afterwards would mean that the set kept one.
    set.AddQuery(RefPtr<IGeoDatabaseQuery>(query.Get()));
    EXPECT_TRUE(set.entries.empty());
    EXPECT_EQ(query->RefCount(), 1u);
}

TEST(MapViewQueriesAlone, AStopThatThrowsDoesNotKeepTheOthersFromStopping)
{
    RefPtr<OrphanQuery> first(new OrphanQuery);
    RefPtr<OrphanQuery> second(new OrphanQuery);
    first->throwOnStop = true;
    TMapViewQueries set;
    set.Add(TopicWithByte(1), RefPtr<IGeoDatabaseQuery>(first.Get()));
    // The same topic puts both queries into one entry, with the throwing one first. The second is
    // stopped only if the exception is caught for each query and not around the whole entry.
    set.Add(TopicWithByte(1), RefPtr<IGeoDatabaseQuery>(second.Get()));
    ASSERT_EQ(set.entries.size(), 1u);
    // Without a viewing-group object there is nothing to unregister from, yet the queries must
    // still be stopped and released.
    set.ReleaseAll(true, nullptr);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->stops, 1);
    EXPECT_EQ(first->RefCount(), 1u);
    EXPECT_EQ(second->RefCount(), 1u);
}

TEST(MapViewQueryEntry, StopQueriesEmptiesTheEntry)
{
    TMapViewQueryEntry entry;
    // A null query must be passed over without a call on it, and the entry must still end up
    // empty.
    entry.queries.push_back(nullptr);
    entry.StopQueries();
    EXPECT_TRUE(entry.queries.empty());
}

} // namespace
