// What kind of chart data the main view shows, from the legend rows of its last picture, and the alerts
// that send the mariner to the paper charts while non-ENC data is on screen, or to the S-52 presentation
// while the chart shows another.
#pragma once

#include "chartengine/MapViewTypes.h"

#include <vector>

class AlarmManager;

enum : int {
    kChartDataNone = 0,
    kChartDataEnc = 1,
    kChartDataNonEnc = 2,
    kChartDataNonS52 = 3,
    kChartDataReplay = 4,
};

// What the main view's last picture shows: the main window's, refreshed by its main cycle.
struct ShownCharts {
    // The legend rows of the main view's last picture, refreshed by the main cycle.
    std::vector<TMapLegendData> LegendRows;
    // Some legend row is not an ENC; some is an ENC.
    bool NonEncChartShown = false;
    bool EncChartShown = false;
    // The main cycle's chart-data state (kChartData...).
    int ChartDataState = kChartDataNone;
};

// Sets NonEncChartShown and EncChartShown from the legend rows; the usage band of the last row drawn at the
// position asked for, -1 when none is.
int TakeLegendChartKinds(ShownCharts& shown);
// Non-ENC wins over another presentation than S-52, that over ENC; replay over all.
int ChartDataStateOf(bool nonEncShown, bool encShown, bool replay, bool otherPresentation);
// "Refer to paper charts" raised while the state is non-ENC, "Refer to paper charts or S52 presentation"
// while it is another presentation; each cleared otherwise.
void UpdatePaperChartAlert(AlarmManager* alarms, int state);
