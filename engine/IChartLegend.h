// The descriptive texts of one chart dataset at one position, as a chart legend shows them: units and
// datums from the dataset's parameters, and the data quality, position accuracy and magnetic variation of the
// dataset's meta and magnetic objects at the position.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <string>

struct IGeoDataSet;
struct IGeoProjection;

// Texts of GetText.
enum : std::int32_t {
    kLegendDepthUnits = 1,
    kLegendHeightUnits = 2,
    kLegendSoundingDatum = 3,
    kLegendVerticalDatum = 4,
    kLegendHorizontalDatum = 5,
    kLegendCellName = 6,  // the cell's file name with its extension
    kLegendCellTitle = 7, // the cell's own comment
    kLegendExtraText = 8, // the producing agency
    kLegendQuality = 9,   // the zone of confidence at the position; empty where the cell states none
};

// Numbers of GetNumber.
enum : std::int32_t {
    kLegendIssueDate = 1,        // days since 30 December 1899
    kLegendUpdateDate = 2,       // days since 30 December 1899; 0 for a base edition
    kLegendEdition = 3,
    kLegendUpdateNumber = 4,
    kLegendCompilationScale = 5,
    kLegendPositionAccuracy = 6, // metres; kLegendNoValue where the cell states none
};

// What a value the cell does not give reads as.
constexpr double kLegendNoValue = 1.0e9;

struct IChartLegend : IUnknown {
    static constexpr const IID& iid = IID_IChartLegend;

    // The dataset and position (engine units) the answers are for. Not S_OK for a dataset this engine did not
    // open; the projection is not needed and may be null.
    virtual HRESULT SetDataset(IGeoDataSet* dataset, IGeoProjection* projection, std::int32_t lon,
                               std::int32_t lat) = 0;
    // E_INVALIDARG for an unknown item, E_FAIL before a dataset is set.
    virtual HRESULT GetText(std::int32_t item, std::u16string* text) = 0;
    virtual HRESULT GetNumber(std::int32_t item, double* value) = 0;
    // The variation in degrees (east positive), its reference year and its annual change in minutes (east
    // positive) where the cell states them, each kLegendNoValue where it does not; `unused` is always 0.
    virtual HRESULT GetMagneticVariation(double* unused, double* variation, std::int32_t* year,
                                         double* annualChange) = 0;
};
