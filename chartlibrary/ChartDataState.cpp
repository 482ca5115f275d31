/*
 * Reduces the legend rows to two flags and a usage band, ranks the kinds of data into one state,
 * and sets two alerts from that state. TakeLegendChartKinds has to run after the rows change,
 * since its flags are not updated otherwise.
 */
#include "chartlibrary/ChartDataState.h"

#include "alerts/AlarmManager.h"

namespace {

constexpr int kPaperChartAlert = 1026;
constexpr int kPaperChartAlertKey = 2026;
constexpr int kPresentationAlert = 1027;
constexpr int kPresentationAlertKey = 2027;

} // namespace

int TakeLegendChartKinds(ShownCharts& shown)
{
    int bandAtPosition = -1;
    shown.NonEncChartShown = shown.EncChartShown = false;
    for (const TMapLegendData& row : shown.LegendRows) {
        (row.isEnc ? shown.EncChartShown : shown.NonEncChartShown) = true;
        if (row.atPosition)
            bandAtPosition = row.usageBand;
    }
    return bandAtPosition;
}

int ChartDataStateOf(bool nonEncShown, bool encShown, bool replay, bool otherPresentation)
{
    if (replay)
        return kChartDataReplay;
    if (nonEncShown)
        return kChartDataNonEnc;
    if (otherPresentation)
        return kChartDataNonS52;
    return encShown ? kChartDataEnc : kChartDataNone;
}

void UpdatePaperChartAlert(AlarmManager* alarms, int state)
{
    if (!alarms)
        return;
    // Each call sets both alerts, raising one and clearing the other or clearing both, so a change
    // of state leaves no old alert behind.
    if (state == kChartDataNonEnc)
        alarms->Raise(kPaperChartAlertKey, kPaperChartAlert);
    else
        alarms->Clear(kPaperChartAlertKey, kPaperChartAlert);
    if (state == kChartDataNonS52)
        alarms->Raise(kPresentationAlertKey, kPresentationAlert);
    else
        alarms->Clear(kPresentationAlertKey, kPresentationAlert);
}
