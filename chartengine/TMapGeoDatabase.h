// One chart database the chart manager has open, with the engine interfaces the views draw and query through.
#pragma once

#include "chartengine/MapUpdateListCache.h"

#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabase2.h"
#include "engine/IGeoDatabaseHolder.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

#include <memory>
#include <string>

struct TMapGeoDatabase {
    // The database name; for a database opened without a name, the default installed database's name.
    std::string name;
    // The database's topic; selects the presentation libraries registered for it.
    GUID topic{};
    // What the views draw and query through: the manual-update wrapper's database when it could be set up,
    // else the database object itself.
    RefPtr<IGeoDatabase> database;
    // The database object itself.
    RefPtr<IGeoDatabase> ownDatabase;
    // The database object's second interface; told to refresh whenever a database is closed.
    RefPtr<IGeoDatabase2> database2;
    // The per-database object holding the database.
    RefPtr<IGeoDatabaseHolder> holder;
    // The database holds official cells (copied into each view's database entry).
    bool holdsEnc = false;
    // Cells with chart updates, for highlighting updated objects. Shared with the drawing threads that read
    // it, so closing the database while a view draws leaves the reader a valid cache.
    std::shared_ptr<TMapUpdateListCache> updateListCache;
};
