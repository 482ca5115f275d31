// Danger records shared by the chart views and the anti-grounding and route-check workers: the look-ahead
// results and the danger lists.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/GeoTypes.h"
#include "safety/ZoneDangerObjects.h"

#include <cstdint>
#include <string>
#include <vector>

// One danger found by a check: the object's identifier and its database name.
struct TDangerObject {
    GUID id{};
    std::string database;
};

// One leg queued for the route check.
struct TRouteCheckLeg {
    std::int32_t leg = 0;
    GeoPoint from;
    GeoPoint to;
};

// The process-wide anti-grounding results, guarded by danger_cs.
struct MapAGNDDataRecord {
    RefPtr<ZoneDangerObjects> zone; // the look-ahead zone
    std::vector<GeoPoint> area;     // outline of the look-ahead area
    MapAGNDDataRecord();
    // Entries of the zone's two object lists.
    std::size_t Count() const { return zone->EntryCount(); }
    // Empties the results (the caller holds danger_cs).
    void Empty();
};
MapAGNDDataRecord& MapAGNDData();
