// Readers of the engine's dataset information record and the database tests built on them.
#pragma once

#include "engine/IGeoDataSet.h"
#include "engine/IGeoDatabase.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>

// The fields of the record the front-end reads.
struct DatasetInfoFields {
    std::uint32_t compilationScale = 0; // byte 16
    std::int32_t usageBand = 0;         // byte 20, 0-7
    std::int32_t auxiliaryMarker = 0;   // byte 44, 0 for an official vector chart
    std::int32_t productType = 0;       // byte 52
    std::uint32_t stateCode = 0;        // byte 56, 0 for chart data
};

// The ENC test: auxiliary marker 0 and a product type code none of 0xFFFF, -1, 3000, 3001, 3005, 3008, 3011.
bool IsEncDataset(const DatasetInfoFields& fields);

// The database of a database object: through its manual-update wrapper when it has one, else the object
// itself. E_INVALIDARG for a null object or out; E_NOINTERFACE when it is no database.
HRESULT GetGeoDatabase(IUnknown* object, RefPtr<IGeoDatabase>* database);
// False without a database; true when its properties say it is queried by dataset or it has no properties.
bool IsDatabaseQueriedByDataset(IUnknown* object);

// The record fields of a dataset; E_INVALIDARG when the database is null or gives no record.
HRESULT ReadDatasetInfo(IGeoDatabase* database, const GUID& key, DatasetInfoFields* fields);
// The same, into separate out values (each may be null).
HRESULT ReadDatasetInfo(IGeoDatabase* database, const GUID& key, std::uint32_t* compilationScale,
                        std::int32_t* usageBand, std::int32_t* auxiliaryMarker = nullptr,
                        std::int32_t* productType = nullptr);
// The compilation scale and usage band of a dataset, read through its database and identifier.
HRESULT GetDatasetScales(IGeoDataSet* dataset, std::uint32_t* compilationScale, std::int32_t* usageBand);
// As GetDatasetScales, with the auxiliary marker.
HRESULT GetDatasetInfoOfObject(IGeoDataSet* dataset, std::uint32_t* compilationScale, std::int32_t* usageBand,
                               std::int32_t* auxiliaryMarker);
// True when the record exists, its auxiliary marker is 0 and its product type code is neither 0xFFFF nor -1.
bool IsDatasetInfoChart(IGeoDatabase* database, const GUID& key);
// 16 when the first readable dataset meeting the rectangle has auxiliary marker 0; else 0.
std::int32_t GetDatasetAreaFlag(IUnknown* object, const GeoRect& rect);
// True when the first readable dataset of the database with state code 0 passes the ENC test.
bool HasChartDatasets(IUnknown* object);
