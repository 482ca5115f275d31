// Route danger results: references found in one check area turned into danger records of the two route
// result lists, and the ordering of those lists after a batch.
#pragma once

#include "chartengine/DangerObject.h"
#include "chartengine/ZoneDangerObjects.h"

#include <cstdint>
#include <vector>

// Kinds of a merge: the area's contour references, or its danger references with the failure markers.
constexpr std::int32_t kMergeContourList = 2;
constexpr std::int32_t kMergeDangerList = static_cast<std::int32_t>(0x80000002u);

// Identifiers of the failure markers in a danger reference list.
GUID CheckFailedMarker();    // sixteen bytes 0x09
GUID TooManyResultsMarker(); // sixteen bytes 0x08
// Identifier of the marker, and of the record, of a checked area that no chart searched wholly covers.
GUID NoChartMarker(); // sixteen bytes 0x07

// Files the references of one area (leg, piece; zone may be null) into the lists. Contour references are
// dropped when the ship passes under them; ferry routes and territorial sea areas go to the danger list. The
// references' databases are given back and the list emptied. Other kinds do nothing.
void MergeRouteCheckResults(std::int32_t kind, std::int32_t leg, std::int32_t piece,
                            const ZoneDangerObjects* zone, int shipHeight, std::vector<goGUID>* references,
                            std::vector<TDangerObject>* contourList, std::vector<TDangerObject>* dangerList);

// By object identifier (its four parts as unsigned numbers), then leg and piece.
bool DangerObjectLessByObject(const TDangerObject& a, const TDangerObject& b);
// By leg, piece, contour results first, areas first, then object identifier.
bool DangerObjectLessByLeg(const TDangerObject& a, const TDangerObject& b);

// After a batch: sorts both lists by object, keeps one record per object and area, sorts them by leg.
void OrderRouteCheckResults(std::vector<TDangerObject>* contourList, std::vector<TDangerObject>* dangerList);
