// The results of the anti-grounding look-ahead and the route check: one check zone with the chart objects
// found dangerous in it, and the process-wide danger lock.
#pragma once

#include "platform/chartengine/IGeoDataSetIterator.h"
#include "platform/chartengine/IGeoDatabase.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/sys/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

// A chart object: the database that holds it (one reference) and its 16-byte identifier.
struct goGUID {
    RefPtr<IGeoDatabase> database;
    GUID guid{};
};

// Databases ordered by their pointer value, as the zone's iterator map keeps them.
struct DatabasePointerLess {
    bool operator()(const RefPtr<IGeoDatabase>& a, const RefPtr<IGeoDatabase>& b) const
    {
        return reinterpret_cast<std::uintptr_t>(a.Get()) < reinterpret_cast<std::uintptr_t>(b.Get());
    }
};

// The datasets a check looked at, per database.
using ZoneDatasetIterators = std::map<RefPtr<IGeoDatabase>, RefPtr<IGeoDataSetIterator>, DatabasePointerLess>;

// One check zone (the look-ahead area of the own ship, or one route-leg corridor) and its dangers.
// Reference-counted where the views' route-check maps hold it; the shared look-ahead results embed one.
class ZoneDangerObjects final : public IUnknown {
public:
    ZoneDangerObjects() = default;
    ~ZoneDangerObjects() override = default;
    ZoneDangerObjects(const ZoneDangerObjects&) = delete;
    ZoneDangerObjects& operator=(const ZoneDangerObjects&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    TGeoPolygone polygon; // zone outline, engine units
    GeoRect bounds;
    std::vector<goGUID> objects;                           // dangers of the grounding-hazard group
    std::vector<goGUID> otherObjects;                      // all other dangers
    std::map<GUID, std::vector<unsigned>> soundingIndices; // dangerous points of multi-point objects
    double depthLimit = 0.0;                               // metres; deeper soundings are not dangerous
    ZoneDatasetIterators datasetIterators;
    std::uint8_t checkFailed = 0; // an engine query failed while checking the zone
    std::uint8_t reserved = 0;
    double halfWidth = 0.0; // nautical miles

    // Empties the polygon, both object lists (giving back their database references) and both maps.
    void Clear();
    // Entries of the two object lists.
    std::size_t EntryCount() const { return objects.size() + otherObjects.size(); }

private:
    std::atomic<ULONG> refCount_{0};
};

// Moves the source's results into the target: the polygon, bounds, depth limit, the two flag bytes and the
// half-width are copied, the object lists and maps exchanged, and then the source is emptied (so the
// target's previous lists are released). Nothing thrown escapes.
void CopyDangerObject(ZoneDangerObjects* source, ZoneDangerObjects* target);

// The process-wide danger lock: guards the anti-grounding and route-check results.
extern CriticalSection danger_cs;
