#include "safety/RouteCheckExchange.h"

#include "chartengine/MapView.h"
#include "chartengine/ThreadData.h"
#include "safety/DangerQuery.h"
#include "safety/RouteResultMerge.h"

#include <cstring>
#include <mutex>

namespace {

// The packed array of slot A, following a variant passed by reference.
SAFEARRAY* PackedArray(Variant& slot)
{
    Variant* v = &slot;
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal)
        v = v->pvarVal;
    if (v->vt != (VT_ARRAY | VT_I1) || !v->parray || v->parray->cbElements != sizeof(PackedObjectReference))
        return nullptr;
    return v->parray;
}

// Takes the references out of the array: each database reference passes to the list, its slot is cleared.
std::vector<goGUID> Unpack(SAFEARRAY* array)
{
    std::vector<goGUID> references;
    const std::size_t count = array->data.size() / sizeof(PackedObjectReference);
    references.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* at = array->data.data() + i * sizeof(PackedObjectReference);
        PackedObjectReference packed;
        std::memcpy(&packed, at, sizeof packed);
        references.push_back({RefPtr<IGeoDatabase>::Attach(packed.database), packed.objectId});
        packed.database = nullptr;
        std::memcpy(at, &packed, sizeof packed);
    }
    return references;
}

} // namespace

void MergeRouteCheckResults(MapView* view, std::int32_t kind, std::int32_t piece,
                            const ZoneDangerObjects* zone)
{
    if (!view || (kind != kMergeContourList && kind != kMergeDangerList))
        return;
    CThreadData* data = view->RouteCheckRecord();
    CriticalSection* lists = view->RouteResultListLock();
    if (!data || !lists)
        return;
    std::lock_guard lock(*lists);
    SAFEARRAY* array = PackedArray(data->parameters[0]);
    if (!array)
        return;
    std::vector<goGUID> references = Unpack(array);
    // The worker empties slot B before a danger merge; its value still holds the leg.
    const std::int32_t leg = data->parameters[1].lVal;
    MergeRouteCheckResults(kind, leg, piece, zone, view->ShipHeight(), &references, &view->RouteContourList(),
                           &view->RouteDangerList());
}
