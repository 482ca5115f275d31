/*
 * Resolves engine objects to databases, reads the information records of their datasets and
 * answers yes-or-no questions from them. Each question that starts from an object goes through
 * GetGeoDatabase first, and the record fields come from the ReadDatasetInfo overload that fills a
 * DatasetInfoFields. The area and chart tests walk an iterator and judge a single record, the
 * first that qualifies. Failures end as an error code, false or 0, and nothing is cached.
 */
#include "chartengine/DatasetInfo.h"

#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabaseProperties.h"
#include "engine/IManualUpdate.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoCover.h"

#include <cstring>
#include <optional>

namespace {

// The last field read is the four-byte state code at 56.
constexpr std::size_t kRecordMinimum = 60; // the fields read here end at byte 60

template <class T> T ReadAt(const std::uint8_t* bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

} // namespace

// The field is a signed 32-bit value, so 0xFFFF (65535) and -1 are different codes and both need a
// case.
bool IsEncDataset(const DatasetInfoFields& fields)
{
    if (fields.auxiliaryMarker != 0)
        return false;
    switch (fields.productType) {
    case 0xFFFF:
    case -1:
    case 3000:
    case 3001:
    case 3005:
    case 3008:
    case 3011:
        return false;
    default:
        return true;
    }
}

HRESULT GetGeoDatabase(IUnknown* object, RefPtr<IGeoDatabase>* database)
{
    if (!database)
        return E_INVALIDARG;
    *database = nullptr;
    if (!object)
        return E_INVALIDARG;
    RefPtr<IUnknown> holder(object);
    // Once the object offers the manual-update interface, the database must come from there; if
    // that gives none, the object itself is not tried and the result is E_NOINTERFACE.
    if (RefPtr<IManualUpdate> updates = holder.As<IManualUpdate>())
        *database = updates.As<IGeoDatabase>();
    else
        *database = holder.As<IGeoDatabase>();
    return *database ? S_OK : E_NOINTERFACE;
}

bool IsDatabaseQueriedByDataset(IUnknown* object)
{
    RefPtr<IGeoDatabase> database;
    if (FAILED(GetGeoDatabase(object, &database)))
        return false;
    // Lacking the properties interface means true, but having it and failing to read the property,
    // or getting a type other than VT_UI4, means false.
    RefPtr<IGeoDatabaseProperties> properties = database.As<IGeoDatabaseProperties>();
    if (!properties)
        return true;
    Variant value;
    if (FAILED(properties->GetProperty(kDatabaseQueriedByDataset, &value)))
        return false;
    return value.vt == VT_UI4 && value.ulVal != 0;
}

HRESULT ReadDatasetInfo(IGeoDatabase* database, const GUID& key, DatasetInfoFields* fields)
{
    if (!database)
        return E_INVALIDARG;
    SafeArrayHolder record;
    if (FAILED(database->GetDataSetInfo(key, record.Put())) || !record.Get())
        return E_INVALIDARG;
    const SAFEARRAY* array = record.Get();
    // The offsets count bytes, so the elements must be one byte wide. A null fields pointer is
    // allowed and merely tests that the record is usable.
    if (array->cbElements != 1 || array->data.size() < kRecordMinimum)
        return E_INVALIDARG;
    if (fields) {
        const std::uint8_t* bytes = array->data.data();
        fields->compilationScale = ReadAt<std::uint32_t>(bytes, 16);
        fields->usageBand = ReadAt<std::int32_t>(bytes, 20);
        fields->auxiliaryMarker = ReadAt<std::int32_t>(bytes, 44);
        fields->productType = ReadAt<std::int32_t>(bytes, 52);
        fields->stateCode = ReadAt<std::uint32_t>(bytes, 56);
    }
    return S_OK;
}

HRESULT ReadDatasetInfo(IGeoDatabase* database, const GUID& key, std::uint32_t* compilationScale,
                        std::int32_t* usageBand, std::int32_t* auxiliaryMarker, std::int32_t* productType)
{
    // Reading into a local first leaves the caller's values untouched on failure.
    DatasetInfoFields fields;
    const HRESULT hr = ReadDatasetInfo(database, key, &fields);
    if (FAILED(hr))
        return hr;
    if (compilationScale)
        *compilationScale = fields.compilationScale;
    if (usageBand)
        *usageBand = fields.usageBand;
    if (auxiliaryMarker)
        *auxiliaryMarker = fields.auxiliaryMarker;
    if (productType)
        *productType = fields.productType;
    return S_OK;
}

HRESULT GetDatasetInfoOfObject(IGeoDataSet* dataset, std::uint32_t* compilationScale, std::int32_t* usageBand,
                               std::int32_t* auxiliaryMarker)
{
    if (!dataset)
        return E_INVALIDARG;
    RefPtr<IGeoDatabase> database;
    GUID key{};
    // A key means something only together with its database, so both are needed before the record
    // can be read.
    if (FAILED(dataset->GetDatabase(database.Put())) || !database || FAILED(dataset->GetIdentifier(&key)))
        return E_INVALIDARG;
    return ReadDatasetInfo(database.Get(), key, compilationScale, usageBand, auxiliaryMarker, nullptr);
}

HRESULT GetDatasetScales(IGeoDataSet* dataset, std::uint32_t* compilationScale, std::int32_t* usageBand)
{
    return GetDatasetInfoOfObject(dataset, compilationScale, usageBand, nullptr);
}

bool IsDatasetInfoChart(IGeoDatabase* database, const GUID& key)
{
    DatasetInfoFields fields;
    if (FAILED(ReadDatasetInfo(database, key, &fields)))
        return false;
    // Looser than IsEncDataset: product type 3000 passes here and fails there.
    return fields.auxiliaryMarker == 0 && fields.productType != 0xFFFF && fields.productType != -1;
}

namespace {

// The information record of the first dataset of `datasets` that reads and `counts`; nothing when none.
template <class Counts>
std::optional<DatasetInfoFields> FirstDatasetInfo(IGeoDatabase* database, IGeoDataSetIterator* datasets,
                                                  Counts counts)
{
    GUID key{};
    ULONG fetched = 0;
    // Datasets whose record cannot be read are skipped rather than ending the walk. It starts
    // where the iterator stands, without a reset.
    while (datasets->Next(1, &key, &fetched) == S_OK && fetched == 1) {
        DatasetInfoFields fields;
        if (SUCCEEDED(ReadDatasetInfo(database, key, &fields)) && counts(fields))
            return fields;
    }
    return std::nullopt;
}

} // namespace

std::int32_t GetDatasetAreaFlag(IUnknown* object, const GeoRect& rect)
{
    RefPtr<IGeoDatabase> database;
    if (FAILED(GetGeoDatabase(object, &database)))
        return 0;
    GeoCover cover;
    // A result of zero or less means no usable cover, so no datasets are selected.
    if (GeoCover__asn_GeoRect(&cover, &rect) <= 0)
        return 0;
    RefPtr<IGeoDataSetIterator> datasets;
    if (FAILED(database->SelectDataSets(&cover, 0, kAnyScale, datasets.Put())) || !datasets)
        return 0;
    // The test accepts every record, so the first readable one decides alone: if its marker is
    // non-zero the result is 0, even when later datasets have marker 0.
    const auto first =
        FirstDatasetInfo(database.Get(), datasets.Get(), [](const DatasetInfoFields&) { return true; });
    return first && first->auxiliaryMarker == 0 ? 16 : 0;
}

bool HasChartDatasets(IUnknown* object)
{
    RefPtr<IGeoDatabase> database;
    if (FAILED(GetGeoDatabase(object, &database)))
        return false;
    RefPtr<IGeoDataSetIterator> datasets;
    if (FAILED(database->EnumDataSets(datasets.Put())) || !datasets)
        return false;
    const auto first = FirstDatasetInfo(database.Get(), datasets.Get(), [](const DatasetInfoFields& fields) {
        // Only the state code steers the search. The ENC test is then applied to that one record,
        // and a failure there does not move on to the next dataset.
        return fields.stateCode == 0;
    });
    return first && IsEncDataset(*first);
}
