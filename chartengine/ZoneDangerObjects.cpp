/*
 * Empties zone records and hands their results from one to another. A move copies the area and
 * plain values but swaps the object lists and maps, so the source ends up with the destination's
 * old references and gives them back when it is cleared. Nothing here takes the danger lock.
 */
#include "chartengine/ZoneDangerObjects.h"

#include <utility>

ZoneDangerObjects::~ZoneDangerObjects()
{
    Clear();
}

void ZoneDangerObjects::Clear()
{
    try {
        checkFailed = false;
        contourObjects.clear();
        dangerClassObjects.clear();
        pointIndices.clear();
        dataSetIterators.clear();
    } catch (...) {
    }
}

void AssignPolygonFromList(TGeoPolygone* destination, const TGeoPolygone* source)
{
    // Copying a polygon onto itself must stop here, because the clear below would empty the source
    // before it is read.
    if (!destination || !source || destination == source)
        return;
    TGeoPolygone__clear(destination);
    for (const GeoPoint& p : source->points)
        TGeoPolygone__add_GeoPoint(destination, &p);
}

void MoveZoneDangerObjects(ZoneDangerObjects* source, ZoneDangerObjects* destination)
{
    if (!source || !destination || source == destination)
        return;
    try {
        AssignPolygonFromList(&destination->checkArea, &source->checkArea);
        destination->coverRect = source->coverRect;
        destination->safetyContour = source->safetyContour;
        destination->checkFailed = source->checkFailed;
        destination->tooManyObjects = source->tooManyObjects;
        destination->halfWidth = source->halfWidth;
        std::swap(destination->contourObjects, source->contourObjects);
        std::swap(destination->dangerClassObjects, source->dangerClassObjects);
        std::swap(destination->pointIndices, source->pointIndices);
        std::swap(destination->dataSetIterators, source->dataSetIterators);
        TGeoPolygone__clear(&source->checkArea);
        // Runs after the swaps; clearing earlier would drop the results before they were handed
        // over.
        source->Clear();
    } catch (...) {
    }
}

CriticalSection danger_cs;
