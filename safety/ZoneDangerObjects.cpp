/*
 * Counts the references to a check zone, empties it, and passes its results to another zone. The
 * count starts at zero, so a heap zone needs an AddRef before its first Release, and an embedded
 * zone must never be released to zero.
 */
#include "safety/ZoneDangerObjects.h"

#include <utility>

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
    // The acquire-release order makes other threads' earlier writes visible before the deletion.
    const ULONG n = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (n == 0)
        delete this;
    return n;
}

void ZoneDangerObjects::Clear()
{
    TGeoPolygone__clear(&polygon);
    objects.clear();
    otherObjects.clear();
    soundingIndices.clear();
    datasetIterators.clear();
}

void CopyDangerObject(ZoneDangerObjects* source, ZoneDangerObjects* target)
{
    // With one zone as both source and target, the closing Clear would wipe the results.
    if (!source || !target || source == target)
        return;
    try {
        target->polygon = source->polygon;
        target->bounds = source->bounds;
        target->depthLimit = source->depthLimit;
        target->checkFailed = source->checkFailed;
        target->reserved = source->reserved;
        target->halfWidth = source->halfWidth;
        std::swap(target->objects, source->objects);
        std::swap(target->otherObjects, source->otherObjects);
        std::swap(target->soundingIndices, source->soundingIndices);
        std::swap(target->datasetIterators, source->datasetIterators);
        source->Clear();
    } catch (...) {
    }
}

CriticalSection danger_cs;
