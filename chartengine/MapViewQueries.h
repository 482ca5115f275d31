// The dataset queries of one drawing pass, grouped by the topic of their databases.
#pragma once

#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoViewingGroups.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

#include <vector>

// One topic and the queries of the databases that report it. The entry holds one reference to each query.
struct TMapViewQueryEntry {
    GUID topic{};
    std::vector<RefPtr<IGeoDatabaseQuery>> queries;

    // Hands each query to the viewing-group object's query removal.
    void Unregister(IGeoViewingGroups* groups);
    // Stops and releases every query; a query that throws is passed over.
    void StopQueries();
};

// The query set of a pass owns its entries.
struct TMapViewQueries {
    std::vector<TMapViewQueryEntry*> entries;

    TMapViewQueries() = default;
    TMapViewQueries(const TMapViewQueries&) = delete;
    TMapViewQueries& operator=(const TMapViewQueries&) = delete;
    ~TMapViewQueries();

    // Appends the query to the entry of that topic (first match by bytes), making a new entry when none.
    void Add(const GUID& topic, RefPtr<IGeoDatabaseQuery> query);
    // Files the query under its database's topic; a query whose database cannot be read is dropped.
    void AddQuery(RefPtr<IGeoDatabaseQuery> query);
    // For every entry: unregisters its queries from `groups` when given, stops them when `stop` is set, and
    // deletes the entry, clearing its slot.
    void ReleaseAll(bool stop, IGeoViewingGroups* groups);
};
