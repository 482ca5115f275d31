// The shared results of the anti-grounding look-ahead and the danger records handed to the views.
#pragma once

#include "platform/com/Guid.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/sys/CriticalSection.h"
#include "safety/ZoneDangerObjects.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One danger object found by a check: the object's identifier, the chart database it comes from and its
// S-57 object class (27270 and 27274: the check failed, or found too many objects).
struct TDangerObject {
    GUID guid{};
    std::string databaseName;
    std::int32_t objectClass = 0;
};

// The look-ahead results of the process, guarded by the danger lock. They start empty, with the whole world
// as the zone's area.
class TMapAGNDData {
public:
    TMapAGNDData() = default;
    TMapAGNDData(const TMapAGNDData&) = delete;
    TMapAGNDData& operator=(const TMapAGNDData&) = delete;

    // Under the lock: empties the zone's two object lists.
    void Clear();
    // Entries of the zone's two object lists (the caller holds the lock).
    std::size_t EntryCount() const { return zone.EntryCount(); }

    CriticalSection& lock = danger_cs;
    ZoneDangerObjects zone;
    std::vector<GeoPoint> area; // outline of the look-ahead area
};

extern TMapAGNDData MapAGNDData;
