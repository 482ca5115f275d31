/*
 * Collects the queries of a pass into entries by topic and later takes them down. AddQuery reads
 * the topic from the query's database and passes it to Add, which finds or creates the entry.
 * ReleaseAll ends the set by running the optional unregister and stop steps on each entry before
 * deleting it.
 */
#include "chartengine/MapViewQueries.h"

#include "engine/IGeoDatabase.h"

#include <cstring>

// The queries stay in the list, and one that throws doesn't keep the rest from being unregistered.
void TMapViewQueryEntry::Unregister(IGeoViewingGroups* groups)
{
    if (!groups)
        return;
    for (const RefPtr<IGeoDatabaseQuery>& query : queries) {
        try {
            if (query)
                groups->Unregister(query.Get());
        } catch (...) {
        }
    }
}

void TMapViewQueryEntry::StopQueries()
{
    for (RefPtr<IGeoDatabaseQuery>& query : queries) {
        try {
            if (query)
                query->Stop();
        } catch (...) {
        }
        query = nullptr;
    }
    queries.clear();
}

TMapViewQueries::~TMapViewQueries()
{
    // The entries normally went with ReleaseAll; anything left is freed here rather than lost.
    for (TMapViewQueryEntry* entry : entries)
        delete entry;
}

void TMapViewQueries::Add(const GUID& topic, RefPtr<IGeoDatabaseQuery> query)
{
    for (TMapViewQueryEntry* entry : entries) {
        if (entry && std::memcmp(&entry->topic, &topic, sizeof(GUID)) == 0) {
            entry->queries.push_back(std::move(query));
            return;
        }
    }
    auto* entry = new TMapViewQueryEntry;
    entry->topic = topic;
    entry->queries.push_back(std::move(query));
    entries.push_back(entry);
}

void TMapViewQueries::AddQuery(RefPtr<IGeoDatabaseQuery> query)
{
    if (!query)
        return;
    RefPtr<IGeoDatabase> database;
    if (FAILED(query->GetDatabase(database.Put())) || !database)
        return;
    // Zeroed so that the byte comparison in Add never reads indeterminate memory.
    GUID topic{};
    database->GetTopic(&topic);
    Add(topic, std::move(query));
}

void TMapViewQueries::ReleaseAll(bool stop, IGeoViewingGroups* groups)
{
    for (TMapViewQueryEntry*& entry : entries) {
        if (!entry)
            continue;
        // Must come before StopQueries, which empties the list that Unregister walks.
        if (groups)
            entry->Unregister(groups);
        if (stop)
            entry->StopQueries();
        // Deleting the entry drops the references it still holds, which is how queries are let go
        // when stop is false.
        delete entry;
        entry = nullptr;
    }
    entries.clear();
}
