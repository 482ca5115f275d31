// The results of the anti-grounding look-ahead and the route check: one checked area with the chart objects
// found dangerous in it, and the process-wide danger lock.
#pragma once

#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "platform/com/Guid.h"
#include "platform/com/UnknownObject.h"
#include "platform/geodesy/GeoPolygon.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/sys/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

// A chart object: the database that holds it (one reference, null in a marker entry) and its identifier.
struct goGUID {
    RefPtr<IGeoDatabase> database;
    GUID objectId{};
};

// Databases ordered by their pointer value, as the zone's iterator map keeps them.
struct DatabasePointerLess {
    bool operator()(const RefPtr<IGeoDatabase>& a, const RefPtr<IGeoDatabase>& b) const
    {
        return reinterpret_cast<std::uintptr_t>(a.Get()) < reinterpret_cast<std::uintptr_t>(b.Get());
    }
};

// The datasets a search covered, per database.
using ZoneDatasetIterators = std::map<RefPtr<IGeoDatabase>, RefPtr<IGeoDataSetIterator>, DatabasePointerLess>;

// One checked area (the look-ahead area of own ship, or one area of a route leg) and the objects found in it.
// Non-area objects are listed first (newest first), then area objects in order of finding.
// Reference-counted where the route-check maps hold it; the shared look-ahead record embeds one.
class ZoneDangerObjects final : public UnknownObject<> {
public:
    ZoneDangerObjects() = default;
    ~ZoneDangerObjects() override;
    ZoneDangerObjects(const ZoneDangerObjects&) = delete;
    ZoneDangerObjects& operator=(const ZoneDangerObjects&) = delete;

    TGeoPolygone checkArea;                                  // closed outline, engine units
    GeoRect coverRect;                                       // starts as the whole world
    std::vector<goGUID> contourObjects;                      // classes outside the danger class list
    std::vector<goGUID> dangerClassObjects;                  // classes in the danger class list
    std::map<GUID, std::vector<std::uint32_t>> pointIndices; // points of point groups inside the area
    double safetyContour = 0.0;                              // metres
    ZoneDatasetIterators dataSetIterators;
    bool checkFailed = false;    // an engine call failed during the search
    bool tooManyObjects = false; // a route-check query stopped at its object limit
    double halfWidth = 0.0;      // nautical miles

    // Clears checkFailed and gives back every object reference, point list and iterator; the area, cover,
    // safety contour, tooManyObjects and halfWidth stay.
    void Clear();
    // Entries of the two reference vectors.
    std::size_t EntryCount() const { return contourObjects.size() + dangerClassObjects.size(); }
};

// Replaces the destination's vertices with the source's, in stored order.
void AssignPolygonFromList(TGeoPolygone* destination, const TGeoPolygone* source);

// Moves the source's results into the destination: area, cover, safety contour, both flags and half-width are
// copied, the reference vectors and maps exchanged; then the source's area is cleared and what it now holds
// (the destination's former content) given back. The caller holds danger_cs when the destination is shared.
void MoveZoneDangerObjects(ZoneDangerObjects* source, ZoneDangerObjects* destination);

// The process-wide danger lock: guards the shared look-ahead zone.
extern CriticalSection danger_cs;
