/*
 * Holds the one shared zone; clearing and counting it both take the same critical section,
 * danger_cs.
 */
#include "chartengine/AntiGroundingData.h"

#include <mutex>

TMapAGNDData MapAGNDData;

void TMapAGNDData::Clear()
{
    std::lock_guard guard(lock);
    sharedZone.Clear();
}

void ClearSharedDangerZone()
{
    MapAGNDData.Clear();
}

std::size_t CountSharedDangerObjects()
{
    std::lock_guard guard(danger_cs);
    return MapAGNDData.EntryCount();
}
