// Danger records shared by the chart views and the anti-grounding and route-check workers: the process-wide
// danger lock, the look-ahead results, check zones and the danger lists.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/sys/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct IGeoDatabase;

// An object reference: the database (one reference held) and the object's identifier.
struct goGUID {
    IGeoDatabase* database = nullptr;
    GUID id{};
};

// One check zone with the dangers found in it; reference counted, deleted with the last reference.
class ZoneDangerObjects {
public:
    ULONG AddRef() { return ++refs_; }
    ULONG Release()
    {
        const ULONG n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }

    std::vector<GeoPoint> polygon;
    GeoRect bounds;
    std::vector<goGUID> objects1; // grounding hazards
    std::vector<goGUID> objects2; // other dangers
    double depthLimit = 0.0;
    std::uint8_t checkFailed = 0;
    std::uint8_t flag = 0;
    double halfWidth = 0.0;

    // Drops the object lists (releasing their database references).
    void ClearObjects();
    ~ZoneDangerObjects() { ClearObjects(); }

private:
    std::atomic<ULONG> refs_{0};
};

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

// The process-wide danger lock.
struct danger_cs {
    CriticalSection cs;
};
danger_cs& DangerLock();

// The process-wide anti-grounding results.
struct MapAGNDDataRecord {
    ZoneDangerObjects zone; // the look-ahead zone (never deleted through its count)
    std::vector<GeoPoint> area;
    // Entries of the zone's two object lists.
    std::size_t Count() const { return zone.objects1.size() + zone.objects2.size(); }
    // Empties the results (the caller holds the danger lock).
    void Empty();
};
MapAGNDDataRecord& MapAGNDData();
