// The per-database danger query of the route check: one engine result enumeration split into contour
// findings and danger-class references, the filling of a danger record from a reference, and the hand-over
// of a reference list as a VARIANT.
#pragma once

#include "chartengine/DangerObject.h"
#include "chartengine/ZoneDangerObjects.h"
#include "engine/ISafetyNavigation.h"
#include "platform/com/Variant.h"
#include "platform/sys/CriticalSection.h"

#include <cstddef>
#include <vector>

// A query stops when its two lists together hold more references than this.
constexpr std::size_t kDangerQueryObjectLimit = 10000;

// One reference as packed into a VARIANT array; the array owns one reference of each non-null database.
struct PackedObjectReference {
    IGeoDatabase* database = nullptr;
    GUID objectId{};
};

// Makes the query operations of the program mutually exclusive.
extern CriticalSection dangerQueryLock;

// Takes every result of the enumeration: area objects of a danger class go to the end of `dangers` (a
// special area only when it does not enclose the zone's area), other areas to the end of `contour`, point,
// line and sounding objects to the front of their list (soundings' inside points into the zone). S_OK;
// E_POINTER without an enumeration; E_FAIL past the object limit (both lists emptied, the zone marked) or
// when the engine fails.
HRESULT QueryDatabaseDangers(IEnumSafetyResults* results, std::vector<goGUID>* contour,
                             std::vector<goGUID>* dangers, ZoneDangerObjects* zone);

// Fills the record from the chart object the reference names: database name and flags, class, hazard and
// area flags, depth text and validity; an object of the vendor's overview data only gets isExpired.
void FillDangerObject(TDangerObject* record, const goGUID& reference);

// Moves the references into a VT_ARRAY | VT_I1 of PackedObjectReference elements in `value`. E_FAIL for an
// empty list (value left empty); the list is emptied in every case.
HRESULT PackObjectReferences(std::vector<goGUID>* references, Variant* value);
