// Records a chart view is given and keeps: start values, the display-settings record, its database and
// presentation-library entries, scale levels and the event callback.
#pragma once

#include "chartengine/DangerObjects.h"
#include "chartengine/MapObjectClassFilter.h"
#include "chartengine/MapViewingGroup.h"
#include "chartengine/ZoneDangerObjects.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoPresentationLibrary.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/geodesy/GeoTypes.h"

#include <QRgb>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class MapView;
struct IGeoDatabase;
struct IGeoPresentationLibrary;

// Events and log lines to the owner: event code, value, the view (may be null), a second value, a text
// (Windows-1252). The result is ignored.
using MapViewEventCallback =
    std::function<int(int code, int value, MapView* view, int value2, const char* text)>;

// The chart display settings, in the order of their display parameters: six single-precision values, forty
// 32-bit integers, two doubles and nineteen 32-bit integers (67 fields, numbered from 1).
struct TMapDisplaySettings {
    float reals[6] = {};            // fields 1..6
    std::int32_t ints[40] = {};     // fields 7..46
    double doubles[2] = {};         // fields 47, 48
    std::int32_t moreInts[19] = {}; // fields 49..67

    // Kind and address of field n (1..67); null for another number.
    enum class Kind { Real, Int, Double };
    void* Field(int n, Kind* kind);
    const void* Field(int n, Kind* kind) const
    {
        return const_cast<TMapDisplaySettings*>(this)->Field(n, kind);
    }
    // The field that feeds display parameter `id`, 0 when none does.
    static int FieldOfParam(int id);
    // Sets the field that feeds parameter `id` (converted to the field's type); false when none does.
    bool SetParam(int id, double value);
    double Param(int id) const;
};

// Start values of a view (the chart manager's AddView passes them on).
struct TMapViewInitialValues {
    TMapViewInitialValues();
    std::int32_t centreLon = 0x07919AEF;
    std::int32_t centreLat = 0x2A05F0D3;
    double scale = 35000.0;
    std::uint32_t selectionScale = 0;
    std::int32_t extent1 = 2000;
    std::int32_t extent2 = 2000;
    double rotation = 0.0;
    double monitorDiagonal = 19.0;
    double aspectWidth = 4.0;
    double aspectHeight = 3.0;
    std::int32_t screenWidth = 1600;
    std::int32_t screenHeight = 1200;
    std::int32_t symbolSize = 3500;
    TMapDisplaySettings displaySettings;
    std::int32_t displayOptionA = 1;
    std::int32_t displayOptionB = 0;
    std::int32_t northArrow = 0;
    std::int32_t backdrop = 0;
    std::int32_t displayCategory = 2; // not set by the original constructor; applied only with start values
    std::int32_t dangerHighlightMode = -1;
    std::int32_t dangerHighlightCategories = -1;
    double agLateralDistance = 0.1;
    std::int32_t agDepthValue = 10;
    std::int32_t agHoldTime = 0;
    std::string presentation = "S52";
};

// The colours of a logical palette (0xAARRGGBB), at most 1024.
using MapPalette = std::vector<QRgb>;

// What the view takes from a database entry of the chart manager.
struct MapViewDatabaseSource {
    std::string name;
    IGeoDatabase* database = nullptr; // update-aware interface: drawing and queries
    IUnknown* secondary = nullptr;
    IUnknown* perDatabase = nullptr;
    bool holdsEnc = false;
};

// One database bound to a view.
struct TMapViewDatabase {
    std::string name;
    RefPtr<IGeoDatabase> database;
    RefPtr<IUnknown> secondary;
    RefPtr<IUnknown> perDatabase;
    std::uint8_t holdsEnc = 0;
    std::vector<std::string> names; // dataset restriction of the queries
};

// One presentation library bound to a view.
struct TMapViewSymb {
    RefPtr<IGeoPresentationLibrary> library;
    std::string name;
    GUID topic{};
};

// The tide or tidal-stream station a chart click found.
struct TMapStationPick {
    std::int32_t word0 = 0; // set by the caller
    std::int32_t word1 = 0;
    GUID station{};
    std::uint8_t stream = 0; // 1 tidal-stream station, 0 tide station
};

// One usage band that has charts at a position.
struct TMapViewScaleLevel {
    std::int32_t band = 0;
    std::uint32_t scale = 0;
    std::uint8_t enc = 0;
    std::uint8_t overviewProduct = 0;
    std::uint8_t detailedProduct = 0;
    std::uint8_t suppressed = 0;
    friend bool operator==(const TMapViewScaleLevel&, const TMapViewScaleLevel&) = default;
};
// The level order: band, scale, non-ENC before ENC, non-detailed before detailed.
bool operator<(const TMapViewScaleLevel& a, const TMapViewScaleLevel& b);

// Key of the cached scale levels.
struct ScaleLevelKey {
    std::uint8_t skipOverview = 0;
    std::uint8_t hasPosition = 0;
    GeoPoint position;
};

// One legend row: a chart dataset the published picture drew, from the dataset's own record.
struct TMapLegendData {
    std::string databaseName;
    std::string cellName;
    bool isEnc = false;
    std::uint32_t compilationScale = 0;
    std::int32_t displayedScale = 0;
    std::int32_t edition = 0;
    std::int32_t updateNumber = 0;
    std::int32_t usageBand = 0;
    bool atPosition = false; // the dataset drawn at the position asked for
    std::int32_t agency = 0;  // producing agency code
    double editionDate = 0.0; // issue date of the edition, days since 30 December 1899; 0 unknown
    double updateDate = 0.0;  // issue date of the latest update
    // Full rows only (the legend component's texts; the quality, accuracy and variation of the current row).
    std::string cellTitle;
    std::string quality;
    std::string positionAccuracy; // "± %.1fm"
    std::string depthUnits;
    std::string heightUnits;
    std::string soundingDatum;
    std::string magneticVariation; // variation, year and annual change separated by blanks
    std::string extraText;
    std::string verticalDatum;
    std::string horizontalDatum;
    double safetyDepth = 0.0;     // display parameters of the view, -1 when not read
    double safetyContour = 0.0;
    double displayedContour = 0.0; // the contour depth drawn for this cell, -1 when not available
    std::int32_t productType = 0;
    std::int32_t additional = 0; // the record's value at offset 572
    bool hasProperty261 = false; // dataset property 261 names a missing update
    bool statusBit2 = false;     // dataset property 257 has the newer-edition bit
    std::string positionNote;    // "at centre", "at own ship" or empty
    GUID coverageObject{};       // the cell's coverage object; zero when not looked up
};

// The legend's magnetic variation text: "%.2f°E|W" (or "0.00°"), the year and "(%.f'E|W)" (or "(0')"),
// separated by blanks, each part empty where its value is 100,000,000 or more; empty when none is given.
std::string LegendVariationText(double variation, std::int32_t year, double change);
// "± %.1fm" of a position accuracy in metres above 0 and below 100,000,000; else empty.
std::string LegendAccuracyText(double metres);

// Route-check results of one route: leg number -> zone number -> zone.
using RouteZoneMap = std::map<int, std::map<int, RefPtr<ZoneDangerObjects>>>;
struct RouteCheckResults {
    RouteZoneMap route1;
    RouteZoneMap route2;
    std::vector<TDangerObject> dangers1;
    std::vector<TDangerObject> dangers2;
};
