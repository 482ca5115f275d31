/*
 * Walks a chart database from its datasets down to their objects and hands each one to the
 * caller's function. VisitLayerObjects asks the dataset iterator for one layer, then confirms each
 * dataset by the layer code LayerOf reads from its information record. The walk keeps no state
 * between calls, and references are released as each loop pass ends.
 */
#include "chartengine/LayerObjects.h"

#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoObjectIterator.h"
#include "engine/IGeoProperties.h"
#include "platform/com/SafeArray.h"

#include <cstring>

namespace {

// The layer code of a dataset's information record (32-bit at byte 56); -1 when it cannot be read.
std::int32_t LayerOf(IGeoDataSet* dataset)
{
    SAFEARRAY* info = nullptr;
    std::int32_t layer = -1;
    // The code takes bytes 56 to 59, so the record must hold at least 60 bytes.
    if (SUCCEEDED(dataset->GetInfo(&info)) && info && info->data.size() >= 60)
        std::memcpy(&layer, info->data.data() + 56, 4);
    if (info)
        SafeArrayDestroy(info);
    return layer;
}

} // namespace

HRESULT VisitLayerObjects(IGeoDatabase* own, std::int32_t layer,
                          const std::function<HRESULT(IGeoObject* object, std::int32_t code)>& visit)
{
    if (!own)
        return E_INVALIDARG;
    RefPtr<IGeoDataSetIterator> datasets;
    HRESULT hr = own->EnumDataSets(datasets.Put());
    if (FAILED(hr) || !datasets)
        return FAILED(hr) ? hr : E_FAIL;
    // An iterator without a property interface is still walked; the LayerOf check below then does
    // all the filtering.
    if (RefPtr<IGeoProperties> properties = datasets.As<IGeoProperties>()) {
        hr = properties->PutProperty(4, Variant::I4(layer));
        if (FAILED(hr))
            return hr;
    }
    hr = datasets->Reset();
    if (FAILED(hr))
        return hr;
    for (;;) {
        RefPtr<IGeoDataSet> dataset;
        ULONG fetched = 0;
        hr = datasets->NextDataSets(1, dataset.Put(), &fetched);
        if (FAILED(hr))
            return hr;
        // The end shows as a successful call with nothing fetched, so the count is tested apart
        // from hr.
        if (fetched == 0 || !dataset)
            return S_OK;
        if (LayerOf(dataset.Get()) != layer)
            continue;
        RefPtr<IGeoObjectIterator> objects;
        hr = dataset->GetObjectIterator(0, 0, objects.Put());
        if (FAILED(hr) || !objects)
            return FAILED(hr) ? hr : E_FAIL;
        for (;;) {
            RefPtr<IGeoObject> object;
            ULONG got = 0;
            hr = objects->Next(1, object.Put(), &got);
            if (FAILED(hr))
                return hr;
            if (got == 0 || !object)
                break;
            std::int32_t code = -1;
            hr = object->GetClassCode(&code);
            if (FAILED(hr))
                return hr;
            // The object's reference is dropped after this pass, so a visitor that keeps the
            // pointer must take its own.
            hr = visit(object.Get(), code);
            if (FAILED(hr))
                return hr;
        }
    }
}
