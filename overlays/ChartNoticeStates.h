// What the chart notices say about the picture beyond the highlight notices: the better chart at hand, the
// date range in use, outdated chart information, vectors and brightness, and the hints that go with them.
#pragma once

#include "chartengine/MapViewTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The better-ENC scale when no band has ENCs.
constexpr std::uint32_t kNoBetterScale = 20000000;

// The scale of the highest usage band whose charts at the place are ENCs, when it lies above `selectedBand`;
// kNoBetterScale otherwise (also when no band has ENCs).
std::uint32_t BetterEncScale(const std::vector<TMapViewScaleLevel>& levels, int selectedBand);

// The date-dependent display shows a period the operator fixed (the route's range or a custom one, the last
// two of `choices` items) that does not hold `today` (day counts).
bool DateRangeExcludesToday(int choice, int choices, double today, double start, double stop);

// Hints of the better-ENC and not-real-time notices.
QString BetterEncHint(bool atOwnShip, std::uint32_t scale);
QString NotRealTimeHint(double start, double stop);

// Reasons why the chart information at hand is not up to date: each dataset the engine marks (a missing
// update or a newer edition), and the first dataset of a plain S-57 database that the exchange-set records
// call outdated; else, with the own ship off the view, its most detailed dataset marked by the engine
// (`bestAtShipOutdated`) or the first outdated one of the databases and cells at it (`atShipOffView`); else
// danger results of outdated cells. Nothing without the exchange-set records (`outdated` empty).
int ChartInfoOutdatedCount(
    const std::vector<TMapLegendData>& rows,
    const std::function<bool(const std::string& database, const std::string& cell)>& outdated,
    bool outdatedDangerResults, const std::vector<std::pair<std::string, std::string>>& atShipOffView = {},
    bool bestAtShipOutdated = false);

// The names of the cells of plain S-57 databases among `rows` that the exchange-set records call outdated,
// each once, in the rows' order.
std::vector<std::string>
OutdatedCellNames(const std::vector<TMapLegendData>& rows,
                  const std::function<bool(const std::string& database, const std::string& cell)>& outdated);
// The two chart-currency texts naming the outdated cells; with none, text 1 is empty and text 2 stays.
void ChartCurrencyTexts(const std::vector<std::string>& names, std::string& text1, std::string& text2);

// The monitor is set above (+1) or below (-1) the calibrated back light of the colour scheme, 0 when it is
// at it or the monitor takes no back-light values.
int BrightnessOffCalibration(bool monitorAdjustable, int now, int calibrated);
