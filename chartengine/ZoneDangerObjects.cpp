#include "chartengine/ZoneDangerObjects.h"

#include <utility>

ZoneDangerObjects::~ZoneDangerObjects()
{
    Clear();
}

HRESULT ZoneDangerObjects::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG ZoneDangerObjects::AddRef()
{
    return refCount_.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG ZoneDangerObjects::Release()
{
    const ULONG n = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (n == 0)
        delete this;
    return n;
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
        source->Clear();
    } catch (...) {
    }
}

CriticalSection danger_cs;
