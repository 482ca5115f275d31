#include "safety/DangerObjects.h"

#include "platform/chartengine/IGeoDatabase.h"

void ZoneDangerObjects::ClearObjects()
{
    for (auto* list : {&objects1, &objects2}) {
        for (goGUID& g : *list)
            if (g.database)
                g.database->Release();
        list->clear();
    }
}

danger_cs& DangerLock()
{
    static danger_cs lock;
    return lock;
}

void MapAGNDDataRecord::Empty()
{
    zone.ClearObjects();
    area.clear();
}

MapAGNDDataRecord& MapAGNDData()
{
    static MapAGNDDataRecord* data = [] {
        auto* d = new MapAGNDDataRecord;
        d->zone.AddRef(); // the shared zone lives for the whole process
        return d;
    }();
    return *data;
}
