#include "chartlibrary/ChartDataState.h"

#include "alerts/AlarmManager.h"

ShownCharts shownCharts;

namespace {

constexpr int kPaperChartAlert = 1026;
constexpr int kPaperChartAlertKey = 2026;

} // namespace

void TakeLegendChartKinds(const std::vector<TMapLegendData>& rows)
{
    shownCharts.NonEncChartShown = shownCharts.EncChartShown = false;
    for (const TMapLegendData& row : rows)
        (row.isEnc ? shownCharts.EncChartShown : shownCharts.NonEncChartShown) = true;
}

int ChartDataStateOf(bool nonEncShown, bool encShown, bool replay)
{
    if (replay)
        return kChartDataReplay;
    if (nonEncShown)
        return kChartDataNonEnc;
    return encShown ? kChartDataEnc : kChartDataNone;
}

void UpdatePaperChartAlert(AlarmManager* alarms, int state)
{
    if (!alarms)
        return;
    if (state == kChartDataNonEnc)
        alarms->Raise(kPaperChartAlertKey, kPaperChartAlert);
    else
        alarms->Clear(kPaperChartAlertKey, kPaperChartAlert);
}
