// The chart pick report: the chart objects the main view shows under the cursor, with the caption the
// chart inspector shows them under.
#pragma once

#include "chartengine/PickedRecords.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class MapView;

struct PickedChartObject {
    GUID id;
    std::int32_t classCode = 0;
};

struct ChartPickReport {
    GeoPoint position;
    std::string caption; // "Cursor pick report at  <latitude>   <longitude>" (Windows-1252)
    std::vector<PickedChartObject> objects;
};

// Pixel tolerance of the chart pick.
constexpr int kChartPickTolerance = 10;

// The objects of the view within the tolerance of the position, in drawing order; false when the view
// found none (the report then holds the caption and no objects). With `records` the view's records
// {database, identifier} are handed out as well, for the chart inspector; the caller releases them with
// ReleasePickedRecords.
bool PickChartObjects(MapView* view, const GeoPoint& position, ChartPickReport* report,
                      Variant* records = nullptr);

struct ChartPickState {
    // The last report, for the chart inspector.
    ChartPickReport LastChartPick;
    // Where the last pick or object query was made; the inspector's list follows it.
    GeoPoint PickPosition;
};
extern ChartPickState ChartPick;
