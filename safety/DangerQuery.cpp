/*
 * Turns the engine's search results into object references, fills display records from such
 * references, and packs references into a variant array. QueryDatabaseDangers sorts results into
 * contour and danger lists, FillDangerObject later looks up one reference in its database, and
 * PackObjectReferences hands a whole list over with its own database references. The first and the
 * last share one lock and so do not run at the same time; FillDangerObject does not take it.
 */
#include "safety/DangerQuery.h"

#include "chartengine/DangerClassification.h"
#include "chartengine/DatasetDanger.h"
#include "chartengine/IntersectObject.h"
#include "chartengine/ViewRoutines.h"
#include "engine/IGeoDataSet.h"
#include "platform/com/SafeArray.h"

#include <cstring>
#include <mutex>
#include <string>

CriticalSection dangerQueryLock;

// Adds to the lists it is given without emptying them first, so the object limit counts what
// earlier calls left there. `zone` may be null; then point indices are not kept and special areas
// are not tested for enclosing the check area.
HRESULT QueryDatabaseDangers(IEnumSafetyResults* results, std::vector<goGUID>* contour,
                             std::vector<goGUID>* dangers, ZoneDangerObjects* zone)
{
    if (!results)
        return E_POINTER;
    if (!contour || !dangers)
        return E_POINTER;
    std::lock_guard lock(dangerQueryLock);
    try {
        ISafetyResult* raw = nullptr;
        while (results->Next(1, &raw, nullptr) == S_OK && raw) {
            RefPtr<ISafetyResult> result = RefPtr<ISafetyResult>::Attach(raw);
            RefPtr<IGeoObject> object;
            GUID id;
            RefPtr<IGeoDataSet> dataset;
            std::int32_t kind = 0, classCode = 0;
            RefPtr<IGeoDatabase> database;
            // A result that lacks any of these details is skipped, and the query goes on without
            // reporting an error.
            if (FAILED(result->GetObject(object.Put())) || !object || FAILED(object->GetGuid(&id)) ||
                FAILED(object->GetDataSet(dataset.Put())) || !dataset ||
                FAILED(object->GetGeometryType(&kind)) || FAILED(dataset->GetDatabase(database.Put())) ||
                FAILED(object->GetClassCode(&classCode)))
                continue;
            const bool danger = IsDangerObjectClassCode(classCode);
            if (kind == 3) {
                // Area objects go to the end of their list. Hazards are taken as they are, while
                // other danger areas must pass the enclosure test when there is a zone.
                if (!danger)
                    contour->push_back({database, id});
                else if (IsHazardClassCode(classCode) || !zone ||
                         AreaDoesNotEnclosePolygon(&zone->checkArea, object.Get()))
                    dangers->push_back({database, id});
            } else {
                Variant points;
                if (kind == 6 && zone && result->GetValue(kSafetyResultPointIndices, &points) == S_OK &&
                    points.IsArray() && points.parray) {
                    const auto* p = reinterpret_cast<const std::uint32_t*>(points.parray->data.data());
                    zone->pointIndices[id] = std::vector<std::uint32_t>(p, p + points.parray->ElementCount());
                }
                std::vector<goGUID>& target = danger ? *dangers : *contour;
                // Non-area objects go to the front, ahead of the areas.
                target.insert(target.begin(), goGUID{database, id});
            }
            // Over the limit, a partial answer is not kept: the lists and point indices are
            // emptied. tooManyObjects tells this E_FAIL apart from the one after an exception,
            // which leaves the lists as they stand.
            if (contour->size() + dangers->size() > kDangerQueryObjectLimit) {
                contour->clear();
                dangers->clear();
                if (zone) {
                    zone->pointIndices.clear();
                    zone->tooManyObjects = true;
                }
                return E_FAIL;
            }
        }
    } catch (...) {
        return E_FAIL;
    }
    return S_OK;
}

// The caller sets foundTime and isContourResult beforehand, because the validity and hazard steps
// read them. On a failed lookup or an exception, the record keeps the fields filled so far.
void FillDangerObject(TDangerObject* record, const goGUID& reference)
{
    if (!record)
        return;
    try {
        record->objectId = reference.objectId;
        if (!reference.database)
            return;
        bool s63 = false, nonEnc = false;
        std::u16string wide;
        if (SUCCEEDED(reference.database->GetName(&wide))) {
            const std::string name(wide.begin(), wide.end());
            record->databaseName = name;
            s63 = name.size() > 3 && name.rfind("(S63", 0) == 0;
            record->fromS63Database = s63;
            record->fromS57Database = name.size() > 3 && name.rfind("(S57", 0) == 0;
            nonEnc = IsNonEncDatabaseName(name);
        }
        RefPtr<IGeoObject> object;
        if (FAILED(reference.database->GetObject(reference.objectId, object.Put())) || !object)
            return;
        RefPtr<IGeoDataSet> dataset;
        if (FAILED(object->GetDataSet(dataset.Put())))
            dataset = nullptr;
        const bool excluded = nonEnc && dataset && IsExcludedOverviewData(dataset.Get());
        if (!s63 && dataset)
            record->datasetNotUpToDate = IsDatasetNotUpToDate(dataset.Get());
        // Excluded overview data is marked as expired, and the remaining fields are not filled in.
        if (excluded) {
            record->isExpired = true;
            return;
        }
        object->GetClassCode(&record->classCode);
        if (!record->isContourResult && IsHazardClassCode(record->classCode))
            record->isHazard = true;
        std::int32_t kind = 0;
        if (SUCCEEDED(object->GetGeometryType(&kind)) && kind == 3)
            record->isArea = true;
        record->depthText = DangerDepthText(object.Get());
        DangerValidity(object.Get(), record->foundTime, &record->isNotYetValid, &record->isExpired);
    } catch (...) {
    }
}

// Empties `references` once it has packed them. An empty list gives E_FAIL, with the variant
// already cleared.
HRESULT PackObjectReferences(std::vector<goGUID>* references, Variant* value)
{
    if (!references || !value)
        return E_POINTER;
    std::lock_guard lock(dangerQueryLock);
    value->Clear();
    if (references->empty())
        return E_FAIL;
    try {
        SAFEARRAY* array = SafeArrayCreateVector(VT_I1, 0, static_cast<std::uint32_t>(references->size()));
        // The array is created with one element per reference, then its element size and storage
        // are changed to fit the packed structure. Three references thus give 3 *
        // sizeof(PackedObjectReference) bytes.
        if (array) {
            array->cbElements = sizeof(PackedObjectReference);
            array->data.assign(references->size() * sizeof(PackedObjectReference), 0);
            for (std::size_t i = 0; i < references->size(); ++i) {
                PackedObjectReference packed{(*references)[i].database.Get(), (*references)[i].objectId};
                // The bytes hold a plain pointer, so a reference is added to keep the database
                // alive after the list is cleared. Whoever unpacks the array has to release it.
                if (packed.database)
                    packed.database->AddRef();
                std::memcpy(array->data.data() + i * sizeof packed, &packed, sizeof packed);
            }
            *value = Variant::Array(array);
        }
    } catch (...) {
    }
    references->clear();
    return S_OK;
}
