// Class and interface identifiers of the chart engine's database side, tide and helper components.
//
// Identifiers are defined once, in ChartEngineIds.cpp (those of the first engine interfaces in
// InterfaceIds.cpp). The drawing and projection interfaces declare theirs in their own headers. The values
// callers create objects with or store are fixed; identifiers nobody outside the engine sees were made
// afresh.
#pragma once

#include "platform/com/Guid.h"

#include <array>
#include <cstdint>

// The last eight bytes of the engine's first identifiers (databases, objects, projection, viewport).
inline constexpr std::array<std::uint8_t, 8> kGeoFamily = {0xD0, 0xD3, 0xD1, 0xC8, 0x2D, 0xCC, 0xDD, 0xCF};

// Databases.
extern const CLSID CLSID_GeoDatabase;
extern const IID IID_IGeoDatabase;
extern const IID IID_IGeoDatabase2;
extern const IID IID_IGeoDatabaseProperties;
extern const IID IID_IGeoDatabaseDictionary;
extern const IID IID_IGeoSupplementaryLayers;
extern const IID IID_IGeoDatabaseQuery;
extern const IID IID_IGeoDatabaseQueryFilter;

// Datasets and objects.
extern const IID IID_IGeoDataSetIterator;
extern const IID IID_IGeoDataSet;
extern const IID IID_IGeoObject;
extern const IID IID_IGeoObjectIterator;
extern const IID IID_IEnumGeoObjectRelations;
extern const IID IID_IGeoAttribute;
extern const IID IID_IEnumGeoAttributes;

// Viewing groups of a query.
extern const CLSID CLSID_GeoViewingGroups;
extern const IID IID_IGeoViewingGroups;

// Manual updates.
extern const CLSID CLSID_ManualUpdate;
extern const IID IID_IManualUpdate;

// Legend texts of a dataset at a position.
extern const CLSID CLSID_ChartLegend;
extern const IID IID_IChartLegend;

// Installed databases and the per-database holder.
extern const CLSID CLSID_CDAdmin;
extern const IID IID_ICDAdmin;
extern const IID IID_ICDAdminEvents;
extern const CLSID CLSID_GeoDatabaseHolder;
extern const IID IID_IGeoDatabaseHolder;

// Update list and notifications.
extern const CLSID CLSID_GeoUpdateList;
extern const IID IID_IGeoUpdateList;
extern const CLSID CLSID_NotifyManager;
extern const IID IID_INotifyManager;
extern const IID IID_INotify;

// Dataset regions of a picture.
extern const CLSID CLSID_DatasetRegionsCalculator;
extern const IID IID_IDatasetRegionsCalculator;
extern const IID IID_IEnumDatasetRegions;
extern const IID IID_IDatasetRegion;

// Tides.
extern const CLSID CLSID_CMCLTides2;
extern const IID IID_ICMCLTidalHLW;
extern const IID IID_ICMCLStreamCalculator;
