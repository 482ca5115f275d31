// The shared look-ahead record: the latest published look-ahead zone for all chart views.
#pragma once

#include "chartengine/DangerObject.h"
#include "chartengine/ZoneDangerObjects.h"

#include <cstddef>

class TMapAGNDData {
public:
    TMapAGNDData() = default;
    TMapAGNDData(const TMapAGNDData&) = delete;
    TMapAGNDData& operator=(const TMapAGNDData&) = delete;

    // Under the lock: ZoneDangerObjects::Clear on the shared zone (its area stays).
    void Clear();
    // Entries of the shared zone's two reference vectors (the caller holds the lock).
    std::size_t EntryCount() const { return sharedZone.EntryCount(); }

    CriticalSection& lock = danger_cs;
    ZoneDangerObjects sharedZone; // embedded, never reference counted
};

extern TMapAGNDData MapAGNDData;

// Under danger_cs: clears the shared zone.
void ClearSharedDangerZone();
// Under danger_cs: entries of the shared zone's two reference vectors.
std::size_t CountSharedDangerObjects();
